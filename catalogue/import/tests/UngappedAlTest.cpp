// Ungapped AL of the shipped core sets against the makers' published
// values: the parts the data folder's table names carry the published
// value; every two-piece ferrite set gets µ0·Ae/(le/µi + lres) with the
// residual gap lres = 3.8 µm + 0.05 µm per mm of path, which must land within
// 15 % of every published value, the small planar ER sets' too (µi alone is
// off by up to 76 %). The gapped rows, derived from the ungapped AL with the
// gapped-core model the designs use (the gap on the centre leg's own area,
// widened by its fringing field), must give the makers' published AL of the
// same gapped sets within 10 %; without the fringing field they lay 24–26 %
// below at 1 mm.
#include "catalogue/CoreRecords.h"
#include "catalogue/import/Importer.h"
#include "catalogue/import/PublishedAl.h"
#include "physics/AirGap.h"
#include "testing/accuracy/StatedAccuracy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace toroxa::import
{
namespace
{

const ImportResult& Shipped()
{
    static const ImportResult result = RunImport(TOROXA_CATALOGUE_DATA_DIR);
    return result;
}

const CoreRow& Core(const std::string& maker, const std::string& part)
{
    const auto& cores = Shipped().cores;
    const auto it =
        std::find_if(cores.begin(), cores.end(),
                     [&](const CoreRow& c) { return c.manufacturer == maker && c.partNumber == part; });
    EXPECT_NE(it, cores.end()) << maker << " " << part;
    return *it;
}

const MaterialRow& Material(const std::string& maker, const std::string& name)
{
    const auto& materials = Shipped().materials;
    const auto it =
        std::find_if(materials.begin(), materials.end(),
                     [&](const MaterialRow& m) { return m.manufacturer == maker && m.name == name; });
    EXPECT_NE(it, materials.end()) << maker << " " << name;
    return *it;
}

std::vector<std::pair<double, double>> AlRows(const std::string& maker, const std::string& part,
                                              const std::string& material)
{
    std::vector<std::pair<double, double>> rows; // gap, AL
    for (const AlGapRow& a : Shipped().alGaps)
    {
        if (a.manufacturer == maker && a.partNumber == part && a.materialName == material)
            rows.emplace_back(a.gap, a.alValue);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

struct SPublishedAl
{
    const char* maker;
    const char* part;
    const char* material;
    double alNh;
    const char* source;
};

// The makers' nominal ungapped AL values (tolerance +30/−20 %).
constexpr SPublishedAl kPublished[] = {
    {"TDK", "ETD 29/16/10", "N27", 2000, "TDK ETD 29/16/10 (B66358), May 2017"},
    {"TDK", "ETD 29/16/10", "N87", 2200, "TDK ETD 29/16/10 (B66358), May 2017"},
    {"TDK", "ETD 34/17/11", "N27", 2400, "TDK ETD 34/17/11 (B66361), October 2022"},
    {"TDK", "ETD 34/17/11", "N87", 2600, "TDK ETD 34/17/11 (B66361), October 2022"},
    {"TDK", "ETD 34/17/11", "N97", 2650, "TDK ETD 34/17/11 (B66361), October 2022"},
    {"TDK", "ETD 34/17/11", "N95", 3300, "TDK ETD 34/17/11 (B66361), October 2022"},
    {"TDK", "E 65/32/27", "N27", 7200, "TDK E 65/32/27 (B66387), April 2018"},
    {"TDK", "E 65/32/27", "N87", 7900, "TDK E 65/32/27 (B66387), April 2018"},
    {"TDK", "E 65/32/27", "N95", 11000, "TDK E 65/32/27 (B66387), April 2018"},
    {"TDK", "RM 10", "N87", 4200, "TDK RM 10 (B65813), February 2016"},
    {"TDK", "RM 10", "N97", 4200, "TDK RM 10 (B65813), February 2016"},
    {"TDK", "RM 10", "N49", 2900, "TDK RM 10 (B65813), February 2016"},
    {"TDK", "RM 10", "N41", 5500, "TDK RM 10 (B65813), February 2016"},
    {"TDK", "RM 8", "N87", 3300, "Siemens Matsushita Components RM 8 (B65811), 08/01"},
    {"Ferroxcube", "ETD 29/16/10", "3C94", 2350, "Ferroxcube ETD29/16/10, 2008 Sep 01"},
    {"TDK", "P 30/19", "N87", 6400, "Siemens Matsushita Components P 30 x 19 (B65701), 08/01"},
};

// TDK's planar ER and EP sets as a distributor lists them per ordering code (Digi-Key's TDK
// ferrite-core table, kept in github.com/goose1987/buck-CC-CV, magnetics/cores/
// TDK_PLANAR_CORES_DIGIKEY.csv: "Inductance Factor (Al)", ungapped, -20/+30 %): B65523J (ER 9.5),
// B65525J (ER 11), B65513J (ER 14.5), B65855A (EP 5), B65839A (EP 7), B65841A (EP 10), B65843A
// (EP 13), B65847A (EP 20), each in the shipped materials it is sold in. Before, these sets took
// µi with the residual gap: ER 9.5/2.5/5 in N87 997 nH against TDK's 800, ER 11/2.5/6 1350
// against 1200, ER 14.5/3/7 1760 against 1500, EP 7 1208 against 1100.
constexpr const char* kDigikey = "TDK via Digi-Key (goose1987/buck-CC-CV, TDK_PLANAR_CORES_DIGIKEY.csv)";
constexpr SPublishedAl kTdkPlanar[] = {
    {"TDK", "ER 9.5/2.5/5", "N87", 800, kDigikey}, {"TDK", "ER 9.5/2.5/5", "N92", 660, kDigikey},
    {"TDK", "ER 9.5/2.5/5", "N97", 840, kDigikey}, {"TDK", "ER 11/2.5/6", "N87", 1200, kDigikey},
    {"TDK", "ER 11/2.5/6", "N97", 1200, kDigikey}, {"TDK", "ER 11/2.5/6", "N49", 800, kDigikey},
    {"TDK", "ER 14.5/3/7", "N87", 1500, kDigikey}, {"TDK", "ER 14.5/3/7", "N97", 1500, kDigikey},
    {"TDK", "ER 14.5/3/7", "N49", 1100, kDigikey}, {"TDK", "EP 5", "N87", 430, kDigikey},
    {"TDK", "EP 7", "N87", 1100, kDigikey},        {"TDK", "EP 10", "N87", 1100, kDigikey},
    {"TDK", "EP 13", "N87", 1600, kDigikey},       {"TDK", "EP 20", "N87", 4000, kDigikey},
};

// Small sets, where a residual gap in proportion to the path alone failed:
// Ferroxcube, "ER9.5/2.5/5, Planar ER cores and accessories" data sheet
// (2004 Sep 01), core sets ungapped, AL ±25 %, effective parameters
// le = 14.2 mm, Ae = 8.47 mm². No stock part is a Ferroxcube ER 9.5, so the
// rows take the data sheet's le and Ae (the shipped ER 9.5/2.5/5 carries
// TDK's, 13.6 mm and 8.81 mm²) with the Ferroxcube material's permeability.
// Before, with lres = 0.13 µm/mm: 1054, 1346, 1229, 1183 and 701 nH (+41,
// +35, +37, +39, +34 %).
struct SSmallSet
{
    const char* material;
    double alNh;
};
constexpr double kEr95Le = 14.2, kEr95Ae = 8.47; // mm, mm², the data sheet's
constexpr SSmallSet kEr95[] = {{"3C92", 750}, {"3C94", 1000}, {"3C96", 900}, {"3F3", 850}, {"3F4", 525}};

CoreRow FerroxcubeEr95()
{
    CoreRow core;
    core.magneticPathLength = kEr95Le;
    core.minCrossSectionArea = kEr95Ae;
    return core;
}

double ModelAl(const CoreRow& core, const MaterialRow& material)
{
    const double le = core.magneticPathLength, ae = core.minCrossSectionArea;
    return AlOfReluctanceLength(CoreReluctanceLength(le, ae, material.permeability, true, std::nullopt), ae,
                                0.0);
}

TEST(UngappedAl, SmallSetsLieInTheMakersBand)
{
    const CoreRow core = FerroxcubeEr95();
    for (const SSmallSet& s : kEr95)
    {
        SCOPED_TRACE(std::string("ER 9.5/2.5/5 in ") + s.material);
        const double al = ModelAl(core, Material("Ferroxcube", s.material));
        EXPECT_LE(al, 1.25 * s.alNh);
        EXPECT_GE(al, 0.75 * s.alNh);
    }
}

// The stock gapped sets of the parts above that the makers' gapped AL tables
// name at the same gap: Siemens Matsushita Components, RM 8 (B65811), 08/01;
// TDK, ETD 29/16/10 (B66358), May 2017; E 65/32/27 (B66387), April 2018; the
// ordering codes of RM 10 (B65813) and EP 13 (B65843A).
struct SMakersGappedRow
{
    const char* maker;
    const char* part;
    const char* material;
    double gapMm;
    double alNh;
};
constexpr SMakersGappedRow kMakersGapped[] = {
    {"TDK", "RM 8", "N87", 0.18, 400},         {"TDK", "RM 8", "N87", 0.30, 250},
    {"TDK", "ETD 29/16/10", "N87", 0.10, 621}, {"TDK", "ETD 29/16/10", "N87", 0.20, 383},
    {"TDK", "ETD 29/16/10", "N87", 0.50, 201}, {"TDK", "ETD 29/16/10", "N87", 1.00, 124},
    {"TDK", "ETD 29/16/10", "N27", 1.00, 124}, {"TDK", "E 65/32/27", "N87", 1.00, 716},
    {"TDK", "RM 10", "N87", 0.29, 400},        {"TDK", "RM 10", "N87", 0.51, 250},
    {"TDK", "RM 10", "N87", 0.87, 160},        {"TDK", "RM 10", "N41", 0.04, 1600},
    {"TDK", "RM 10", "N41", 0.13, 630},        {"TDK", "RM 10", "N41", 0.44, 250},
    {"TDK", "EP 13", "N87", 0.09, 250},        {"TDK", "EP 13", "N87", 0.14, 160},
    {"TDK", "EP 13", "N87", 0.23, 100}};

TEST(UngappedAl, PublishedPartsCarryTheMakersValue)
{
    std::vector<SPublishedAl> published(std::begin(kPublished), std::end(kPublished));
    published.insert(published.end(), std::begin(kTdkPlanar), std::end(kTdkPlanar));
    for (const SPublishedAl& p : published)
    {
        SCOPED_TRACE(std::string(p.maker) + " " + p.part + " " + p.material + " (" + p.source + ")");
        const auto rows = AlRows(p.maker, p.part, p.material);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front().first, 0.0);
        EXPECT_NEAR(rows.front().second, p.alNh, 1e-9 * p.alNh);
        // Gapped rows keep the set's own share of the path, µ0·Ae/AL0, in series with the gap as
        // the designs' gapped-core model takes it (the centre leg's own area, the fringing field
        // across the window height). Before, the gap was taken without fringing on Ae,
        // µ0·Ae/(µ0·Ae/AL0 + g), which lay 24–26 % below TDK's gapped AL at 1 mm
        // (GappedRowsMeetTheMakersGappedAl below).
        // Rows at the gaps of the maker's own gapped AL table (al-gapped.csv) carry the maker's AL
        // instead, and the part's other rows in that material follow the table (GappedAlTest).
        const CoreRow& core = Core(p.maker, p.part);
        const bool round = IsRoundLegFamily(core.familyName);
        for (std::size_t i = 1; i < rows.size(); ++i)
        {
            const auto maker = std::find_if(std::begin(kMakersGapped), std::end(kMakersGapped),
                                            [&](const SMakersGappedRow& m)
                                            {
                                                return p.maker == std::string(m.maker) &&
                                                       p.part == std::string(m.part) &&
                                                       p.material == std::string(m.material) &&
                                                       std::fabs(rows[i].first - m.gapMm) < 1e-9;
                                            });
            // A part a maker's table names: every material's rows follow a table (GappedAlTest).
            const bool tabled =
                std::any_of(std::begin(kMakersGapped), std::end(kMakersGapped),
                            [&](const SMakersGappedRow& m)
                            { return p.maker == std::string(m.maker) && p.part == std::string(m.part); });
            if (tabled && maker == std::end(kMakersGapped))
                continue; // between and beyond the table's gaps the rows follow it (GappedAlTest)
            const double expected =
                maker != std::end(kMakersGapped)
                    ? maker->alNh
                    : physics::GappedAl(p.alNh, rows[i].first, core.minCrossSectionArea, core.windowHeight,
                                        round, physics::GappedLeg(core.lx, core.ly, round))
                          .Value();
            EXPECT_NEAR(rows[i].second, expected, 1e-9 * rows[i].second) << rows[i].first << " mm";
        }
    }
    // No table line is left unused.
    for (const LogLine& line : Shipped().log.lines)
        EXPECT_EQ(line.reason.find("published AL matches no stock part"), std::string::npos) << line.subject;
}

TEST(UngappedAl, ResidualGapModelMatchesEveryPublishedValue)
{
    double worstModel = 0;
    double worstPermeabilityOnly = 0;
    const auto check = [&](const CoreRow& core, const MaterialRow& material, double published)
    {
        const double model = ModelAl(core, material);
        EXPECT_NEAR(model / published, 1.0, 0.15) << "model " << model << " nH";
        worstModel = std::max(worstModel, std::fabs(model / published - 1));
        const double muOnly =
            AlValue(core.magneticPathLength, core.minCrossSectionArea, material.permeability, 0);
        worstPermeabilityOnly = std::max(worstPermeabilityOnly, std::fabs(muOnly / published - 1));
    };
    for (const SPublishedAl& p : kPublished)
    {
        SCOPED_TRACE(std::string(p.maker) + " " + p.part + " " + p.material);
        check(Core(p.maker, p.part), Material(p.maker, p.material), p.alNh);
    }
    for (const SSmallSet& s : kEr95)
    {
        SCOPED_TRACE(std::string("ER 9.5/2.5/5 ") + s.material);
        check(FerroxcubeEr95(), Material("Ferroxcube", s.material), s.alNh);
    }
    EXPECT_TRUE(toroxa::test::IsTheStatedWorstError("Ungapped AL, residual gap", worstModel));
    // ER 9.5/2.5/5 in 3C94: 1770 nH against 1000.
    EXPECT_TRUE(toroxa::test::IsTheStatedWorstError("Ungapped AL, µi alone", worstPermeabilityOnly));
}

TEST(UngappedAl, OnePieceAndPowderCoresHaveNoResidualGap)
{
    // A toroid has no mating faces, and a powder's distributed gap is in its µi.
    std::size_t toroids = 0, powderSets = 0;
    std::map<std::pair<std::string, std::string>, const MaterialRow*> materials;
    for (const MaterialRow& m : Shipped().materials)
        materials[{m.manufacturer, m.name}] = &m;
    std::map<std::pair<std::string, std::string>, const CoreRow*> cores;
    for (const CoreRow& c : Shipped().cores)
        cores[{c.manufacturer, c.partNumber}] = &c;
    for (const AlGapRow& a : Shipped().alGaps)
    {
        if (a.gap != 0)
            continue;
        const CoreRow& c = *cores.at({a.manufacturer, a.partNumber});
        const MaterialRow& m = *materials.at({a.manufacturer, a.materialName});
        const bool toroid = c.familyName == "TOROID";
        if (!toroid && m.kind != EMaterialKind::Powder)
            continue;
        (toroid ? toroids : powderSets) += 1;
        EXPECT_NEAR(a.alValue, AlValue(c.magneticPathLength, c.minCrossSectionArea, m.permeability, 0),
                    1e-9 * a.alValue);
    }
    EXPECT_GT(toroids, 100U);
    EXPECT_GT(powderSets, 5U);
}

TEST(UngappedAl, TableLinesAreCheckedAsTheyAreRead)
{
    std::istringstream in("# comment\n"
                          "maker,shape,material,al_nh,source\n"
                          "TDK,ETD 29/16/10,N87,2200,tdk\n"
                          "TDK,ETD 29/16/10,N87,2300,tdk\n" // a second value for the same set
                          "TDK,RM 8,N87,-5,tdk\n"           // not a positive AL
                          "TDK,RM 8,,3300,tdk\n"            // no material
                          "TDK,RM 8,N87,3300\n");           // too few cells
    ImportLog log;
    PublishedAlTable table;
    EXPECT_FALSE(table.Read(in, "al.csv", log));
    EXPECT_EQ(table.Size(), 1U);
    EXPECT_EQ(log.Count(LogKind::Rejected), 4U);
    EXPECT_EQ(table.Find("TDK", "ETD 29/16/10", "N87"), 2200.0);
    EXPECT_FALSE(table.Find("TDK", "ETD 29/16/10", "N27"));
    ImportLog unused;
    table.LogUnused(unused);
    EXPECT_TRUE(unused.lines.empty());
}

// ---- Gapped sets ----------------------------------------------------------

struct SPublishedGappedAl
{
    const char* part;
    const char* material;
    double gapMm; ///< total gap in the centre leg (one gapped and one ungapped half)
    double alNh;  ///< the maker's AL, approx.
};

// TDK (EPCOS), "ETD 29/16/10, Core B66358" data sheet, May 2017, gapped N27/N87 sets.
constexpr const char* kEtd29Source = "TDK ETD 29/16/10 (B66358) data sheet, May 2017";
// TDK Electronics' product search of ER/ETD/EQ cores (tdk-electronics.tdk.com), the gapped
// ETD 39/20/13 sets by ordering code: B66363G0200X187 639 nH, B66363G0500X127 326 nH,
// B66363G1000X1** 196 nH (N27 and N87 alike).
constexpr const char* kEtd39Source = "TDK ETD 39/20/13 (B66363G…X1**), TDK's product search table";

struct SSource
{
    const char* source;
    SPublishedGappedAl row;
};

constexpr SSource kPublishedGapped[] = {
    {kEtd29Source, {"ETD 29/16/10", "N87", 0.10, 621}}, {kEtd29Source, {"ETD 29/16/10", "N87", 0.20, 383}},
    {kEtd29Source, {"ETD 29/16/10", "N87", 0.50, 201}}, {kEtd29Source, {"ETD 29/16/10", "N87", 1.00, 124}},
    {kEtd29Source, {"ETD 29/16/10", "N27", 1.00, 124}}, {kEtd39Source, {"ETD 39/20/13", "N87", 0.20, 639}},
    {kEtd39Source, {"ETD 39/20/13", "N87", 1.00, 196}}, {kEtd39Source, {"ETD 39/20/13", "N27", 0.50, 326}},
    {kEtd39Source, {"ETD 39/20/13", "N27", 1.00, 196}},
};

TEST(UngappedAl, GappedRowsMeetTheMakersGappedAl)
{
    for (const SSource& s : kPublishedGapped)
    {
        const SPublishedGappedAl& p = s.row;
        SCOPED_TRACE(std::string("TDK ") + p.part + " " + p.material + " at " + std::to_string(p.gapMm) +
                     " mm (" + s.source + ")");
        const auto& rows = Shipped().alGaps;
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const AlGapRow& a)
                                      {
                                          return a.manufacturer == "TDK" && a.partNumber == p.part &&
                                                 a.materialName == p.material &&
                                                 std::fabs(a.gap - p.gapMm) < 1e-9;
                                      });
        ASSERT_NE(row, rows.end());
        EXPECT_NEAR(row->alValue / p.alNh, 1.0, 0.10) << "shipped " << row->alValue << " nH";
    }
}

} // namespace
} // namespace toroxa::import
