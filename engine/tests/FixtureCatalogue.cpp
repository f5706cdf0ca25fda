/*
 * Builds one in-memory component catalogue for the tests and hands out ready-made cores, design
 * requirements and winding data built from it. Private tables of core dimensions, wire gauges and
 * loss fits are turned into catalogue records by Build, which runs once on the first call to
 * FixtureCatalogue. Every later call shares that same object. The public helpers read from it:
 * CatalogueCore and CoreWithBobbin assemble a core from its geometry, material and AL/gap rows.
 * The *Specs and *Inputs helpers fill in design requirements with fixed defaults, and
 * WindingDataFrom turns a manufacture report's winding records back into electrical and physical
 * winding data.
 */
#include "engine/tests/FixtureCatalogue.h"

#include "catalogue/CoreRecords.h"
#include "physics/AirGap.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace toroxa::test
{
namespace
{

struct SEType
{
    // Part number, used as the key for the geometry, the part-to-material map, the AL/gap rows and
    // the bobbin.
    const char* part;
    // Effective area, path length and volume, then mass, window size, centre-leg extents Lx and
    // Ly, area product, surface area and the ungapped AL, in the order the initialisers give them.
    double ae, le, ve, mass, windowHeight, windowWidth, lx, ly, areaProduct, surface, al;
};

struct SToroid
{
    // Ring part number; the ring's outer and inner diameters and its height come first in the row.
    const char* part;
    // MakeRing stores od, id and height in the window-height, window-width and Lx slots, since a
    // ring has no rectangular window.
    double od, id, height, ae, le, ve, mass, areaProduct, surface, al;
};

// Data-sheet effective parameters; windows, area products, envelopes and AL
// (µi 2200) computed as the catalogue importer does.
constexpr SEType kECores[] = {
    {"E 25/13/7", 52.5, 57.5, 3020, 16, 17.9, 5.325, 7.25, 7.2, 5004.2, 1979.7, 2524},
    {"E 42/21/15", 178, 97, 17300, 88, 30.3, 9.075, 11.95, 14.95, 48945, 6056.7, 5073},
    {"E 55/28/21", 353, 124, 43900, 216, 37.8, 10.58, 16.95, 20.7, 141110, 10627, 7870},
};
// PQ parts are treated as round-leg cores: Build passes round=true to AddBobbin for them.
constexpr SEType kPqCores[] = {
    {"PQ 26/25", 120, 54.3, 6530, 31, 16.1, 5.25, 12.0, 12.0, 10143, 3259.2, 6110},
    {"PQ 32/30", 161, 74.7, 12500, 55, 21.3, 7.025, 13.45, 13.45, 24091, 4685.8, 5959},
};
// ETD AL values here are for µi 2200; Build rescales them to 2000 before writing the 3C90 rows.
constexpr SEType kEtdCores[] = {
    {"ETD 34/17/11", 97.1, 78.6, 7640, 40, 24.2, 7.75, 10.8, 10.8, 18211, 3852.7, 3415},
    {"ETD 39/20/13", 125, 92.2, 11500, 60, 29.2, 8.8, 12.5, 12.5, 32120, 5064.2, 3748},
    {"ETD 49/25/16", 211, 114, 24000, 124, 36.2, 10.35, 16.3, 16.3, 79055, 8009.6, 5117},
};
// IEC 60205 effective parameters of rectangular-section rings.
constexpr SToroid kPowderRings[] = {
    {"T 17.3/9.65/6.35", 17.3, 9.65, 6.35, 23.61, 40.02, 944.9, 5.197, 1726.8, 861.48, 44.48},
    {"T 22.1/13.7/7.9", 22.1, 13.7, 7.9, 32.55, 54.15, 1763, 9.695, 4799, 1360.9, 45.33},
    {"T 26/15/10", 26, 15, 10, 53.63, 61.27, 3286, 18.07, 9477.9, 1996.5, 66.01},
    {"T 34/20.5/12.5", 34, 20.5, 12.5, 82.6, 82.06, 6778, 37.28, 27263, 3295.9, 75.89},
    {"T 41.8/26.2/12.5", 41.8, 26.2, 12.5, 95.75, 103, 9864, 54.25, 51620, 4336.7, 70.07},
    {"T 58/35/15", 58, 35, 15, 168.9, 140.1, 23650, 130.1, 162480, 7742.5, 90.92},
};
// Same ring shape as kPowderRings but with ferrite-level AL values, mapped to N87 in Build.
constexpr SToroid kFerriteRings[] = {
    {"R 25/15/10", 25, 15, 10, 48.93, 60.18, 2944, 14.28, 8646.1, 1885, 2248},
    {"R 34/20.5/12.5", 34, 20.5, 12.5, 82.6, 82.06, 6778, 32.87, 27263, 3295.9, 2783},
    {"R 50/30/20", 50, 30, 20, 195.7, 120.4, 23560, 114.2, 138340, 7539.8, 4495},
};

// AWG: gauge, bare diameter, copper area, heavy-build overall diameter.
constexpr double kAwg[][4] = {
    {10, 2.5882, 5.2612, 2.677},      {12, 2.0525, 3.3088, 2.139},      {14, 1.6277, 2.0809, 1.715},
    {15, 1.4495, 1.6502, 1.532},      {16, 1.2908, 1.3087, 1.369},      {17, 1.1495, 1.0378, 1.224},
    {18, 1.0237, 0.82305, 1.095},     {19, 0.91162, 0.65271, 0.98},     {20, 0.81182, 0.51762, 0.879},
    {21, 0.72295, 0.41049, 0.787},    {22, 0.6438, 0.32553, 0.701},     {23, 0.57332, 0.25816, 0.632},
    {24, 0.51056, 0.20473, 0.577},    {25, 0.45467, 0.16236, 0.516},    {26, 0.40489, 0.12876, 0.462},
    {27, 0.36057, 0.10211, 0.417},    {28, 0.32109, 0.080976, 0.373},   {29, 0.28594, 0.064217, 0.338},
    {30, 0.25464, 0.050926, 0.302},   {31, 0.22676, 0.040386, 0.274},   {32, 0.20194, 0.032028, 0.249},
    {33, 0.17983, 0.025399, 0.224},   {34, 0.16014, 0.020142, 0.198},   {35, 0.14261, 0.015974, 0.178},
    {36, 0.127, 0.012668, 0.16},      {37, 0.1131, 0.010046, 0.145},    {38, 0.10072, 0.0079668, 0.13},
    {39, 0.08969, 0.0063179, 0.114},  {40, 0.079871, 0.0050104, 0.102}, {42, 0.063341, 0.003151, 0.081},
    {44, 0.050231, 0.0019817, 0.069},
};
// SWG: gauge, bare diameter, copper area (overall diameter computed).
constexpr double kSwg[][3] = {
    {10, 3.2512, 8.3019},    {12, 2.6416, 5.4805},     {14, 2.032, 3.2429},      {16, 1.6256, 2.0755},
    {18, 1.2192, 1.1675},    {20, 0.9144, 0.65669},    {22, 0.7112, 0.39726},    {24, 0.5588, 0.24525},
    {26, 0.4572, 0.16417},   {28, 0.37592, 0.11099},   {30, 0.31496, 0.077911},  {32, 0.27432, 0.059102},
    {34, 0.23368, 0.042888}, {36, 0.19304, 0.029267},  {38, 0.1524, 0.018241},   {40, 0.12192, 0.011675},
    {42, 0.1016, 0.0081073}, {44, 0.08128, 0.0051887}, {46, 0.06096, 0.0029186},
};

// Each material's loss table has one curve per entry, unless Ferrite is asked for a single curve.
constexpr double kFrequencies[] = {25e3, 50e3, 100e3, 200e3, 300e3, 500e3};
// Ferrite curves stop at 0.3 T, while the powder list reaches 0.5 T.
constexpr double kFerriteFlux[] = {0.025, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3};
constexpr double kPowderFlux[] = {0.025, 0.05, 0.1, 0.2, 0.3, 0.4, 0.5};

// Ferrite loss density in W/kg at 100 °C from a two-range Steinmetz fit
// (W/m³ = k·f^α·B^β·ct, ranges split at 150 kHz) and the density (kg/m³).
struct SFerriteFit
{
    // The low fields apply below 150 kHz and the high fields at or above it; density converts W/m³
    // to W/kg.
    double kLow, alphaLow, betaLow, ctLow, kHigh, alphaHigh, betaHigh, ctHigh, density;
    double WattPerKg(double f, double b) const
    {
        // Strict comparison: 100 kHz uses the low fit, while both 150 kHz and 200 kHz use the high
        // fit.
        const bool low = f < 150e3;
        const double pv = low ? kLow * std::pow(f, alphaLow) * std::pow(b, betaLow) * ctLow
                              : kHigh * std::pow(f, alphaHigh) * std::pow(b, betaHigh) * ctHigh;
        return pv / density;
    }
};

constexpr SFerriteFit kN87Fit{1.0500, 1.5224, 2.8879, 0.9941, 9.4666e-5, 2.1879, 2.3354, 1.0117, 4850.0};
constexpr SFerriteFit k3C90Fit{0.96697, 1.5344, 3.0339, 1.0395, 3.2882e-4, 2.1003, 2.4048, 1.0801, 4800.0};

// Builds a ferrite material record at 100 °C and µi 2200 with a loss table sampled from the given
// Steinmetz fit. With oneCurve the loop stops after the first frequency (25 kHz), giving 7 points
// instead of the 42 of six frequencies by seven flux levels.
CMaterial Ferrite(const std::string& vendor, const std::string& name, const SFerriteFit& fit, double bMax,
                  double br, double hc, bool oneCurve)
{
    CMaterial m;
    m.SetName(name);
    m.SetManufacturer(vendor);
    m.SetBMax(bMax);
    m.SetBr(br);
    m.SetHc(hc);
    m.SetTemperature(100.0);
    m.SetFrequency(25e3);
    m.SetPermeability(2200.0);
    CCoreLossFigures figures;
    figures.SetMaterialName(name);
    figures.SetManufacturer(vendor);
    for (const double f : kFrequencies)
    {
        for (const double b : kFerriteFlux)
        {
            // Points are stored as (frequency, loss in W/kg, flux density), the argument order
            // AddPoint takes here.
            figures.AddPoint(f, fit.WattPerKg(f, b), b);
        }
        if (oneCurve)
        {
            break;
        }
    }
    m.SetCoreLossFigures(figures);
    return m;
}

// Builds the Kool Mµ 60 powder material at 25 °C and µ 60 with a full 6×7 loss grid.
CMaterial KoolMu60()
{
    CMaterial m;
    m.SetName(kKoolMu60);
    m.SetManufacturer(kMagnetics);
    m.SetBMax(1.0);
    m.SetPermeability(60.0);
    m.SetTemperature(25.0);
    m.SetFrequency(10e3);
    CCoreLossFigures figures;
    figures.SetMaterialName(kKoolMu60);
    figures.SetManufacturer(kMagnetics);
    for (const double f : kFrequencies)
    {
        for (const double b : kPowderFlux)
        {
            // Magnetics' fit a·B^b·f^c in W/m³, stored in mW/cm³ (1 W/m³ = 1e-3 mW/cm³).
            figures.AddPoint(f, 1.0553675 * std::pow(b, 1.988) * std::pow(f, 1.541) * 1e-3, b);
        }
    }
    m.SetCoreLossFigures(figures);
    return m;
}

// Copies one E-type row into a core record; the row's AL value is not stored here but written
// separately as AL/gap rows.
CCore MakeCore(const std::string& vendor, const std::string& family, const SEType& e)
{
    CCore core;
    core.SetManufacturer(vendor);
    core.SetFamilyName(family);
    CCoreGeometry& g = core.geometry;
    g.SetManufacturerPartNumber(e.part);
    g.SetMinCrossSectionArea(e.ae);
    g.SetMagneticPathLength(e.le);
    g.SetCoreVolume(e.ve);
    g.SetCoreWeight(e.mass);
    g.SetWindowHeight(e.windowHeight);
    g.SetWindowWidth(e.windowWidth);
    g.SetCoreLx(e.lx);
    g.SetCoreLy(e.ly);
    g.SetAreaProduct(e.areaProduct);
    g.SetSurfaceArea(e.surface);
    return core;
}

// Uses the toroid family name for every ring. Ly is set to zero because the ring's third dimension
// already sits in Lx.
CCore MakeRing(const std::string& vendor, const SToroid& t)
{
    CCore core;
    core.SetManufacturer(vendor);
    core.SetFamilyName(kToroid);
    CCoreGeometry& g = core.geometry;
    g.SetManufacturerPartNumber(t.part);
    g.SetMinCrossSectionArea(t.ae);
    g.SetMagneticPathLength(t.le);
    g.SetCoreVolume(t.ve);
    g.SetCoreWeight(t.mass);
    g.SetWindowHeight(t.od);
    g.SetWindowWidth(t.id);
    g.SetCoreLx(t.height);
    g.SetCoreLy(0.0);
    g.SetAreaProduct(t.areaProduct);
    g.SetSurfaceArea(t.surface);
    return core;
}

// The part's AL/gap rows as the importer writes them: the ungapped AL, and
// where the part is sold gapped, rows at three gaps computed with the gapped-
// core model the designs use (rows that ask nothing of its fringing).
void AddAlGap(CMemoryCatalogue& c, const std::string& vendor, const std::string& family,
              const std::string& material, const std::string& part, double al, const SEType* gapped)
{
    // The first pair is always the ungapped AL at gap 0, so every part has at least one row.
    CAlGapValues values;
    values.SetManufacturer(vendor);
    values.SetMaterialName(material);
    values.SetManufacturerPartNumber(part);
    values.AddPair(al, 0.0);
    if (gapped != nullptr)
    {
        // Round-leg families change both the leg model and the gapped AL, so the family name
        // passed in must match the core's.
        const bool round = IsRoundLegFamily(family);
        const physics::SGappedLeg leg = physics::GappedLeg(gapped->lx, gapped->ly, round);
        // Each gap in mm yields one row, so a gapped part ends with four rows in all; toroids pass
        // nullptr and keep only the gap-0 row.
        for (const double gap : {0.25, 0.5, 1.0})
        {
            values.AddPair(physics::GappedAl(al, gap, gapped->ae, gapped->windowHeight, round, leg).Value(),
                           gap);
        }
    }
    c.AddAlGap(values);
}

// Derives the bobbin dimensions from the core window, so the bobbin always fits inside it.
void AddBobbin(CMemoryCatalogue& c, const SEType& e, bool round)
{
    // A coil former with 1 mm flanges and a 1 mm tube wall.
    CBobbin b;
    b.SetBobbinPartNumber(std::string("B-") + e.part);
    b.SetManufacturerPartNumber(e.part);
    // Two 1 mm flanges take 2 mm off the height. For E 42/21/15: 30.3 becomes 28.3, the window
    // width 9.075 becomes 8.075 and Lx 11.95 becomes 13.95.
    b.SetWindowHeight(e.windowHeight - 2.0);
    b.SetWindowWidth(e.windowWidth - 1.0);
    b.SetBobbinLx(e.lx + 2.0);
    // For a round leg, Ly is taken from Lx so the tube is square around the leg; E 42/21/15
    // instead uses its own Ly, 14.95 + 2 = 16.95.
    b.SetBobbinLy((round ? e.lx : e.ly) + 2.0);
    c.AddBobbin(b);
}

// The materials' engineering data as the shipped catalogue holds them: Curie
// temperatures from the MAS extracts, the ferrites' loss-versus-temperature rows of
// catalogue/data/loss-temperature-shapes.csv, Kool Mµ 60's roll-off fit (MAS, the
// default modifier's magneticFieldDcBiasFactor).
CMaterialProperties Properties(const std::string& vendor, const std::string& name, EMaterialKind kind,
                               double curie, std::vector<SLossTemperatureRow> shape)
{
    CMaterialProperties p;
    p.manufacturer = vendor;
    p.name = name;
    p.kind = kind;
    p.curieTemperature = curie;
    p.temperatureShape = std::move(shape);
    return p;
}

// Adds engineering data for the four materials Build registers. The three ferrites get a Curie
// temperature and three temperature-shape rows each; Kool Mµ 60 gets no temperature rows but a
// roll-off fit.
void AddProperties(CMemoryCatalogue& c)
{
    constexpr auto kFerrite = EMaterialKind::Ferrite;
    c.AddMaterialProperties(
        Properties(kTdk, kN87, kFerrite, 210,
                   {{0, 0, 102.3739, 2.906073}, {150e3, 0, 80.1262, 1.243543}, {1e6, 0, 70.6158, 1.182357}}));
    c.AddMaterialProperties(
        Properties(kTdk, kN27, kFerrite, 220,
                   {{0, 0, 68.1119, 1.166951}, {150e3, 0, 34.8322, 0.621617}, {1e6, 0, -14.3044, 0.501147}}));
    c.AddMaterialProperties(
        Properties(kFerroxcube, k3C90, kFerrite, 220,
                   {{0, 0, 96.6450, 2.465201}, {150e3, 0, 78.0104, 1.288237}, {1e6, 0, 77.1222, 1.145349}}));
    CMaterialProperties koolMu = Properties(kMagnetics, kKoolMu60, EMaterialKind::Powder, 500, {});
    // The roll-off replaces the default-constructed value only for the powder; the ferrites keep
    // theirs.
    koolMu.rollOff = SPermeabilityRollOff{0.01, 6.371745710213364e-10, 1.855283246313657};
    c.AddMaterialProperties(koolMu);
}

// Records go in a fixed order: materials and their properties first, then cores with their
// part-to-material maps and AL/gap rows, bobbins, wires and insulations.
CMemoryCatalogue Build()
{
    CMemoryCatalogue c;
    c.AddMaterial(Ferrite(kTdk, kN87, kN87Fit, 0.39, 0.07, 12.8, false));
    // N27 reuses the N87 fit with a single 25 kHz curve, so its loss data differ from N87's only
    // by having fewer points.
    c.AddMaterial(Ferrite(kTdk, kN27, kN87Fit, 0.41, 0.08, 13.0, true));
    c.AddMaterial(Ferrite(kFerroxcube, k3C90, k3C90Fit, 0.38, 0.13, 14.0, false));
    c.AddMaterial(KoolMu60());
    AddProperties(c);
    for (const SEType& e : kECores)
    {
        c.AddCore(MakeCore(kTdk, kEE, e));
        // Each E core is mapped to both ferrites, so every E part gets two sets of AL/gap rows,
        // one per material.
        for (const std::string& material : {kN87, kN27})
        {
            c.MapPartToMaterial(kTdk, kEE, e.part, material);
            AddAlGap(c, kTdk, kEE, material, e.part, e.al, &e);
        }
    }
    AddBobbin(c, kECores[1], false); // E 42/21/15 has a bobbin, the others do not
    for (const SEType& e : kPqCores)
    {
        // PQ cores are mapped to N87 only.
        c.AddCore(MakeCore(kTdk, kPQ, e));
        c.MapPartToMaterial(kTdk, kPQ, e.part, kN87);
        AddAlGap(c, kTdk, kPQ, kN87, e.part, e.al, &e);
    }
    // Only PQ 32/30 gets a bobbin; PQ 26/25 has none, so CoreWithBobbin derives one for it.
    AddBobbin(c, kPqCores[1], true);
    for (const SEType& e : kEtdCores)
    {
        c.AddCore(MakeCore(kFerroxcube, kETD, e));
        c.MapPartToMaterial(kFerroxcube, kETD, e.part, k3C90);
        // Rescales AL from µi 2200 to 2000; for ETD 34/17/11, 3415 × 2000 / 2200 ≈ 3104.5.
        AddAlGap(c, kFerroxcube, kETD, k3C90, e.part, e.al * 2000.0 / 2200.0, &e);
        // Every ETD part has a catalogue bobbin, built as round-leg.
        AddBobbin(c, e, true);
    }
    for (const SToroid& t : kPowderRings)
    {
        c.AddCore(MakeRing(kMagnetics, t));
        c.MapPartToMaterial(kMagnetics, kToroid, t.part, kKoolMu60);
        // Powder rings are sold ungapped here, so they get a single gap-0 row.
        AddAlGap(c, kMagnetics, kToroid, kKoolMu60, t.part, t.al, nullptr);
    }
    for (const SToroid& t : kFerriteRings)
    {
        c.AddCore(MakeRing(kTdk, t));
        c.MapPartToMaterial(kTdk, kToroid, t.part, kN87);
        AddAlGap(c, kTdk, kToroid, kN87, t.part, t.al, nullptr);
    }
    for (const auto& w : kAwg)
    {
        CWire wire;
        wire.SetWireType("AWG");
        // Gauges are held as doubles in the table, so they are cast back to int.
        wire.SetGaugeOnly(static_cast<int>(w[0]));
        wire.SetBareDiameter(w[1]);
        wire.SetCopperCrossSectionArea(w[2]);
        wire.SetInsulatedDiameter(w[3]);
        c.AddWire(wire);
    }
    for (const auto& w : kSwg)
    {
        CWire wire;
        wire.SetWireType("SWG");
        wire.SetGaugeOnly(static_cast<int>(w[0]));
        wire.SetBareDiameter(w[1]);
        wire.SetCopperCrossSectionArea(w[2]);
        // For 20 SWG, 0.9144 × 1.08 + 0.02 ≈ 1.008 mm.
        wire.SetInsulatedDiameter(w[1] * 1.08 + 0.02); // computed heavy build
        c.AddWire(wire);
    }
    CInsulation kapton;
    kapton.SetMaterialName(kKapton);
    // Each insulation carries one breakdown strength and a list of the sheet thicknesses it comes
    // in.
    kapton.SetBreakdownStrength(154000.0);
    kapton.SetThicknesses({0.025, 0.05, 0.075, 0.125});
    c.AddInsulation(kapton);
    CInsulation nomex;
    nomex.SetMaterialName(kNomex);
    nomex.SetBreakdownStrength(12000.0);
    nomex.SetThicknesses({0.05, 0.13, 0.25, 0.76});
    c.AddInsulation(nomex);
    return c;
}

} // namespace

// The function-local static is built on the first call, and the language makes that initialisation
// happen once even under concurrent calls. All later callers share this one object, so tests must
// treat it as read-only.
const CMemoryCatalogue& FixtureCatalogue()
{
    static const CMemoryCatalogue catalogue = Build();
    return catalogue;
}

SCatalogueLists FixtureLists()
{
    // Bundles the fixture's wires and insulations into the list structure that callers take in
    // place of a catalogue.
    return SCatalogueLists{FixtureCatalogue().Wires(), FixtureCatalogue().Insulations()};
}

// Starts from the vendor and family only and fills in geometry, material and AL/gap rows by
// separate lookups. The part must be mapped to the material in Build for the geometry lookup to
// match. GetAlGapValues takes the material before the vendor, unlike the other lookups.
CCore CatalogueCore(const std::string& vendor, const std::string& family, const std::string& material,
                    const std::string& part)
{
    const CMemoryCatalogue& c = FixtureCatalogue();
    CCore core;
    core.SetManufacturer(vendor);
    core.SetFamilyName(family);
    c.GetCoreGeometry(vendor, family, material, part, core.geometry);
    CMaterial m;
    c.GetMaterial(vendor, material, m);
    core.SetMaterial(m);
    CAlGapValues al;
    c.GetAlGapValues(material, vendor, part, al);
    core.SetAlGapValues(al);
    return core;
}

// Replaces all of the core's AL/gap rows with one gap-0 row. It copies the manufacturer, material
// name and part number from the core, so the material and geometry must be set before the call.
void SetUngappedAl(CCore& core, double al)
{
    CAlGapValues values;
    values.SetManufacturer(core.GetManufacturer());
    values.SetMaterialName(core.GetMaterial().GetName());
    values.SetManufacturerPartNumber(core.geometry.GetManufacturerPartNumber());
    values.AddPair(al, 0.0);
    core.SetAlGapValues(values);
}

// Prefers the first catalogue bobbin listed for the part. Otherwise the core derives one, using
// wall as the tube wall; only that path reads wall. In this fixture E 42/21/15, PQ 32/30 and the
// ETD parts have catalogue bobbins, while the other E and PQ parts fall back to a derived one.
CCore CoreWithBobbin(const std::string& vendor, const std::string& family, const std::string& material,
                     const std::string& part, double wall)
{
    CCore core = CatalogueCore(vendor, family, material, part);
    std::vector<CBobbin> bobbins;
    FixtureCatalogue().GetBobbinsOfPart(part, bobbins);
    if (!bobbins.empty())
    {
        core.bobbin = bobbins.front();
    }
    else
    {
        core.DeriveBobbin(wall);
    }
    return core;
}

// Names only the core vendor, family and material for a transformer design; everything else stays
// at its default.
CTransformerCoreInputs TransformerCoreInputs(const std::string& vendor, const std::string& family,
                                             const std::string& material)
{
    CTransformerCoreInputs inputs;
    inputs.setCoreVendor(vendor);
    inputs.setCoreFamilyName(family);
    inputs.setCoreMaterialName(material);
    return inputs;
}

// The same three fields as TransformerCoreInputs, on the inductor input type.
CInductorCoreInputs InductorCoreInputs(const std::string& vendor, const std::string& family,
                                       const std::string& material)
{
    CInductorCoreInputs inputs;
    inputs.setCoreVendor(vendor);
    inputs.setCoreFamilyName(family);
    inputs.setCoreMaterialName(material);
    return inputs;
}

namespace
{

// Defaults shared by every transformer spec: 90 % efficiency, 5 % regulation, 4 A/mm² current
// density, a 0.4 window utilisation, a 1 mm bobbin and one secondary at vout. Callers add the
// secondary currents and the flux limit for their topology.
void Common(CTransformerDesignSpecs& s, double power, double vin, double vout, double frequency)
{
    s.setPower(power);
    s.setPrimaryVoltage(vin);
    s.setFrequency(frequency);
    s.setEfficiency(0.9);
    s.setRegulation(5.0);
    s.setCurrentDensity(4.0);
    s.setUtilFactor(0.4);
    s.setBobbinThickness(1.0);
    s.setNumberofSecondaryWindings(1);
    s.setSecondaryVoltages({vout});
}

} // namespace

// Derives the secondary current from power over output voltage; for example 100 W at 12 V gives
// about 8.33 A. The operating flux density is fixed at 0.1 T.
CPowerTransformerDesignSpecs PowerSpecs(double power, double primaryVoltage, double secondaryVoltage,
                                        double frequency, WAVEFORMTYPE waveform, double duty)
{
    CPowerTransformerDesignSpecs s;
    Common(s, power, primaryVoltage, secondaryVoltage, frequency);
    s.setWaveformType(waveform);
    s.setDutyCycle(duty);
    s.setSecondaryCurrents({power / secondaryVoltage});
    s.setOperatingFluxDensity(0.1);
    return s;
}

// Same current rule as PowerSpecs, with a 0.15 T operating flux and the duty passed as the maximum
// duty cycle.
CForwardTransformerDesignSpecs ForwardSpecs(double power, double inputVoltage, double outputVoltage,
                                            double frequency, double duty, TOPOLOGY topology, bool reset)
{
    CForwardTransformerDesignSpecs s;
    Common(s, power, inputVoltage, outputVoltage, frequency);
    s.setMaxDutyCycle(duty);
    s.setTopology(topology);
    s.setResetWindingPresent(reset);
    s.setSecondaryCurrents({power / outputVoltage});
    s.setOperatingFluxDensity(0.15);
    return s;
}

// Flyback requirements with a 0.2 T peak flux limit in place of an operating flux density.
CFlybackTransformerDesignSpecs FlybackSpecs(double power, double inputVoltage, double outputVoltage,
                                            double frequency, double duty)
{
    CFlybackTransformerDesignSpecs s;
    Common(s, power, inputVoltage, outputVoltage, frequency);
    s.setDutyCycle(duty);
    s.setSecondaryCurrents({power / outputVoltage});
    s.setMaxB(0.2);
    return s;
}

namespace
{

// The requirements make(power, first output's volts) gives, with the outputs (V, A) and the
// power their sum.
template <class Make> auto WithOutputs(const std::vector<std::pair<double, double>>& outputs, Make make)
{
    // Example: outputs {(12 V, 2 A), (5 V, 1 A)} give power 29 W, so make(29, 12) is called. The
    // result then gets two secondaries at {12, 5} V and {2, 1} A.
    double power = 0.0;
    std::vector<double> volts;
    std::vector<double> amperes;
    for (const auto& [v, i] : outputs)
    {
        power += v * i;
        volts.push_back(v);
        amperes.push_back(i);
    }
    // make sets a single-secondary current from the total power, so the three setters below must
    // come after it to replace that with the real list. Reading front() requires at least one
    // output.
    auto specs = make(power, volts.front());
    specs.setNumberofSecondaryWindings(static_cast<int>(volts.size()));
    specs.setSecondaryVoltages(volts);
    specs.setSecondaryCurrents(amperes);
    return specs;
}

} // namespace

// The lambda captures by reference, which holds because WithOutputs calls it before returning.
CFlybackTransformerDesignSpecs MultiOutputFlyback(double vin, std::vector<std::pair<double, double>> outputs,
                                                  double frequency, double duty)
{
    return WithOutputs(outputs, [&](double power, double vout)
                       { return FlybackSpecs(power, vin, vout, frequency, duty); });
}

CPowerTransformerDesignSpecs MultiOutputPower(double vin, std::vector<std::pair<double, double>> outputs,
                                              double frequency, WAVEFORMTYPE waveform, double duty)
{
    return WithOutputs(outputs, [&](double power, double vout)
                       { return PowerSpecs(power, vin, vout, frequency, waveform, duty); });
}

// Ripple goes into the AC-current field. Current density, utilisation factor and bobbin thickness
// match the transformer defaults, and the peak flux is capped at 0.25 T.
CInductorDesignSpecs InductorSpecs(double inductance, double dcCurrent, double ripple, double frequency)
{
    CInductorDesignSpecs s;
    s.setInductance(inductance);
    s.setDCCurrent(dcCurrent);
    s.setACCurrent(ripple);
    s.setFrequency(frequency);
    s.setCurrentDensity(4.0);
    s.setUtilFactor(0.4);
    s.setBobbinThickness(1.0);
    s.setMaxB(0.25);
    return s;
}

// Uses Kapton insulation, a 0.8 strand factor, 0.95 for Kadj, 0.089 resistivity and 1 mm
// primary-to-secondary separation.
CTransformerWindingInputs TransformerWindingInputs(WIRE wire, STANDARD standard)
{
    CTransformerWindingInputs inputs;
    inputs.setWireType(wire);
    inputs.setWireStandard(standard);
    inputs.setInsulationMaterialName(kKapton);
    inputs.setStrandFactor(0.8);
    inputs.setWidth(0.9);
    inputs.setKadj(0.95);
    inputs.setResisitivityofWire(0.089);
    inputs.setPrimarytoSecondarySeparation(1.0);
    return inputs;
}

// Shares the transformer winding defaults except Kadj and separation, and sets a voltage isolation
// of 1.0 instead.
CInductorWindingInputs InductorWindingInputs(WIRE wire, STANDARD standard)
{
    CInductorWindingInputs inputs;
    inputs.setWireType(wire);
    inputs.setWireStandard(standard);
    inputs.setInsulationMaterialName(kKapton);
    inputs.setStrandFactor(0.8);
    inputs.setWidth(0.9);
    inputs.setResisitivityofWire(0.089);
    inputs.setVoltageIsolation(1.0);
    return inputs;
}

// Rebuilds one pair of electrical and physical winding data per report record. chooseWire and
// chooseInsulation replace the report's wire and insulation choices with values that leave them
// unset. A null catalogue falls back to the fixture.
std::vector<SWindingData> WindingDataFrom(const CManufactureReport& proposal, const CCore& core,
                                          double currentDensity, bool chooseWire, bool chooseInsulation,
                                          const ICatalogueLookup* catalogue)
{
    const ICatalogueLookup& lookup = catalogue != nullptr ? *catalogue : FixtureCatalogue();
    CInsulation insulation;
    // The insulation is looked up once by the report's material name and is shared by every
    // winding.
    lookup.GetInsulation(proposal.getInsulationMaterialName(), insulation);
    std::vector<SWindingData> data;
    const WindingDetails* records = proposal.getWindingDetails();
    // A report without records yields an empty vector, so callers must handle zero windings.
    if (records == nullptr || records->empty())
    {
        return data;
    }
    // The first record sets the volts per turn for all windings; for example 48 V over 12 turns
    // gives 4 V/turn.
    const double voltsPerTurn = records->front().getWindingVoltage() / records->front().getTurns();
    for (const CWindingParameter& r : *records)
    {
        auto electrical = std::make_unique<CElectricalWindingData>(
            r.getWindingVoltage(), r.getDCCurremt(), static_cast<int>(r.getTurns()), r.getWindingVoltage(),
            currentDensity, voltsPerTurn);
        // -1 is passed in place of the report's interlayer and end insulation when
        // chooseInsulation is set.
        const double interLayer = chooseInsulation ? -1.0 : r.getInterlayerInsulation();
        const double end = chooseInsulation ? -1.0 : r.getEndInsulation();
        std::optional<CWire> wire;
        // Foil has no gauge, so it never gets a catalogue wire; with chooseWire the optional stays
        // empty.
        if (!chooseWire && r.getWireType() != FOIL)
        {
            CWire w;
            lookup.FindWireByGauge(static_cast<int>(r.getWireGauge()), WireStandardText(r.getWireStandard()),
                                   w);
            wire = w;
        }
        std::unique_ptr<CPhysicalWindingData> physical;
        switch (r.getWireType())
        {
        case SINGLE_WIRE:
            // 0.95 and 0.089 are the same Kadj and resistivity values TransformerWindingInputs
            // sets.
            physical = std::make_unique<CSingleWirePhysicalWindingData>(
                insulation, core.bobbin, proposal.getSkinDepth(), r.getWireStandard(), 0.95, 0.089, wire,
                interLayer, end);
            break;
        case MULTISTRAND:
            physical = std::make_unique<CMultistrandPhysicalWindingData>(
                insulation, core.bobbin, proposal.getSkinDepth(), r.getWireStandard(), 0.8, 0.95, 0.089, wire,
                chooseWire ? 0U : r.getNumberofStrands(), interLayer, end);
            break;
        case FOIL:
            physical = std::make_unique<CFoilPhysicalWindingData>(
                insulation, core.bobbin, proposal.getSkinDepth(), 0.089, r.getFoilWidth(),
                chooseWire ? 0.0 : r.getFoilHeight(), interLayer, end);
            break;
        }
        data.emplace_back(std::move(electrical), std::move(physical));
    }
    return data;
}

// Gives a reference to the report's winding records, or throws std::runtime_error when the report
// has none. The reference stays valid only as long as the report does.
const WindingDetails& Records(const CManufactureReport& report)
{
    if (const WindingDetails* records = report.getWindingDetails())
    {
        return *records;
    }
    throw std::runtime_error("the report holds no winding records");
}

} // namespace toroxa::test
