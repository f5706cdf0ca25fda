#pragma once
// The root record of a ".frx" project file:
//   version text ("2.1"; "2.0" files lack the asked flux densities, "1.0"
//     marks the older component layout),
//   use-template flag, furthest reachable step (0..5), design kind (0..4),
//   number of designs N (0..5),
//   N times: the component record, then the report record when the
//     furthest reachable step is the results step (5),
//   closing version text ("2.1"), the default design index (absent when
//     the closing version is "1.0"),
//   from "2.1" on: N again and N times the flux density asked on step 4
//     (64-bit double, tesla),
//   then, where the file goes on: N again and N times the design's lines
//     (CMagComponent::GetDesignLines: a 32-bit count, then the texts); a
//     file that ends before them holds no lines.
// Kinds 0 to 3 use the transformer records, kind 4 the inductor records. A
// transformer's record holds no count of parallel cores: a design read with
// its report takes the report's (a report's 0 leaves the record's 1).
//
// After the final design (the results step), the component records'
// operating and maximum flux densities (and the report's operating one) are
// the ones the design's turns reach; before it, the field of the design's
// kind (the operating one; the flyback's and the inductor's MaxB) holds the
// flux density asked on step 4, where a reader of "2.0" looks for it. The
// asked ones go after the closing fields, where such a reader stops: it
// opens a "2.1" file (after its newer-version question) with every record
// it knows. A file without them (before "2.1") held the asked flux density
// in the field of its kind: it becomes the asked one; after the final
// design the reached ones are read from the field the file kept them in,
// before it the fields stay as stored (see TakeEarlierFluxDensities).
//
// An asked flux density of a file (of a "2.1" file as stored, of an
// earlier one as read from its kind's field) is taken as step 4 takes a typed
// one: above zero and at most the BMax of the design's core material (0
// stands for none asked). Any other is dropped for the one in the field of
// the design's kind when step 4 would take that, else for none, and the
// file's reading says so (SProjectFile::droppedAskedFluxDensities).

#include "model/MagComponent.h"
#include "model/ManufactureReport.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace toroxa
{

inline constexpr const char* kProjectFileVersion = "2.1";
inline constexpr const char* kProjectFileVersion1 = "1.0";
inline constexpr int kMaxDesigns = 5;
inline constexpr int kResultsStep = 5;

/// One design: its component and its manufacture report.
struct SDesignSlot
{
    std::unique_ptr<CMagComponent> component;
    std::unique_ptr<CManufactureReport> report;
};

/// A design to write (not owned).
struct SDesignRef
{
    const CMagComponent* component = nullptr;
    const CManufactureReport* report = nullptr;
};

/// An asked flux density of a file that step 4 would refuse.
struct SDroppedFluxDensity
{
    std::size_t design = 0; ///< index into SProjectFile::designs
    double stored = 0.0;    ///< as the file holds it (T)
    std::string reason;     ///< why step 4 refuses it, as the end of a sentence
    double used = 0.0;      ///< what the design asks instead (T; 0: none)
};

/// The contents of a project file as read.
struct SProjectFile
{
    std::string version = kProjectFileVersion;
    int useTemplate = 0;
    int reachedStep = 0;
    int designKind = 0;
    std::vector<SDesignSlot> designs; ///< at most kMaxDesigns, all of the kind's classes
    std::string closingVersion = kProjectFileVersion;
    int defaultDesign = 0; ///< as stored (0 for a "1.0" closing version)
    std::vector<SDroppedFluxDensity> droppedAskedFluxDensities;
};

/// True for a "<major>.<minor>" version text (decimal digits): the
/// signature every project file begins with, whatever its version.
bool IsProjectFileVersionText(std::string_view version);
/// True for a "<major>.<minor>" version text later than kProjectFileVersion.
bool IsNewerProjectFileVersion(std::string_view version);

/// The bytes of a project file. The designs written are the leading ones
/// that hold a component and a report of the classes of designKind (kind 4:
/// inductor, others: transformer), at most five. Throws std::invalid_argument
/// when designKind is outside 0..4 or reachedStep outside 0..5.
std::string WriteProjectFile(int useTemplate, int reachedStep, int designKind,
                             const std::vector<SDesignRef>& designs, int defaultDesign);

/// Reads a project file. Throws CFrxFormatError ("unexpected file format")
/// when the bytes do not begin with a version text, end early, hold a kind,
/// step or number of designs out of range, or any count or text longer
/// than the bytes that remain.
SProjectFile ReadProjectFile(std::string_view bytes);

/// The output window's line on a dropped asked flux density of file (read
/// from the file shown as fileName): the file, the design, the value, why
/// it is refused and what the design asks instead.
std::string DroppedFluxDensityLine(std::string_view fileName, const SProjectFile& file,
                                   const SDroppedFluxDensity& dropped);

} // namespace toroxa
