#pragma once
// The shipped catalogue as the importer builds it: one plain row type per
// catalogue table, in the units the tables use, plus the import log. A
// writer walks ImportResult table by table; nothing here knows SQL.
//
// Units: lengths mm, areas mm², volumes mm³, area product mm⁴, mass g,
// flux density T, field strength A/m, temperature °C, frequency Hz,
// AL mH per 1000 turns (= nH per turn²), breakdown strength V/mm,
// resistance per length Ω/m at 20 °C.

#include "catalogue/CoreRecords.h"
#include "catalogue/MaterialProperties.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toroxa::import
{

/// What happened to a piece of source data that did not go in as it stood.
enum class LogKind
{
    Skipped,   ///< left out (unknown shape, missing material, malformed line, ...)
    Defaulted, ///< taken in with a value the source did not give
    Rejected,  ///< refused because its values are wrong (Br above BMax, bad loss model, ...)
    Note       ///< taken in as it stands, but worth knowing (range jumps, dropped fit ranges, ...)
};

const char* LogKindName(LogKind kind);

struct LogLine
{
    LogKind kind = LogKind::Note;
    std::string subject; ///< what the line is about ("TDK N88", "cores_stock.ndjson:12", ...)
    std::string reason;
};

struct ImportLog
{
    std::vector<LogLine> lines;

    /// Adds a line; subject and reason are kept as VisibleText shows them
    /// (control characters, characters that print as nothing and bytes that
    /// are not UTF-8 as \xNN), whole.
    void Add(LogKind kind, std::string subject, std::string reason);
    std::size_t Count(LogKind kind) const;
};

/// The UTF-8 byte order mark some editors write at the start of a file.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

/// Takes a UTF-8 byte order mark off the start of a source file's first
/// line, with a note that names the file; true when there was one. Every
/// source reads its first line through this, so that the mark never becomes
/// part of a record, a header or a comment.
bool DropByteOrderMark(std::string& firstLine, const std::string& fileName, ImportLog& log);

/// vendor table: only the name is known; the six address texts stay empty.
struct VendorRow
{
    std::string name; ///< as the source spells it (UTF-8)
};

/// core table: one row per maker and core shape.
struct CoreRow
{
    std::string familyName;         ///< catalogue family text: "TOROID", "EE", "UU", "ETD", "PQ", ...
    std::string manufacturer;       ///< vendor name
    int shapeCode = 1;              ///< 0 "EE"/"UU"/"EI"/"UI", 2 "TOROID", 1 any other family
    std::string partNumber;         ///< the shape designation, e.g. "ETD 34/17/11"
    double coreVolume = 0;          ///< Ve, mm³
    double magneticPathLength = 0;  ///< le, mm
    double minCrossSectionArea = 0; ///< Ae, mm² (the one area the engines use)
    double coreWeight = 0;          ///< g, Ve times the density of weightMaterial
    double windowHeight = 0;        ///< mm; toroid: outer diameter
    double windowWidth = 0;         ///< mm; toroid: inner diameter
    double lx = 0;                  ///< mm; toroid: height
    double ly = 0;                  ///< mm; toroid: 0
    double areaProduct = 0;         ///< window area times Ae, mm⁴
    double surfaceArea = 0;         ///< outer envelope of the assembled set, mm²
    // Provenance, not stored in the table.
    std::string shapeFamily;    ///< the source's family key ("e", "etd", "t", ...)
    std::string weightMaterial; ///< the material whose density gave the weight
};

/// PartNumMaterialMap table: a core part offered in a material.
struct PartMaterialRow
{
    std::string partNumber;
    std::string materialName;
    std::string manufacturer;
    std::string familyName;
};

/// One frequency of a material's loss data: parallel lists, loss value i
/// belongs to flux density i, flux densities rising.
struct CoreLossPoint
{
    double frequency = 0;            ///< Hz
    std::vector<double> lossDensity; ///< mW/cm³ for "Magnetics", W/kg for every other maker
    std::vector<double> fluxDensity; ///< peak flux density, T
};

/// Magmaterial table row with its CoreLossData rows, and its
/// MaterialProperties row with its LossTemperatureShape rows.
struct MaterialRow
{
    std::string name;
    std::string manufacturer;
    double br = 0;                         ///< remanence, T
    double bmax = 0;                       ///< saturation flux density, T
    double hc = 0;                         ///< coercive force, A/m
    double temperature = 0;                ///< °C at which BMax, Br and Hc hold
    double frequency = 0;                  ///< Hz at which the permeability holds
    double permeability = 0;               ///< initial permeability near 25 °C
    std::vector<CoreLossPoint> lossPoints; ///< empty when the material has no usable loss model
    // MaterialProperties and LossTemperatureShape.
    EMaterialKind kind = EMaterialKind::Unknown; ///< Unknown: no MaterialProperties row
    double curieTemperature = 0;                 ///< °C, the maker's; 0 unknown (stored as NULL)
    std::optional<SPermeabilityRollOff> rollOff; ///< a powder's roll-off under DC bias
    std::vector<SLossTemperatureRow> temperatureShape;
    // Provenance, not stored in the tables.
    double density = 0;         ///< kg/m³
    std::string lossModel;      ///< "steinmetz", "magnetics" or empty
    std::string lossUnit;       ///< "mW/cm3" or "W/kg"
    double lossTemperature = 0; ///< °C of the loss points
};

/// AlGap table row.
struct AlGapRow
{
    std::string partNumber;
    double alValue = 0; ///< mH per 1000 turns
    double gap = 0;     ///< air gap in the magnetic path, mm; 0 for ungapped
    std::string manufacturer;
    std::string materialName;
    /// Where a row with a gap comes from (AlGapOrigin): the gap model's, or a
    /// maker's table, whose source the row names.
    EAlOrigin origin = EAlOrigin::Computed;
    std::string source;
};

/// Bobbin table row (the shape code is carried for the record, not stored).
struct BobbinRow
{
    std::string bobbinPartNumber;
    std::string corePartNumber; ///< the shape designation the core rows use
    double windowWidth = 0;     ///< radial winding space, mm
    double windowHeight = 0;    ///< winding space along the leg, mm
    double lx = 0;              ///< outer size of the coil former's tube, mm
    double ly = 0;              ///< mm
    int shapeCode = 1;
};

/// InsulationMaterial table row with its InsulationThickness rows.
struct InsulationRow
{
    std::string name;
    double breakdownStrength = 0;    ///< V/mm, the lowest value the source lists
    std::vector<double> thicknesses; ///< mm, rising
};

/// WireDetails table row.
struct WireRow
{
    int gauge = 0;                  ///< sizes above 0 (0000, 4/0, ...) are negative
    std::string wireType;           ///< "AWG" or "SWG"
    double copperArea = 0;          ///< mm²
    double insulatedDiameter = 0;   ///< mm, heavy build (grade 2)
    double bareDiameter = 0;        ///< mm
    double resistancePerLength = 0; ///< Ω/m at 20 °C
    int strands = 1;
    // Provenance, not stored in the table.
    std::string gaugeText;                  ///< the size as its standard names it ("0000", "7/0", "20")
    bool insulatedDiameterComputed = false; ///< true: computed heavy build, not a table value
};

/// Row counts of a finished import and the number of log lines of each kind.
struct ImportSummary
{
    std::size_t vendors = 0;
    std::size_t cores = 0;
    std::size_t partMaterials = 0;
    std::size_t materials = 0;
    std::size_t materialsWithLossData = 0;
    std::size_t coreLossRows = 0;
    std::size_t materialProperties = 0;
    std::size_t temperatureShapeRows = 0;
    std::size_t alGaps = 0;
    std::size_t bobbins = 0;
    std::size_t insulations = 0;
    std::size_t insulationThicknesses = 0;
    std::size_t wires = 0;
    std::size_t skipped = 0;
    std::size_t defaulted = 0;
    std::size_t rejected = 0;
    std::size_t notes = 0;
};

/// Everything one import produced, table by table, and its log.
///
/// A writer walks it in this order: vendors (vendor table, six empty texts
/// after the name); cores (core); materials (Magmaterial, then one
/// CoreLossData row per frequency point and flux-density index of each
/// material); partMaterials (PartNumMaterialMap); alGaps (AlGap); bobbins
/// (Bobbin); insulations (InsulationMaterial with a new ThicknessPK, one
/// InsulationThickness row per thickness); wires (WireDetails). The rows
/// already hold the catalogue's keys without duplicates: core (part,
/// maker), Magmaterial (name, maker), PartNumMaterialMap (part, material,
/// maker), AlGap (part, maker, material, gap), Bobbin (bobbin part number),
/// InsulationMaterial (name), WireDetails (gauge, type). Every core row has
/// at least one PartNumMaterialMap row, every mapped material has its
/// Magmaterial row and every mapping its ungapped (gap 0) AlGap row, so any
/// core can be the first one the catalogue loads.
struct ImportResult
{
    std::vector<VendorRow> vendors;
    std::vector<CoreRow> cores;
    std::vector<PartMaterialRow> partMaterials;
    std::vector<MaterialRow> materials;
    std::vector<AlGapRow> alGaps;
    std::vector<BobbinRow> bobbins;
    std::vector<InsulationRow> insulations;
    std::vector<WireRow> wires;
    ImportLog log;
    /// False when a source file could not be read whole: it is missing or
    /// empty, a table's header lacks a column or names an unknown one, or a
    /// line or record of it was refused (the log says which, with file and
    /// line). Such an import is not written.
    bool allSourcesRead = true;
};

ImportSummary Summarize(const ImportResult& result);
/// The summary as printable lines (counts per table, then the log counts).
std::string FormatSummary(const ImportSummary& summary);
/// The whole log, one line per entry: kind, subject, reason.
std::string FormatLog(const ImportLog& log);

} // namespace toroxa::import
