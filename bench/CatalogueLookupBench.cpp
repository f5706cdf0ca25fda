// The design engines on the shipped catalogue through the database lookups,
// the path the program takes: one core proposal, one final design, and a
// core proposal for every (vendor, family, material) of the catalogue. Each
// runs on a copy of the shipped catalogue through the SQLite driver and, when
// TOROXA_TEST_PG_DSN names a PostgreSQL data source, on that database after
// the catalogue has been copied into it (its catalogue tables are replaced).
//
// "Warm" figures are the program's steady state: the lookups' connection is
// open and the questions were answered before. "Cold" ones let the
// remembered answers go before each iteration, so every question reaches the
// database over the kept connection. Run by hand:
// build/release/bench/catalogue_lookup_bench.

#include "bench/ProposalFixtures.h"
#include "catalogue/DbCatalogueLookup.h"
#include "catalogue/DbControllerInterface.h"
#include "catalogue/odbc/IDSQLDirect.h"
#include "catalogue/odbc/tests/OdbcTestSupport.h"
#include "engine/TransformerEngine.h"
#include "engine/tests/FixtureCatalogue.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace
{

using namespace toroxa;
using namespace toroxa::test;

using bench::Combination;
using bench::kOneProposal;
using bench::Propose;
using bench::Request;

// The copy of the shipped catalogue, removed at exit.
class CCatalogueCopy
{
public:
    CCatalogueCopy()
    {
        m_folder = std::filesystem::temp_directory_path() /
                   ("toroxa-lookup-bench-" + std::to_string(static_cast<long>(::getpid())));
        std::filesystem::create_directories(m_folder);
        m_file = m_folder / "catalogue.db";
        std::filesystem::copy_file(TOROXA_SHIPPED_CATALOGUE, m_file,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    ~CCatalogueCopy()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    CCatalogueCopy(const CCatalogueCopy&) = delete;
    CCatalogueCopy& operator=(const CCatalogueCopy&) = delete;

    CConnectionTarget Target() const { return CConnectionTarget::SqliteFile(m_file); }

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_file;
};

std::vector<Combination> Combinations(const CConnectionTarget& target)
{
    CIDSQLDirect db;
    db.Connect(target);
    db.ExecuteQuery("SELECT DISTINCT Manufacturer, FamilyName, Material_Name FROM PartNumMaterialMap "
                    "WHERE FamilyName IS NOT NULL ORDER BY Manufacturer, FamilyName, Material_Name");
    std::vector<Combination> out;
    while (db.Fetch())
        out.emplace_back(db.GetColumn(1), db.GetColumn(2), db.GetColumn(3));
    return out;
}

// One catalogue behind the lookups: a controller of its own on the target.
struct SCatalogue
{
    explicit SCatalogue(const CConnectionTarget& target) : combinations(Combinations(target))
    {
        controller.SetConnectionTarget(target);
    }

    CDbControllerInterface controller;
    CDbCatalogueLookup lookup{controller};
    std::vector<Combination> combinations;
};

void ProposeOne(benchmark::State& state, SCatalogue* catalogue, bool cold)
{
    CCore core;
    Propose(catalogue->lookup, kOneProposal, core); // opens the connection
    for (auto _ : state)
    {
        if (cold)
            catalogue->controller.ForgetLookupAnswers();
        benchmark::DoNotOptimize(Propose(catalogue->lookup, kOneProposal, core));
    }
}

void ProposeEveryCombination(benchmark::State& state, SCatalogue* catalogue, bool cold)
{
    CCore core;
    Propose(catalogue->lookup, kOneProposal, core);
    int found = 0;
    for (auto _ : state)
    {
        if (cold)
            catalogue->controller.ForgetLookupAnswers();
        found = 0;
        for (const Combination& c : catalogue->combinations)
            found += Propose(catalogue->lookup, c, core) ? 1 : 0;
    }
    state.counters["proposals"] = static_cast<double>(catalogue->combinations.size());
    state.counters["found"] = found;
}

// The core the driver would hand to the winding proposal: the proposed part
// with its first bobbin, or one derived with a 1 mm wall.
void GiveBobbin(const ICatalogueLookup& lookup, CCore& core)
{
    std::vector<CBobbin> bobbins;
    lookup.GetBobbinsOfPart(core.geometry.GetManufacturerPartNumber(), bobbins);
    if (bobbins.empty())
        core.DeriveBobbin(1.0);
    else
        core.bobbin = bobbins.front();
}

// The windings of the first proposal, in catalogue order from kOneProposal
// on, whose windings fit its core.
bool WoundProposal(SCatalogue& catalogue, CCore& core, std::vector<SWindingData>& windings)
{
    std::vector<Combination> order{kOneProposal};
    order.insert(order.end(), catalogue.combinations.begin(), catalogue.combinations.end());
    for (const Combination& c : order)
    {
        if (!Propose(catalogue.lookup, c, core))
            continue;
        GiveBobbin(catalogue.lookup, core);
        try
        {
            CTransformerEngine engine(POWER_TRANSFORMER, &catalogue.lookup);
            CTransformerManufactureReport proposal;
            engine.proposeWinding(Request(), TransformerWindingInputs(), core, proposal);
            windings = WindingDataFrom(proposal, core, 4.0);
            return true;
        }
        catch (unsigned)
        {
        }
    }
    return false;
}

void FinalDesign(benchmark::State& state, SCatalogue* catalogue, bool cold)
{
    CCore core;
    std::vector<SWindingData> windings;
    if (!WoundProposal(*catalogue, core, windings))
    {
        state.SkipWithError("no proposal of the catalogue can be wound");
        return;
    }
    state.SetLabel(core.geometry.GetManufacturerPartNumber());
    const auto specs = Request();
    for (auto _ : state)
    {
        if (cold)
            catalogue->controller.ForgetLookupAnswers();
        CTransformerEngine designer(POWER_TRANSFORMER, &catalogue->lookup);
        CTransformerManufactureReport report;
        try
        {
            designer.designFinalStep(specs, windings, core, TransformerWindingInputs(), report, "", "");
        }
        catch (unsigned code)
        {
            state.SkipWithError(("final design failed: " + std::to_string(code)).c_str());
            return;
        }
        benchmark::DoNotOptimize(report);
    }
}

void Register(const std::string& driver, SCatalogue* catalogue)
{
    for (const bool cold : {false, true})
    {
        const std::string mode = cold ? "/Cold" : "/Warm";
        benchmark::RegisterBenchmark(("ProposeCore/" + driver + mode).c_str(), ProposeOne, catalogue, cold)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("FinalDesign/" + driver + mode).c_str(), FinalDesign, catalogue, cold)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("ProposeEveryCombination/" + driver + mode).c_str(),
                                     ProposeEveryCombination, catalogue, cold)
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const CCatalogueCopy copy;
    SCatalogue sqlite(copy.Target());
    Register("SQLite", &sqlite);

    std::unique_ptr<SCatalogue> postgres;
    if (const char* dsn = std::getenv("TOROXA_TEST_PG_DSN"); dsn && *dsn)
    {
        const CConnectionTarget target = CConnectionTarget::DataSource(dsn);
        CIDSQLDirect from;
        from.Connect(copy.Target());
        CIDSQLDirect to;
        to.Connect(target);
        CopyCatalogue(from, to);
        postgres = std::make_unique<SCatalogue>(target);
        Register("PostgreSQL", postgres.get());
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
