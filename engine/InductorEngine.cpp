#include "engine/InductorEngine.h"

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

SDesignSetup Setup(const CInductorDesignSpecs& specs, const CCore& core, const CInductorWindingInputs* inputs)
{
    SDesignSetup setup;
    setup.core = &core;
    setup.parallel = 1; // the inductor's requirements carry no parallel cores
    setup.bobbinWallMm = specs.getBobbinThickness();
    if (inputs != nullptr)
    {
        TakeWindingInputs(setup, *inputs);
        const double isolation = inputs->getVoltageIsolation();
        setup.options.isolationMm = IsPositive(isolation) ? isolation : 0.0;
    }
    return setup;
}

SElectricalRequest Request(const CInductorDesignSpecs& specs, EFluxSource source)
{
    SElectricalRequest request = InductorRequest(specs);
    request.fluxSource = source;
    return request;
}

} // namespace

CInductorEngine::CInductorEngine(INDUCTOR type, const ICatalogueLookup* catalogue)
    : InductorDesignInterafce(type, catalogue)
{
}

StatusCallback CInductorEngine::Callback() const
{
    return [this](unsigned int statusCode) { ReportStatus(statusCode); };
}

void CInductorEngine::proposeCore(CInductorDesignSpecs& specs, const CInductorCoreInputs& coreInputs,
                                  CCore& core)
{
    GuardEngineCall(m_failure, nullptr,
                    [&]
                    {
                        if (getInductorType() != DC_INDUCTOR)
                        {
                            Fail(code::kInvalidComponent);
                        }
                        CDesignOutcome outcome(Callback());
                        const SElectricalRequest request = Request(specs, EFluxSource::MaxBFirst);
                        // The candidates are wound as the winding proposal on the part will wind them.
                        std::optional<SDesignSetup> winding;
                        if (const auto& given = coreInputs.getWindingInputs())
                        {
                            winding = Setup(specs, core, &*given);
                        }
                        SCoreProposal proposal =
                            ProposeCoreFor(request, coreInputs, core, 1, specs.getBobbinThickness(),
                                           getCatalogue(), outcome, winding ? &*winding : nullptr);
                        specs.setOperatingFluxDensity(proposal.requestedFlux);
                        core = std::move(proposal.core);
                    });
}

void CInductorEngine::proposeWinding(const CInductorDesignSpecs& specs,
                                     const CInductorWindingInputs& windingInputs, const CCore& core,
                                     InductorManufactureReport& report)
{
    GuardEngineCall(m_failure, &report,
                    [&]
                    {
                        if (getInductorType() != DC_INDUCTOR)
                        {
                            Fail(code::kInvalidComponent);
                        }
                        CDesignOutcome outcome(Callback());
                        outcome.Progress(code::kProposingWinding);
                        SElectricalRequest request = Request(specs, EFluxSource::MaxBFirst);
                        request.resultLinesLeft = true;
                        RunFullDesign(request, Setup(specs, core, &windingInputs), getCatalogue(), outcome,
                                      report);
                        outcome.Progress(code::kProposingWindingDone);
                    });
}

void CInductorEngine::calculateElectricalWinding(const CInductorDesignSpecs& specs, const CCore& core,
                                                 InductorManufactureReport& report)
{
    GuardEngineCall(m_failure, &report,
                    [&]
                    {
                        if (getInductorType() != DC_INDUCTOR)
                        {
                            Fail(code::kInvalidComponent);
                        }
                        CDesignOutcome outcome(Callback());
                        RunElectrical(Request(specs, EFluxSource::OperatingBFirst),
                                      Setup(specs, core, nullptr), getCatalogue(), outcome, report);
                    });
}

void CInductorEngine::designFinalStep(const CInductorDesignSpecs& specs,
                                      const std::vector<SWindingData>& windings, const CCore& core,
                                      const CInductorWindingInputs& windingInputs,
                                      InductorManufactureReport& report, const std::string&,
                                      const std::string&)
{
    GuardEngineCall(m_failure, &report,
                    [&]
                    {
                        if (getInductorType() != DC_INDUCTOR || windings.empty())
                        {
                            Fail(code::kInvalidComponent);
                        }
                        CDesignOutcome outcome(Callback());
                        SElectricalRequest request = Request(specs, EFluxSource::MaxBFirst);
                        request.inductorWindings = windings.size();
                        request.givenTurns = GivenTurnsOf(windings);
                        SDesignSetup setup = Setup(specs, core, &windingInputs);
                        setup.requests =
                            RequestsFromWindingData(windings, windingInputs.getInsulationMaterialName(),
                                                    specs.getCurrentDensity(), getCatalogue(), outcome);
                        RunFullDesign(request, setup, getCatalogue(), outcome, report);
                    });
}

void CInductorEngine::designInductor(const CInductorDesignSpecs& specs, const CCore& core,
                                     const CInductorWindingInputs& windingInputs,
                                     InductorManufactureReport& report)
{
    GuardEngineCall(
        m_failure, &report,
        [&]
        {
            if (getInductorType() != DC_INDUCTOR)
            {
                Fail(code::kInvalidComponent);
            }
            CDesignOutcome outcome(Callback());
            outcome.Progress(code::kProposingWinding);
            const SElectricalRequest request = Request(specs, EFluxSource::MaxBFirst);
            const CCore designCore =
                CoreForOneCallDesign(request, core, 1, specs.getBobbinThickness(), getCatalogue(), outcome,
                                     Setup(specs, core, &windingInputs));
            RunFullDesign(request, Setup(specs, designCore, &windingInputs), getCatalogue(), outcome, report);
            outcome.Progress(code::kProposingWindingDone);
        });
}

} // namespace toroxa
