#include "catalogue/StorableText.h"
#include "model/DesignKinds.h"
#include "model/InductorComponent.h"
#include "model/MagComponent.h"
#include "model/TransformerComponent.h"

namespace toroxa
{

namespace
{
// The step index of the core choice (step 4): a reset to an earlier one keeps its inputs.
constexpr int kCoreStepIndex = 3;

// The core a proposal's lines are of: its part in its material.
std::string ProposedCoreKey(const CCore& core)
{
    return core.geometry.GetManufacturerPartNumber() + '\n' + core.GetMaterial().GetName();
}
} // namespace

std::string MostParallelCoresText()
{
    return "a design stacks at most " + std::to_string(kMostParallelCores) + " cores in parallel";
}

std::string ParallelCoresFault(const CMagComponent& design)
{
    const int count = design.NoParallelCores;
    if (count >= 1 && count <= kMostParallelCores)
        return {};
    const std::string bound = count < 1 ? "a design stacks at least 1 core" : MostParallelCoresText();
    // The inductor's engine takes no parallel cores (engine/InductorEngine.cpp).
    const std::string fate = IsTransformerKind(design.GetKind())
                                 ? "it is not designed again; File > New Project starts a design whose "
                                   "template sets the count"
                                 : "an inductor is designed on one core, whatever the count";
    return "design " + VisibleText(design.GetName()) + " stacks " + std::to_string(count) +
           " cores in parallel, where " + bound + ": " + fate;
}

// ---- CMagComponent --------------------------------------------------------

void CMagComponent::SetCore(const CCore& core)
{
    m_core = core;
    const std::string& family = m_core.GetFamilyName();
    const int shape = family == "TOROID" ? 2 : family == "PQ" ? 1 : 0;
    m_core.SetShapeCodeRaw(shape);
    m_core.bobbin.SetShapeCodeRaw(shape);
}

CMagComponent& CMagComponent::CopyFrom(const CMagComponent& other)
{
    if (this == &other)
        return *this;
    // Member-wise assignment (the core through CCore's assignment), keeping
    // DefaultModel, which the kinds copy themselves.
    const bool defaultModel = m_defaultModel;
    CMagComponent::operator=(other);
    m_defaultModel = defaultModel;
    return *this;
}

CMagComponent& CMagComponent::CopyInputs(const CMagComponent& other)
{
    if (this == &other)
        return *this;
    m_kind = other.m_kind;
    m_stateWord = other.m_stateWord;
    m_currentDensity = other.m_currentDensity;
    m_frequency = other.m_frequency;
    m_resistivityOfWire = other.m_resistivityOfWire;
    m_name = other.m_name;
    m_libraryPath = other.m_libraryPath;
    m_wireStandard = other.m_wireStandard;
    m_width = other.m_width;
    m_utilFactor = other.m_utilFactor;
    m_kadj = other.m_kadj;
    m_strandFactor = other.m_strandFactor;
    m_wireType = other.m_wireType;
    BobbinThickness = other.BobbinThickness;
    NoParallelCores = other.NoParallelCores;
    m_core.CopySelection(other.m_core);
    m_insulation.CopyName(other.m_insulation);
    return *this;
}

void CMagComponent::SetProposalLines(std::vector<std::string> lines)
{
    m_proposalLines = std::move(lines);
    m_proposedCore = ProposedCoreKey(m_core);
}

std::vector<std::string> CMagComponent::ProposalLines() const
{
    if (m_proposalLines.empty() || m_proposedCore != ProposedCoreKey(m_core))
        return {};
    return m_proposalLines;
}

void CMagComponent::ClearCommonResults()
{
    DesignStatus = 0;
    CoreLoss = 0.0;
    SkinDepth = 0.0;
    TotalCuLoss = 0.0;
    TotalBuildUp = 0.0;
    TotalResistance = 0.0;
    AchievedEfficiency = 0.0;
    AchievedRegulation = 0.0;
    TempRise = 0.0;
    UtilisationFactor = 0.0;
    m_designLines.clear();
}

void CMagComponent::ClearWindingTotals()
{
    TotalCuLoss = 0.0;
    TotalBuildUp = 0.0;
    TotalResistance = 0.0;
    TempRise = 0.0;
    UtilisationFactor = 0.0;
}

// ---- CTransformerComponent ------------------------------------------------

void CTransformerComponent::SetInsulationAllWindings(const CInsulation& insulation)
{
    m_primaryWinding.SetInsulation(insulation);
    m_resetWinding.SetInsulation(insulation);
    for (CWinding& w : m_secondaryWindings)
        w.SetInsulation(insulation);
}

void CTransformerComponent::SetEndInsulationAllWindings(double value)
{
    m_primaryWinding.endInsulation = value;
    for (CWinding& w : m_secondaryWindings)
        w.endInsulation = value;
    m_resetWinding.endInsulation = value;
}

void CTransformerComponent::CopyTransformerInputs(const CTransformerComponent& other)
{
    Power = other.Power;
    Efficiency = other.Efficiency;
    Regulation = other.Regulation;
    ResetWindingPresent = other.ResetWindingPresent;
    BiFiller = other.BiFiller;
    SetDefaultModel(other.IsDefaultModel());
    NumSecondaries = other.NumSecondaries;
    DutyCycle = other.DutyCycle;
    m_transformerStateWord = other.m_transformerStateWord;
    ReservedValue2 = other.ReservedValue2;
    WaveformType = other.WaveformType;
    WindingLayoutType = other.WindingLayoutType;
    HorozontalSplitLayoutStack = other.HorozontalSplitLayoutStack;
    VerticalOrNosplitLayoutStack = other.VerticalOrNosplitLayoutStack;
    NumberofVerticalSecondarySections = other.NumberofVerticalSecondarySections;
    NumberofVerticalPrimarySections = other.NumberofVerticalPrimarySections;
    PercentageofHorizontalSplitofPrimary = other.PercentageofHorizontalSplitofPrimary;
    PercentageofHorizontalSplitofSecondary = other.PercentageofHorizontalSplitofSecondary;
    PrimarytoSecondarySeparation = other.PrimarytoSecondarySeparation;
}

CTransformerComponent& CTransformerComponent::CopyFrom(const CTransformerComponent& other)
{
    if (this == &other)
        return *this;
    CopyTransformerInputs(other);
    TempRise = other.TempRise;
    ReservedValue1 = other.ReservedValue1;
    m_primaryWinding = other.m_primaryWinding;
    m_resetWinding = other.m_resetWinding;
    m_secondaryWindings = other.m_secondaryWindings;
    CMagComponent::CopyFrom(other);
    return *this;
}

CTransformerComponent& CTransformerComponent::CopyInputsFrom(const CTransformerComponent& other)
{
    if (this == &other)
        return *this;
    CopyTransformerInputs(other);
    m_primaryWinding.CopyInputs(other.m_primaryWinding);
    m_resetWinding.CopyInputs(other.m_resetWinding);
    m_secondaryWindings.clear();
    m_secondaryWindings.reserve(other.m_secondaryWindings.size());
    for (const CWinding& w : other.m_secondaryWindings)
        m_secondaryWindings.emplace_back().CopyInputs(w);
    CopyInputs(other);
    return *this;
}

void CTransformerComponent::ClearResults()
{
    switch (GetKind())
    {
    case kForwardSingleSwitch:
    case kForwardDoubleSwitch:
        ACFluxDensity = 0.0;
        break;
    case kFlybackTransformer:
        SetOperatingFluxDensity(0.0);
        SetGap(0.0);
        ACFluxDensity = 0.0;
        FringingFactor = 0.0;
        ReservedResult1 = 0.0;
        break;
    default:
        break;
    }
    ClearCommonResults();
}

void CTransformerComponent::Clone(std::unique_ptr<CMagComponent>& out) const
{
    auto copy = std::make_unique<CTransformerComponent>();
    copy->CopyFrom(*this);
    out = std::move(copy); // the component out held goes only after the copy exists
}

void CTransformerComponent::ResetWindingResults()
{
    m_primaryWinding.ResetResults();
    m_resetWinding.ResetResults();
    for (CWinding& w : m_secondaryWindings)
        w.ResetResults();
    ClearWindingTotals();
    AchievedEfficiency = 0.0;
    AchievedRegulation = 0.0;
}

void CTransformerComponent::ClearWindingResults()
{
    m_primaryWinding.ClearResults();
    m_resetWinding.ClearResults();
    for (CWinding& w : m_secondaryWindings)
        w.ClearResults();
    ClearWindingTotals();
    AchievedEfficiency = 0.0;
    AchievedRegulation = 0.0;
}

void CTransformerComponent::ResetDesign(int step)
{
    const double flux = DesignFluxDensity(*this);
    CTransformerComponent fresh;
    fresh.CopyInputsFrom(*this);
    CopyFrom(fresh);
    if (step < kCoreStepIndex)
        SetDesignFluxDensity(*this, flux);
    SetWireType(SINGLE_WIRE);
    SetCoreSelected(false);
}

// ---- CInductorComponent ---------------------------------------------------

void CInductorComponent::SetInsulationAllWindings(const CInsulation& insulation)
{
    for (CWinding& w : Windings)
        w.SetInsulation(insulation);
}

void CInductorComponent::SetEndInsulationAllWindings(double value)
{
    for (CWinding& w : Windings)
        w.endInsulation = value;
}

CInductorComponent& CInductorComponent::CopyFrom(const CInductorComponent& other)
{
    if (this == &other)
        return *this;
    DCCurrent = other.DCCurrent;
    ACCurrent = other.ACCurrent;
    Inductance = other.Inductance;
    SetDefaultModel(other.IsDefaultModel());
    IsolationValue = other.IsolationValue;
    Windings = other.Windings;
    CMagComponent::CopyFrom(other);
    return *this;
}

CInductorComponent& CInductorComponent::CopyInputsFrom(const CInductorComponent& other)
{
    if (this == &other)
        return *this;
    DCCurrent = other.DCCurrent;
    ACCurrent = other.ACCurrent;
    Inductance = other.Inductance;
    SetDefaultModel(other.IsDefaultModel());
    IsolationValue = other.IsolationValue;
    Windings.clear();
    Windings.reserve(other.Windings.size());
    for (const CWinding& w : other.Windings)
        Windings.emplace_back().CopyInputs(w);
    CopyInputs(other);
    return *this;
}

void CInductorComponent::ClearResults()
{
    if (GetKind() == kDcInductor)
    {
        SetOperatingFluxDensity(0.0);
        SetGap(0.0);
        ACFluxDensity = 0.0;
        FringingFactor = 0.0;
        ReservedResult1 = 0.0;
    }
    ClearCommonResults();
}

void CInductorComponent::Clone(std::unique_ptr<CMagComponent>& out) const
{
    auto copy = std::make_unique<CInductorComponent>();
    copy->CopyFrom(*this);
    out = std::move(copy);
}

void CInductorComponent::ResetWindingResults()
{
    for (CWinding& w : Windings)
        w.ResetResults();
    ClearWindingTotals();
}

void CInductorComponent::ClearWindingResults()
{
    for (CWinding& w : Windings)
        w.ClearResults();
    ClearWindingTotals();
}

void CInductorComponent::ResetDesign(int step)
{
    const double flux = DesignFluxDensity(*this);
    CInductorComponent fresh;
    fresh.CopyInputsFrom(*this);
    CopyFrom(fresh);
    if (step < kCoreStepIndex)
        SetDesignFluxDensity(*this, flux);
    SetWireType(SINGLE_WIRE);
    SetCoreSelected(false);
}

} // namespace toroxa
