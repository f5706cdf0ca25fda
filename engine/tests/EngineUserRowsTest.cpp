// A user's AL/gap rows on parts of a copy of the shipped catalogue, as the
// AL/gap form saves them and step 5 designs on them: stored whatever the gap
// model's rows say, and followed by a flyback; a row whose origin the program
// does not know followed as a user's.

#include "catalogue/DbCatalogueLookup.h"
#include "catalogue/DbControllerInterface.h"
#include "catalogue/odbc/IDSQLDirect.h"
#include "engine/CoreModel.h"
#include "engine/ElectricalDesign.h"
#include "engine/EngineStatus.h"
#include "engine/tests/EngineFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace toroxa::test
{
namespace
{

class UserRowsOnTheShippedCatalogue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() /
                   ("toroxa-engine-user-rows-" + std::to_string(static_cast<long>(::getpid())));
        std::filesystem::create_directories(m_folder);
        Reset();
        m_lookup = std::make_unique<CDbCatalogueLookup>(m_controller);
    }
    void TearDown() override
    {
        m_lookup.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // The shipped catalogue afresh, loaded (the lookups' kept connections closed).
    void Reset()
    {
        std::filesystem::copy_file(TOROXA_SHIPPED_CATALOGUE, m_folder / "catalogue.db",
                                   std::filesystem::copy_options::overwrite_existing);
        m_controller.SetConnectionTarget(Target());
        ASSERT_EQ(m_controller.LoadDatabase(), 0);
    }

    CConnectionTarget Target() const { return CConnectionTarget::SqliteFile(m_folder / "catalogue.db"); }

    // A flyback of 48 V to 12 V at 100 kHz and the power given, designed on a TDK part with the
    // rows given: its gap (mm), the AL it asks of the part (Lp/N², nH) and its status.
    std::tuple<double, double, unsigned> FlybackOn(const std::string& family, const std::string& part,
                                                   const std::string& material, const CAlGapValues& rows,
                                                   double power)
    {
        std::vector<CCoreGeometry> parts;
        EXPECT_EQ(m_lookup->GetCoresForMaterial("TDK", family, material, parts), 0);
        const auto found =
            std::find_if(parts.begin(), parts.end(),
                         [&](const CCoreGeometry& g) { return g.GetManufacturerPartNumber() == part; });
        if (found == parts.end())
            return {0.0, 0.0, 1U};
        CCore core;
        core.SetManufacturer("TDK");
        core.SetFamilyName(family);
        core.geometry = *found;
        CMaterial m;
        EXPECT_EQ(m_lookup->GetMaterial("TDK", material, m), 0);
        core.SetMaterial(m);
        core.SetAlGapValues(rows);
        engine::CDesignOutcome outcome{StatusCallback()};
        const engine::SCoreModel model = engine::MagneticModel(core, 1, m_lookup.get(), outcome);
        auto specs = FlybackSpecs(power, 48, 12, 100e3, 0.45);
        specs.setMaxB(0.75 * m.GetBMax());
        const auto d =
            engine::DesignElectrical(engine::TransformerRequest(specs, FLYBACK_TRANSFORMER), model, outcome);
        const double turns = d.windings.empty() ? 0.0 : d.windings[0].turns;
        const double al = turns > 0 ? d.windings[0].inductance / (turns * turns) * 1e9 : 0.0;
        return {d.gapMm, al, outcome.ErrorCode()};
    }

    CDbControllerInterface m_controller;
    std::unique_ptr<CDbCatalogueLookup> m_lookup;

private:
    std::filesystem::path m_folder;
};

// A user's AL/gap rows that fall with the gap together with the makers' rows are stored on a
// shipped part whatever the gap model's rows there say (before, each was refused against them),
// and a flyback designed on the part then follows them: the AL the design asks of the part
// (Lp/N²) lies on the user's and makers' rows at the gap it gives, between the gaps of the rows
// around that AL, and a row below the model's AL shortens the gap (one above lengthens it).
TEST_F(UserRowsOnTheShippedCatalogue, AUsersRowsAreStoredAndAFlybackOnThePartFollowsThem)
{
    struct SCase
    {
        const char* what;
        const char* family;
        const char* part;
        const char* material;
        std::vector<std::pair<double, double>> rows; ///< AL (nH), gap (mm)
        int longer;                                  ///< +1: the gap grows against the model's, -1 falls
    };
    const SCase cases[] = {
        {"160 nH at 1.2 mm", "PQ", "PQ 32/30", "N97", {{160.0, 1.2}}, -1},
        {"170 nH at 1.0 mm", "PQ", "PQ 32/30", "N97", {{170.0, 1.0}}, -1},
        {"120 nH at 1.8 mm", "PQ", "PQ 32/30", "N97", {{120.0, 1.8}}, -1},
        {"300@0.5, 200@1.0, 150@1.5",
         "PQ",
         "PQ 32/30",
         "N97",
         {{300.0, 0.5}, {200.0, 1.0}, {150.0, 1.5}},
         -1},
        {"RM 8 N87 200 nH at 0.7 mm", "RM", "RM 8", "N87", {{200.0, 0.7}}, +1},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        Reset();
        const auto design = [&](const CAlGapValues& rows, double power)
        { return FlybackOn(c.family, c.part, c.material, rows, power); };
        CAlGapValues before;
        ASSERT_EQ(m_lookup->GetAlGapValues(c.material, "TDK", c.part, before), 0);

        CAlGapValues written;
        written.SetManufacturer("TDK");
        written.SetMaterialName(c.material);
        written.SetManufacturerPartNumber(c.part);
        for (const auto& [al, gap] : c.rows)
            written.AddPair(al, gap);
        ASSERT_EQ(m_controller.SaveAlGapValues(written), 0);
        CAlGapValues read;
        ASSERT_EQ(m_lookup->GetAlGapValues(c.material, "TDK", c.part, read), 0);
        // The rows designs follow, by rising gap: the user's among them as written.
        std::vector<std::pair<double, double>> followed; // gap, AL
        for (std::size_t i = 0; i < read.Gaps().size(); ++i)
            if (read.Gaps()[i] > 0 && read.OriginOf(i) != EAlOrigin::Computed)
                followed.emplace_back(read.Gaps()[i], read.ALValues()[i]);
        for (const auto& [al, gap] : c.rows)
            EXPECT_NE(std::find(followed.begin(), followed.end(), std::pair{gap, al}), followed.end()) << gap;

        // The power whose design asks an AL near the user's rows (within 0.6 of the last and 1.2
        // of the first).
        double power = 0.0;
        std::tuple<double, double, unsigned> designed{};
        for (double p : {5.0, 10.0, 20.0, 30.0, 50.0, 70.0, 100.0, 150.0, 200.0, 300.0, 400.0, 500.0, 700.0})
        {
            designed = design(read, p);
            const double asked = std::get<1>(designed);
            if (std::get<2>(designed) == 0U && asked <= 1.2 * c.rows.front().first &&
                asked >= 0.6 * c.rows.back().first)
            {
                power = p;
                break;
            }
        }
        ASSERT_GT(power, 0.0) << "no flyback asks an AL among the rows";
        const auto [gap, al, code] = designed;
        const auto [modelGap, modelAl, modelCode] = design(before, power);
        EXPECT_EQ(modelCode, 0U);
        std::printf("[ user rows] %s %s: %.1f W asks %.1f nH: gap %.3f mm; on the rows before the save "
                    "%.3f mm (%.1f nH)\n",
                    c.part, c.material, power, al, gap, modelGap, modelAl);
        // Between the gaps of the followed rows around the AL asked (the last row's gap or beyond).
        std::size_t i = 0;
        while (i < followed.size() && followed[i].second >= al)
            ++i;
        if (i < followed.size())
        {
            EXPECT_LE(gap, followed[i].first * 1.001);
        }
        if (i > 0)
        {
            EXPECT_GE(gap, followed[i - 1].first * 0.999);
        }
        EXPECT_GT(c.longer * (gap - modelGap), 0.0) << "the rows do not move the gap";
    }
}

// A maker's row whose origin record holds a text this version does not know ("Maker", as another
// writer spells it, or nothing) is told once at the load with its part and text, and read as the
// user's: a flyback on the part follows TDK's figures as it does with the record's own text, not
// the gap model's rows alone.
TEST_F(UserRowsOnTheShippedCatalogue, AnOriginTextNotKnownIsToldAndItsRowFollowed)
{
    CAlGapValues marked;
    ASSERT_EQ(m_lookup->GetAlGapValues("N87", "TDK", "RM 6", marked), 0);
    const auto [makersGap, makersAl, makersCode] = FlybackOn("RM", "RM 6", "N87", marked, 10);
    ASSERT_EQ(makersCode, 0U);
    CAlGapValues modelOnly = marked;
    modelOnly.SetOrigins(std::vector<EAlOrigin>(marked.Gaps().size(), EAlOrigin::Computed));
    const double modelGap = std::get<0>(FlybackOn("RM", "RM 6", "N87", modelOnly, 10));
    std::printf("[ origin   ] RM 6 N87: TDK's rows %.3f mm (%.1f nH asked), the model alone %.3f mm\n",
                makersGap, makersAl, modelGap);
    ASSERT_GT(std::fabs(makersGap - modelGap), 0.01); // TDK's rows move the gap
    for (const char* text : {"Maker", ""})
    {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        {
            CIDSQLDirect db;
            db.Connect(Target());
            db.ExecuteWrite(
                "UPDATE AlGapOrigin SET Origin = ? WHERE Manufacturer_Part_Number = 'RM 6' AND "
                "MaterialName = 'N87' AND Manufacturer = 'TDK' AND Origin IN ('maker', 'Maker', '')",
                {std::string(text)});
        }
        ASSERT_EQ(m_controller.LoadDatabase(), 0);
        std::vector<std::string> told;
        for (const std::string& note : m_controller.OpenNotes())
            if (note.find("origin") != std::string::npos)
                told.push_back(note);
        ASSERT_EQ(told.size(), 1U);
        for (const std::string& said :
             {std::string("2 AL/gap rows"), "RM 6 of TDK in N87 at 0.16 mm: \"" + std::string(text) + "\"",
              std::string("as one you entered")})
            EXPECT_NE(told[0].find(said), std::string::npos) << said << " in: " << told[0];
        CAlGapValues read;
        ASSERT_EQ(m_lookup->GetAlGapValues("N87", "TDK", "RM 6", read), 0);
        const auto [gap, al, code] = FlybackOn("RM", "RM 6", "N87", read, 10);
        EXPECT_EQ(code, 0U);
        EXPECT_NEAR(gap, makersGap, 1e-9);
    }
}

} // namespace
} // namespace toroxa::test
