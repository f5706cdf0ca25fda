#include "testing/designs/TestDesigns.h"

#include "engine/EngineFactory.h"
#include "engine/tests/FixtureCatalogue.h"
#include "model/DesignKinds.h"
#include "model/DesignTypes.h"
#include "model/InductorComponent.h"
#include "model/ReportTransfer.h"
#include "model/TransformerComponent.h"

#include <stdexcept>

namespace toroxa::test
{
namespace
{

CCore ChosenFamily(const ICatalogueLookup& catalogue, const std::string& vendor, const std::string& family,
                   const std::string& material)
{
    CCore core;
    core.SetManufacturer(vendor);
    core.SetFamilyName(family);
    CMaterial m;
    catalogue.GetMaterial(vendor, material, m);
    core.SetMaterial(m);
    return core;
}

CInsulation Kapton()
{
    CInsulation insulation;
    FixtureCatalogue().GetInsulation(kKapton, insulation);
    return insulation;
}

CWinding Winding(double voltage, double current)
{
    CWinding w;
    w.specifiedVoltage = voltage;
    w.specifiedCurrent = current;
    w.SetDCCurrent(current);
    w.SetInsulation(Kapton());
    return w;
}

struct STransformerCase
{
    int kind;
    double power, vin, vout, frequency, duty, flux;
    std::string vendor, family, material;
    bool reset;
    const char* componentName;
    WAVEFORMTYPE waveform = SINE_WAVEFORM;
};

STransformerCase TransformerCase(const std::string& name)
{
    if (name == "power")
        return {kPowerTransformer, 100, 230, 24, 50e3, 0.5, 0.1, kTdk, kEE, kN87, false, "Power"};
    if (name == "power-pulse")
        return {kPowerTransformer, 100,           230, 24, 50e3, 0.5, 0.1, kTdk, kEE, kN87, false,
                "Pulse",           PULSE_WAVEFORM};
    if (name == "forward-single")
        return {kForwardSingleSwitch, 100,  48,    5,    100e3,      0.4, 0.15,
                kFerroxcube,          kETD, k3C90, true, "FwdSingle"};
    if (name == "forward-double")
        return {kForwardDoubleSwitch, 200,  300,   12,    100e3,      0.45, 0.15,
                kFerroxcube,          kETD, k3C90, false, "FwdDouble"};
    if (name == "flyback")
        return {kFlybackTransformer, 30, 100, 12, 100e3, 0.45, 0.2, kTdk, kPQ, kN87, false, "Flyback"};
    throw std::invalid_argument("no design named " + name);
}

bool IsInductorName(const std::string& name)
{
    return name == "inductor" || name == "inductor-toroid";
}

// A foil fills this share of the winding width, as the shipped templates
// (Templates/*.frt, FOIL_WIDTH) start every new design.
constexpr double kTemplatesFoilWidth = 0.9;

void CommonInputs(CMagComponent& c, WIRE wire, const std::string& componentName)
{
    c.SetName(componentName);
    c.SetInsulation(Kapton());
    c.SetCurrentDensity(4.0);
    c.SetUtilFactor(0.4);
    c.SetWireType(wire);
    c.SetWidth(kTemplatesFoilWidth);
}

// A 100 µH inductor for 5 A with 1 A ripple at 100 kHz, one winding.
std::unique_ptr<CMagComponent> InductorInputs(const std::string& name, WIRE wire,
                                              const ICatalogueLookup& catalogue)
{
    auto c = std::make_unique<CInductorComponent>();
    c->SetKind(kDcInductor);
    CommonInputs(*c, wire, "Choke");
    c->SetCore(name == "inductor" ? ChosenFamily(catalogue, kTdk, kEE, kN87)
                                  : ChosenFamily(catalogue, kMagnetics, kToroid, kKoolMu60));
    c->SetFrequency(100e3);
    c->DCCurrent = 5.0;
    c->ACCurrent = 1.0;
    c->Inductance = 100e-6;
    SetDesignFluxDensity(*c, 0.25);
    c->Windings.push_back(Winding(0.0, 5.0));
    return c;
}

std::unique_ptr<CMagComponent> TransformerInputs(const std::string& name, WIRE wire, int secondaries,
                                                 const ICatalogueLookup& catalogue)
{
    STransformerCase t = TransformerCase(name);
    if (&catalogue != &FixtureCatalogue())
    {
        // Another catalogue: the one family every catalogue of ours holds.
        t.vendor = kTdk;
        t.family = kEE;
        t.material = kN87;
    }
    auto c = std::make_unique<CTransformerComponent>();
    c->SetKind(t.kind);
    CommonInputs(*c, wire, t.componentName);
    c->SetCore(ChosenFamily(catalogue, t.vendor, t.family, t.material));
    c->SetFrequency(t.frequency);
    c->Efficiency = 90.0;
    c->Regulation = 5.0;
    c->DutyCycle = t.duty * 100;
    c->Power = t.power;
    c->PrimarytoSecondarySeparation = 1.0;
    c->GetPrimaryWinding() = Winding(t.vin, 0.0);
    c->GetSecondaryWindings() = {Winding(t.vout, t.power / t.vout / secondaries)};
    if (secondaries > 1)
        c->GetSecondaryWindings().push_back(Winding(t.vout * 2, t.power / t.vout / 2 / secondaries));
    c->NumSecondaries = secondaries;
    c->ResetWindingPresent = t.reset;
    c->WaveformType = t.waveform;
    c->GetResetWinding() = Winding(t.vin, 0.0);
    SetDesignFluxDensity(*c, t.flux);
    return c;
}

// The core and winding proposal, copied into the component as step 4 does.
void Propose(CMagComponent& c, CDesignEngineDriver& driver)
{
    std::string part;
    driver.ProposeCore(c, part);
    if (CInductorComponent* inductor = AsInductor(&c))
    {
        InductorManufactureReport proposal;
        driver.ProposeInductorWinding(*inductor, proposal);
        ApplyInductorReport(proposal, *inductor, ReportTransferMode::Proposal, FixtureLists());
        return;
    }
    CTransformerComponent* transformer = AsTransformer(&c);
    if (!transformer)
        throw std::logic_error("a design is a transformer or an inductor");
    CTransformerManufactureReport proposal;
    driver.ProposeTransformerWinding(*transformer, proposal);
    ApplyTransformerReport(proposal, *transformer, ReportTransferMode::Proposal, FixtureLists());
}

} // namespace

const std::vector<std::string>& DesignNames()
{
    static const std::vector<std::string> names{"power", "forward-single", "forward-double", "flyback",
                                                "inductor"};
    return names;
}

int KindOfDesign(const std::string& name)
{
    return IsInductorName(name) ? kDcInductor : TransformerCase(name).kind;
}

SDesignContext FixtureContext()
{
    static CEngineFactory factory;
    return SDesignContext{&factory, &FixtureCatalogue(), {}};
}

std::unique_ptr<CMagComponent> DesignInputs(const std::string& name, WIRE wire, int secondaries,
                                            const ICatalogueLookup* catalogue)
{
    const ICatalogueLookup& lookup = catalogue ? *catalogue : FixtureCatalogue();
    return IsInductorName(name) ? InductorInputs(name, wire, lookup)
                                : TransformerInputs(name, wire, secondaries, lookup);
}

std::unique_ptr<CMagComponent> ProposedDesign(const std::string& name, WIRE wire)
{
    return ProposedDesign(name, wire, FixtureContext());
}

std::unique_ptr<CMagComponent> ProposedDesign(const std::string& name, WIRE wire,
                                              const SDesignContext& context)
{
    std::unique_ptr<CMagComponent> c = DesignInputs(name, wire, 1, context.catalogue);
    c->SetName("Step5");
    CDesignEngineDriver driver(context);
    Propose(*c, driver);
    return c;
}

SFinishedDesign FinishedDesign(const std::string& name, WIRE wire, int secondaries)
{
    std::unique_ptr<CMagComponent> c = DesignInputs(name, wire, secondaries);
    CDesignEngineDriver driver(FixtureContext());
    Propose(*c, driver);
    if (CInductorComponent* inductor = AsInductor(c.get()))
    {
        auto final = std::make_unique<InductorManufactureReport>();
        driver.InductorFinalStep(*inductor, *final);
        ApplyInductorReport(*final, *inductor, ReportTransferMode::Final, FixtureLists());
        return SFinishedDesign{std::move(c), std::move(final)};
    }
    CTransformerComponent* transformer = AsTransformer(c.get());
    if (!transformer)
        throw std::logic_error("a design is a transformer or an inductor");
    auto final = std::make_unique<CTransformerManufactureReport>();
    driver.TransformerFinalStep(*transformer, *final);
    ApplyTransformerReport(*final, *transformer, ReportTransferMode::Final, FixtureLists());
    return SFinishedDesign{std::move(c), std::move(final)};
}

} // namespace toroxa::test
