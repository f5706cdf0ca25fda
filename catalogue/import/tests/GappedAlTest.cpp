// The makers' published gapped AL tables (al-gapped.csv): a part a table
// names carries the maker's AL at the table's gaps in the table's material,
// and in its other materials the table's gap reluctance 1/AL − 1/AL0 in
// series with its own ungapped AL there; a row the gap model gave at one of
// those gaps gives way to the table's. (A table line that cannot be a
// maker's figure fails the import: ImportSourceTest.cpp.)
#include "catalogue/CoreRecords.h"
#include "catalogue/import/Importer.h"
#include "catalogue/import/PublishedGappedAl.h"
#include "catalogue/import/tests/DataCopy.h"
#include "physics/AirGap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace toroxa::import
{
namespace
{

using namespace testdata;

const std::string kFile = kPublishedGappedAlFile;

bool HasLine(const ImportLog& log, LogKind kind, const std::string& subject, const std::string& reason)
{
    return std::any_of(log.lines.begin(), log.lines.end(),
                       [&](const LogLine& line) {
                           return line.kind == kind && line.subject == subject &&
                                  line.reason.find(reason) != std::string::npos;
                       });
}

/// The AL/gap rows of a maker's part in one material: gap, AL, by rising gap.
std::vector<std::pair<double, double>> Rows(const ImportResult& result, const std::string& maker,
                                            const std::string& part, const std::string& material)
{
    std::vector<std::pair<double, double>> rows;
    for (const AlGapRow& a : result.alGaps)
        if (a.manufacturer == maker && a.partNumber == part && a.materialName == material)
            rows.emplace_back(a.gap, a.alValue);
    std::sort(rows.begin(), rows.end());
    return rows;
}

/// The AL of the one row at that gap (within 1 µm), none when there is no
/// such row; a second row there fails the test.
std::optional<double> AlAt(const std::vector<std::pair<double, double>>& rows, double gap)
{
    std::optional<double> al;
    for (const auto& [g, value] : rows)
    {
        if (std::fabs(g - gap) > 1e-3)
            continue;
        EXPECT_FALSE(al) << "two rows at " << gap << " mm";
        al = value;
    }
    return al;
}

const CoreRow& Core(const ImportResult& result, const std::string& maker, const std::string& part)
{
    const auto it =
        std::find_if(result.cores.begin(), result.cores.end(),
                     [&](const CoreRow& c) { return c.manufacturer == maker && c.partNumber == part; });
    if (it == result.cores.end())
        throw std::runtime_error("no core " + maker + " " + part);
    return *it;
}

// TDK RM 8 carries N87, N41, N49, N97 and PC200, and stock N87 sets gapped to
// 0.18, 0.30, 0.52, 0.92 and 1.55 mm. A table in N87 at 0.18 mm (a stock gap)
// and 0.40 mm (none): N87 takes its figures as they stand, the computed row
// at 0.18 mm gives way, the other computed rows follow the table's departure
// from the gap model as a design reads it; N97 and
// N41 take the table's gap reluctance in series with their own ungapped AL.
TEST(GappedAl, ATableGivesItsPartRowsInEveryMaterial)
{
    const std::string text = "# a fixture\n"
                             "maker,shape,material,ungapped_al_nh,gap_mm,al_nh,source\n"
                             "TDK,RM 8,N87,3300,0.18,400,fixture\n"
                             "TDK,RM 8,N87,3300,0.40,200,fixture\n"
                             "TDK,RM 99,N87,3300,0.40,200,fixture\n"        // no such part
                             "Ferroxcube,RM 12/I,3C90,,0.30,630,fixture\n"; // no 3C90 part, no ungapped AL
    CDataCopy data;
    data.Write(kFile, text);
    const ImportResult result = RunImport(data.Folder());
    ASSERT_TRUE(result.allSourcesRead) << FormatLog(result.log);
    EXPECT_TRUE(HasLine(result.log, LogKind::Skipped, "TDK RM 99 N87", "matches no stock part"));
    EXPECT_TRUE(HasLine(result.log, LogKind::Skipped, "Ferroxcube RM 12/I 3C90", "cannot be carried over"));
    EXPECT_TRUE(HasLine(result.log, LogKind::Note, "gapped AL",
                        "10 rows from the makers' gapped AL tables (al-gapped.csv), 1 of them in place of"));

    // N87: the maker's figures as they stand; the stock gaps the table lacks take the gap model
    // with the table's departure from it as a design reads the rows: the fringing factor each
    // table row asks over the model's, interpolated in ln lg between 0.18 and 0.40 mm, held beyond.
    const auto n87 = Rows(result, "TDK", "RM 8", "N87");
    ASSERT_EQ(n87.size(), 7U); // ungapped, five stock gaps, and 0.40 mm
    EXPECT_EQ(AlAt(n87, 0.18), 400.0);
    EXPECT_EQ(AlAt(n87, 0.40), 200.0);
    const CoreRow& core = Core(result, "TDK", "RM 8");
    const bool round = IsRoundLegFamily(core.familyName);
    const physics::SGappedLeg leg = physics::GappedLeg(core.lx, core.ly, round);
    const auto model = [&](double gap)
    { return physics::GappedAl(3300, gap, core.minCrossSectionArea, core.windowHeight, round, leg).Value(); };
    // F asked over the model's F at a table row: the gap reluctances' ratio, model over table.
    const auto asked = [&](double gap, double al)
    { return (1 / model(gap) - 1 / 3300.0) / (1 / al - 1 / 3300.0); };
    const double at018 = asked(0.18, 400), at040 = asked(0.40, 200);
    for (const auto& [gap, scale] :
         {std::pair{0.30, at018 + std::log(0.30 / 0.18) / std::log(0.40 / 0.18) * (at040 - at018)},
          std::pair{0.52, at040}, std::pair{0.92, at040}, std::pair{1.55, at040}})
    {
        SCOPED_TRACE(gap);
        const auto al = AlAt(n87, gap);
        ASSERT_TRUE(al);
        // At a given F-scale the gap reluctance is the model's divided by it.
        EXPECT_NEAR(1 / *al - 1 / 3300.0, (1 / model(gap) - 1 / 3300.0) / scale, 1e-3 * (1 / *al));
    }
    for (std::size_t i = 1; i < n87.size(); ++i)
        EXPECT_LT(n87[i].second, n87[i - 1].second) << "AL falls as the gap grows, at " << n87[i].first;
    // N97 and N41 (N41 has stock gaps of its own, which stay): 1/AL = 1/AL0 + (1/AL_N87 − 1/3300).
    for (const char* material : {"N97", "N41"})
    {
        SCOPED_TRACE(material);
        const auto rows = Rows(result, "TDK", "RM 8", material);
        ASSERT_FALSE(rows.empty());
        ASSERT_EQ(rows.front().first, 0.0);
        const double al0 = rows.front().second;
        EXPECT_NEAR(*AlAt(rows, 0.18), 1 / (1 / al0 + 1 / 400.0 - 1 / 3300.0), 1e-9 * 400);
        EXPECT_NEAR(*AlAt(rows, 0.40), 1 / (1 / al0 + 1 / 200.0 - 1 / 3300.0), 1e-9 * 200);
    }
    EXPECT_EQ(Rows(result, "TDK", "RM 8", "N97").size(), 3U);
    EXPECT_EQ(Rows(result, "TDK", "RM 8", "N41").size(), 7U); // ungapped, four stock gaps, 0.18 and 0.40
    // The Ferroxcube table could not carry over: RM 12/I keeps its ungapped rows only.
    EXPECT_EQ(Rows(result, "Ferroxcube", "RM 12/I", "3C95").size(), 1U);
}

struct SGappedTable
{
    const char* maker;
    const char* part;
    const char* material; ///< the table's
    double ungapped;      ///< the table's ungapped AL, nH; 0: the part's own in the table's material
    std::vector<std::pair<double, double>> points; ///< gap mm, AL nH
    const char* source;
};

// The makers' tables as their data sheets print them (total air gap, AL),
// or as the makers' ordering codes carry them (TDK's B6xxxx·nnnn: the AL in
// nH in the code, the gap the data sheet's or the stock list's; Ferroxcube's
// type numbers -Annn alike).
const std::vector<SGappedTable>& Published()
{
    static const std::vector<SGappedTable> tables = {
        {"Ferroxcube",
         "RM 8/I",
         "3C90",
         3300,
         {{0.20, 400}, {0.27, 315}, {0.36, 250}, {0.61, 160}, {1.10, 100}},
         "Ferroxcube, RM8/I, RM, RM/I, RM/ILP cores and accessories, 2008 Sep 01"},
        {"Ferroxcube",
         "RM 12/I",
         "3C90",
         5600,
         {{0.30, 630}, {0.51, 400}, {0.68, 315}, {0.90, 250}, {1.57, 160}},
         "Ferroxcube, RM12/I, RM, RM/I, RM/ILP cores and accessories, 2008 Sep 01"},
        {"Ferroxcube",
         "E 14/3.5/5",
         "3C90",
         1280,
         {{0.13, 160}, {0.27, 100}, {0.53, 63}},
         "Ferroxcube, E14/3.5/5, Planar E cores and accessories, 2004 Sep 01"},
        {"Ferroxcube", "RM 6/I", "3C90", 0, {{0.17, 250}}, "Ferroxcube type number RM6S/I-3C90-A250"},
        {"Ferroxcube", "RM 14/I", "3F3", 0, {{1.04, 250}}, "Ferroxcube type number RM14/I-3F3-A250"},
        {"Ferroxcube",
         "ER 23/3.6/13",
         "3F46",
         0,
         {{0.12, 400}},
         "Ferroxcube type number ER23/3.6/13-3F46-A400"},
        {"TDK",
         "RM 8",
         "N87",
         3300,
         {{0.18, 400}, {0.30, 250}},
         "Siemens Matsushita Components, RM 8, Core B65811, 08/01"},
        {"TDK",
         "RM 8",
         "N41",
         4100,
         {{0.04, 1600}, {0.11, 630}, {0.24, 250}, {0.49, 160}},
         "Siemens Matsushita Components, RM 8, Core B65811, 08/01"},
        {"TDK",
         "RM 12",
         "N87",
         0,
         {{0.42, 400}, {0.74, 250}, {1.27, 160}},
         "TDK ordering codes B65815E0400J087, B65815E0250A087, B65815E0160A087"},
        {"TDK",
         "RM 12",
         "N41",
         0,
         {{0.12, 1000}, {0.35, 400}, {0.70, 250}, {1.30, 160}},
         "TDK ordering codes B65815E1000J041, B65815E0400J041, B65815E0250A041, B65815E0160A041"},
        {"TDK",
         "RM 5",
         "N87",
         2000,
         {{0.13, 160}},
         "TDK ordering code B65805J0160A087; RM 5 data sheet 08/01"},
        {"TDK",
         "RM 6",
         "N87",
         2400,
         {{0.16, 250}, {0.27, 160}},
         "TDK ordering codes B65807J0250A087, B65807J0160A087; RM 6 data sheet 06/11"},
        {"TDK", "RM 6", "N41", 3100, {{0.17, 250}}, "EPCOS, RM 6, Core B65807, 06/11"},
        {"TDK",
         "RM 10",
         "N87",
         4200,
         {{0.29, 400}, {0.51, 250}, {0.87, 160}},
         "TDK ordering codes B65813J0400A087, B65813J0250A087, B65813J0160A087"},
        {"TDK",
         "RM 10",
         "N41",
         5500,
         {{0.04, 1600}, {0.13, 630}, {0.44, 250}},
         "TDK ordering codes B65813J1600K041, B65813J0630J041, B65813J0250A041"},
        {"TDK", "RM 14", "N87", 0, {{1.05, 250}}, "TDK ordering code B65887E0250A087"},
        {"TDK",
         "RM 14",
         "N41",
         0,
         {{0.50, 400}, {1.00, 250}, {1.90, 160}},
         "TDK ordering codes B65887E0400A041, B65887E0250A041, B65887E0160A041"},
        {"TDK",
         "EP 13",
         "N87",
         0,
         {{0.09, 250}, {0.14, 160}, {0.23, 100}},
         "EPCOS, EP 13, Core B65843A, September 2006; ordering codes B65843A0250J087, B65843A0160B087"},
        {"TDK",
         "EFD 15/8/5",
         "N87",
         780,
         {{0.08, 160}, {0.17, 100}},
         "Siemens Matsushita Components, EFD 15/8/5, Core B66413, 08/01"},
        {"TDK",
         "EFD 20/10/7",
         "N87",
         0,
         {{0.13, 250}, {0.25, 160}},
         "TDK ordering codes B66417U0250K187, B66417U0160K187"},
        {"TDK",
         "EFD 25/13/9",
         "N87",
         0,
         {{0.22, 315}, {0.30, 250}, {0.55, 160}},
         "TDK ordering codes B66421U0315K187, B66421U0250K187, B66421U0160K187"},
        {"TDK",
         "EFD 30/15/9",
         "N87",
         0,
         {{0.27, 315}, {0.38, 250}, {0.71, 160}},
         "TDK ordering codes B66423U0315K187, B66423U0250K187, B66423U0160K187"},
        {"TDK",
         "ETD 29/16/10",
         "N87",
         2200,
         {{0.10, 621}, {0.20, 383}, {0.50, 201}, {1.00, 124}},
         "TDK (EPCOS), ETD 29/16/10, Core B66358, May 2017"},
        {"TDK",
         "ETD 29/16/10",
         "N27",
         2000,
         {{1.00, 124}},
         "TDK (EPCOS), ETD 29/16/10, Core B66358, May 2017"},
        {"TDK",
         "ETD 39/20/13",
         "N87",
         0,
         {{0.20, 639}, {1.00, 196}},
         "TDK product search, B66363G0200X187, B66363G1000X187"},
        {"TDK",
         "ETD 39/20/13",
         "N27",
         0,
         {{0.50, 326}, {1.00, 196}},
         "TDK product search, B66363G0500X127, B66363G1000X127"},
        {"TDK",
         "E 65/32/27",
         "N87",
         7900,
         {{0.50, 1214}, {1.00, 716}, {1.50, 526}, {2.50, 360}, {4.00, 230}},
         "TDK (EPCOS), E 65/32/27, Core B66387, April 2018"},
        {"TDK",
         "E 65/32/27",
         "N27",
         7200,
         {{0.50, 1214}, {1.00, 716}, {1.50, 526}, {2.50, 360}, {4.00, 230}},
         "TDK (EPCOS), E 65/32/27, Core B66387, April 2018"},
        {"TDK",
         "PM 50/39",
         "N27",
         0,
         {{0.63, 630}, {2.00, 250}},
         "TDK ordering codes B65646A0630A027, B65646A0250A027"},
        {"TDK",
         "PM 62/49",
         "N27",
         0,
         {{1.10, 630}, {2.60, 315}},
         "TDK ordering codes B65684A0630A027, B65684A0315A027"},
        {"TDK", "PM 74/59", "N27", 0, {{3.80, 315}}, "TDK ordering code B65686A0315A027"},
        {"TDK", "PM 87/70", "N27", 0, {{3.14, 400}}, "TDK ordering code B65713A0400A027"},
        {"TDK", "PM 114/93", "N27", 0, {{3.53, 630}}, "TDK ordering code B65733A0630A027"},
    };
    return tables;
}

// Every material of the shipped parts carries a row at each gap of the table
// it follows: its own maker's table where there is one, with the published
// AL; else the part's table whose ungapped AL lies nearest its own, with that
// table's gap reluctance 1/AL − 1/AL0 within 1 % (Ferroxcube's tables are in
// 3C90, the RM 8/I, RM 12/I and E 14 parts in 3C95, 3F36 and 3F46). A
// material's rows fall as the gap grows across the published and the stock
// gaps alike.
TEST(GappedAl, ShippedPartsFollowTheMakersTables)
{
    const ImportResult result = RunImport(kData);
    ASSERT_TRUE(result.allSourcesRead) << FormatLog(result.log);
    const auto& published = Published();
    for (const SGappedTable& t : published)
    {
        SCOPED_TRACE(std::string(t.maker) + " " + t.part + " " + t.material + " (" + t.source + ")");
        const auto own = Rows(result, t.maker, t.part, t.material);
        if (own.empty() && t.ungapped > 0)
            continue; // a material the part does not carry: carried over below
        ASSERT_FALSE(own.empty());
        ASSERT_EQ(own.front().first, 0.0);
        for (const auto& [gap, al] : t.points)
            EXPECT_EQ(AlAt(own, gap), std::optional<double>(al)) << "at " << gap << " mm";
    }
    for (const SGappedTable& t : published)
    {
        std::vector<std::string> materials;
        for (const AlGapRow& a : result.alGaps)
            if (a.manufacturer == t.maker && a.partNumber == t.part &&
                std::find(materials.begin(), materials.end(), a.materialName) == materials.end())
                materials.push_back(a.materialName);
        for (const std::string& material : materials)
        {
            SCOPED_TRACE(std::string(t.maker) + " " + t.part + " " + material);
            const auto rows = Rows(result, t.maker, t.part, material);
            ASSERT_EQ(rows.front().first, 0.0);
            const double al0 = rows.front().second;
            // The part's tables: the material's own, else the nearest in ungapped AL.
            const SGappedTable* follows = nullptr;
            double distance = 0, followsUngapped = 0;
            for (const SGappedTable& other : published)
            {
                if (std::string(other.maker) != t.maker || std::string(other.part) != t.part)
                    continue;
                const double ungapped = other.ungapped > 0
                                            ? other.ungapped
                                            : Rows(result, t.maker, t.part, other.material).at(0).second;
                const double d = other.material == material ? -1 : std::fabs(std::log(ungapped / al0));
                if (!follows || d < distance)
                    follows = &other, distance = d, followsUngapped = ungapped;
            }
            if (follows != &t)
                continue; // checked with the table it follows
            for (const auto& [gap, al] : t.points)
            {
                if (material == t.material)
                    break; // the published AL, checked above
                const auto row = AlAt(rows, gap);
                ASSERT_TRUE(row) << "at " << gap << " mm";
                const double reluctance = 1 / al - 1 / followsUngapped;
                EXPECT_NEAR((1 / *row - 1 / al0) / reluctance, 1.0, 0.01)
                    << *row << " nH at " << gap << " mm";
            }
            for (std::size_t i = 1; i < rows.size(); ++i)
                EXPECT_LT(rows[i].second, rows[i - 1].second) << "at " << rows[i].first << " mm";
        }
    }
}

} // namespace
} // namespace toroxa::import
