// The design context, the engine-call frame and the fill operations of the
// design driver.

#include "model/DesignEngineDriver.h"
#include "model/DesignLines.h"
#include "util/CountCasts.h"

#include "catalogue/StatusCodes.h"

#include <exception>
#include <mutex>

namespace toroxa
{
namespace
{

constexpr unsigned int kNoEngine = 44;         // engine could not be loaded
constexpr unsigned int kUnexpectedError = 4;   // anything but a status code
constexpr unsigned int kInvalidComponent = 45; // the component's kind has no engine
constexpr unsigned int kInvalidData = 50;      // invalid input or calculated data

std::mutex& ContextMutex()
{
    static std::mutex mutex;
    return mutex;
}

SDesignContext& Installed()
{
    static SDesignContext context;
    return context;
}

// The frame of every engine call: creates the engine through create, installs
// the status callback and makes the call. fail gets the code of a missing
// engine or of a failed call (once the engine is released). True when the
// call returned normally.
template <class Create, class Call, class FailFn>
bool RunEngineCall(const SDesignContext& context, const Create& create, const Call& call, const FailFn& fail)
{
    if (context.engines == nullptr)
    {
        fail(kNoEngine);
        return false;
    }
    decltype(create(*context.engines)) engine;
    try
    {
        engine = create(*context.engines);
        if (!engine)
        {
            fail(kNoEngine);
            return false;
        }
        engine->setCallBack(context.status);
        call(*engine);
        return true;
    }
    catch (unsigned int code)
    {
        // The engine keeps the status it failed with, the table of a refused right with it.
        const bool kept = engine && engine->failureStatus().Code() == static_cast<int>(code);
        fail(kept ? engine->failureStatus() : CStatus(static_cast<int>(code)));
    }
    catch (const std::exception&)
    {
        fail(kUnexpectedError);
    }
    return false;
}

} // namespace

void InstallDesignContext(SDesignContext context)
{
    const std::lock_guard lock(ContextMutex());
    Installed() = std::move(context);
}

SDesignContext InstalledDesignContext()
{
    const std::lock_guard lock(ContextMutex());
    return Installed();
}

CDesignEngineDriver::CDesignEngineDriver(SDesignContext context) : m_context(std::move(context)) {}

void CDesignEngineDriver::ReportStatus(const CStatus& status) const
{
    if (m_context.status)
        m_context.status(status);
}

void CDesignEngineDriver::Fail(const CStatus& status, CManufactureReport* report) const
{
    ReportStatus(status);
    const auto code = static_cast<unsigned int>(status.Code());
    if (report != nullptr && code != 0 && report->getDesignStatus() == 0)
        report->setDesignStatus(code);
}

bool CDesignEngineDriver::CallTransformerEngine(const CTransformerComponent& c, CManufactureReport* report,
                                                const TransformerCall& call)
{
    const std::optional<TRANSFORMER> type = TransformerTypeOfKind(c.GetKind());
    if (!type)
    {
        Fail(kInvalidComponent, report);
        return false;
    }
    // A count of parallel cores outside the bound (a project file's) would
    // be designed into figures of no part: the design stops, saying why.
    if (const std::string fault = ParallelCoresFault(c); !fault.empty())
    {
        CDesignLineRecorder::Record("WARNING: " + fault);
        Fail(kInvalidData, report);
        return false;
    }
    const std::unique_ptr<CTransformerDesignSpecs> specs = MakeTransformerSpecs(c);
    return RunEngineCall(
        m_context,
        [&](IEngineFactory& engines) { return engines.CreateTransformerEngine(*type, m_context.catalogue); },
        [&](TransformerDesignInterface& engine) { call(engine, *specs); },
        [&](const CStatus& status) { Fail(status, report); });
}

bool CDesignEngineDriver::CallInductorEngine(const CInductorComponent& c, CManufactureReport* report,
                                             const InductorCall& call)
{
    if (c.GetKind() != kDcInductor)
    {
        Fail(kInvalidComponent, report);
        return false;
    }
    CInductorDesignSpecs specs;
    FillInductorSpecs(c, specs);
    return RunEngineCall(
        m_context,
        [&](IEngineFactory& engines)
        { return engines.CreateInductorEngine(DC_INDUCTOR, m_context.catalogue); },
        [&](InductorDesignInterafce& engine) { call(engine, specs); },
        [&](const CStatus& status) { Fail(status, report); });
}

// ---- Design requirements ------------------------------------------------

void CDesignEngineDriver::FillTransformerSpecs(const CTransformerComponent& c, CTransformerDesignSpecs& specs)
{
    specs.setEfficiency(c.Efficiency / 100.0);
    specs.setFrequency(c.GetFrequency());
    specs.setNumberofPrimaryWindings(1);
    specs.setNumberofSecondaryWindings(c.NumSecondaries);
    specs.setPower(c.Power);
    specs.setPrimaryVoltage(c.GetPrimaryWinding().specifiedVoltage);
    specs.setRegulation(c.Regulation);
    specs.setCurrentDensity(c.GetCurrentDensity());
    specs.setOperatingFluxDensity(c.GetOperatingFluxDensity());
    specs.setBobbinThickness(c.BobbinThickness);
    specs.setNoParallelCores(NonNegativeCount(c.NoParallelCores));
    specs.setUtilFactor(c.GetUtilFactor());
    std::vector<double> voltages;
    voltages.reserve(c.GetSecondaryWindings().size());
    for (const CWinding& w : c.GetSecondaryWindings())
        voltages.push_back(w.specifiedVoltage);
    specs.setSecondaryVoltages(std::move(voltages));
}

namespace
{

// Power transformers take each secondary's DC current, the forward and
// flyback transformers its specified current.
std::vector<double> SecondaryCurrents(const CTransformerComponent& c, bool dcCurrent)
{
    std::vector<double> currents;
    currents.reserve(c.GetSecondaryWindings().size());
    for (const CWinding& w : c.GetSecondaryWindings())
        currents.push_back(dcCurrent ? w.GetDCCurrent() : w.specifiedCurrent);
    return currents;
}

} // namespace

void CDesignEngineDriver::FillPowerSpecs(const CTransformerComponent& c, CPowerTransformerDesignSpecs& specs)
{
    FillTransformerSpecs(c, specs);
    specs.setSecondaryCurrents(SecondaryCurrents(c, true));
    specs.setWaveformType(c.WaveformType);
    specs.setDutyCycle(c.DutyCycle / 100.0);
    specs.setPrimaryCurrent(0.0);
}

void CDesignEngineDriver::FillForwardSpecs(const CTransformerComponent& c,
                                           CForwardTransformerDesignSpecs& specs)
{
    FillTransformerSpecs(c, specs);
    specs.setSecondaryCurrents(SecondaryCurrents(c, false));
    specs.setMaxDutyCycle(c.DutyCycle / 100.0);
    specs.setTopology(c.GetKind() == kForwardDoubleSwitch ? DOUBLE_SWITCH_FORWARD : SINGLE_SWITCH_FORWARD);
    specs.setResetWindingPresent(c.ResetWindingPresent);
    specs.setACFluxDensity(c.ACFluxDensity);
}

void CDesignEngineDriver::FillFlybackSpecs(const CTransformerComponent& c,
                                           CFlybackTransformerDesignSpecs& specs)
{
    FillTransformerSpecs(c, specs);
    specs.setSecondaryCurrents(SecondaryCurrents(c, false));
    specs.setDutyCycle(c.DutyCycle / 100.0);
    specs.setFringingFluxFactor(c.FringingFactor);
    specs.setGapLength(c.GetGap());
    specs.setMaxB(c.MaxB);
    specs.setACFluxDensity(c.ACFluxDensity);
}

void CDesignEngineDriver::FillInductorSpecs(const CInductorComponent& c, CInductorDesignSpecs& specs)
{
    specs.setACCurrent(c.ACCurrent);
    specs.setCurrentDensity(c.GetCurrentDensity());
    specs.setDCCurrent(c.DCCurrent);
    specs.setFrequency(c.GetFrequency());
    specs.setInductance(c.Inductance);
    specs.setOperatingFluxDensity(c.GetOperatingFluxDensity());
    specs.setBobbinThickness(c.BobbinThickness);
    specs.setGap(c.GetGap());
    specs.setUtilFactor(c.GetUtilFactor());
    specs.setACFluxDensity(c.ACFluxDensity);
    specs.setMaxB(c.MaxB);
    specs.setfringingCoeff(c.FringingFactor);
}

// The flux density asked goes into the requirement of the field its kind
// designs by (FluxDensityFieldOf); of the transformers' requirements only the
// flyback's have the maximum.
void CDesignEngineDriver::AskFluxDensity(const CMagComponent& c, CTransformerDesignSpecs& specs)
{
    const double asked = c.GetAskedFluxDensity();
    if (!(asked > 0.0))
        return;
    auto* flyback = dynamic_cast<CFlybackTransformerDesignSpecs*>(&specs);
    if (FluxDensityFieldOf(c.GetKind()) == FluxDensityField::Maximum && flyback != nullptr)
        flyback->setMaxB(asked);
    else
        specs.setOperatingFluxDensity(asked);
}

void CDesignEngineDriver::AskFluxDensity(const CMagComponent& c, CInductorDesignSpecs& specs)
{
    const double asked = c.GetAskedFluxDensity();
    if (!(asked > 0.0))
        return;
    if (FluxDensityFieldOf(c.GetKind()) == FluxDensityField::Maximum)
        specs.setMaxB(asked);
    else
        specs.setOperatingFluxDensity(asked);
}

std::optional<TRANSFORMER> CDesignEngineDriver::TransformerTypeOfKind(int kind)
{
    switch (kind)
    {
    case kPowerTransformer:
        return POWER_TRANSFORMER;
    case kForwardSingleSwitch:
    case kForwardDoubleSwitch:
        return FORWARD_TRANSFORMER;
    case kFlybackTransformer:
        return FLYBACK_TRANSFORMER;
    default:
        return std::nullopt;
    }
}

std::unique_ptr<CTransformerDesignSpecs>
CDesignEngineDriver::MakeTransformerSpecs(const CTransformerComponent& c)
{
    switch (c.GetKind())
    {
    case kPowerTransformer:
    {
        auto specs = std::make_unique<CPowerTransformerDesignSpecs>();
        FillPowerSpecs(c, *specs);
        return specs;
    }
    case kForwardSingleSwitch:
    case kForwardDoubleSwitch:
    {
        auto specs = std::make_unique<CForwardTransformerDesignSpecs>();
        FillForwardSpecs(c, *specs);
        return specs;
    }
    case kFlybackTransformer:
    {
        auto specs = std::make_unique<CFlybackTransformerDesignSpecs>();
        FillFlybackSpecs(c, *specs);
        return specs;
    }
    default:
        return nullptr;
    }
}

// ---- Core and winding inputs ---------------------------------------------

namespace
{

void FillCoreInputs(const CMagComponent& c, CCoreInputsBase& inputs)
{
    const CCore& core = c.GetCore();
    inputs.setCoreFamilyName(core.GetFamilyName());
    inputs.setCoreMaterialName(core.GetMaterial().GetName());
    inputs.setCoreVendor(core.GetManufacturer());
}

} // namespace

void CDesignEngineDriver::FillTransformerCoreInputs(const CMagComponent& c, CTransformerCoreInputs& inputs)
{
    FillCoreInputs(c, inputs);
}

void CDesignEngineDriver::FillInductorCoreInputs(const CMagComponent& c, CInductorCoreInputs& inputs)
{
    FillCoreInputs(c, inputs);
}

void CDesignEngineDriver::FillTransformerWindingInputs(const CTransformerComponent& c,
                                                       CTransformerWindingInputs& inputs)
{
    inputs.setInsulationMaterialName(c.GetInsulation().GetMaterialName());
    inputs.setKadj(c.GetKadj());
    // Layout lists: an empty list leaves the member as it was.
    if (!c.NumberofVerticalPrimarySections.empty())
        inputs.setNumberofVerticalPrimarySections(c.NumberofVerticalPrimarySections);
    if (!c.NumberofVerticalSecondarySections.empty())
        inputs.setNumberofVerticalSecondarySections(c.NumberofVerticalSecondarySections);
    if (!c.PercentageofHorizontalSplitofPrimary.empty())
        inputs.setPercentageofHorizontalSplitofPrimary(c.PercentageofHorizontalSplitofPrimary);
    if (!c.PercentageofHorizontalSplitofSecondary.empty())
        inputs.setPercentageofHorizontalSplitofSecondary(c.PercentageofHorizontalSplitofSecondary);
    if (!c.VerticalOrNosplitLayoutStack.empty())
        inputs.setVerticalOrNosplitLayoutStack(c.VerticalOrNosplitLayoutStack);
    inputs.setPrimarytoSecondarySeparation(c.PrimarytoSecondarySeparation);
    inputs.setResisitivityofWire(c.GetResistivityOfWire());
    inputs.setStrandFactor(c.GetStrandFactor());
    inputs.setWidth(c.GetWidth());
    inputs.setWindingLayoutType(c.WindingLayoutType);
    inputs.setWireStandard(c.GetWireStandard());
    inputs.setWireType(c.GetWireType());
    inputs.setIsResetWindingPresent(c.ResetWindingPresent);
    inputs.setIsBiFiller(c.BiFiller);
}

void CDesignEngineDriver::FillInductorWindingInputs(const CInductorComponent& c,
                                                    CInductorWindingInputs& inputs)
{
    inputs.setInsulationMaterialName(c.GetInsulation().GetMaterialName());
    inputs.setResisitivityofWire(c.GetResistivityOfWire());
    inputs.setKadj(c.GetKadj());
    inputs.setStrandFactor(c.GetStrandFactor());
    inputs.setWidth(c.GetWidth());
    inputs.setWireStandard(c.GetWireStandard());
    inputs.setWireType(c.GetWireType());
    inputs.setVoltageIsolation(c.GetVoltageIsolation());
}

} // namespace toroxa
