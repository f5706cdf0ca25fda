/*
 * Runs the catalogue import once over the data folder and checks the resulting ImportResult from
 * several sides. It checks table counts, key uniqueness, and the links from cores through
 * part-material rows to materials and ungapped AL rows. It also checks the ordering and range
 * rules of loss curves, material properties against a powder extract file, and the log lines the
 * import writes. Result caches one RunImport in a function-local static, so every test reads the
 * same shared result and none of them changes it. Logged finds a log line by exact kind and by
 * substrings of its subject and reason.
 */
#include "catalogue/import/Importer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>

namespace toroxa::import
{
namespace
{

// The static is built on the first call from whichever test runs first, and C++11 makes that
// start-up thread-safe. Later calls return the same object, so the import runs once per test
// binary and a failing import shows up in every test.
const ImportResult& Result()
{
    // TOROXA_CATALOGUE_DATA_DIR is not defined in this file and must be supplied when it is
    // compiled.
    static const ImportResult result = RunImport(TOROXA_CATALOGUE_DATA_DIR);
    return result;
}

// Returns true if any log line has exactly this kind and contains both parts as substrings. For
// example, "ER 18/5/12" matches a subject that holds that text among other words.
bool Logged(LogKind kind, const std::string& subjectPart, const std::string& reasonPart)
{
    const auto& lines = Result().log.lines;
    return std::any_of(lines.begin(), lines.end(),
                       [&](const LogLine& line)
                       {
                           // Both searches are substring searches, so an empty subjectPart or
                           // reasonPart matches every line of that kind.
                           return line.kind == kind && line.subject.find(subjectPart) != std::string::npos &&
                                  line.reason.find(reasonPart) != std::string::npos;
                       });
}

TEST(Import, ReadsEverySource)
{
    const ImportResult& r = Result();
    EXPECT_TRUE(r.allSourcesRead);
    // The summary counts are derived from the result's tables, so these checks tie the exact
    // material, wire and insulation counts to the shipped data.
    const ImportSummary s = Summarize(r);
    EXPECT_EQ(s.vendors, 5u); // the four ferrite and powder makers and the laminations
    EXPECT_GT(s.cores, 400u);
    EXPECT_EQ(s.materials, 73u);             // 71 ferrites and powders, 2 lamination steels
    EXPECT_EQ(s.materialsWithLossData, 72u); // all but PC95
    EXPECT_EQ(s.wires, 111u);
    EXPECT_EQ(s.insulations, 23u);
    EXPECT_GT(s.bobbins, 300u);
    EXPECT_NE(FormatSummary(s).find("core rows"), std::string::npos);
    const std::string log = FormatLog(r.log);
    // One newline per log line, so FormatLog must end every line with '\n' and no subject or
    // reason may carry a newline of its own.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), static_cast<std::ptrdiff_t>(r.log.lines.size()));
}

TEST(Import, PreferredVendorHasCoresAndMaterials)
{
    const ImportResult& r = Result();
    const auto vendor = std::find_if(r.vendors.begin(), r.vendors.end(),
                                     [](const VendorRow& v) { return v.name == "Magnetics"; });
    ASSERT_NE(vendor, r.vendors.end());
    EXPECT_TRUE(std::any_of(r.cores.begin(), r.cores.end(),
                            [](const CoreRow& c) { return c.manufacturer == "Magnetics"; }));
}

TEST(Import, TablesHoldUniqueKeys)
{
    const ImportResult& r = Result();
    // Cores and materials are keyed by name together with maker, so two makers may share a part
    // number or a material name.
    std::set<std::pair<std::string, std::string>> cores, materials, partMaterials;
    for (const CoreRow& c : r.cores)
        EXPECT_TRUE(cores.emplace(c.partNumber, c.manufacturer).second) << c.partNumber;
    for (const MaterialRow& m : r.materials)
        EXPECT_TRUE(materials.emplace(m.name, m.manufacturer).second) << m.name;
    std::set<std::tuple<std::string, std::string, std::string>> maps;
    for (const PartMaterialRow& p : r.partMaterials)
        EXPECT_TRUE(maps.emplace(p.partNumber, p.manufacturer, p.materialName).second);
    // The gap is part of the key and is compared exactly as a double, so two AL rows whose gaps
    // differ only by rounding still count as distinct.
    std::set<std::tuple<std::string, std::string, std::string, double>> gaps;
    for (const AlGapRow& a : r.alGaps)
        EXPECT_TRUE(gaps.emplace(a.partNumber, a.manufacturer, a.materialName, a.gap).second);
    std::set<std::string> bobbins, insulations;
    for (const BobbinRow& b : r.bobbins)
        EXPECT_TRUE(bobbins.insert(b.bobbinPartNumber).second) << b.bobbinPartNumber;
    for (const InsulationRow& i : r.insulations)
        EXPECT_TRUE(insulations.insert(i.name).second);
    std::set<std::pair<int, std::string>> wires;
    // Wires are unique by gauge number and type together; gaugeText appears only in the failure
    // message.
    for (const WireRow& w : r.wires)
        EXPECT_TRUE(wires.emplace(w.gauge, w.wireType).second) << w.gaugeText;
}

TEST(Import, EveryCoreCanBeSelected)
{
    // Loading the catalogue takes a vendor's first core, then the material of
    // its part and the materials of its family: every core row therefore has
    // at least one part-material row, every mapped material exists for the
    // same maker, and every mapping has its ungapped AL row.
    const ImportResult& r = Result();
    // The lookup set of (name, maker) pairs, used to check that every mapping points at an
    // existing material of the same maker.
    std::set<std::pair<std::string, std::string>> materials;
    for (const MaterialRow& m : r.materials)
        materials.emplace(m.name, m.manufacturer);
    std::map<std::pair<std::string, std::string>, int> mapped;
    for (const PartMaterialRow& p : r.partMaterials)
    {
        EXPECT_TRUE(materials.count({p.materialName, p.manufacturer})) << p.materialName;
        ++mapped[{p.partNumber, p.manufacturer}];
    }
    std::set<std::tuple<std::string, std::string, std::string>> ungapped;
    for (const AlGapRow& a : r.alGaps)
    {
        EXPECT_GT(a.alValue, 0);
        EXPECT_GE(a.gap, 0);
        // Only an exact zero gap marks the ungapped row that every mapping must have.
        if (a.gap == 0)
            ungapped.emplace(a.partNumber, a.manufacturer, a.materialName);
    }
    for (const PartMaterialRow& p : r.partMaterials)
        EXPECT_TRUE(ungapped.count({p.partNumber, p.manufacturer, p.materialName})) << p.partNumber;
    for (const CoreRow& c : r.cores)
    {
        SCOPED_TRACE(c.manufacturer + " " + c.partNumber);
        EXPECT_GT((mapped[{c.partNumber, c.manufacturer}]), 0);
        // The shape code is 2 for toroids, 0 for the EE, UU and EI families, and 1 for every other
        // family; an ETD core, for example, must carry 1.
        EXPECT_EQ(c.shapeCode,
                  c.familyName == "TOROID"
                      ? 2
                      : (c.familyName == "EE" || c.familyName == "UU" || c.familyName == "EI" ? 0 : 1));
        for (const double v : {c.coreVolume, c.magneticPathLength, c.minCrossSectionArea, c.coreWeight,
                               c.windowHeight, c.windowWidth, c.lx, c.areaProduct, c.surfaceArea})
            EXPECT_TRUE(v > 0 && std::isfinite(v));
        // Ve = le·Ae; a maker's published figures, each rounded to three
        // digits, leave it up to 0.5 % off (TDK ER 14.5/3/7: 333 mm³ against
        // 19 mm × 17.6 mm² = 334.4).
        EXPECT_NEAR(c.coreVolume, c.magneticPathLength * c.minCrossSectionArea, 5e-3 * c.coreVolume);
        // A toroid has no second window dimension, so its ly must be exactly zero.
        if (c.familyName == "TOROID")
        {
            EXPECT_EQ(c.ly, 0);
        }
    }
}

TEST(Import, EveryStockFamilyGivesCores)
{
    std::set<std::string> families;
    for (const CoreRow& c : Result().cores)
        families.insert(c.familyName);
    // The set must match exactly, so both a family that yields no cores and an unexpected new
    // family fail the test.
    const std::set<std::string> expected = {"TOROID", "EE",  "PLANAR E", "ETD",       "ER", "PLANAR ER",
                                            "EQ",     "EC",  "EFD",      "PLANAR EL", "EP", "PQ",
                                            "RM",     "POT", "PM",       "UU",        "UR", "EI"};
    EXPECT_EQ(families, expected);
    // The geometry refused one shape only: ER 18/5/12, whose window
    // diameter E is given as 1.55 to 16 mm in the source.
    std::size_t geometryFailures = 0;
    // A geometry failure is told apart from a material-related skip by a reason that says "core
    // left out" without mentioning materials.
    for (const LogLine& line : Result().log.lines)
    {
        if (line.reason.find("core left out") != std::string::npos &&
            line.reason.find("materials") == std::string::npos)
        {
            ++geometryFailures;
            EXPECT_NE(line.subject.find("ER 18/5/12"), std::string::npos) << line.subject;
        }
    }
    EXPECT_EQ(geometryFailures, 1u);
}

TEST(Import, LossDataFollowTheRules)
{
    for (const MaterialRow& m : Result().materials)
    {
        SCOPED_TRACE(m.manufacturer + " " + m.name);
        // Remanence can never exceed the saturation flux density.
        EXPECT_LE(m.br, m.bmax);
        EXPECT_GT(m.permeability, 0);
        // The unit is empty exactly when there are no loss points; otherwise it depends on the
        // maker, in volume or in mass units.
        EXPECT_EQ(m.lossUnit,
                  m.lossPoints.empty() ? "" : (m.manufacturer == "Magnetics" ? "mW/cm3" : "W/kg"));
        // Starting from 0 requires the first frequency to be positive and every later one to be
        // strictly greater than the one before.
        double previousFrequency = 0;
        for (const CoreLossPoint& p : m.lossPoints)
        {
            EXPECT_GT(p.frequency, previousFrequency);
            previousFrequency = p.frequency;
            // ASSERT ends the test here so that the loop below never indexes lossDensity past its
            // end.
            ASSERT_EQ(p.lossDensity.size(), p.fluxDensity.size());
            ASSERT_GE(p.fluxDensity.size(), 2u);
            for (std::size_t i = 0; i < p.fluxDensity.size(); ++i)
            {
                EXPECT_GT(p.lossDensity[i], 0);
                // Ferrites to 0.3 T, powders to 0.5 T, lamination steels to their BMax.
                EXPECT_LE(p.fluxDensity[i], m.lossModel == "standard maxima"
                                                ? m.bmax
                                                : (m.kind == EMaterialKind::Powder ? 0.5 : 0.3));
                // Both flux and loss must rise strictly from point to point, so a curve has no
                // repeated or falling points.
                if (i > 0)
                {
                    EXPECT_GT(p.fluxDensity[i], p.fluxDensity[i - 1]);
                    EXPECT_GT(p.lossDensity[i], p.lossDensity[i - 1]);
                }
            }
        }
    }
}

TEST(Import, ShippedCoercivityAndRemanence)
{
    // Hc (A/m) and Br (T) as catalogue/data/README.md cites them ("Coercivity and remanence"):
    // M400-50A from its published static loop; a ferrite from its maker's data at 100 degC;
    // M600-50A and the powders have none published and keep 0.
    struct SCase
    {
        // Each case names a material by maker and name, together with its expected coercivity in
        // A/m and remanence in T.
        const char* maker;
        const char* name;
        double hc, br;
    };
    const auto& materials = Result().materials;
    for (const SCase& c :
         {SCase{"Laminations", "M400-50A", 40.2, 1.084}, SCase{"Laminations", "M600-50A", 0, 0},
          SCase{"TDK", "N87", 12.78, 0.06983}, SCase{"Magnetics", "MPP 125", 0, 0},
          SCase{"Magnetics", "Kool Mµ 60", 0, 0}, SCase{"Magnetics", "High Flux 60", 0, 0},
          SCase{"Magnetics", "XFlux 60", 0, 0}, SCase{"Magnetics", "Edge 60", 0, 0}})
    {
        SCOPED_TRACE(std::string(c.maker) + " " + c.name);
        const auto m = std::find_if(materials.begin(), materials.end(),
                                    [&](const MaterialRow& row)
                                    { return row.manufacturer == c.maker && row.name == c.name; });
        ASSERT_NE(m, materials.end());
        // EXPECT_DOUBLE_EQ allows 4 ULPs, so the stored figures must be the quoted ones up to
        // rounding.
        EXPECT_DOUBLE_EQ(m->hc, c.hc);
        EXPECT_DOUBLE_EQ(m->br, c.br);
    }
    for (const MaterialRow& m : materials)
    {
        if (m.kind == EMaterialKind::Powder)
        {
            // This is checked for every powder, not only the ones listed above, so any powder
            // given a nonzero Hc or Br fails.
            EXPECT_TRUE(m.hc == 0 && m.br == 0)
                << m.name << ": a powder figure needs its source in the README";
        }
    }
    EXPECT_TRUE(Logged(LogKind::Note, "M400-50A", "published hysteresis loop"));
    EXPECT_TRUE(Logged(LogKind::Defaulted, "M600-50A", "Br = Hc = 0"));
}

TEST(Import, EveryShippedMaterialCarriesItsEngineeringData)
{
    // The engines read a material's kind, Curie temperature, roll-off and loss against
    // temperature from the catalogue. The makers' guaranteed minimum Curie temperatures (TDK/EPCOS
    // SIFERRIT and PC material data, Ferroxcube "Soft Ferrites and Accessories", Fair-Rite material
    // pages, Magnetics powder core catalogue) as the MAS extracts give them; the steels 700 °C.
    const std::map<std::pair<std::string, std::string>, double> curie = {
        {{"TDK", "N27"}, 220},
        {{"TDK", "N41"}, 220},
        {{"TDK", "N49"}, 240},
        {{"TDK", "N87"}, 210},
        {{"TDK", "N92"}, 280},
        {{"TDK", "N95"}, 220},
        {{"TDK", "N97"}, 230},
        {{"TDK", "PC47"}, 230},
        {{"TDK", "PC95"}, 215},
        {{"Ferroxcube", "3C90"}, 220},
        {{"Ferroxcube", "3C91"}, 220},
        {{"Ferroxcube", "3C94"}, 220},
        {{"Ferroxcube", "3C95"}, 215},
        {{"Ferroxcube", "3C96"}, 240},
        {{"Ferroxcube", "3F3"}, 200},
        {{"Ferroxcube", "3F4"}, 220},
        {{"Fair-Rite", "77"}, 200},
        {{"Fair-Rite", "78"}, 200},
        {{"Fair-Rite", "95"}, 220},
        {{"Laminations", "M400-50A"}, 700},
        {{"Laminations", "M600-50A"}, 700},
    };
    // Powder families are matched by name prefix, and the first prefix that matches wins. The
    // "Kool M" prefix matches the material name without spelling out its last character.
    const std::vector<std::pair<std::string, double>> powderCurie = {
        {"MPP", 460}, {"High Flux", 500}, {"Kool M", 500}, {"XFlux", 700}, {"Edge", 500}};
    // Each powder's roll-off is the maker's %µ(H) fit of the MAS extract, copied exactly.
    std::map<std::string, std::array<double, 3>> fits;
    {
        // Reads the extract one JSON object per line. The regexes depend on the exact key order
        // and spacing of that serialization.
        std::ifstream in(std::string(TOROXA_CATALOGUE_DATA_DIR) +
                         "/mas/core_materials_extract_powders.ndjson");
        const std::regex name(R"re("name": "([^"]+)")re");
        const std::regex fit(R"re("default": \{"method": "magnetics", "magneticFieldDcBiasFactor": )re"
                             R"re(\{"a": ([-0-9.e+]+), "b": ([-0-9.e+]+), "c": ([-0-9.e+]+)\})re");
        std::string line;
        while (std::getline(in, line))
        {
            std::smatch n, f;
            // An ASSERT inside the loop ends the whole test on the first line that lacks a name or
            // a fit.
            ASSERT_TRUE(std::regex_search(line, n, name));
            ASSERT_TRUE(std::regex_search(line, f, fit)) << n[1].str();
            // A repeated name overwrites its earlier fit, so the size check below counts distinct
            // names.
            fits[n[1].str()] = {std::stod(f[1].str()), std::stod(f[2].str()), std::stod(f[3].str())};
        }
    }
    EXPECT_EQ(fits.size(), 42u);
    std::size_t powders = 0;
    std::size_t checkedCurie = 0;
    for (const MaterialRow& m : Result().materials)
    {
        SCOPED_TRACE(m.manufacturer + " " + m.name);
        const bool steel = m.manufacturer == "Laminations";
        // The expected kind comes from outside the import: steel by its maker, powder if the name
        // has a fit in the extract, and ferrite otherwise.
        EXPECT_EQ(m.kind, steel                   ? EMaterialKind::ElectricalSteel
                          : fits.contains(m.name) ? EMaterialKind::Powder
                                                  : EMaterialKind::Ferrite);
        if (const auto it = curie.find({m.manufacturer, m.name}); it != curie.end())
        {
            EXPECT_EQ(m.curieTemperature, it->second);
            ++checkedCurie;
        }
        // Every material, listed or not, must have a Curie temperature of at least 200.
        EXPECT_GE(m.curieTemperature, 200.0);
        if (m.kind == EMaterialKind::Powder)
        {
            ++powders;
            ASSERT_TRUE(m.rollOff);
            // at throws if the import marked a material as powder that the extract does not name,
            // and gtest reports the exception as a failure.
            const auto fit = fits.at(m.name);
            // Exact equality holds because both sides come from the same decimal text in the
            // extract.
            EXPECT_EQ(m.rollOff->a, fit[0]);
            EXPECT_EQ(m.rollOff->b, fit[1]);
            EXPECT_EQ(m.rollOff->c, fit[2]);
            const auto family = std::find_if(powderCurie.begin(), powderCurie.end(),
                                             [&](const auto& p) { return m.name.starts_with(p.first); });
            ASSERT_NE(family, powderCurie.end());
            EXPECT_EQ(m.curieTemperature, family->second);
            EXPECT_TRUE(m.temperatureShape.empty()) << "a powder's curves hold at every temperature";
        }
        else
        {
            EXPECT_FALSE(m.rollOff);
            // Every ferrite with a loss model scales it with temperature; PC95 has none.
            EXPECT_EQ(m.temperatureShape.empty(), steel || m.lossPoints.empty()) << m.lossModel;
        }
    }
    // Together with unique names, an equal count means each fit in the extract became exactly one
    // powder material row.
    EXPECT_EQ(powders, fits.size());
    EXPECT_EQ(checkedCurie, curie.size());
}

TEST(Import, KnownSourceFaultsAreLogged)
{
    EXPECT_TRUE(Logged(LogKind::Rejected, "TDK N88 loss range", "range dropped"));
    EXPECT_TRUE(Logged(LogKind::Skipped, "TDK PC95 loss data", "without loss points"));
    EXPECT_TRUE(Logged(LogKind::Rejected, "Ferroxcube 3F3 loss range", "maker's data sheet"));
    EXPECT_TRUE(Logged(LogKind::Rejected, "Fair-Rite 95", "above saturation"));
    EXPECT_TRUE(Logged(LogKind::Note, "Fair-Rite 98 loss data", "no fitted range"));
    EXPECT_TRUE(Logged(LogKind::Note, "TDK PC200 loss data", "covers 500 kHz to 3000 kHz only"));
    EXPECT_TRUE(Logged(LogKind::Note, "Ferroxcube 3F46 loss data", "covers 150 kHz upwards only"));
    EXPECT_TRUE(Logged(LogKind::Note, "Fair-Rite 77 loss data", "covers 25 kHz to 400 kHz only"));
    EXPECT_TRUE(Logged(LogKind::Skipped, "ER 18/5/12", "core left out"));
    EXPECT_TRUE(Logged(LogKind::Skipped, "TDK N30", "not in the material extracts"));
    EXPECT_TRUE(Logged(LogKind::Defaulted, "SWG", "computed heavy build"));
}

TEST(Import, MagneticsPowerFerritesOnEtdSets)
{
    const ImportResult& r = Result();
    // The maker's own equation at 100 kHz, 100 mT, in mW/cm3 at 25 degC (the temperature of the
    // material's BMax and Br, so of its curves): R 87.4, F 71.2 (F: 110 kW/m3 at 100 degC).
    struct SMaterial
    {
        const char* name;
        double br;
        double loss;
    };
    // The tolerance is 0.2 % of the expected loss; for 87.37 that allows about ±0.175 mW/cm3.
    for (const SMaterial m : {SMaterial{"R", 0.16, 87.37}, SMaterial{"F", 0.15, 71.25}})
    {
        SCOPED_TRACE(m.name);
        const auto row = std::find_if(r.materials.begin(), r.materials.end(),
                                      [&](const MaterialRow& x)
                                      { return x.manufacturer == "Magnetics" && x.name == m.name; });
        ASSERT_NE(row, r.materials.end());
        EXPECT_EQ(row->bmax, 0.47);
        EXPECT_EQ(row->br, m.br);
        EXPECT_EQ(row->hc, 0);
        EXPECT_EQ(row->temperature, 25);
        EXPECT_EQ(row->lossUnit, "mW/cm3");
        // The frequency is matched exactly, so the curve must hold a point at exactly 100e3 Hz.
        const auto at100 = std::find_if(row->lossPoints.begin(), row->lossPoints.end(),
                                        [](const CoreLossPoint& p) { return p.frequency == 100e3; });
        ASSERT_NE(at100, row->lossPoints.end());
        // 0.1 T must be an exact flux value of that point, not merely a value between two points.
        const auto at = std::find(at100->fluxDensity.begin(), at100->fluxDensity.end(), 0.1);
        ASSERT_NE(at, at100->fluxDensity.end());
        // The index is the iterator's distance into fluxDensity, applied to the parallel
        // lossDensity vector.
        EXPECT_NEAR(at100->lossDensity[static_cast<std::size_t>(at - at100->fluxDensity.begin())], m.loss,
                    0.002 * m.loss);
        EXPECT_TRUE(Logged(LogKind::Defaulted, std::string("Magnetics ") + m.name, "Hc = 0"));
    }
    // The seven ETD sizes of the maker's part list, each in R and F, ungapped AL from µi with the
    // residual gap of a ground pair.
    std::map<std::string, std::set<std::string>> etd;
    // Groups the maker's ETD mappings by part number, collecting each part's set of material
    // names.
    for (const PartMaterialRow& p : r.partMaterials)
        if (p.manufacturer == "Magnetics" && p.familyName == "ETD")
            etd[p.partNumber].insert(p.materialName);
    EXPECT_EQ(etd.size(), 7u);
    for (const auto& [part, materials] : etd)
        EXPECT_EQ(materials, (std::set<std::string>{"F", "R"})) << part;
    const auto core = std::find_if(
        r.cores.begin(), r.cores.end(),
        [](const CoreRow& c) { return c.manufacturer == "Magnetics" && c.partNumber == "ETD 34/17/11"; });
    ASSERT_NE(core, r.cores.end());
    const auto al = std::find_if(r.alGaps.begin(), r.alGaps.end(),
                                 [](const AlGapRow& a)
                                 {
                                     return a.manufacturer == "Magnetics" && a.partNumber == "ETD 34/17/11" &&
                                            a.materialName == "R" && a.gap == 0;
                                 });
    ASSERT_NE(al, r.alGaps.end());
    // Lengths are in mm, so the residual gap is in mm as well; for le = 100 mm it is 3.8e-3 + 5e-3
    // = 8.8e-3 mm. The value 2300 is passed as µi.
    const double le = core->magneticPathLength;
    // lres = 3.8 µm + 0.05 µm per mm of le (catalogue/data/README.md, "Ungapped AL").
    EXPECT_NEAR(al->alValue, AlValue(le, core->minCrossSectionArea, 2300, 3.8e-3 + 0.05e-3 * le),
                1e-6 * al->alValue);
}

TEST(Import, AlValuesFollowTheFormula)
{
    // AL = µ0·Ae/(le/µi + lg) in SI, times 1e9 (mH per 1000 turns).
    EXPECT_NEAR(AlValue(97.35, 178.1, 2308.5, 0), 1.25663706212e-6 * 178.1e-6 / (97.35e-3 / 2308.5) * 1e9,
                1e-6);
    // A µi of 1e12 makes le/µi vanish, leaving AL = µ0·Ae/lg, which with 100 mm² and 1 mm is about
    // 125.66. This shows AlValue takes mm and mm².
    EXPECT_NEAR(AlValue(100, 100, 1e12, 1), 1.25663706212e-6 * 100e-6 / 1e-3 * 1e9, 1e-6);
    const ImportResult& r = Result();
    // A gapped TDK ETD 59 in N87 from the stock list, next to its ungapped row.
    std::vector<double> gaps;
    // Gaps are collected in the order the import emitted the rows, so the sorted check below also
    // checks that order.
    for (const AlGapRow& a : r.alGaps)
    {
        if (a.manufacturer == "TDK" && a.partNumber == "ETD 59/31/22" && a.materialName == "N87")
            gaps.push_back(a.gap);
    }
    ASSERT_GE(gaps.size(), 2u);
    // The ungapped row must come first, ahead of the gapped rows of the same part and material.
    EXPECT_EQ(gaps.front(), 0);
    EXPECT_TRUE(std::is_sorted(gaps.begin(), gaps.end()));
}

} // namespace
} // namespace toroxa::import
