// Propose Part against a walk of the whole family on a copy of the shipped
// catalogue: for every (vendor, family), in the material it offers most
// parts in, and a spread of requirements fitting that material (mains
// transformers on the laminations, transformers and gapped inductors on the
// ferrites, inductors on the powders), the part proposed is the smallest
// (by area product, then volume) that meets the losses allowed, judged by
// proposing on a catalogue that holds that one part alone: no smaller part
// meets them alone, and where the proposal says no part meets them, none
// does alone.

#include "catalogue/DbCatalogueLookup.h"
#include "catalogue/DbControllerInterface.h"
#include "catalogue/tests/ForwardingCatalogue.h"
#include "engine/EngineStatus.h"
#include "engine/InductorEngine.h"
#include "engine/TransformerEngine.h"
#include "engine/physics/PhysicsConstants.h"
#include "engine/tests/EngineFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace toroxa::test
{
namespace
{

// Answers as another catalogue, but lists one part of a family alone.
class COnePart final : public CForwardingCatalogue
{
public:
    COnePart(const ICatalogueLookup& inner, std::string part)
        : CForwardingCatalogue(inner), m_part(std::move(part))
    {
    }
    int GetCoresForMaterial(const std::string& v, const std::string& f, const std::string& m,
                            std::vector<CCoreGeometry>& out) const override
    {
        const int status = CForwardingCatalogue::GetCoresForMaterial(v, f, m, out);
        std::erase_if(out, [&](const CCoreGeometry& g) { return g.GetManufacturerPartNumber() != m_part; });
        return status;
    }

private:
    std::string m_part;
};

// What Propose Part gave: the part, and whether it meets the losses allowed
// (no line says that no part meets them); failed when no part carries the
// design.
struct SProposed
{
    bool failed = true;
    std::string part;
    bool meets = false;
};

struct SFamily
{
    std::string vendor, family, material;
    EMaterialKind kind = EMaterialKind::Unknown;
};

// One requirement: proposes on the catalogue and returns the part.
using Proposer = std::function<std::string(const ICatalogueLookup&, const SFamily&, unsigned int& failed)>;

struct SRequirement
{
    std::string name;
    EMaterialKind kind;
    Proposer propose;
};

std::string ProposeTransformer(TRANSFORMER type, CTransformerDesignSpecs& specs,
                               const ICatalogueLookup& lookup, const SFamily& f, unsigned int& failed)
{
    CTransformerEngine engine(type, &lookup);
    CCore core;
    core.SetFamilyName(f.family);
    specs.setOperatingFluxDensity(0.0); // the step's default: the engine takes 0.75·BMax
    failed = Thrown(
        [&] { engine.proposeCore(specs, TransformerCoreInputs(f.vendor, f.family, f.material), core); });
    return core.geometry.GetManufacturerPartNumber();
}

std::string ProposeInductor(CInductorDesignSpecs& specs, const ICatalogueLookup& lookup, const SFamily& f,
                            unsigned int& failed)
{
    CInductorEngine engine(DC_INDUCTOR, &lookup);
    CCore core;
    core.SetFamilyName(f.family);
    failed =
        Thrown([&] { engine.proposeCore(specs, InductorCoreInputs(f.vendor, f.family, f.material), core); });
    return core.geometry.GetManufacturerPartNumber();
}

// A mains transformer 230 V → 12 V, sine, 88 % and 10 % asked.
SRequirement Mains(double frequency, double power, double density)
{
    return {"mains " + std::to_string(static_cast<int>(frequency)) + " Hz " +
                std::to_string(static_cast<int>(power)) + " VA J " + std::to_string(density).substr(0, 3),
            EMaterialKind::ElectricalSteel,
            [=](const ICatalogueLookup& lookup, const SFamily& f, unsigned int& failed)
            {
                auto specs = PowerSpecs(power, 230, 12, frequency);
                specs.setEfficiency(0.88);
                specs.setRegulation(10.0);
                specs.setCurrentDensity(density);
                return ProposeTransformer(POWER_TRANSFORMER, specs, lookup, f, failed);
            }};
}

std::vector<SRequirement> Requirements()
{
    std::vector<SRequirement> r;
    for (const auto& [frequency, power, density] :
         {std::tuple{50.0, 10.0, 4.0}, std::tuple{50.0, 30.0, 2.1}, std::tuple{60.0, 30.0, 2.1},
          std::tuple{60.0, 100.0, 3.0}, std::tuple{50.0, 300.0, 2.5}})
    {
        r.push_back(Mains(frequency, power, density));
    }
    const auto ferrite = EMaterialKind::Ferrite;
    r.push_back({"sine 100 W 230 V/24 V 100 kHz", ferrite,
                 [](const ICatalogueLookup& lookup, const SFamily& f, unsigned int& failed)
                 {
                     auto specs = PowerSpecs(100, 230, 24, 100e3);
                     return ProposeTransformer(POWER_TRANSFORMER, specs, lookup, f, failed);
                 }});
    r.push_back({"pulse 96 W 24 V/12 V 100 kHz", ferrite,
                 [](const ICatalogueLookup& lookup, const SFamily& f, unsigned int& failed)
                 {
                     auto specs = PowerSpecs(96, 24, 12, 100e3, PULSE_WAVEFORM, 0.5);
                     return ProposeTransformer(POWER_TRANSFORMER, specs, lookup, f, failed);
                 }});
    r.push_back({"forward 50 W 48 V/5 V 100 kHz", ferrite,
                 [](const ICatalogueLookup& lookup, const SFamily& f, unsigned int& failed)
                 {
                     auto specs = ForwardSpecs(50, 48, 5, 100e3, 0.4, SINGLE_SWITCH_FORWARD, true);
                     return ProposeTransformer(FORWARD_TRANSFORMER, specs, lookup, f, failed);
                 }});
    r.push_back({"flyback 30 W 100 V/12 V 100 kHz", ferrite,
                 [](const ICatalogueLookup& lookup, const SFamily& f, unsigned int& failed)
                 {
                     auto specs = FlybackSpecs(30, 100, 12, 100e3, 0.45);
                     return ProposeTransformer(FLYBACK_TRANSFORMER, specs, lookup, f, failed);
                 }});
    r.push_back({"gapped inductor 100 uH 5 A 100 kHz", ferrite,
                 [](const ICatalogueLookup& lookup, const SFamily& f, unsigned int& failed)
                 {
                     auto specs = InductorSpecs(100e-6, 5, 1, 100e3);
                     return ProposeInductor(specs, lookup, f, failed);
                 }});
    for (const double current : {2.0, 8.0})
    {
        r.push_back({"powder inductor 100 uH " + std::to_string(static_cast<int>(current)) + " A 100 kHz",
                     EMaterialKind::Powder,
                     [current](const ICatalogueLookup& lookup, const SFamily& f, unsigned int& failed)
                     {
                         auto specs = InductorSpecs(100e-6, current, 1, 100e3);
                         specs.setMaxB(0.0); // the powder's own limit
                         return ProposeInductor(specs, lookup, f, failed);
                     }});
    }
    return r;
}

class ProposalWalk : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_folder = std::filesystem::temp_directory_path() /
                   ("toroxa-proposal-walk-" + std::to_string(static_cast<long>(::getpid())));
        std::filesystem::create_directories(s_folder);
        const auto file = s_folder / "catalogue.db";
        std::filesystem::copy_file(TOROXA_SHIPPED_CATALOGUE, file,
                                   std::filesystem::copy_options::overwrite_existing);
        s_controller = std::make_unique<CDbControllerInterface>();
        s_controller->SetConnectionTarget(CConnectionTarget::SqliteFile(file));
        ASSERT_EQ(s_controller->LoadDatabase(), 0);
        s_lookup = std::make_unique<CDbCatalogueLookup>(*s_controller);
    }
    static void TearDownTestSuite()
    {
        s_lookup.reset();
        s_controller.reset();
        std::error_code ignored;
        std::filesystem::remove_all(s_folder, ignored);
    }
    void SetUp() override
    {
        m_previous = engine::SetEngineLineSink([this](engine::ELineKind, const std::string& text)
                                               { m_lines.push_back(text); });
    }
    void TearDown() override { engine::SetEngineLineSink(m_previous); }

    SProposed Propose(const SRequirement& r, const ICatalogueLookup& lookup, const SFamily& f)
    {
        m_lines.clear();
        SProposed p;
        unsigned int failed = 0;
        p.part = r.propose(lookup, f, failed);
        p.failed = failed != 0;
        p.meets =
            !p.failed && std::none_of(m_lines.begin(), m_lines.end(),
                                      [](const std::string& l)
                                      { return l.find("meets the losses allowed") != std::string::npos; });
        return p;
    }

    // Every (vendor, family) in the material it offers most parts in, with
    // the material's kind.
    static std::vector<SFamily> Families()
    {
        std::map<std::pair<std::string, std::string>, std::pair<std::size_t, std::string>> most;
        std::vector<CMaterialProperties> materials;
        for (const EMaterialKind kind :
             {EMaterialKind::Ferrite, EMaterialKind::Powder, EMaterialKind::ElectricalSteel})
        {
            std::vector<CMaterialProperties> ofKind;
            s_lookup->GetMaterialsOfKind(kind, ofKind);
            materials.insert(materials.end(), ofKind.begin(), ofKind.end());
        }
        std::vector<SFamily> families;
        for (const std::string family : {"EE", "EFD", "EP", "EQ", "ER", "ETD", "PQ", "RM", "POT", "PM", "EC",
                                         "PLANAR E", "PLANAR ER", "PLANAR EL", "UU", "UR", "TOROID", "EI"})
        {
            std::map<std::string, SFamily> best; // by vendor
            std::map<std::string, std::size_t> count;
            for (const CMaterialProperties& m : materials)
            {
                std::vector<CCoreGeometry> parts;
                if (s_lookup->GetCoresForMaterial(m.manufacturer, family, m.name, parts) != 0 ||
                    parts.empty())
                    continue;
                if (parts.size() > count[m.manufacturer])
                {
                    count[m.manufacturer] = parts.size();
                    best[m.manufacturer] = {m.manufacturer, family, m.name, m.kind};
                }
            }
            for (const auto& [vendor, f] : best)
                families.push_back(f);
        }
        return families;
    }

    static std::filesystem::path s_folder;
    static std::unique_ptr<CDbControllerInterface> s_controller;
    static std::unique_ptr<CDbCatalogueLookup> s_lookup;

private:
    std::vector<std::string> m_lines;
    engine::LineSink m_previous;
};

std::filesystem::path ProposalWalk::s_folder;
std::unique_ptr<CDbControllerInterface> ProposalWalk::s_controller;
std::unique_ptr<CDbCatalogueLookup> ProposalWalk::s_lookup;

TEST_F(ProposalWalk, NoSmallerPartOfAnyFamilyMeetsTheLossesAllowed)
{
    const std::vector<SFamily> families = Families();
    ASSERT_GT(families.size(), 40U);
    int proposed = 0;
    int walked = 0;
    for (const SRequirement& r : Requirements())
    {
        for (const SFamily& f : families)
        {
            if (f.kind != r.kind)
                continue;
            SCOPED_TRACE(r.name + " on " + f.vendor + " " + f.family + " " + f.material);
            const SProposed chosen = Propose(r, *s_lookup, f);
            std::vector<CCoreGeometry> parts;
            s_lookup->GetCoresForMaterial(f.vendor, f.family, f.material, parts);
            const auto at = std::find_if(parts.begin(), parts.end(),
                                         [&](const CCoreGeometry& g)
                                         { return g.GetManufacturerPartNumber() == chosen.part; });
            ASSERT_TRUE(chosen.failed || at != parts.end()) << chosen.part;
            proposed += chosen.meets ? 1 : 0;
            for (const CCoreGeometry& part : parts)
            {
                // By area product, then volume: only the parts before the one proposed, every
                // part where none meets the losses allowed.
                const bool smaller = !chosen.meets || part.GetAreaProduct() < at->GetAreaProduct() ||
                                     (part.GetAreaProduct() == at->GetAreaProduct() &&
                                      part.GetCoreVolume() < at->GetCoreVolume());
                if (!smaller)
                    continue;
                const COnePart alone(*s_lookup, part.GetManufacturerPartNumber());
                const SProposed single = Propose(r, alone, f);
                ++walked;
                EXPECT_FALSE(single.meets) << part.GetManufacturerPartNumber() << " meets alone where "
                                           << (chosen.meets ? chosen.part : "no part") << " was proposed";
                if (chosen.failed)
                {
                    EXPECT_TRUE(single.failed)
                        << part.GetManufacturerPartNumber() << " carries the design alone";
                }
            }
            if (chosen.meets)
            {
                EXPECT_TRUE(Propose(r, COnePart(*s_lookup, chosen.part), f).meets) << chosen.part;
            }
        }
    }
    EXPECT_GT(proposed, 100);
    EXPECT_GT(walked, 300);
}

// 230 V → 12 V, 30 VA sine, 88 % and 10 % asked at 2.1 A/mm² on the
// laminations in M400-50A: the part that meets at 50 Hz meets at 60 Hz too
// (the core loss per cycle is the same at a lower flux density), so 60 Hz
// proposes no larger part than 50 Hz, and the design on it keeps what was
// asked: status 0, at least 88 %, at most 10 %, within the 50 K rise the
// proposal budgets.
TEST_F(ProposalWalk, ASixtyHertzMainsTransformerTakesNoLargerLaminationsThanAtFiftyHertz)
{
    const SFamily laminations{"Laminations", "EI", "M400-50A", EMaterialKind::ElectricalSteel};
    std::map<double, std::string> parts;
    for (const double frequency : {50.0, 60.0})
    {
        SCOPED_TRACE(frequency);
        auto specs = PowerSpecs(30, 230, 12, frequency);
        specs.setEfficiency(0.88);
        specs.setRegulation(10.0);
        specs.setCurrentDensity(2.1);
        CTransformerEngine engine(POWER_TRANSFORMER, s_lookup.get());
        CCore core;
        core.SetFamilyName(laminations.family);
        specs.setOperatingFluxDensity(0.0);
        ASSERT_EQ(Thrown(
                      [&]
                      {
                          engine.proposeCore(specs,
                                             TransformerCoreInputs(laminations.vendor, laminations.family,
                                                                   laminations.material),
                                             core);
                      }),
                  0U);
        parts[frequency] = core.geometry.GetManufacturerPartNumber();
        auto inputs = TransformerWindingInputs();
        inputs.setInsulationMaterialName(s_controller->GetFirstInsulationName());
        inputs.setStrandForSkinDepth(true);
        CTransformerManufactureReport report;
        EXPECT_EQ(Thrown([&] { engine.proposeWinding(specs, inputs, core, report); }), 0U);
        EXPECT_GE(report.getEff(), 88.0);
        EXPECT_LE(report.getRegulation(), 10.0);
        EXPECT_LE(report.getTempRise(), 50.0);
    }
    // EI 78/39: tongue 26 mm, stack 39 mm; EI 105/52.5, 2.4 times its weight, was proposed at 60 Hz.
    EXPECT_EQ(parts[50.0], "EI 78/39");
    EXPECT_EQ(parts[60.0], "EI 78/39");
}

} // namespace
} // namespace toroxa::test
