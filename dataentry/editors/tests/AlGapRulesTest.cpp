// The rules every writer of a part's AL/gap rows keeps, as one table of rows
// against the three writers: the AL/gap form, the catalogue controller's save
// (on SQLite and on PostgreSQL) and the importer of makers' gapped AL tables.
// Each writer refuses the row, naming it and its cause, and keeps nothing of
// it: the catalogue stays as it was, the importer leaves the line out.

#include "catalogue/StatusCodes.h"
#include "catalogue/import/ImportModel.h"
#include "catalogue/import/PublishedGappedAl.h"
#include "dataentry/editors/EntryFormPresenters.h"
#include "dataentry/editors/tests/CatalogueEditorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace toroxa::test
{
namespace
{

// The fixture's E-100 in F holds 2000 nH without gap, 250 nH at 0.5 mm and
// 160 nH at 1 mm. The importer is given the same part as a maker's table: an
// ungapped AL of 2000 nH and the lines 250 nH at 0.5 mm and 160 nH at 1 mm.
struct SRuleCase
{
    const char* name;
    std::vector<std::array<std::string, 2>> rows; ///< AL (nH) and gap (mm) texts written
    std::size_t refused;                          ///< the row refused, from 0
    int code;                                     ///< the controller's status
    std::string row;                              ///< the refused row as every refusal names it
    std::string cause;                            ///< the cause, in every writer's refusal
    std::string readCause = {}; ///< the form's and the importer's, where their reading refuses first
    bool importer = true;       ///< the importer has such a row
};

const std::vector<SRuleCase>& RuleCases()
{
    static const std::vector<SRuleCase> cases = {
        {"an AL of 0",
         {{"0", "0.3"}},
         0,
         status::kAlGapAlOutOfRange,
         "AL 0 nH at gap 0.3 mm",
         "its AL of 0 nH is outside 1 to 100000 nH"},
        // A row of 0.001 nH without gap would be the part's AL without gap.
        {"an AL without gap of 0.001 nH",
         {{"0.001", "0"}},
         0,
         status::kAlGapAlOutOfRange,
         "AL 0.001 nH without gap",
         "its AL of 0.001 nH is outside 1 to 100000 nH"},
        // A row at a negative gap would be taken as the part's AL without gap.
        {"300 nH at -0.15 mm",
         {{"300", "-0.15"}},
         0,
         status::kAlGapGapOutOfRange,
         "AL 300 nH at gap -0.15 mm",
         "its gap of -0.15 mm is neither 0 (no gap) nor within 0.005 to 10 mm"},
        {"a gap of 1 µm",
         {{"300", "0.001"}},
         0,
         status::kAlGapGapOutOfRange,
         "AL 300 nH at gap 0.001 mm",
         "its gap of 0.001 mm is neither 0 (no gap) nor within 0.005 to 10 mm"},
        {"an AL that is not a number",
         {{"nan", "0.3"}},
         0,
         status::kAlGapNotFinite,
         "AL not a number at gap 0.3 mm",
         "its AL is not a finite number",
         "\"nan\" is not a finite number"},
        {"an infinite gap",
         {{"300", "inf"}},
         0,
         status::kAlGapNotFinite,
         "AL 300 nH at gap infinite",
         "its gap is not a finite number",
         "\"inf\" is not a finite number"},
        {"two AL at one gap",
         {{"300", "0.3"}, {"280", "0.3"}},
         1,
         status::kAlGapGapRepeated,
         "AL 280 nH at gap 0.3 mm",
         "(AL 300 nH at gap 0.3 mm) gives the same gap; a part has one AL per gap"},
        // A design leaves such a row out.
        {"a gapped AL equal to the AL without gap",
         {{"2000", "0.3"}},
         0,
         status::kAlGapNotBelowUngapped,
         "AL 2000 nH at gap 0.3 mm",
         "its AL is not below the AL without gap"},
        {"an AL that rises with the gap",
         {{"300", "2"}},
         0,
         status::kAlGapNotFalling,
         "AL 300 nH at gap 2 mm",
         "its AL does not fall below"},
        // An AL without gap that a stored row with a gap is not below.
        {"an AL without gap below a stored gapped AL",
         {{"200", "0"}},
         0,
         status::kAlGapNotBelowUngapped,
         "AL 200 nH without gap",
         "the part's stored row (AL 250 nH at gap 0.5 mm) is not below this AL without gap",
         {},
         false},
    };
    return cases;
}

CAlGapValues Written(const SRuleCase& c)
{
    std::vector<std::pair<double, double>> pairs;
    for (const auto& [al, gap] : c.rows)
        pairs.emplace_back(std::stod(al), std::stod(gap));
    return MakeAlGap("E-100", "F", pairs);
}

std::string FormLine(const SRuleCase& c)
{
    return "\nRow " + std::to_string(c.refused + 1) + (c.readCause.empty() ? " (" + c.row + "): " : ": ");
}

class AlGapRules : public CatalogueEditorTest
{
protected:
    void OpenForm()
    {
        m_form.emplace(m_view, m_messages, m_catalogue);
        m_form->Initialise();
        m_view.Choose(kAlGapVendor, "Magnetics");
        m_form->OnSelchangeVendor();
        m_view.Choose(kAlGapCorePart, "E-100");
    }

    CFakeAlGapView m_view;
    std::optional<CAlGapPresenter> m_form;
};

TEST_P(AlGapRules, TheControllersSaveRefusesTheRowByItsNumberAndCause)
{
    for (const SRuleCase& c : RuleCases())
    {
        SCOPED_TRACE(c.name);
        const CStatus status = m_controller.SaveAlGapValues(Written(c));
        EXPECT_EQ(status.Code(), c.code);
        const std::string told = StatusMessage(status);
        EXPECT_NE(told.find("The AL/gap row " + std::to_string(c.refused + 1) + " (" + c.row + "): "),
                  std::string::npos)
            << told;
        EXPECT_NE(told.find(c.cause), std::string::npos) << told;
        EXPECT_NE(told.find("Nothing of the AL/gap values was stored."), std::string::npos) << told;
        EXPECT_EQ(Snapshot(), m_before);
    }
}

// The form tells every faulty row at once, as the list shows it, before
// anything is written.
TEST_P(AlGapRules, TheFormRefusesTheRowByItsNumberAndCause)
{
    OpenForm();
    for (const SRuleCase& c : RuleCases())
    {
        SCOPED_TRACE(c.name);
        m_messages.Clear();
        m_view.pairs = c.rows;
        m_form->OnSave();
        const std::string faults = m_messages.LastFaults();
        EXPECT_NE(faults.find(FormLine(c)), std::string::npos) << faults;
        EXPECT_NE(faults.find(c.readCause.empty() ? c.cause : "Invalid"), std::string::npos) << faults;
        EXPECT_EQ(m_messages.Numbers(), std::vector<unsigned long>{AppMessage::FaultyValues});
        EXPECT_EQ(Snapshot(), m_before);
    }
}

TEST_P(AlGapRules, TheImporterRefusesTheLineByItsPlaceAndCause)
{
    import::CoreRow core;
    core.familyName = "EE";
    core.manufacturer = "Magnetics";
    core.shapeCode = 0;
    core.partNumber = "E-100";
    for (const SRuleCase& c : RuleCases())
    {
        if (!c.importer)
            continue;
        SCOPED_TRACE(c.name);
        std::string csv = "maker,shape,material,ungapped_al_nh,gap_mm,al_nh,source\n"
                          "Magnetics,E-100,F,2000,0.5,250,fixture\n"
                          "Magnetics,E-100,F,2000,1,160,fixture\n";
        for (const auto& [al, gap] : c.rows)
            csv += "Magnetics,E-100,F,2000," + gap + "," + al + ",case\n";
        std::istringstream in(csv);
        import::ImportLog log;
        import::PublishedGappedAlTable tables;
        EXPECT_FALSE(tables.Read(in, "al-gapped.csv", log));
        const std::string where = "al-gapped.csv:" + std::to_string(c.refused + 4);
        const auto told = [&](const std::string& what)
        {
            return std::any_of(log.lines.begin(), log.lines.end(),
                               [&](const import::LogLine& line)
                               {
                                   return line.kind == import::LogKind::Rejected && line.subject == where &&
                                          line.reason.find(what) != std::string::npos;
                               });
        };
        if (c.readCause.empty())
            EXPECT_TRUE(told(c.row + ": ") && told(c.cause)) << FormatLog(log);
        else
            EXPECT_TRUE(told(c.readCause)) << FormatLog(log);

        // The part's rows keep the line out; the other lines stand.
        std::vector<import::AlGapRow> rows = {{"E-100", 2000, 0, "Magnetics", "F", EAlOrigin::Computed, {}}};
        EXPECT_TRUE(tables.Apply(core, rows, 0, log));
        std::vector<double> gaps;
        for (const import::AlGapRow& row : rows)
            gaps.push_back(row.gap);
        std::vector<double> kept = {0, 0.5, 1};
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            if (i != c.refused && c.readCause.empty())
                kept.push_back(std::stod(c.rows[i][1]));
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(gaps, kept);
    }
}

// A save without a row stores nothing and says so, in the form and the
// controller alike.
TEST_P(AlGapRules, ASaveWithoutRowsStoresNothingAndSaysSo)
{
    const CStatus status = m_controller.SaveAlGapValues(MakeAlGap("E-100", "F", {}));
    EXPECT_EQ(status.Code(), status::kAlGapNothingToSave);
    OpenForm();
    m_view.pairs = {{"", ""}};
    m_messages.Clear();
    m_form->OnSave();
    EXPECT_EQ(m_messages.Numbers(), std::vector<unsigned long>{AppMessage::RecordNotSaved});
    ASSERT_FALSE(m_messages.raised.empty());
    EXPECT_EQ(m_messages.raised.front().value, "No AL/gap row was given, so nothing was stored.");
    EXPECT_EQ(Snapshot(), m_before);
}

INSTANTIATE_TEST_SUITE_P(Db, AlGapRules, ::testing::Values(kDriverUnderTest), DriverParamName);

} // namespace
} // namespace toroxa::test
