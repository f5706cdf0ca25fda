#include "results/grid/RefreshDesign.h"

#include "catalogue/StatusCodes.h"
#include "model/DesignKinds.h"
#include "model/DesignLines.h"
#include "model/FullLoadInductance.h"
#include "model/InductorComponent.h"
#include "model/NoGap.h"
#include "model/ReportTransfer.h"
#include "model/TransformerComponent.h"
#include "ports/NumberField.h"
#include "util/TextCompare.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

namespace toroxa
{
namespace
{

constexpr unsigned kWindingDoesNotFit = 32;
constexpr unsigned kInvalidCalculatedData = 50;

// "the efficiency of 85.9 % misses the 90 % asked on step 2 by 4.1 points
// (below it)": the figure reached as the grid shows it, the one asked as typed.
std::string MissLine(const char* figure, double reached, double asked, const char* side)
{
    char text[200];
    std::snprintf(text, sizeof text,
                  "WARNING: the %s of %.1f %% misses the %g %% asked on step 2 by %.1f points (%s it).",
                  figure, reached, asked, std::abs(reached - asked), side);
    return text;
}

// Why a design cannot be redesigned in its material: the catalogue no longer
// holds it (29), or its read failed (that read's status, told by its
// cause); nothing while the catalogue holds it (or there is none to ask).
std::optional<std::pair<unsigned, std::string>> MaterialHindrance(const CMagComponent& design,
                                                                  const SDesignContext& context)
{
    const CCore& core = design.GetCore();
    const std::string& name = core.GetMaterial().GetName();
    CMaterial found;
    if (!context.catalogue || name.empty())
        return std::nullopt;
    const CStatus read = context.catalogue->GetMaterial(core.GetManufacturer(), name, found);
    const std::string material = "the material " + name + " of " + core.GetManufacturer();
    if (IsReadFailure(read))
        return std::pair{static_cast<unsigned>(read.Code()),
                         material + " this design uses could not be read from the catalogue. " +
                             CauseText(read)};
    if (read != status::kMaterialNotFound)
        return std::nullopt;
    return std::pair{static_cast<unsigned>(status::kMaterialNotFound),
                     material +
                         " this design uses is no longer in the catalogue: choose a material on step 4."};
}

} // namespace

namespace
{

// A figure asked on step 2 (or with the step-4 utilisation factor) that the
// design is judged against, with kAskedFigureTolerance for rounding.
struct SJudgedFigure
{
    const char* name;
    double reached; ///< %
    double asked;   ///< %
    bool aboveIsWorse;
    const char* askedWhere;

    double Shortfall() const { return aboveIsWorse ? reached - asked : asked - reached; }
};

// The figures a design asks for: a transformer's efficiency (100 % asks for
// nothing, as the engines read it) and a power transformer's regulation.
std::vector<SJudgedFigure> AskedFigures(const CMagComponent& design, double efficiency, double regulation)
{
    std::vector<SJudgedFigure> figures;
    const CTransformerComponent* asked = AsTransformer(&design);
    if (!asked)
        return figures;
    if (asked->Efficiency > 0.0 && asked->Efficiency < 100.0)
        figures.push_back({"efficiency", efficiency, asked->Efficiency, false, "on step 2"});
    if (AsksRegulation(asked->GetKind()) && asked->Regulation > 0.0)
        figures.push_back({"regulation", regulation, asked->Regulation, true, "on step 2"});
    return figures;
}

} // namespace

std::vector<std::string> AskedFigureMisses(const CMagComponent& design, const CManufactureReport& report)
{
    std::vector<std::string> lines;
    const auto* achieved = dynamic_cast<const CTransformerManufactureReport*>(&report);
    if (!achieved)
        return lines;
    for (const SJudgedFigure& f : AskedFigures(design, achieved->getEff(), achieved->getRegulation()))
        if (f.Shortfall() > kAskedFigureTolerance)
            lines.push_back(MissLine(f.name, f.reached, f.asked, f.aboveIsWorse ? "above" : "below"));
    return lines;
}

std::vector<std::string> AskedFigureNotes(const CMagComponent& design)
{
    std::vector<std::string> lines;
    std::vector<SJudgedFigure> figures =
        AskedFigures(design, design.AchievedEfficiency, design.AchievedRegulation);
    // The copper's share of the window against the utilisation factor asked.
    if (design.GetUtilFactor() > 0.0 && design.UtilisationFactor > 0.0)
        figures.push_back({"window fill", design.UtilisationFactor, 100.0 * design.GetUtilFactor(), true,
                           "as the utilisation factor"});
    for (const SJudgedFigure& f : figures)
    {
        // Worse than asked as the grid shows it, but not by more than the
        // rounding allowance: the design counts as meeting it. A figure that is
        // no number meets nothing and is judged by no line here: a design
        // opened with it is shown as not made, with the line naming it.
        const std::string shown = ReportText(f.reached);
        const std::string asked = ReportText(f.asked);
        if (!(f.Shortfall() > 0.0) || f.Shortfall() > kAskedFigureTolerance || shown == asked)
            continue;
        char allowance[32];
        std::snprintf(allowance, sizeof allowance, "%g", kAskedFigureTolerance);
        lines.push_back("INFO: " + std::string(f.name) + " " + shown + " % against " + asked + " % asked " +
                        f.askedWhere + ", within the " + allowance + "-point rounding allowance.");
    }
    return lines;
}

std::string FluxNotTakenLine(double typed, const CMagComponent& redesigned)
{
    const double reached = redesigned.GetOperatingFluxDensity();
    if (ReportText(typed) == ReportText(reached))
        return {};
    // Where the turns come from decides the flux density the design runs at.
    std::string why;
    const bool inductive = FluxDensityFieldOf(redesigned.GetKind()) == FluxDensityField::Maximum;
    if (inductive && IsNoGap(redesigned.GetGap()))
        why =
            "without a gap in its core the turns follow from the inductance and the core's AL, and the flux "
            "density from them (L·Ipk/(N·Ae)), not from a flux density typed";
    else if (inductive)
        why = "its turns are whole, and never fewer than the ungapped core needs for the inductance or than "
              "the "
              "least gap that can be ground asks, and its flux density follows from them (L·Ipk/(N·Ae))";
    else
        why =
            "its primary has at least the whole turns the flux density typed asks, more where whole "
            "secondary turns then bring the outputs nearer their voltages, and the flux density follows from "
            "the primary's turns and the voltage across them";
    return "INFO: the operating flux density of " + SentenceText(typed) +
           " T typed is not the one the design runs at: " + why + "; it runs at " + SentenceText(reached) +
           " T, which the copy shows.";
}

bool IsErrorStatus(unsigned status)
{
    return status != 0 && StatusSeverity(static_cast<int>(status)) == "ERROR";
}

SRedesignResult RedesignEdits(const CResultsGridModel& grid, const SDesignContext& context,
                              const SCatalogueLists& catalogue)
{
    SRedesignResult result;
    result.failed = true;
    const CMagComponent* shown = grid.GetComponent();
    const CMagComponent* edited = grid.GetEditComponent();
    if (!shown || !edited)
        return result;
    edited->Clone(result.component);
    // A material deleted from the catalogue since, or one that cannot be
    // read: nothing to redesign with.
    if (const auto hindrance = MaterialHindrance(*edited, context))
    {
        result.status = hindrance->first;
        result.reasons = {hindrance->second};
        return result;
    }
    // A redesign that stops early rebuilds its report from the edited copy,
    // whose status reads as success: the error codes reported on the way
    // tell the failure.
    unsigned firstError = 0;
    CDesignLineRecorder lines;
    SDesignContext watched = context;
    watched.status = [&firstError, &lines, forward = context.status](const CStatus& status)
    {
        const auto code = static_cast<unsigned>(status.Code());
        if (firstError == 0 && IsErrorStatus(code))
            firstError = code;
        lines.NoteStatus(code);
        if (forward)
            forward(status);
    };
    CDesignEngineDriver driver(watched);
    // The edit copy is a clone of the shown design, so both are of one kind.
    result.report = Visit(
        *shown,
        [&](const CTransformerComponent& t) -> std::unique_ptr<CManufactureReport>
        {
            const CTransformerComponent* e = AsTransformer(edited);
            if (!e)
                return nullptr;
            auto report = std::make_unique<CTransformerManufactureReport>();
            driver.RedesignTransformer(t, *e, *report, grid.GetEditFlags());
            return report;
        },
        [&](const CInductorComponent& l) -> std::unique_ptr<CManufactureReport>
        {
            const CInductorComponent* e = AsInductor(edited);
            if (!e)
                return nullptr;
            auto report = std::make_unique<InductorManufactureReport>();
            driver.RedesignInductor(l, *e, *report, grid.GetEditFlags());
            return report;
        });
    if (!result.report)
        return result;
    ApplyReport(*result.report, *result.component, ReportTransferMode::ResultsCopy, catalogue);
    result.status = result.report->getDesignStatus();
    // A toroid whose winding does not fit keeps no winding results.
    if (result.status == kWindingDoesNotFit &&
        EqualsIgnoringCase(result.component->GetCore().GetFamilyName(), "Toroid"))
        result.component->ResetWindingResults();
    // A design built whose one fault is a figure asked (the efficiency or
    // regulation of step 2, an output of step 3) is shown, with a line for
    // each figure it misses.
    const bool missesOnlyAsked = result.status == kInvalidCalculatedData &&
                                 result.report->getMissesOnlyAskedFigures() &&
                                 (firstError == 0 || firstError == kInvalidCalculatedData);
    result.failed = (IsErrorStatus(result.status) || firstError != 0) && !missesOnlyAsked;
    if (result.failed && !IsErrorStatus(result.status))
        result.status = firstError;
    if (result.failed)
    {
        result.reasons = lines.Reasons();
        return result;
    }
    result.fullLoadLine = FullLoadInductanceText(*result.component, *result.report);
    const double typed = edited->GetCurrentDensity();
    const double reached = result.component->GetCurrentDensity();
    if ((grid.GetEditFlags() & EditFlagOf(ResultField::CurrentDensity)) != 0 &&
        ReportText(typed) != ReportText(reached))
        result.densityLine = "INFO: the current density of " + ReportText(typed) +
                             " A/mm2 typed is met by the catalogue's wire gauges at " + ReportText(reached) +
                             " A/mm2, which the design shows.";
    if ((grid.GetEditFlags() & EditFlagOf(ResultField::OperatingFluxDensity)) != 0)
        result.fluxLine = FluxNotTakenLine(edited->GetOperatingFluxDensity(), *result.component);
    if (missesOnlyAsked)
        result.missedFigures = AskedFigureMisses(*result.component, *result.report);
    // The copy keeps the lines the output window shows of it, in the order
    // ReportTaken writes them after the engines'.
    std::vector<std::string> said = result.component->ProposalLines();
    said.insert(said.end(), lines.Shown().begin(), lines.Shown().end());
    for (const std::string* line : {&result.fullLoadLine, &result.densityLine, &result.fluxLine})
        if (!line->empty())
            said.push_back(*line);
    said.insert(said.end(), result.missedFigures.begin(), result.missedFigures.end());
    result.component->SetDesignLines(std::move(said));
    return result;
}

CellEditOutcome CResultsEditing::EditCell(int tab, int row, int col, const std::string& text)
{
    CResultsGridModel* grid = m_tabs.GetGrid(tab);
    if (!grid)
        return CellEditOutcome::NoCheck;
    const CellEditOutcome outcome = grid->ValidateCell(row, col, text, m_document);
    if (!grid->IsLocked() || grid->GetEditFlags() == 0)
    {
        m_tabs.ShowGrid(tab);
        return outcome;
    }
    // The Original stays as it is: its change goes into a new copy when one
    // can still be made.
    const bool roomForCopy = m_tabs.GetTabCount() < kResultsSlotCount;
    if (roomForCopy)
        m_document.Messages().Show(AppMessage::EditMakesCopy, MB_OK | MB_ICONINFORMATION);
    else
        m_document.Messages().Show(AppMessage::NoMoreCopies, MB_OK | MB_ICONERROR);
    if (roomForCopy)
    {
        SRedesignResult result =
            RedesignEdits(*grid, m_document.GetDesignContext(), m_document.Catalogue().Lists());
        if (result.failed)
        {
            ReportFailure(result);
        }
        else
        {
            ReportTaken(result);
            AddCopy(tab, std::move(result));
        }
    }
    Rebuild(tab);
    return outcome;
}

bool CResultsEditing::CanRefreshDesign(int tab)
{
    const CResultsGridModel* grid = m_tabs.GetGrid(tab);
    return grid && grid->GetEditFlags() != 0 && !grid->IsLocked();
}

bool CResultsEditing::RefreshDesign(int tab)
{
    if (!CanRefreshDesign(tab))
        return false;
    CResultsGridModel& grid = *m_tabs.GetGrid(tab);
    bool replace = true;
    if (m_tabs.GetTabCount() < kResultsSlotCount)
    {
        replace = m_document.Messages().Ask(AppMessage::ReplaceOrCopy) == IDYES;
    }
    else if (m_document.Messages().Ask(AppMessage::ReplaceNoMoreCopies) != IDYES)
    {
        return false; // the edits stay pending
    }
    SRedesignResult result =
        RedesignEdits(grid, m_document.GetDesignContext(), m_document.Catalogue().Lists());
    if (result.failed)
    {
        ReportFailure(result);
        return false;
    }
    ReportTaken(result);
    return replace ? Replace(tab, std::move(result)) : AddCopy(tab, std::move(result));
}

bool CResultsEditing::Replace(int tab, SRedesignResult result)
{
    CResultsGridModel& grid = *m_tabs.GetGrid(tab);
    const int slot = grid.GetDesignIndex();
    // The redesign keeps the name of the design it replaces (a save may
    // have renamed it since the grid made its working copies).
    if (const CMagComponent* replaced = m_document.GetComponent(slot))
    {
        result.component->SetName(replaced->GetName());
        result.component->SetLibraryPath(replaced->GetLibraryPath());
    }
    m_document.SetDesign(slot, std::move(result.component), std::move(result.report));
    const SModelWriteResult model = m_document.WriteSubcircuitFile(slot);
    if (!model.ok)
        m_document.OutputError(model.error);
    Rebuild(tab);
    m_tabs.RefreshModelTab(tab);
    m_document.SetModifiedFlag();
    return true;
}

bool CResultsEditing::AddCopy(int sourceTab, SRedesignResult result)
{
    CDesignTabsModel& tabsModel = m_tabs.GetTabsModel();
    const std::optional<int> slot = tabsModel.ReserveCopySlot();
    if (!slot)
        return false;
    const CDesignTabsModel::SCopyOutcome outcome =
        tabsModel.AddDesignCopy(m_document, std::move(result.component), std::move(result.report));
    if (!outcome.added)
    {
        tabsModel.CancelReservation(*slot);
        return false;
    }
    m_tabs.AddCopyTab(outcome.tab);
    // The source's edits went into the copy; the source shows its stored
    // design again.
    Rebuild(sourceTab);
    m_document.SetModifiedFlag();
    return true;
}

void CResultsEditing::Rebuild(int tab)
{
    if (CResultsGridModel* grid = m_tabs.GetGrid(tab))
    {
        grid->BuildResultsGrid(m_document);
        m_tabs.ShowGrid(tab);
    }
}

void CResultsEditing::ReportTaken(const SRedesignResult& result)
{
    if (!result.fullLoadLine.empty())
        m_document.OutputInfo(result.fullLoadLine);
    if (!result.densityLine.empty())
        m_document.OutputInfo(result.densityLine);
    if (!result.fluxLine.empty())
        m_document.OutputInfo(result.fluxLine);
    // A missed figure brings the output window forward.
    for (const std::string& line : result.missedFigures)
        m_document.OutputError(line);
}

void CResultsEditing::ReportFailure(const SRedesignResult& result)
{
    const std::string status(StatusText(static_cast<int>(result.status)));
    if (const std::string line = m_document.Messages().Text(AppMessage::RedesignFailed, status);
        !line.empty())
        m_document.OutputError(line);
    m_document.Messages().ShowText(RefusalText(result.status, result.reasons), MB_OK | MB_ICONERROR);
}

} // namespace toroxa
