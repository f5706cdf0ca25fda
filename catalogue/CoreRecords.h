#pragma once
// Value records of the magnetic-core side of the catalogue: a core with its
// geometry, material (with core-loss figures), bobbin and AL/gap table.
// Plain copyable values; no SQL and no GUI here.

#include <optional>
#include <string>
#include <vector>

namespace toroxa
{

// Shape codes held by cores and bobbins.
enum CoreShape : int
{
    kShapeEorU = 0,   // "EE", "UU", "EI", "UI"
    kShapeOther = 1,  // every other non-toroidal family
    kShapeToroid = 2, // "TOROID"
};

// True for the families whose centre leg is round (ETD, EER, ER, EC, EP, EQ,
// LP, PQ, PM, RM, P, POT), letter case ignored: a gap ground into that leg
// fringes along its circumference.
bool IsRoundLegFamily(const std::string& family);

// One core part's geometry (a row of the core table). For a toroid the
// window height holds the outer diameter, the window width the inner
// diameter and Lx the height.
class CCoreGeometry
{
public:
    CCoreGeometry() = default;
    CCoreGeometry(const CCoreGeometry&) = default;
    CCoreGeometry& operator=(const CCoreGeometry&) = default;
    virtual ~CCoreGeometry() = default;
    bool operator==(const CCoreGeometry&) const = default;

    const std::string& GetManufacturerPartNumber() const { return m_partNumber; }
    void SetManufacturerPartNumber(std::string v) { m_partNumber = std::move(v); }
    double GetCoreVolume() const { return m_volume; }              // mm³
    void SetCoreVolume(double v) { m_volume = v; }
    double GetMagneticPathLength() const { return m_pathLength; }  // mm
    void SetMagneticPathLength(double v) { m_pathLength = v; }
    double GetMinCrossSectionArea() const { return m_minArea; }    // mm²
    void SetMinCrossSectionArea(double v) { m_minArea = v; }
    double GetCoreWeight() const { return m_weight; }              // g
    void SetCoreWeight(double v) { m_weight = v; }
    double GetWindowHeight() const { return m_windowHeight; }      // mm
    void SetWindowHeight(double v) { m_windowHeight = v; }
    double GetWindowWidth() const { return m_windowWidth; }        // mm
    void SetWindowWidth(double v) { m_windowWidth = v; }
    double GetCoreLx() const { return m_lx; }                      // mm
    void SetCoreLx(double v) { m_lx = v; }
    double GetCoreLy() const { return m_ly; }                      // mm
    void SetCoreLy(double v) { m_ly = v; }
    double GetAreaProduct() const { return m_areaProduct; }        // mm⁴
    void SetAreaProduct(double v) { m_areaProduct = v; }
    double GetSurfaceArea() const { return m_surfaceArea; }        // mm²
    void SetSurfaceArea(double v) { m_surfaceArea = v; }

    void Clear() { *this = CCoreGeometry(); }

private:
    std::string m_partNumber;
    double m_volume = 0.0;
    double m_pathLength = 0.0;
    double m_minArea = 0.0;
    double m_weight = 0.0;
    double m_windowHeight = 0.0;
    double m_windowWidth = 0.0;
    double m_lx = 0.0;
    double m_ly = 0.0;
    double m_areaProduct = 0.0;
    double m_surfaceArea = 0.0;
};

// One frequency of a material's loss data: parallel lists of loss density
// (mW/cm³ for the vendor "Magnetics", W/kg for any other) and flux density (T).
struct SCoreLossPoint
{
    double frequency = 0.0; // Hz
    std::vector<double> losses;
    std::vector<double> fluxDensities;
    bool operator==(const SCoreLossPoint&) const = default;
};

// The core-loss data of one material of one manufacturer.
class CCoreLossFigures
{
public:
    CCoreLossFigures() = default;
    CCoreLossFigures(const CCoreLossFigures&) = default;
    CCoreLossFigures& operator=(const CCoreLossFigures&) = default;
    virtual ~CCoreLossFigures() = default;
    bool operator==(const CCoreLossFigures&) const = default;

    const std::string& GetMaterialName() const { return m_materialName; }
    void SetMaterialName(std::string v) { m_materialName = std::move(v); }
    const std::string& GetManufacturer() const { return m_manufacturer; }
    void SetManufacturer(std::string v) { m_manufacturer = std::move(v); }
    const std::vector<SCoreLossPoint>& GetPoints() const { return m_points; }
    std::vector<SCoreLossPoint>& GetPoints() { return m_points; }

    // Adds the pair (loss, flux density) to the point of frequency f, making
    // the point when it is new; an identical pair is not added twice.
    void AddPoint(double frequency, double loss, double fluxDensity);
    // The first point whose frequency equals f exactly.
    const SCoreLossPoint* FindPoint(double frequency) const;
    SCoreLossPoint* FindPoint(double frequency);
    // At least two points, and the first two with at least two values each.
    bool HasEnoughPoints() const;
    void ClearPoints() { m_points.clear(); }

private:
    std::string m_materialName;
    std::string m_unused; // carried with the record, stored nowhere
    std::string m_manufacturer;
    std::vector<SCoreLossPoint> m_points;
};

// A magnetic material of one manufacturer (a row of Magmaterial).
class CMaterial
{
public:
    CMaterial() = default;
    CMaterial(const CMaterial&) = default;
    CMaterial& operator=(const CMaterial&) = default;
    virtual ~CMaterial() = default;
    bool operator==(const CMaterial&) const = default;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string v) { m_name = std::move(v); }
    const std::string& GetManufacturer() const { return m_manufacturer; }
    void SetManufacturer(std::string v) { m_manufacturer = std::move(v); }
    double GetBr() const { return m_br; }     // T
    void SetBr(double v) { m_br = v; }
    double GetBMax() const { return m_bMax; } // T
    void SetBMax(double v) { m_bMax = v; }
    double GetHc() const { return m_hc; }     // A/m
    void SetHc(double v) { m_hc = v; }
    const CCoreLossFigures& GetCoreLossFigures() const { return m_lossFigures; }
    CCoreLossFigures& GetCoreLossFigures() { return m_lossFigures; }
    void SetCoreLossFigures(const CCoreLossFigures& v) { m_lossFigures = v; }
    double GetTemperature() const { return m_temperature; } // °C
    void SetTemperature(double v) { m_temperature = v; }
    double GetFrequency() const { return m_frequency; }     // Hz
    void SetFrequency(double v) { m_frequency = v; }
    double GetPermeability() const { return m_permeability; }
    void SetPermeability(double v) { m_permeability = v; }

    void Assign(const CMaterial& other) { *this = other; }

private:
    std::string m_name;
    std::string m_manufacturer;
    double m_br = 0.0;
    double m_bMax = 0.0;
    double m_hc = 0.0;
    CCoreLossFigures m_lossFigures;
    double m_temperature = 0.0;
    double m_frequency = 0.0;
    double m_permeability = 0.0;
};

// Where an AL/gap row comes from, as the catalogue stores it beside the row.
// A design follows a maker's and a user's rows as data and works out the gap
// model's own rows again with today's model. Unknown is a row read from no
// catalogue (a project file): a design then judges it by its value.
enum class EAlOrigin
{
    Unknown,
    Computed, ///< worked out by the importer with the gap model
    Maker,    ///< a maker's published table
    User,     ///< entered by a user
};

// AL values (mH per 1000 turns) and the air gaps (mm) that belong to them,
// of one core part in one material, with each row's origin when a catalogue
// read it. Assignment takes the manufacturer and the three lists only: the
// target keeps its part number and material name.
class CAlGapValues
{
public:
    CAlGapValues() = default;
    CAlGapValues(const CAlGapValues&) = default;
    CAlGapValues& operator=(const CAlGapValues& other);
    virtual ~CAlGapValues() = default;
    bool operator==(const CAlGapValues&) const = default;

    std::vector<double> GetALValues() const { return m_alValues; }
    void SetALValues(std::vector<double> v) { m_alValues = std::move(v); }
    std::vector<double> GetGaps() const { return m_gaps; }
    void SetGaps(std::vector<double> v) { m_gaps = std::move(v); }
    const std::vector<double>& ALValues() const { return m_alValues; }
    const std::vector<double>& Gaps() const { return m_gaps; }
    /// One per row, or empty when no catalogue told them (all Unknown).
    const std::vector<EAlOrigin>& Origins() const { return m_origins; }
    void SetOrigins(std::vector<EAlOrigin> v) { m_origins = std::move(v); }
    EAlOrigin OriginOf(std::size_t row) const
    {
        return row < m_origins.size() ? m_origins[row] : EAlOrigin::Unknown;
    }
    const std::string& GetManufacturer() const { return m_manufacturer; }
    void SetManufacturer(std::string v) { m_manufacturer = std::move(v); }
    const std::string& GetManufacturerPartNumber() const { return m_partNumber; }
    void SetManufacturerPartNumber(std::string v) { m_partNumber = std::move(v); }
    const std::string& GetMaterialName() const { return m_materialName; }
    void SetMaterialName(std::string v) { m_materialName = std::move(v); }

    // Appends one (AL, gap) pair.
    void AddPair(double al, double gap);
    void Clear();

private:
    std::vector<double> m_alValues;
    std::vector<double> m_gaps;
    std::vector<EAlOrigin> m_origins;
    std::string m_manufacturer;
    std::string m_partNumber;
    std::string m_materialName;
};

// A bobbin of a core part. For a toroid the window width holds the inner
// diameter, the window height the outer diameter and Lx the height.
// Assignment keeps the target's extra value.
class CBobbin
{
public:
    CBobbin() = default;
    CBobbin(const CBobbin&) = default;
    CBobbin& operator=(const CBobbin& other);
    virtual ~CBobbin() = default;
    bool operator==(const CBobbin&) const = default;

    const std::string& GetBobbinPartNumber() const { return m_bobbinPartNumber; }
    void SetBobbinPartNumber(std::string v) { m_bobbinPartNumber = std::move(v); }
    const std::string& GetManufacturerPartNumber() const { return m_corePartNumber; }
    void SetManufacturerPartNumber(std::string v) { m_corePartNumber = std::move(v); }
    double GetWindowWidth() const { return m_windowWidth; }
    void SetWindowWidth(double v) { m_windowWidth = v; }
    double GetWindowHeight() const { return m_windowHeight; }
    void SetWindowHeight(double v) { m_windowHeight = v; }
    double GetBobbinLx() const { return m_lx; }
    void SetBobbinLx(double v) { m_lx = v; }
    double GetBobbinLy() const { return m_ly; }
    void SetBobbinLy(double v) { m_ly = v; }
    double GetExtraValue() const { return m_extra; }
    void SetExtraValue(double v) { m_extra = v; }
    int GetShapeCodeRaw() const { return m_shapeCode; }
    void SetShapeCodeRaw(int v) { m_shapeCode = v; }

    void CopyShapeCode(const CBobbin& other) { m_shapeCode = other.m_shapeCode; }
    // The first fault found, or nothing when the bobbin is sound.
    std::optional<std::string> Validate() const;

private:
    std::string m_bobbinPartNumber;
    std::string m_corePartNumber;
    double m_windowWidth = 0.0;
    double m_windowHeight = 0.0;
    double m_lx = 0.0;
    double m_ly = 0.0;
    double m_extra = 0.0;
    int m_shapeCode = kShapeOther;
};

// Name a bobbin gets when it is derived from the core geometry.
inline constexpr const char* kDerivedBobbinName = "NO_NAME";

// One core of a vendor with its geometry, material, bobbin and AL/gap table.
class CCore
{
public:
    CCore() = default;
    CCore(const CCore&) = default;
    CCore& operator=(const CCore&) = default;
    virtual ~CCore() = default;
    bool operator==(const CCore&) const = default;

    const std::string& GetFamilyName() const { return m_familyName; }
    // Stores the name; "TOROID" sets the toroid shape, "EE", "UU", "EI" and
    // "UI" the E/U shape; other names keep the shape code (case-sensitive).
    void SetFamilyName(std::string name);
    const std::string& GetManufacturer() const { return m_manufacturer; }
    void SetManufacturer(std::string v) { m_manufacturer = std::move(v); }
    const CMaterial& GetMaterial() const { return m_material; }
    CMaterial& GetMaterial() { return m_material; }
    void SetMaterial(const CMaterial& v) { m_material = v; }
    const CAlGapValues& GetAlGapValues() const { return m_alGap; }
    CAlGapValues& GetAlGapValues() { return m_alGap; }
    void SetAlGapValues(const CAlGapValues& v) { m_alGap = v; }

    // The shape code as stored in project files: 1, 2, 3 for the codes
    // 0, 1, 2 and 0 for anything else; SetShapeCode is the inverse and
    // ignores values outside 1..3.
    int GetShapeCode() const;
    void SetShapeCode(int stored);
    int ShapeCode() const { return m_shapeCode; }
    void SetShapeCodeRaw(int code) { m_shapeCode = code; }
    bool IsToroid() const { return m_shapeCode == kShapeToroid; }

    void SetShapeFromFamily(const std::string& name);
    // Copies family, manufacturer, material, geometry and shape code, and of
    // the bobbin only its shape code.
    void CopySelection(const CCore& other);
    // Fills the core's bobbin from its geometry for a wall thickness t (mm).
    void DeriveBobbin(double wallThickness);

    CCoreGeometry geometry;
    CBobbin bobbin;

private:
    std::string m_familyName;
    std::string m_manufacturer;
    int m_shapeCode = kShapeOther;
    CMaterial m_material;
    CAlGapValues m_alGap;
};

} // namespace toroxa
