#pragma once
// The engines on a copy of the shipped catalogue: the fixture that opens the
// copy and records the engines' lines, and the wizard's default path.

#include "catalogue/DbCatalogueLookup.h"
#include "catalogue/DbControllerInterface.h"
#include "engine/EngineStatus.h"
#include "engine/InductorEngine.h"
#include "engine/TransformerEngine.h"
#include "engine/tests/EngineFixture.h"
#include "engine/tests/FixtureCatalogue.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace toroxa::test
{

class ShippedCatalogue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() /
                   ("toroxa-engine-shipped-" + std::to_string(static_cast<long>(::getpid())));
        std::filesystem::create_directories(m_folder);
        const auto file = m_folder / "catalogue.db";
        std::filesystem::copy_file(TOROXA_SHIPPED_CATALOGUE, file,
                                   std::filesystem::copy_options::overwrite_existing);
        m_controller.SetConnectionTarget(CConnectionTarget::SqliteFile(file));
        ASSERT_EQ(m_controller.LoadDatabase(), 0);
        m_lookup = std::make_unique<CDbCatalogueLookup>(m_controller);
        m_previous = engine::SetEngineLineSink([this](engine::ELineKind, const std::string& text)
                                               { lines.push_back(text); });
    }
    void TearDown() override
    {
        engine::SetEngineLineSink(m_previous);
        m_lookup.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    bool HasLine(const std::string& fragment) const
    {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
    }
    // How many lines hold the fragment.
    std::size_t Count(const std::string& fragment) const
    {
        return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(),
                                                      [&](const std::string& l)
                                                      { return l.find(fragment) != std::string::npos; }));
    }
    // The final design on the windings the proposal gave, as step 5 makes it.
    template <class Engine, class Specs, class Inputs, class Report>
    unsigned int Final(Engine& engine, const Specs& specs, const CManufactureReport& proposal,
                       const CCore& core, const Inputs& inputs, Report& report)
    {
        const std::vector<SWindingData> windings =
            WindingDataFrom(proposal, core, specs.getCurrentDensity(), false, false, m_lookup.get());
        return Thrown([&] { engine.designFinalStep(specs, windings, core, inputs, report, "", ""); });
    }
    std::string AllLines() const
    {
        std::string all;
        for (const std::string& l : lines)
            all += l + "\n";
        return all;
    }

    // Propose Part, then the winding proposal on the proposed part. Returns
    // the proposal's thrown code (the winding proposal's when it ran).
    unsigned int Design(TRANSFORMER type, CTransformerDesignSpecs& specs, const std::string& vendor,
                        const std::string& family, const std::string& material,
                        CTransformerManufactureReport& report, bool strandForSkinDepth = false,
                        CCore* proposed = nullptr)
    {
        CTransformerEngine engine(type, m_lookup.get());
        auto inputs = TransformerWindingInputs();
        inputs.setStrandForSkinDepth(strandForSkinDepth);
        return ProposeAndWind(engine, specs, TransformerCoreInputs(vendor, family, material), inputs, report,
                              proposed);
    }
    unsigned int DesignInductor(CInductorDesignSpecs& specs, const std::string& vendor,
                                const std::string& family, const std::string& material,
                                InductorManufactureReport& report, CCore* proposed = nullptr)
    {
        CInductorEngine engine(DC_INDUCTOR, m_lookup.get());
        return ProposeAndWind(engine, specs, InductorCoreInputs(vendor, family, material),
                              InductorWindingInputs(), report, proposed);
    }
    template <class Engine, class Specs, class CoreInputs, class WindingInputs, class Report>
    unsigned int ProposeAndWind(Engine& engine, Specs& specs, const CoreInputs& coreInputs,
                                WindingInputs inputs, Report& report, CCore* proposed)
    {
        CCore core;
        CMaterial m;
        m_lookup->GetMaterial(coreInputs.getCoreVendor(), coreInputs.getCoreMaterialName(), m);
        core.SetMaterial(m);
        if (const unsigned int failed = Thrown([&] { engine.proposeCore(specs, coreInputs, core); }))
        {
            return failed;
        }
        if (proposed != nullptr)
            *proposed = core;
        inputs.setInsulationMaterialName(m_controller.GetFirstInsulationName());
        return Thrown([&] { engine.proposeWinding(specs, inputs, core, report); });
    }

    // A part of the shipped catalogue as step 4 hands it over: its geometry,
    // material and AL/gap rows in the material, and no bobbin yet.
    CCore PartOf(const std::string& vendor, const std::string& family, const std::string& material,
                 const std::string& part)
    {
        std::vector<CCoreGeometry> parts;
        EXPECT_EQ(m_lookup->GetCoresForMaterial(vendor, family, material, parts), 0);
        const auto found =
            std::find_if(parts.begin(), parts.end(),
                         [&](const CCoreGeometry& g) { return g.GetManufacturerPartNumber() == part; });
        EXPECT_NE(found, parts.end()) << part;
        CCore core;
        core.SetManufacturer(vendor);
        core.SetFamilyName(family);
        if (found != parts.end())
            core.geometry = *found;
        CMaterial m;
        EXPECT_EQ(m_lookup->GetMaterial(vendor, material, m), 0);
        core.SetMaterial(m);
        CAlGapValues rows;
        EXPECT_EQ(m_lookup->GetAlGapValues(material, vendor, part, rows), 0);
        core.SetAlGapValues(rows);
        CBobbin bobbin;
        bobbin.SetShapeCodeRaw(core.ShapeCode());
        core.bobbin = bobbin;
        return core;
    }

    CConnectionTarget Target() const { return CConnectionTarget::SqliteFile(m_folder / "catalogue.db"); }

    std::vector<std::string> lines;
    CDbControllerInterface m_controller;
    std::unique_ptr<CDbCatalogueLookup> m_lookup;

private:
    std::filesystem::path m_folder;
    engine::LineSink m_previous;
};

// A flyback on the wizard's default path: the step-4 flux density (0.75 BMax
// of the material), 5 A/mm² and Ku 0.35 (the flyback template's), outputs
// (V, A) with the power their sum.
inline CFlybackTransformerDesignSpecs
DefaultPathFlyback(double vin, const std::vector<std::pair<double, double>>& outputs, double frequency,
                   double duty, double efficiency, double bMax)
{
    auto specs = MultiOutputFlyback(vin, outputs, frequency, duty);
    specs.setEfficiency(efficiency);
    specs.setCurrentDensity(5.0);
    specs.setUtilFactor(0.35);
    specs.setMaxB(0.75 * bMax);
    return specs;
}

// A sine power transformer on the wizard's default path: the step-4 flux
// density (0.75 BMax of the material), Ku 0.4 and the current density given
// (the template's 4 A/mm²), the efficiency and regulation (%) asked, outputs
// (V, A) with the power their sum.
inline CPowerTransformerDesignSpecs DefaultPathPower(double vin,
                                                     const std::vector<std::pair<double, double>>& outputs,
                                                     double frequency, double efficiency, double regulation,
                                                     double bMax, double currentDensity = 4.0)
{
    auto specs = MultiOutputPower(vin, outputs, frequency);
    specs.setEfficiency(efficiency);
    specs.setRegulation(regulation);
    specs.setCurrentDensity(currentDensity);
    specs.setUtilFactor(0.4);
    specs.setOperatingFluxDensity(0.75 * bMax);
    return specs;
}

inline double BMaxOf(const ICatalogueLookup& catalogue, const std::string& vendor,
                     const std::string& material)
{
    CMaterial m;
    catalogue.GetMaterial(vendor, material, m);
    return m.GetBMax();
}

// "55:11:3:2": a report's turns.
inline std::string TurnsOf(const CManufactureReport& report)
{
    std::string turns;
    for (const CWindingParameter& w : Records(report))
        turns += (turns.empty() ? "" : ":") + std::to_string(w.getTurns());
    return turns;
}

} // namespace toroxa::test
