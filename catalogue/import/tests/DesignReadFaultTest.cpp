// Designs on the shipped catalogue, as the importer writes it into each
// driver's data source, whose material's engineering data cannot be read.
// That read is a catalogue look-up like any other of a design: the step
// that asks ends with the read's cause (a busy catalogue, a server gone, a
// refused right naming its table) and a line in the catalogue's words, never
// in success on the defaults of a material the catalogue holds no data for;
// once the catalogue reads again, the design comes out as it does untouched.

#include "catalogue/DbCatalogueLookup.h"
#include "catalogue/DbControllerInterface.h"
#include "catalogue/Schema.h"
#include "catalogue/StatusCodes.h"
#include "catalogue/import/CatalogueWriter.h"
#include "catalogue/import/tests/ShippedImport.h"
#include "catalogue/odbc/DataSource.h"
#include "catalogue/odbc/tests/OdbcTestSupport.h"
#include "catalogue/tests/ForwardingCatalogue.h"
#include "engine/EngineFactory.h"
#include "engine/EngineStatus.h"
#include "model/DesignEngineDriver.h"
#include "model/InductorComponent.h"
#include "model/ReportTransfer.h"
#include "model/TransformerComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace toroxa::import
{
namespace
{

using test::Driver;

// Three cases of the design table whose materials' engineering data shape
// the result: Kool Mµ 60's permeability under DC bias, N87's loss against
// temperature.
enum class ECase
{
    Inductor,  ///< 100 µH at 5 A (1 A ripple), 25 kHz, on a Kool Mµ 60 ring
    PowerSine, ///< 48 W, 230 V to 24 V sine at 100 kHz on TDK's ETD parts in N87
    Flyback,   ///< 200 V to 48 V 1 A and 12 V 0.5 A at 100 kHz, D 0.4, on TDK's ETD parts in N87
};

struct SDesignCase
{
    ECase which;
    const char* name;
    std::string vendor, family, material;
};

const SDesignCase kCases[] = {
    {ECase::Inductor, "K inductor 25k", "Magnetics", "TOROID", "Kool Mµ 60"},
    {ECase::PowerSine, "M1 power sine 100k N87 ETD", "TDK", "ETD", "N87"},
    {ECase::Flyback, "F6 flyback 200V 48V1A+12V0.5A 100k", "TDK", "ETD", "N87"},
};

// What a design came to: the status of the step it ended at (0: the final
// design succeeded), the part proposed and the final design's figures.
struct SResult
{
    unsigned status = 0;
    std::string part;
    unsigned turns = 0;      ///< of the first winding
    double flux = 0.0;       ///< T, in the field the kind designs by
    double coreLoss = 0.0;   ///< W
    double rise = 0.0;       ///< K
    double inductance = 0.0; ///< H, of the first winding

    bool operator==(const SResult&) const = default;
};

void PrintTo(const SResult& r, std::ostream* out)
{
    *out << "status " << r.status << ", " << r.part << ", " << r.turns << " turns, " << r.flux << " T, "
         << r.coreLoss << " W, " << r.rise << " K, " << r.inductance * 1e6 << " µH";
}

enum class EFault
{
    Busy,         ///< another connection holds the table (SQLite: the catalogue) locked
    ServerGone,   ///< the server ends the design's session
    RightRefused, ///< SELECT on the table revoked
};

// Answers as the database's lookup; each read of a material's engineering
// data meets the fault: it starts right before the read and ends after it.
class CFaultAtEngineeringData final : public test::CForwardingCatalogue
{
public:
    CFaultAtEngineeringData(const ICatalogueLookup& inner, std::function<void()> start,
                            std::function<void()> end)
        : CForwardingCatalogue(inner), m_start(std::move(start)), m_end(std::move(end))
    {
    }
    int Reads() const { return m_reads; }

    CStatus GetMaterialProperties(const std::string& v, const std::string& n,
                                  CMaterialProperties& out) const override
    {
        ++m_reads;
        m_start();
        const CStatus status = CForwardingCatalogue::GetMaterialProperties(v, n, out);
        m_end();
        return status;
    }

private:
    std::function<void()> m_start, m_end;
    mutable int m_reads = 0;
};

class DesignReadFault : public ::testing::TestWithParam<Driver>
{
protected:
    bool IsSQLite() const { return GetParam() == Driver::SQLite; }

    void SetUp() override
    {
        m_target = test::TestCatalogueTarget(GetParam(), m_folder);
        if (!m_target)
            GTEST_SKIP() << "TOROXA_TEST_PG_DSN is not set";
        m_db.Connect(*m_target);
        if (!IsSQLite())
            DropCatalogueSchema(m_db); // the database is shared
        WriteCatalogue(m_db, ShippedImport());
        // A locked SQLite file is waited for a fifth of a second (a server's lock a second).
        m_controller.SetConnectionTarget(m_target->WithBusyWait(200));
        ASSERT_EQ(m_controller.LoadDatabase(), 0);
        m_previous = engine::SetEngineLineSink([this](engine::ELineKind, const std::string& text)
                                               { lines.push_back(text); });
    }
    void TearDown() override { engine::SetEngineLineSink(m_previous); }

    std::string AllLines() const
    {
        std::string all;
        for (const std::string& l : lines)
            all += l + "\n";
        return all;
    }

    // The inputs of steps 1 to 4 every kind shares: the case's vendor,
    // family and material, Kapton HN, single wires. Returns the material's BMax.
    static double CommonInputs(const SDesignCase& c, const ICatalogueLookup& catalogue, CMagComponent& d,
                               double currentDensity, double utilisation)
    {
        CInsulation insulation;
        EXPECT_EQ(catalogue.GetInsulation("Kapton HN", insulation), 0);
        CMaterial material;
        EXPECT_EQ(catalogue.GetMaterial(c.vendor, c.material, material), 0);
        CCore core;
        core.SetManufacturer(c.vendor);
        core.SetFamilyName(c.family);
        core.SetMaterial(material);
        d.SetCore(core);
        d.SetInsulation(insulation);
        d.SetCurrentDensity(currentDensity);
        d.SetUtilFactor(utilisation);
        d.SetWireType(SINGLE_WIRE);
        return material.GetBMax();
    }

    // Windings of (V, A) in the design's insulation.
    static std::vector<CWinding> Windings(std::initializer_list<std::pair<double, double>> asked,
                                          const CMagComponent& d)
    {
        std::vector<CWinding> out(asked.size());
        auto w = out.begin();
        for (const auto& [volts, amps] : asked)
        {
            w->specifiedVoltage = volts;
            w->specifiedCurrent = amps;
            w->SetDCCurrent(amps);
            (w++)->SetInsulation(d.GetInsulation());
        }
        return out;
    }

    // Propose Part, the winding proposal copied into the design (single wires
    // thicker than two skin depths giving way to strands, as on step 4), then
    // the final design, through the catalogue given; the flux density asked
    // is step 4's default, 0.75 BMax.
    SResult Design(const SDesignCase& c, const ICatalogueLookup& catalogue)
    {
        lines.clear();
        statuses.clear();
        CEngineFactory engines;
        CDesignEngineDriver driver(
            SDesignContext{&engines, &catalogue, [this](const CStatus& s) { statuses.push_back(s); }});
        if (c.which == ECase::Inductor)
        {
            CInductorComponent d;
            d.SetKind(kDcInductor);
            d.MaxB = 0.75 * CommonInputs(c, catalogue, d, 4.0, 0.4);
            d.SetFrequency(25e3);
            d.Inductance = 100e-6;
            d.DCCurrent = 5.0;
            d.ACCurrent = 1.0;
            d.Windings = Windings({{0.0, 5.0}}, d);
            return Steps(driver, d);
        }
        CTransformerComponent d;
        const bool flyback = c.which == ECase::Flyback;
        d.SetKind(flyback ? kFlybackTransformer : kPowerTransformer);
        const double flux = 0.75 * CommonInputs(c, catalogue, d, 5.0, flyback ? 0.35 : 0.4);
        d.SetFrequency(100e3);
        d.WaveformType = flyback ? PULSE_WAVEFORM : SINE_WAVEFORM;
        d.Efficiency = flyback ? 95.0 : 90.0;
        d.Regulation = 5.0;
        d.DutyCycle = flyback ? 40.0 : 50.0;
        d.PrimarytoSecondarySeparation = 1.0;
        if (flyback)
        {
            d.Power = 48.0 + 6.0;
            d.MaxB = flux;
            d.GetPrimaryWinding() = Windings({{200.0, 0.0}}, d).front();
            d.GetSecondaryWindings() = Windings({{48.0, 1.0}, {12.0, 0.5}}, d);
        }
        else
        {
            d.Power = 48.0;
            d.SetOperatingFluxDensity(flux);
            d.GetPrimaryWinding() = Windings({{230.0, 0.0}}, d).front();
            d.GetSecondaryWindings() = Windings({{24.0, 2.0}}, d);
        }
        d.NumSecondaries = static_cast<int>(d.GetSecondaryWindings().size());
        return Steps(driver, d);
    }

    template <class Component> SResult Steps(CDesignEngineDriver& driver, Component& d)
    {
        constexpr bool inductor = std::is_same_v<Component, CInductorComponent>;
        using Report = std::conditional_t<inductor, InductorManufactureReport, CTransformerManufactureReport>;
        SResult r;
        driver.ProposeCore(d, r.part);
        if (r.part.empty())
        {
            r.status = statuses.empty() ? 0U : static_cast<unsigned>(statuses.back().Code());
            return r;
        }
        Report proposal;
        Report final;
        const SCatalogueSnapshot published{m_controller.PublishedWires(),
                                           m_controller.PublishedInsulations()};
        if constexpr (inductor)
            driver.ProposeInductorWinding(d, proposal, true);
        else
            driver.ProposeTransformerWinding(d, proposal, true);
        r.status = proposal.getDesignStatus();
        if (r.status != 0)
            return r;
        const WindingDetails* proposed = proposal.getWindingDetails();
        if (proposed != nullptr &&
            std::all_of(proposed->begin(), proposed->end(),
                        [](const CWindingParameter& w) { return w.getWireType() == MULTISTRAND; }))
            d.SetWireType(MULTISTRAND);
        if constexpr (inductor)
        {
            ApplyInductorReport(proposal, d, ReportTransferMode::Proposal, published.Lists());
            driver.InductorFinalStep(d, final);
        }
        else
        {
            ApplyTransformerReport(proposal, d, ReportTransferMode::Proposal, published.Lists());
            driver.TransformerFinalStep(d, final);
        }
        r.status = final.getDesignStatus();
        const WindingDetails* windings = final.getWindingDetails();
        if (windings != nullptr && !windings->empty())
        {
            r.turns = windings->front().getTurns();
            r.inductance = windings->front().getInductance();
        }
        r.flux = FluxDensityIn(FluxDensityFieldOf(d.GetKind()), final.getOperatingB(), final.getMaxB());
        r.coreLoss = final.getCoreLoss();
        r.rise = final.getTempRise();
        return r;
    }

    // The fault's start and end around one read of the engineering data.
    void Start(EFault fault, const std::string& table)
    {
        switch (fault)
        {
        case EFault::Busy:
            m_holder.Connect(*m_target);
            if (IsSQLite())
                m_holder.ExecuteWrite("BEGIN EXCLUSIVE");
            else
            {
                m_holder.BeginTransaction();
                m_holder.ExecuteWrite("LOCK TABLE " + table + " IN ACCESS EXCLUSIVE MODE");
            }
            break;
        case EFault::ServerGone:
            EndOtherSessions();
            break;
        case EFault::RightRefused:
            m_db.ExecuteWrite("REVOKE SELECT ON " + table + " FROM CURRENT_USER");
            break;
        }
    }
    void End(EFault fault, const std::string& table)
    {
        switch (fault)
        {
        case EFault::Busy:
            if (IsSQLite())
                m_holder.ExecuteWrite("ROLLBACK");
            else
                EXPECT_TRUE(m_holder.Rollback());
            m_holder.Disconnect();
            break;
        case EFault::ServerGone:
            break;
        case EFault::RightRefused:
            m_db.ExecuteWrite("GRANT SELECT ON " + table + " TO CURRENT_USER");
            break;
        }
    }

    // PostgreSQL: the server ends every session of the catalogue's database
    // but the test's own (the design's kept connection among them), and the
    // test waits until they are gone.
    void EndOtherSessions()
    {
        const std::string others =
            " FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()";
        m_db.ExecuteQuery("SELECT pg_terminate_backend(pid)" + others);
        m_db.ResetStatement();
        for (int attempt = 0; attempt < 500; ++attempt)
        {
            m_db.ExecuteQuery("SELECT COUNT(*)" + others);
            const bool gone = m_db.Fetch() && m_db.GetColumn(1) == "0";
            m_db.ResetStatement();
            if (gone)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "the sessions did not end";
    }

    std::vector<std::string> lines;
    std::vector<CStatus> statuses; ///< as the status callback received them
    CDbControllerInterface m_controller;

private:
    std::optional<test::CTempFolder> m_folder;
    std::optional<CConnectionTarget> m_target;
    CIDSQLDirect m_db;
    CIDSQLDirect m_holder;
    engine::LineSink m_previous;
};

// {MaterialProperties, LossTemperatureShape} × {busy, server gone, refused
// right} (SQLite: busy, the whole file locked), each read of the engineering
// data meeting the fault: the proposal, the first step that reads them, ends
// with the fault's status and no part, and says what could not be read and
// why; nothing is told as a material without data. The design made again
// once the catalogue reads gives the untouched result.
TEST_P(DesignReadFault, AnEngineeringDataReadThatFailsEndsTheStepWithItsCause)
{
    const CDbCatalogueLookup lookup(m_controller);
    std::vector<SResult> untouched;
    for (const SDesignCase& c : kCases)
    {
        untouched.push_back(Design(c, lookup));
        ASSERT_EQ(untouched.back().status, 0U) << c.name << "\n" << AllLines();
    }
    struct SFault
    {
        EFault fault;
        int status;
    };
    for (const std::string table : {"MaterialProperties", "LossTemperatureShape"})
        for (const SFault f :
             {SFault{EFault::Busy, kStatusCatalogueBusy}, SFault{EFault::ServerGone, kStatusServerGone},
              SFault{EFault::RightRefused, kStatusRightRefused}})
        {
            if (IsSQLite() && f.fault != EFault::Busy)
                continue; // no server and no table rights
            for (std::size_t i = 0; i < std::size(kCases); ++i)
            {
                const SDesignCase& c = kCases[i];
                SCOPED_TRACE(std::string(c.name) + ", " + table + ", status " + std::to_string(f.status));
                m_controller.ForgetLookupAnswers(); // the design reads the catalogue afresh
                const CFaultAtEngineeringData failing(
                    lookup, [&] { Start(f.fault, table); }, [&] { End(f.fault, table); });
                const SResult failed = Design(c, failing);
                EXPECT_GT(failing.Reads(), 0);
                EXPECT_EQ(failed.status, static_cast<unsigned>(f.status))
                    << ::testing::PrintToString(failed) << "\n"
                    << AllLines();
                EXPECT_TRUE(failed.part.empty()) << failed.part;
                const auto reported = std::find(statuses.begin(), statuses.end(), f.status);
                EXPECT_NE(reported, statuses.end());
                const std::string cause = CauseText(reported == statuses.end() ? CStatus() : *reported);
                if (f.fault == EFault::RightRefused)
                {
                    EXPECT_NE(cause.find("the catalogue's table " + table), std::string::npos) << cause;
                }
                const std::string told = "WARNING: the engineering data of the material " + c.material +
                                         " of " + c.vendor + " could not be read from the catalogue. " +
                                         cause;
                EXPECT_NE(std::find(lines.begin(), lines.end(), told), lines.end()) << told << "\n"
                                                                                    << AllLines();
                EXPECT_EQ(AllLines().find("holds no engineering data"), std::string::npos) << AllLines();

                EXPECT_EQ(Design(c, lookup), untouched[i]) << AllLines();
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Drivers, DesignReadFault, ::testing::Values(TOROXA_TEST_DRIVER),
                         [](const auto& p) { return test::DriverName(p.param); });

} // namespace
} // namespace toroxa::import
