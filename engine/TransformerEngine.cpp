#include "engine/TransformerEngine.h"

#include "engine/CoreProposal.h"
#include "engine/DesignPipeline.h"
#include "physics/Validate.h"

#include <optional>

namespace toroxa
{
namespace
{

using namespace engine;
using physics::detail::IsPositive;

SDesignSetup Setup(const CTransformerDesignSpecs& specs, const CCore& core,
                   const CTransformerWindingInputs* inputs)
{
    SDesignSetup setup;
    setup.core = &core;
    setup.parallel = specs.getNoParallelCores();
    setup.bobbinWallMm = specs.getBobbinThickness();
    if (inputs != nullptr)
    {
        TakeWindingInputs(setup, *inputs);
        const double separation = inputs->getPrimarytoSecondarySeparation();
        setup.options.separationMm = IsPositive(separation) ? separation : 0.0;
        setup.options.isolationMm = setup.options.separationMm;
        setup.options.stack = inputs->getVerticalOrNosplitLayoutStack();
        setup.options.verticalSplit = inputs->getWindingLayoutType() == VERTICAL_SPLIT;
        setup.options.primarySections = inputs->getNumberofVerticalPrimarySections();
        setup.options.secondarySections = inputs->getNumberofVerticalSecondarySections();
    }
    return setup;
}

SElectricalRequest Request(const CTransformerDesignSpecs& specs, TRANSFORMER type, EFluxSource source)
{
    SElectricalRequest request = TransformerRequest(specs, type);
    request.fluxSource = source;
    return request;
}

} // namespace

CTransformerEngine::CTransformerEngine(TRANSFORMER type, const ICatalogueLookup* catalogue)
    : TransformerDesignInterface(type, catalogue)
{
}

StatusCallback CTransformerEngine::Callback() const
{
    return [this](unsigned int statusCode) { ReportStatus(statusCode); };
}

void CTransformerEngine::proposeCore(CTransformerDesignSpecs& specs, const CTransformerCoreInputs& coreInputs,
                                     CCore& core)
{
    GuardEngineCall(m_failure, nullptr,
                    [&]
                    {
                        CDesignOutcome outcome(Callback());
                        SElectricalRequest request =
                            Request(specs, getTransformerType(), EFluxSource::MaxBFirst);
                        // The candidates are wound as the winding proposal on the part will wind them.
                        std::optional<SDesignSetup> winding;
                        if (const auto& given = coreInputs.getWindingInputs())
                        {
                            request.resetWinding = request.resetWinding || given->getIsResetWindingPresent();
                            winding = Setup(specs, core, &*given);
                        }
                        SCoreProposal proposal = ProposeCoreFor(
                            request, coreInputs, core, specs.getNoParallelCores(), specs.getBobbinThickness(),
                            getCatalogue(), outcome, winding ? &*winding : nullptr);
                        specs.setOperatingFluxDensity(proposal.requestedFlux);
                        core = std::move(proposal.core);
                    });
}

void CTransformerEngine::proposeWinding(const CTransformerDesignSpecs& specs,
                                        const CTransformerWindingInputs& windingInputs, const CCore& core,
                                        CTransformerManufactureReport& report)
{
    GuardEngineCall(
        m_failure, &report,
        [&]
        {
            CDesignOutcome outcome(Callback());
            outcome.Progress(code::kProposingWinding);
            SElectricalRequest request = Request(specs, getTransformerType(), EFluxSource::MaxBFirst);
            request.resetWinding = request.resetWinding || windingInputs.getIsResetWindingPresent();
            request.resultLinesLeft = true;
            RunFullDesign(request, Setup(specs, core, &windingInputs), getCatalogue(), outcome, report);
            outcome.Progress(code::kProposingWindingDone);
        });
}

void CTransformerEngine::calculateElectricalWindingForTransformer(const CTransformerDesignSpecs& specs,
                                                                  const CCore& core,
                                                                  CTransformerManufactureReport& report)
{
    GuardEngineCall(m_failure, &report,
                    [&]
                    {
                        CDesignOutcome outcome(Callback());
                        const SElectricalRequest request =
                            Request(specs, getTransformerType(), EFluxSource::OperatingBFirst);
                        RunElectrical(request, Setup(specs, core, nullptr), getCatalogue(), outcome, report);
                    });
}

void CTransformerEngine::designFinalStep(const CTransformerDesignSpecs& specs,
                                         const std::vector<SWindingData>& windings, const CCore& core,
                                         const CTransformerWindingInputs& windingInputs,
                                         CTransformerManufactureReport& report, const std::string&,
                                         const std::string&)
{
    GuardEngineCall(m_failure, &report,
                    [&]
                    {
                        CDesignOutcome outcome(Callback());
                        SElectricalRequest request =
                            Request(specs, getTransformerType(), EFluxSource::MaxBFirst);
                        // The records decide whether a reset winding is present:
                        // primary, secondaries, and one more for the reset winding.
                        const std::size_t plain = 1 + request.secondaries.size();
                        if (windings.size() == plain + 1)
                        {
                            request.resetWinding = true;
                        }
                        else if (windings.size() == plain)
                        {
                            request.resetWinding = false;
                        }
                        else
                        {
                            Fail(code::kInvalidComponent);
                        }
                        request.givenTurns = GivenTurnsOf(windings);
                        SDesignSetup setup = Setup(specs, core, &windingInputs);
                        setup.requests =
                            RequestsFromWindingData(windings, windingInputs.getInsulationMaterialName(),
                                                    specs.getCurrentDensity(), getCatalogue(), outcome);
                        RunFullDesign(request, setup, getCatalogue(), outcome, report);
                    });
}

void CTransformerEngine::designTransformer(const CTransformerDesignSpecs& specs, const CCore& core,
                                           const CTransformerWindingInputs& windingInputs,
                                           CTransformerManufactureReport& report)
{
    GuardEngineCall(
        m_failure, &report,
        [&]
        {
            CDesignOutcome outcome(Callback());
            outcome.Progress(code::kProposingWinding);
            SElectricalRequest request = Request(specs, getTransformerType(), EFluxSource::MaxBFirst);
            request.resetWinding = request.resetWinding || windingInputs.getIsResetWindingPresent();
            const CCore designCore =
                CoreForOneCallDesign(request, core, specs.getNoParallelCores(), specs.getBobbinThickness(),
                                     getCatalogue(), outcome, Setup(specs, core, &windingInputs));
            RunFullDesign(request, Setup(specs, designCore, &windingInputs), getCatalogue(), outcome, report);
            outcome.Progress(code::kProposingWindingDone);
        });
}

} // namespace toroxa
