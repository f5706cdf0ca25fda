// Reference designs with published figures: worked examples from vendor
// application notes and design guides, built with the same specification on a
// fixture core, compared on the quantities the source computes by the same
// method as the engine. Each tolerance covers the source's rounding (or the
// stated method difference) and nothing more.

#include "engine/InductorEngine.h"
#include "engine/TransformerEngine.h"
#include "physics/Copper.h"
#include "physics/PhysicsConstants.h"
#include "physics/WindingResistance.h"
#include "engine/tests/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace toroxa::test
{
namespace
{

void ExpectRelative(double actual, double expected, double tolerance, const char* what)
{
    EXPECT_NEAR(actual, expected, std::abs(expected) * tolerance) << what;
}

TEST(PublishedReference, FlybackVishayAn701)
{
    // Vishay Siliconix, AN701 (document number 70575, 16-Jan-01), Appendix B, "Flyback inductor"
    // design in discontinuous mode: 24 V (16–30 V) input, 5 V / 2 A (10 W) output, 250 kHz,
    // maximum duty cycle 50 % (t_on,max 2 µs), efficiency 0.75, minimum input voltage in the
    // note's worked formula 18 V. Published: Lp,min = (18 V·2 µs)²·250 kHz·0.75/(2·10 W) = 12.2 µH
    // ("≈ 12 µH"), the same energy balance as the engine's Lp = η(Vin·D)²/(2·Po·f).
    // Tolerance ±0.5 %: the note rounds 12.15 µH to three figures (0.41 %).
    // (Page read at m.beike2008.cn/an701_datasheet_16307655_18.html.)
    auto specs = FlybackSpecs(10, 18, 5, 250e3, 0.5);
    specs.setEfficiency(0.75);
    CTransformerEngine engine(FLYBACK_TRANSFORMER, &FixtureCatalogue());
    CTransformerManufactureReport report;
    SStatusLog log;
    engine.setCallBack(log.Callback());
    const unsigned int code = Thrown(
        [&]
        {
            engine.proposeWinding(specs, TransformerWindingInputs(),
                                  CoreWithBobbin(kTdk, kPQ, kN87, "PQ 26/25"), report);
        });
    ASSERT_EQ(code, 0U);
    ExpectRelative(Records(report)[0].getInductance(), 12.2e-6, 0.005, "Lp (AN701: 12.2 µH)");
}

TEST(PublishedReference, InductorTurnsFromAlMagneticsFerriteGuide)
{
    // Magnetics Inc., "Inductor Design with Magnetics Ferrite Cores" (design guide,
    // www.mag-inc.com/design/design-guides/Inductor-Design-with-Magnetics-Ferrite-Cores), steps 4–8:
    // L = 100 µH at I_MAX = 8 A (DC plus half the ripple), LI² = 6.4 mJ; turns N = 10³·√(L/AL)
    // (L in mH, AL in mH per 1000 turns). Published: AL = 400 → N = 16, AL = 300 → N = 19,
    // AL = 250 → N = 20. The engine winds a core without a gap from its AL by the same relation,
    // rounded up; the ring carries the guide's AL value (the guide's cores are gapped ferrites
    // whose AL is quoted with the gap; the turns depend on L and AL alone). Tolerance: exact turns.
    struct SCase
    {
        double al;
        unsigned int turns;
    };
    for (const SCase c : {SCase{400.0, 16U}, SCase{300.0, 19U}, SCase{250.0, 20U}})
    {
        CCore core = CoreWithBobbin(kTdk, kToroid, kN87, "R 50/30/20");
        SetUngappedAl(core, c.al);
        CInductorEngine engine(DC_INDUCTOR, &FixtureCatalogue());
        InductorManufactureReport report;
        const unsigned int code = Thrown(
            [&] {
                engine.proposeWinding(InductorSpecs(100e-6, 8.0, 0.0, 100e3), InductorWindingInputs(), core,
                                      report);
            });
        ASSERT_EQ(code, 0U) << "AL " << c.al;
        EXPECT_EQ(Records(report)[0].getTurns(), c.turns) << "AL " << c.al;
    }
}

TEST(PublishedReference, PowerSquareWaveInfineonIce2hs01g)
{
    // Infineon, ICE2HS01G LLC half-bridge application note (2011-07-06), section 2.2.7 "Transformer
    // design", p. 9: square-wave primary voltage n·(Vo + Vf) = 16.5·(12 V + 0.1 V) at the minimum
    // frequency 30 kHz, PQ3230 core with Ae = 161 mm², ΔB = 0.62 T peak to peak (B̂ = 0.31 T);
    // Faraday's law Np,min = n(Vo + Vf)/(2·fmin·Ae·ΔB). Published: Np,min = 33 (the quotient is
    // 33.3; the note rounds it to the nearest turn), and with n = 16.5 Ns = 2; 33 turns run at
    // B̂ = 0.3134 T. The engine's square-wave power transformer uses the same relation,
    // V/(4·f·B̂·Ae), on the fixture's PQ 32/30 (Ae 161 mm²), never above the flux density asked.
    // Its outputs must come within the regulation asked (5 %) at full load. McLyman's allowance,
    // Vp·Ns/Np/1.05, gives the pair, which the windings' own drops judge (ρ(90 °C)·MLT·J per turn
    // and winding, 8.4845 mV at 6 A/mm² on the post's mean turn π·(13.45 + 7.025) mm):
    // - at the note's 0.31 T at least 34 turns; by the allowance 34:2 falls short (11.74 V open
    //   circuit over 1.05, −7.6 %) and 45:3 meets it (+4.8 %, 0.2296 T), but by its own drops
    //   45:3 gives 3·(199.65/45 − 0.016969) = 13.26 V (+9.6 %), and 34:2 2·(199.65/34 −
    //   0.016969) = 11.71 V (−3.2 %): 34:2, the note's pair one primary turn up;
    // - at the flux density of the note's turns (0.314 T) at least 33 turns, and the engine winds
    //   the note's 33:2 (12.1 V open circuit, 12.07 V by its own drops, −0.3 %).
    // Before the own drops judged the pair the engine wound 45:3 at 0.31 T.
    // Only the turns are compared (the note's secondary is centre-tapped).
    // (Page read at manualshive.com/en/manual/infineon/ice2hs01g/2055175?page=9.)
    struct SCase
    {
        double flux;
        unsigned int primary, secondary;
    };
    for (const SCase c : {SCase{0.31, 34U, 2U}, SCase{0.314, 33U, 2U}})
    {
        auto specs = PowerSpecs(300, 16.5 * 12.1, 12.1, 30e3, PULSE_WAVEFORM, 0.5);
        specs.setOperatingFluxDensity(c.flux);
        // 24.8 A on the secondary needs more copper than AWG 10 at 4 A/mm²; J does not enter Np.
        specs.setCurrentDensity(6.0);
        CTransformerEngine engine(POWER_TRANSFORMER, &FixtureCatalogue());
        CTransformerManufactureReport report;
        const unsigned int code = Thrown(
            [&]
            {
                engine.proposeWinding(specs, TransformerWindingInputs(),
                                      CoreWithBobbin(kTdk, kPQ, kN87, "PQ 32/30"), report);
            });
        ASSERT_EQ(code, 0U) << c.flux;
        EXPECT_EQ(Records(report)[0].getTurns(), c.primary) << c.flux << " T (ICE2HS01G note: 33)";
        EXPECT_EQ(Records(report)[1].getTurns(), c.secondary) << c.flux << " T (ICE2HS01G note: 2)";
        EXPECT_LE(report.getOperatingB(), c.flux) << c.flux;
    }
}

TEST(PublishedReference, GappedInductorTurnsInfineonIce2hs01gChoke)
{
    // Infineon, ICE2HS01G LLC half-bridge application note (2011-07-06), p. 9, the resonant choke:
    // L = 40 µH, peak current 3.49 A (the OCP level), Bmax = 0.08 T, RM10/PC95 with Ae,min = 90 mm²;
    // N = L·Ipk/(Bmax·Ae). Published: N_L,min = 19.4. The engine's gapped inductor takes its turns
    // from the same relation at the peak current (3.49 A of DC, no ripple; the frequency does not
    // enter the turns) and rounds up.
    // The fixture has no RM10: the E 25/13/7 set stands in with its cross-section set to the
    // note's 90 mm², the only core figure the turns depend on (its gap is not compared).
    // Tolerance: the published quotient rounded up, exactly.
    CCore core = CoreWithBobbin(kTdk, kEE, kN87, "E 25/13/7");
    core.geometry.SetMinCrossSectionArea(90.0);
    auto specs = InductorSpecs(40e-6, 3.49, 0.0, 100e3);
    specs.setMaxB(0.08);
    CInductorEngine engine(DC_INDUCTOR, &FixtureCatalogue());
    InductorManufactureReport report;
    const unsigned int code =
        Thrown([&] { engine.proposeWinding(specs, InductorWindingInputs(), core, report); });
    ASSERT_EQ(code, 0U);
    EXPECT_EQ(Records(report)[0].getTurns(), static_cast<unsigned int>(std::ceil(19.4)))
        << "N (ICE2HS01G note: 19.4)";
}

// A material whose loss follows a published Steinmetz law Pv = Kc·f^α·B̂^β (W/m³), stored
// as the catalogue stores it for makers other than "Magnetics": W/kg at the given density.
// Log-log interpolation between such points is exact.
CMaterial SteinmetzMaterial(const std::string& name, double kc, double alpha, double beta, double density,
                            const std::vector<double>& frequencies, const std::vector<double>& fluxes,
                            double bMax, double permeability)
{
    CMaterial m;
    m.SetName(name);
    m.SetManufacturer("Reference");
    m.SetBMax(bMax);
    m.SetBr(0.0);
    m.SetTemperature(25.0);
    m.SetPermeability(permeability);
    CCoreLossFigures figures;
    figures.SetMaterialName(name);
    figures.SetManufacturer("Reference");
    for (const double f : frequencies)
    {
        for (const double b : fluxes)
        {
            figures.AddPoint(f, kc * std::pow(f, alpha) * std::pow(b, beta) / density, b);
        }
    }
    m.SetCoreLossFigures(figures);
    return m;
}

// The final step's winding data of a proposal with the turns set by hand.
std::vector<SWindingData> WithTurns(const CManufactureReport& proposal, const CCore& core, double j,
                                    const std::vector<int>& turns)
{
    std::vector<SWindingData> data = WindingDataFrom(proposal, core, j);
    for (std::size_t i = 0; i < data.size() && i < turns.size(); ++i)
    {
        data[i].electrical->setiTurns(turns[i]);
        data[i].electrical->setdCurrentDensity(j);
    }
    return data;
}

TEST(PublishedReference, ForwardWithResetWindingHurleyWoelfleExample52)
{
    // W. G. Hurley, W. H. Wölfle, Transformers and Inductors for Power Electronics, Wiley 2013,
    // Example 5.2 (pp. 134–140): single-switch forward with reset winding, 12 V → 9 V / 7.5 A,
    // Po = 75 W with the 1 V diode, 25 kHz, D = 0.75, efficiency taken as 100 %; ETD39 with
    // Ac = 1.25 cm², Vc = 11.5 cm³ (the fixture's ETD 39/20/13: Ae 125 mm², Ve 11 500 mm³);
    // Mn-Zn ferrite Pfe = 37.2·f^1.13·B̂^2.07 W/m³, Bsat 0.4 T; Bmax = 2·Bo = 0.372 T.
    // The book gives no permeability: µi 2000 stands in (it sets only the magnetising current,
    // which the book neglects).
    CCore core = CoreWithBobbin(kFerroxcube, kETD, k3C90, "ETD 39/20/13");
    core.SetMaterial(SteinmetzMaterial("Mn-Zn (Hurley & Wölfle Table 5.5)", 37.2, 1.13, 2.07, 4800.0,
                                       {10e3, 25e3, 50e3}, {0.05, 0.1, 0.16, 0.2, 0.3}, 0.4, 2000.0));
    core.geometry.SetCoreWeight(11.5 * 4.8); // Vc × 4.8 g/cm³, so W/kg × mass = Pv × Vc
    // The secondary is specified as the book's power basis, 10 V (9 V and the diode) at 7.5 A.
    CForwardTransformerDesignSpecs specs = ForwardSpecs(75, 12, 10, 25e3, 0.75, SINGLE_SWITCH_FORWARD, true);
    specs.setSecondaryCurrents({7.5});
    specs.setEfficiency(1.0);
    specs.setRegulation(0.0);
    specs.setOperatingFluxDensity(0.372);
    specs.setCurrentDensity(2.885); // the book's Jo, A/mm²
    auto inputs = TransformerWindingInputs();
    inputs.setIsResetWindingPresent(true);
    CTransformerEngine engine(FORWARD_TRANSFORMER, &FixtureCatalogue());
    CTransformerManufactureReport proposal;
    ASSERT_EQ(Thrown([&] { engine.proposeWinding(specs, inputs, core, proposal); }), 0U);

    // Turns: Np = Vs·D/(Bmax·Ac·f) = 7.74 ("7.7"); the engine rounds up to 8. The book takes 9 so
    // that the reset winding Nt = (1 − D)/D·Np = 3 comes out whole; the engine's reset winding
    // is the whole part of that, 2 for 8 turns. The book winds the secondary 1:1 from 9 V at
    // D = 9/12 although its power counts 10 V (its own inconsistency); the engine reaches the
    // 10 V: 8·(10/0.75)/12 = 8.9 → 9.
    const auto& p = Records(proposal);
    EXPECT_EQ(p[0].getTurns(), 8U) << "Np (book: 7.7 computed)";
    EXPECT_EQ(p[1].getTurns(), 9U);
    EXPECT_EQ(p[2].getTurns(), 2U);

    // The book's design, 9/9/3 turns, through the final step. Its 9:9 gives 12·0.75 = 9 V for the
    // 10 V its power counts (−10 %): turns given that put an output off end with design error 50
    // and the output's line, as the design's own would; the report is written all the same.
    CTransformerManufactureReport book;
    const auto windings = WithTurns(proposal, core, 2.885, {9, 9, 3});
    ASSERT_EQ(Thrown([&] { engine.designFinalStep(specs, windings, core, inputs, book, "lib", "name"); }),
              50U);
    const auto& r = Records(book);
    ASSERT_EQ(r.size(), 3U);
    EXPECT_EQ(r[2].getTurns(), 3U);
    // ΔB = Vs·D/(Np·Ac·f) = 0.320 T (published "0.320 T"): exact.
    ExpectRelative(book.getOperatingB(), 0.32, 1e-9, "ΔB (book: 0.320 T)");
    // Secondary RMS √D·Io = 6.495 A (published 6.50 A): to the printed rounding.
    ExpectRelative(r[1].getDCCurremt(), 7.5 * std::sqrt(0.75), 1e-9, "Is (book: 6.50 A)");
    EXPECT_NEAR(r[1].getDCCurremt(), 6.50, 0.005);
    // Primary: the book's Ip = Po/(kpp·Vp) = 75/(0.5·√3·12) = 7.217 A is the flat top
    // Po/(Vs·D) = 8.333 A over D; the engine adds the magnetising ramp Im = Vs·D/(Lm·f), Lm = AL·N²
    // (AL 3407.3 nH of the fixture part): Im = 1.3043 A, RMS √(D·(I1² + I1·Im + Im²/3)) = 7.788 A,
    // 8 % above the book's figure, which neglects it.
    const double lm = 3748e-9 * 2000 / 2200 * 81; // the fixture part's AL, 3407.27 nH
    const double im = 12 * 0.75 / (lm * 25e3);
    const double i1 = 75.0 / (12 * 0.75);
    ExpectRelative(r[0].getDCCurremt(), std::sqrt(0.75 * (i1 * i1 + i1 * im + im * im / 3)), 1e-9, "Ip");
    EXPECT_NEAR(i1 * std::sqrt(0.75), 7.22, 0.005) << "the book's Ip is the flat top's RMS";
    // Core loss: the book's Pfe = Vc·Kc·f^α·(ΔB/2)^β = 0.898 W treats the flux as a sine of
    // amplitude ΔB/2. The engine's iGSE for the flux rising over D = 0.75 and falling over
    // D·Nt/Np = 0.25: Pv = Pv,sine·2^α·(0.75^(1−α) + 0.25^(1−α))/((2π)^(α−1)·∫₀^2π|cos θ|^α dθ),
    // 0.5 % below it. Tolerance 1 % against the book.
    const double alpha = 1.13;
    const double cosine =
        2 * std::sqrt(std::numbers::pi) * std::tgamma((alpha + 1) / 2) / std::tgamma(alpha / 2 + 1);
    const double shape = std::pow(2.0, alpha) * (std::pow(0.75, 1 - alpha) + std::pow(0.25, 1 - alpha)) /
                         (std::pow(2 * std::numbers::pi, alpha - 1) * cosine);
    const double sine = 11.5e-6 * 37.2 * std::pow(25e3, 1.13) * std::pow(0.16, 2.07);
    ExpectRelative(sine, 0.898, 0.001, "the book's Pfe recomputed");
    ExpectRelative(book.getCoreLoss(), sine * shape, 1e-6, "core loss, iGSE");
    ExpectRelative(book.getCoreLoss(), 0.898, 0.01, "core loss (book: 0.898 W)");
    // Winding resistances and copper losses are not compared: the book winds 1.8 mm wire at its
    // design temperature of 75 °C on a 6.9 cm mean turn, the engine chooses an AWG gauge for the
    // current density and takes the mean turn from the bobbin and the temperature from its own
    // thermal model. What is compared is the AC factor of the book's wire.
    // AC factor of the 1.8 mm wire at 25 kHz: the book's Rac/Rdc = 1 + (r/δ)⁴/(48 + 0.8·(r/δ)⁴)
    // = 1.325 with δ = 66/√f = 0.42 mm; the exact round-wire skin factor there is within 3 %.
    ExpectRelative(physics::RoundWireSkinFactor(1.8 / (66.0 / std::sqrt(25e3))).Value(), 1.325, 0.03,
                   "Rac/Rdc (book: 1.325)");
}

TEST(PublishedReference, OfflineForwardThreeOutputsFairchildAn4134)
{
    // Fairchild AN4134 (2003), Appendix: single-switch forward with reset winding,
    // VDC,min = 226 V, Dmax = 0.4, 67 kHz, ΔB = 0.32 T, outputs 5 V/15 A, 3.3 V/10 A, 12 V/6 A
    // with diode drops 0.4, 0.4, 0.5 V; Po = 180 W at 70 % efficiency; EER2834 with Ae = 86 mm²
    // and AL = 2490 nH without gap. The note names no material: N87 (BMax − Br = 0.32 T) stands
    // in; the E 42/21/15 set with its bobbin stands in for the EER2834's window, its cross-section
    // set to 86 mm² (no compared figure depends on the rest of the geometry).
    CCore core = CoreWithBobbin(kTdk, kEE, kN87, "E 42/21/15");
    core.geometry.SetMinCrossSectionArea(86.0);
    SetUngappedAl(core, 2490.0);
    // The engine takes no diode drop: the outputs are specified at 5, 3.3 and 12 V (180 W).
    CForwardTransformerDesignSpecs specs = ForwardSpecs(180, 226, 5, 67e3, 0.4, SINGLE_SWITCH_FORWARD, true);
    specs.setNumberofSecondaryWindings(3);
    specs.setSecondaryVoltages({5, 3.3, 12});
    specs.setSecondaryCurrents({15, 10, 6});
    specs.setEfficiency(0.7);
    specs.setRegulation(0.0);
    specs.setOperatingFluxDensity(0.32);
    specs.setCurrentDensity(5.0);
    auto inputs = TransformerWindingInputs();
    inputs.setIsResetWindingPresent(true);
    CTransformerEngine engine(FORWARD_TRANSFORMER, &FixtureCatalogue());
    CTransformerManufactureReport report;
    ASSERT_EQ(Thrown([&] { engine.proposeWinding(specs, inputs, core, report); }), 0U);
    const auto& r = Records(report);
    ASSERT_EQ(r.size(), 5U);
    // Np,min = VDC,min·Dmax/(Ae·fs·ΔB) = 49.03; Np = 50 (published 50), Nr = Np = 50 (published).
    EXPECT_EQ(r[0].getTurns(), 50U);
    EXPECT_EQ(r[4].getTurns(), 50U);
    // Secondaries: the note scales them from Ns1 with the diode drops, (Vo + VF)/(Vo1 + VF1)·3:
    // 3, 2.06 → 2, 6.94 → 7. The engine, without diode drops, Vo/(VDC,min·Dmax)·Np rounded up:
    // 2.77 → 3, 1.83 → 2, 6.64 → 7; the same turns.
    EXPECT_EQ(r[1].getTurns(), 3U);
    EXPECT_EQ(r[2].getTurns(), 2U);
    EXPECT_EQ(r[3].getTurns(), 7U);
    // Lm = AL·Np² = 6.225 mH. The note prints 6.27499 mH, AL times the unrounded 50.2² (its own
    // inconsistency): the test holds the recomputed value.
    ExpectRelative(r[0].getInductance(), 2490e-9 * 2500, 1e-9, "Lm (note: 6.275 mH with Np 50.2)");
    // Reset RMS VDC,min·Dmax/(Lm·fs)·√(Dmax/3) (note's eq. 21): 0.0791 A with Lm 6.225 mH
    // (published 0.08 A).
    const double im = 226 * 0.4 / (2490e-9 * 2500 * 67e3);
    ExpectRelative(r[4].getDCCurremt(), im * std::sqrt(0.4 / 3), 1e-9, "reset RMS");
    EXPECT_NEAR(r[4].getDCCurremt(), 0.08, 0.005);
    // Secondary RMS: the note's Io·√((3 + KRF²)·D/3) with the output inductor's ripple KRF 0.15
    // gives 9.52, 6.35, 3.81 A; the engine's flat Io over D, Io·√D, is 0.36 % lower. 0.5 %.
    ExpectRelative(r[1].getDCCurremt(), 9.52, 0.005, "5 V RMS (note: 9.5 A)");
    ExpectRelative(r[2].getDCCurremt(), 6.35, 0.005, "3.3 V RMS (note: 6.3 A)");
    ExpectRelative(r[3].getDCCurremt(), 3.81, 0.005, "12 V RMS (note: 3.8 A)");
    // Primary: IEDC = Pin/(VDC,min·Dmax) = 2.844 A; the note's RMS IEDC·√((3 + KRF²)·D/3) = 1.81 A
    // counts the output ripple, the engine the magnetising ramp (Im = 0.217 A): √(D·(I1² + I1·Im +
    // Im²/3)) = 1.868 A, 3.2 % above. Tolerance 4 %.
    const double i1 = 180 / (0.7 * 226 * 0.4);
    ExpectRelative(r[0].getDCCurremt(), std::sqrt(0.4 * (i1 * i1 + i1 * im + im * im / 3)), 1e-9, "Ip");
    ExpectRelative(r[0].getDCCurremt(), 1.81, 0.04, "Ip (note: 1.81 A)");
    // The swing reached with 50 turns: 226·0.4/(50·86e-6·67e3) = 0.314 T.
    ExpectRelative(report.getOperatingB(), 226 * 0.4 / (50 * 86e-6 * 67e3), 1e-9, "ΔB");
}

TEST(PublishedReference, MainsCentreTappedHurleyWoelfleExample51)
{
    // Hurley & Wölfle 2013, Example 5.1 (pp. 129–134): 50 Hz, 230 V → 2 × 100 V rms centre-tapped,
    // 10 A, diode 1 V (Vs = 101 V), Po = 1010 W; grain-oriented steel Pfe = 3.388·f^1.7·B^1.9 W/m³,
    // Bsat 1.5 T (saturation-limited design, Bmax = 1.5 T); tape-wound toroid Ac = 19.5 cm²,
    // Wa = 50.2 cm², Vc = 693 cm³. Each secondary half carries 5 A rms. The book takes the
    // efficiency as 100 % for the currents (Ip = Po/Vp = 4.39 A).
    // The ring: ID from Wa = π/4·ID² (79.95 mm), OD from le = Vc/Ac = π·(OD + ID)/2 (146.3 mm),
    // height from Ac = (OD − ID)/2·h (58.8 mm); steel at 7.65 g/cm³ (5301 g).
    CCore core = CoreWithBobbin(kTdk, kToroid, kN87, "R 50/30/20");
    const double id = std::sqrt(5020.0 * 4 / std::numbers::pi);
    const double le = 693e3 / 1950.0;
    const double od = 2 * le / std::numbers::pi - id;
    const double h = 1950.0 / ((od - id) / 2);
    core.geometry.SetManufacturerPartNumber("Tape-wound ring (Hurley & Wölfle Table 5.3)");
    core.geometry.SetMinCrossSectionArea(1950.0);
    core.geometry.SetMagneticPathLength(le);
    core.geometry.SetCoreVolume(693e3);
    core.geometry.SetCoreWeight(693 * 7.65);
    core.geometry.SetWindowHeight(od);
    core.geometry.SetWindowWidth(id);
    core.geometry.SetCoreLx(h);
    core.geometry.SetAreaProduct(5020.0 * 1950.0);
    core.geometry.SetSurfaceArea(std::numbers::pi * (h * od + h * id + 0.5 * (od * od - id * id)));
    core.SetAlGapValues(CAlGapValues{});
    core.SetMaterial(SteinmetzMaterial("Grain-oriented steel (Hurley & Wölfle Table 5.2)", 3.388, 1.7, 1.9,
                                       7650.0, {50.0, 60.0, 400.0}, {0.5, 1.0, 1.4, 1.5, 1.6}, 1.5, 30000.0));
    CPowerTransformerDesignSpecs specs = PowerSpecs(1010, 230, 101, 50);
    specs.setNumberofSecondaryWindings(2);
    specs.setSecondaryVoltages({101, 101});
    specs.setSecondaryCurrents({5, 5});
    specs.setEfficiency(1.0);
    specs.setRegulation(0.0);
    specs.setOperatingFluxDensity(1.5);
    specs.setCurrentDensity(2.277); // the book's Jo, A/mm²
    CTransformerEngine engine(POWER_TRANSFORMER, &FixtureCatalogue());
    CTransformerManufactureReport report;
    engine.proposeWinding(specs, TransformerWindingInputs(), core, report);
    const auto& r = Records(report);
    ASSERT_EQ(r.size(), 3U);
    // Np = Vp/(Kv·Bmax·Ac·f) = 354.2: the book rounds to 354, the engine up to 355 (B stays
    // below Bmax). Ns = Np·Vs/Vp: 155.5 → 155 (book), 355·101/230 = 155.9 → 156 (engine). One turn.
    EXPECT_NEAR(r[0].getTurns(), 354.0, 1.0) << "Np (book: 354)";
    EXPECT_NEAR(r[1].getTurns(), 155.0, 1.0) << "Ns (book: 155)";
    EXPECT_EQ(r[1].getTurns(), r[2].getTurns());
    // B̂ with 355 turns: 230/(4.44·355·19.5e-4·50) = 1.4966 T.
    ExpectRelative(report.getOperatingB(), 230 / (4.44 * r[0].getTurns() * 19.5e-4 * 50), 1e-9, "B̂");
    // Currents: Ip = 1010/230 = 4.391 A (book: 4.39 A); each half 5 A (book).
    // The engine adds the magnetising current in quadrature (Lm of the core's AL; the book
    // leaves it out): a few milliamperes here.
    const double im = 230.0 / (2 * std::numbers::pi * 50 * r[0].getInductance());
    ExpectRelative(r[0].getDCCurremt(), std::hypot(1010.0 / 230.0, im), 1e-9, "Ip with Im");
    EXPECT_NEAR(r[0].getDCCurremt(), 4.39, 0.005) << "Ip (book: 4.39 A)";
    ExpectRelative(r[1].getDCCurremt(), 5.0, 1e-9, "Is");
    // Core loss: the book's Vc·Kc·f^α·Bmax^β = 3.92 W at 1.5 T; at the engine's 1.4966 T it is
    // 0.4 % less. Tolerance 1 % against the book, 1e-6 against the recomputed figure.
    const double b = report.getOperatingB();
    ExpectRelative(report.getCoreLoss(), 693e-6 * 3.388 * std::pow(50.0, 1.7) * std::pow(b, 1.9), 1e-6,
                   "core loss");
    ExpectRelative(report.getCoreLoss(), 3.92, 0.01, "core loss (book: 3.92 W)");
    // Resistances and copper losses are not compared, for the reasons given for Example 5.2 (the
    // book's 1.6 and 1.8 mm wires at 95 °C on a 28 cm mean turn).
    // Skin depth at 50 Hz, 9.3 mm (book): no AC rise on the 1.6–1.8 mm wires.
    EXPECT_NEAR(physics::SkinDepthMm(50.0, physics::CopperResistivity(20.0).Value()).Value(), 9.3, 0.05);
}

TEST(PublishedReference, TwoSwitchForwardWireFromSkinDepthMcLymanAn107)
{
    // McLyman, CoreMaster AN107, specification (p. 2) and wire step (pp. 2–3): two-transistor
    // forward, 24 V (minimum) → 5 V / 10 A with a 1 V diode, 100 kHz, η 0.98, α 1 %, ΔB 0.1 T,
    // Dmax 0.5, Ku 0.4. Wire: δ = 6.62/√f cm = 0.0209 cm, diameter 2δ = 0.0418 cm, AWG 26
    // ("minimum wire size used in this design"). Only this step was published as read: the
    // engine's multistrand choice (strands no thicker than 2δ) must land on the same gauge.
    // The note's E2000Q core data were not read; ETD 34/17/11 stands in.
    EXPECT_NEAR(physics::SkinDepthMm(1e5, physics::CopperResistivity(20.0).Value()).Value(), 0.209, 0.0005);
    CForwardTransformerDesignSpecs specs = ForwardSpecs(60, 24, 6, 100e3, 0.5, DOUBLE_SWITCH_FORWARD, false);
    specs.setSecondaryCurrents({10});
    specs.setEfficiency(0.98);
    specs.setRegulation(1.0);
    specs.setOperatingFluxDensity(0.1);
    specs.setUtilFactor(0.4);
    CTransformerEngine engine(FORWARD_TRANSFORMER, &FixtureCatalogue());
    CTransformerManufactureReport report;
    const unsigned int code = Thrown(
        [&]
        {
            engine.proposeWinding(specs, TransformerWindingInputs(MULTISTRAND),
                                  CoreWithBobbin(kFerroxcube, kETD, k3C90, "ETD 34/17/11"), report);
        });
    // The stand-in core reaches 96.7 % and 3.4 %, not the note's 98 % and 1 %: design error 50
    // with the report written all the same. The strand gauge does not depend on either.
    ASSERT_EQ(code, 50U);
    ASSERT_FALSE(Records(report).empty());
    for (const auto& w : Records(report))
    {
        EXPECT_EQ(w.getWireGauge(), 26U) << w.getWindingName() << " (note: AWG 26)";
    }
}

} // namespace
} // namespace toroxa::test
