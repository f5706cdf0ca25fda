// Losses and ratings of complete designs checked against the cited formulas
// by hand: core loss from the curves in both vendor units, McLyman's
// temperature rise, the copper temperature, efficiency and regulation,
// leakage inductance and layer capacitance.

#include "engine/CoreModel.h"
#include "engine/DesignLosses.h"
#include "engine/tests/EngineDesignCases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>

namespace toroxa::test
{
namespace
{

constexpr double kMu0 = 4e-7 * std::numbers::pi;
constexpr double kEpsilon0 = 8.8541878128e-12;

std::unique_ptr<CManufactureReport> Proposal(const SDesignCase& c, WIRE wire = SINGLE_WIRE)
{
    std::unique_ptr<CManufactureReport> report;
    SStatusLog log;
    EXPECT_EQ(c.Propose(wire, report, log), 0U) << c.name;
    return report;
}

// 3C90's temperature factor ct0, ct1, ct2 below 150 kHz (the shipped material data).
constexpr double kCt3C90[] = {3.813585147950323, 0.05747767833178761, 0.0002973650226067839};

double CopperArea(const CWindingParameter& r)
{
    CWire wire;
    FixtureCatalogue().FindWireByGauge(static_cast<int>(r.getWireGauge()),
                                       WireStandardText(r.getWireStandard()), wire);
    return wire.GetCopperCrossSectionArea() * (r.getWireType() == MULTISTRAND ? r.getNumberofStrands() : 1);
}

TEST(Losses, TheTemperatureStepReadsTheCatalogueShapeAtTheDesignsFluxDensity)
{
    // A catalogue material whose loss against temperature is given at 100 and 200 mT (25/100 °C
    // ratios 1.85 and 1.29, loss minimum 88.4 °C) below 150 kHz: a design at 100 kHz reads its
    // curves at 100 °C and scales them to 25 °C by the ratio at its own peak flux density, also
    // for a pulse's flux swing (ΔB/2).
    CMaterial material;
    material.SetName("Shaped ferrite");
    material.SetTemperature(100.0);
    CMaterialProperties properties;
    properties.kind = EMaterialKind::Ferrite;
    properties.temperatureShape = {{0.0, 0.1, 88.4, 1.85}, {0.0, 0.2, 88.4, 1.29}};
    engine::SCoreModel core;
    core.material = engine::MaterialModel(material, "Acme", &properties);
    engine::SElectricalDesign design;
    design.frequency = 100e3;
    design.sineFlux = true;
    for (const auto& [flux, ratio] : {std::pair{0.1, 1.85}, std::pair{0.2, 1.29}})
    {
        design.sinePeakB = flux;
        EXPECT_NEAR(engine::CoreLossAt(1.0, design, core, 25.0), ratio, 1e-12) << flux;
        EXPECT_NEAR(engine::CoreLossAt(1.0, design, core, 100.0), 1.0, 1e-12) << flux;
    }
}

TEST(Losses, AShapeWithoutAFactorAtTheCoresTemperatureKeepsTheCurvesLossAndSaysSo)
{
    // Loss minimum −200 °C and 25/100 °C ratio 20, both inside the catalogue's ranges: R(T) =
    // 1 + a·((T + 200)² − 300²) with a = 19/(225² − 300²) = −4.825e-4. At 60 °C R = 1 + 4.825e-4 ·
    // (90000 − 67600) = 11.81; at 110 °C R = 1 − 4.825e-4 · 6100 = −1.94, no factor: the loss
    // stays the curves' own and the loss step says so.
    CMaterial material;
    material.SetName("Edge ferrite");
    material.SetTemperature(100.0);
    CMaterialProperties properties;
    properties.kind = EMaterialKind::Ferrite;
    properties.temperatureShape = {{0.0, 0.0, -200.0, 20.0}};
    engine::SCoreModel core;
    core.material = engine::MaterialModel(material, "Acme", &properties);
    engine::SElectricalDesign design;
    design.frequency = 100e3;
    design.sineFlux = true;
    design.sinePeakB = 0.1;
    auto outcome = engine::CDesignOutcome::Quiet();
    EXPECT_NEAR(engine::CoreLossAt(2.0, design, core, 60.0, &outcome), 2.0 * 11.809, 2.0 * 0.001);
    EXPECT_TRUE(outcome.Lines().empty());
    EXPECT_EQ(engine::CoreLossAt(2.0, design, core, 110.0, &outcome), 2.0);
    ASSERT_EQ(outcome.Lines().size(), 1U);
    EXPECT_EQ(outcome.Lines()[0],
              "INFO: the core loss of Edge ferrite is taken as its curves give it at 100 °C: "
              "its loss against temperature gives no factor to the core's 110 °C at 100 kHz "
              "and 100 mT");
}

TEST(Losses, FerriteCoreLossFromTheCurvesInWattPerKilogram)
{
    // TDK data in W/kg: N87 at 50 kHz, B̂ between the 0.05 and 0.1 T points of a
    // Steinmetz-shaped curve, so the log-log interpolation is exact:
    // Pv = 1.05·f^1.5224·B̂^2.8879·0.9941/4850 W/kg, times the 88 g of E 42/21/15.
    // The curves hold at 100 °C; the core runs at 40 °C + rise, where N87 loses
    // ct(T)/ct(100 °C) times as much, ct = 4.31268 − 0.0648669·T + 3.16814e-4·T²
    // (the material data's temperature factor below 150 kHz).
    const auto report = Proposal(DesignCases()[0]);
    const double b = report->getOperatingB();
    const double perKg = 1.0500 * std::pow(50e3, 1.5224) * std::pow(b, 2.8879) * 0.9941 / 4850.0;
    const auto ct = [](double t)
    { return 4.312684765507868 - 0.06486688442285654 * t + 0.0003168136051286671 * t * t; };
    const double atCore = perKg * 0.088 * ct(40.0 + report->getTempRise()) / ct(100.0);
    EXPECT_NEAR(report->getCoreLoss(), atCore, atCore * 1e-4); // the temperature is iterated
    EXPECT_GT(report->getCoreLoss(), 1.5 * perKg * 0.088);     // about 60 °C: well above the 100 °C curve
}

TEST(Losses, PowderCoreLossFromTheCurvesInMilliwattPerCubicCentimetre)
{
    // Magnetics data in mW/cm³: a sine on Kool Mµ 60, T 58/35/15 (23.65 cm³).
    CTransformerEngine engine(POWER_TRANSFORMER, &FixtureCatalogue());
    auto specs = PowerSpecs(50, 100, 12, 50e3);
    specs.setEfficiency(0.85); // the part reaches 89.4 % and 5.2 %, short of the fixture's 90 % and 5 %
    specs.setRegulation(10.0);
    CTransformerManufactureReport report;
    engine.proposeWinding(specs, TransformerWindingInputs(),
                          CoreWithBobbin(kMagnetics, kToroid, kKoolMu60, "T 58/35/15"), report);
    ASSERT_EQ(report.getDesignStatus(), 0U);
    const double b = report.getOperatingB();
    const double mwPerCm3 = 1.0553675 * std::pow(b, 1.988) * std::pow(50e3, 1.541) * 1e-3;
    EXPECT_NEAR(report.getCoreLoss(), mwPerCm3 * 23.65e-3, mwPerCm3 * 23.65e-3 * 1e-9);
}

TEST(Losses, NonSinusoidalFluxByTheImprovedGeneralisedSteinmetzEquation)
{
    // Forward with reset winding on ETD 39/20/13 (3C90, 60 g): the flux rises by
    // ΔB in a = 0.4 and falls in b = 0.4 of the period. iGSE (Venkatachalam et
    // al., 2002) with the Steinmetz exponents fitted to the curves at B̂ = ΔB/2:
    // Pv = Pv,sine(B̂)·2^α·(a^(1−α) + b^(1−α))/((2π)^(α−1)·∫₀^2π|cos θ|^α dθ).
    const auto report = Proposal(DesignCases()[2]);
    const double b = report->getOperatingB() / 2;
    const auto perKg = [b](double f)
    {
        return f < 150e3 ? 0.96697 * std::pow(f, 1.5344) * std::pow(b, 3.0339) * 1.0395 / 4800
                         : 3.2882e-4 * std::pow(f, 2.1003) * std::pow(b, 2.4048) * 1.0801 / 4800;
    };
    const double alpha = std::log(perKg(200e3) / perKg(100e3)) / std::log(2.0);
    const double cosine =
        2 * std::sqrt(std::numbers::pi) * std::tgamma((alpha + 1) / 2) / std::tgamma(alpha / 2 + 1);
    const double shape = std::pow(2.0, alpha) * 2 * std::pow(0.4, 1 - alpha) /
                         (std::pow(2 * std::numbers::pi, alpha - 1) * cosine);
    // 3C90's temperature factor below 150 kHz scales the 100 °C curves to the core's temperature.
    const auto ct = [](double t) { return kCt3C90[0] - kCt3C90[1] * t + kCt3C90[2] * t * t; };
    const double atCore = perKg(100e3) * 0.060 * shape * ct(40.0 + report->getTempRise()) / ct(100.0);
    EXPECT_NEAR(report->getCoreLoss(), atCore, atCore * 1e-4); // the temperature is iterated
}

TEST(Losses, TemperatureRiseOnTheSetOrTheWoundToroid)
{
    // Core sets: 3657·P^0.826·At^−0.609 (At in mm², the makers' thermal resistances); wound
    // toroids: Magnetics' (P[mW]/At[cm²])^0.833.
    for (const SDesignCase& c : DesignCases())
    {
        SCOPED_TRACE(c.name);
        const auto r = Proposal(c);
        const double loss = r->getTotalCuLoss() + r->getCoreLoss();
        if (!c.core.IsToroid())
        {
            const double surface = c.core.geometry.GetSurfaceArea();
            EXPECT_NEAR(r->getTempRise(), 3657.0 * std::pow(loss, 0.826) * std::pow(surface, -0.609), 1e-9);
        }
        else
        {
            // The ring's envelope grown by the build on every face.
            const double b = r->getTotalBuildUp();
            const double od = c.core.geometry.GetWindowHeight() + 2 * b;
            const double id = std::max(0.0, c.core.geometry.GetWindowWidth() - 2 * b);
            const double h = c.core.geometry.GetCoreLx() + 2 * b;
            const double surfaceCm2 = std::numbers::pi * (h * od + h * id + (od * od - id * id) / 2) / 100.0;
            EXPECT_NEAR(r->getTempRise(), std::pow(loss * 1e3 / surfaceCm2, 0.833), 1e-9);
        }
    }
}

TEST(Losses, CopperResistanceAtTheOperatingTemperature)
{
    for (const SDesignCase& c : DesignCases())
    {
        SCOPED_TRACE(c.name);
        const auto r = Proposal(c);
        const double rho = 1.7241e-8 * (1 + 0.00393 * (40 + r->getTempRise() - 20));
        for (const auto& w : Records(*r))
        {
            const double dc = rho * w.getLength() * 1e-3 / (CopperArea(w) * 1e-6);
            // The record gives the DC resistance; the AC effects are in the loss only.
            EXPECT_NEAR(w.getResistance(), dc, dc * 1e-4) << w.getWindingName(); // iterated rise
            const double rms = w.getDCCurremt();
            EXPECT_GE(w.getLoss(), rms * rms * dc * (1 - 1e-6)) << w.getWindingName();
            if (c.inductor)
            {
                // A 1 A ripple on 5 A DC: the AC part adds little.
                EXPECT_LT(w.getLoss(), rms * rms * dc * 1.05);
            }
        }
    }
}

TEST(Losses, EfficiencyAndRegulationFromTheLosses)
{
    for (const SDesignCase& c : DesignCases())
    {
        if (c.inductor)
        {
            continue;
        }
        SCOPED_TRACE(c.name);
        const auto r = Proposal(c);
        const auto& t = dynamic_cast<const CTransformerManufactureReport&>(*r);
        const double po = t.getPower();
        EXPECT_NEAR(t.getEff(), po / (po + t.getTotalCuLoss() + t.getCoreLoss()) * 100, 1e-9);
        EXPECT_NEAR(t.getRegulation(), t.getTotalCuLoss() / po * 100, 1e-9);
        EXPECT_LT(t.getEff(), 100.0);
    }
}

TEST(Losses, LeakageInductanceOfThePrimaryAndSecondary)
{
    // McLyman ch. 17: L = µ0·N²·MLT·(Σb/3 + c)/bw with MLT the mean of both
    // windings' turns, Σb their builds, c the 1 mm separation between them and
    // bw = 28.3 − 2·0.5 mm of the E 42/21/15 bobbin.
    const auto r = Proposal(DesignCases()[0]);
    const auto& p = Records(*r)[0];
    const auto& s = Records(*r)[1];
    const double mlt = (p.getLength() / p.getTurns() + s.getLength() / s.getTurns()) / 2 * 1e-3;
    const double field = ((p.getBuildup() + s.getBuildup()) / 3 + 1.0) * 1e-3;
    const double bw = 27.3e-3;
    EXPECT_NEAR(p.getLeakageInductance(), kMu0 * 59 * 59 * mlt * field / bw, 1e-12);
    EXPECT_NEAR(s.getLeakageInductance(), kMu0 * 6 * 6 * mlt * field / bw, 1e-14); // 59:6 (Reference)
    const auto inductor = Proposal(DesignCases()[5]);
    EXPECT_EQ(Records(*inductor)[0].getLeakageInductance(), 0.0);
}

TEST(Losses, LayerCapacitanceByTheEnergyMethod)
{
    // A 230 V primary of 20 W on E 25/13/7 takes several layers of AWG 33:
    // Cw = (4/3)·ε0·εr·MLT·bw/d·(m − 1)/m² with εr 3.4 (Kapton HN), d the sheet
    // plus the enamel of both wires, bw the derived bobbin's 15.9 mm less 2·0.5 mm.
    CTransformerEngine engine(POWER_TRANSFORMER, &FixtureCatalogue());
    CTransformerManufactureReport r;
    auto specs = PowerSpecs(20, 230, 24, 50e3);
    engine.proposeWinding(specs, TransformerWindingInputs(), CoreWithBobbin(kTdk, kEE, kN87, "E 25/13/7"), r);
    ASSERT_EQ(r.getDesignStatus(), 0U);
    const auto& p = Records(r)[0];
    ASSERT_GE(p.getNumberoflayers(), 2U);
    CWire wire;
    FixtureCatalogue().FindWireByGauge(static_cast<int>(p.getWireGauge()), "AWG", wire);
    const double d =
        (p.getInterlayerInsulation() + wire.GetInsulatedDiameter() - wire.GetBareDiameter()) * 1e-3;
    const double mlt = p.getLength() / p.getTurns() * 1e-3;
    const double m = p.getNumberoflayers();
    const double layer = kEpsilon0 * 3.4 * mlt * 14.9e-3 / d;
    EXPECT_NEAR(p.getCap(), 4.0 / 3.0 * layer * (m - 1) / (m * m), 1e-18);
}

TEST(Losses, TotalsAreTheSumsOfTheWindings)
{
    for (const SDesignCase& c : DesignCases())
    {
        SCOPED_TRACE(c.name);
        const auto r = Proposal(c, MULTISTRAND);
        double loss = 0.0;
        double length = 0.0;
        double resistance = 0.0;
        for (const auto& w : Records(*r))
        {
            loss += w.getLoss();
            length += w.getLength();
            resistance += w.getResistance();
        }
        EXPECT_NEAR(r->getTotalCuLoss(), loss, 1e-12);
        EXPECT_NEAR(r->getTotalLength(), length, 1e-9);
        EXPECT_NEAR(r->getTotalResistance(), resistance, 1e-12);
    }
}

} // namespace
} // namespace toroxa::test
