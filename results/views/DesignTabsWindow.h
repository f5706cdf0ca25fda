#pragma once
// The design tabs of the results window: one outer tab per design slot
// ("Original", "Modified:1", ...), each with the inner pages "Manufacturer
// Report" (the results grid) and "Model View". Tabs are added and refreshed
// one at a time; adding a modified copy leaves the other tabs (and their
// pending edits) alone.

#include "results/grid/DesignTabs.h"
#include "results/grid/RefreshDesign.h"
#include "results/views/ResultsGridView.h"
#include "results/views/SimulationView.h"
#include "ports/wx/PageHooks.h"

#include <wx/notebook.h>

#include <functional>
#include <memory>
#include <string>
#include <optional>

class wxPrintout;

namespace toroxa
{

class CDesignTabsWindow;

/// One outer tab: the inner notebook with the design's grid and model view.
/// The page on screen prints (the grid or the model) and offers Refresh
/// Design while its grid holds edits and is not the Original.
class CDesignTabPage : public wxPanel, public IPrintablePage, public IRefreshDesignPage, public IDesignSlotPage
{
public:
    /// size: the room the owning notebook has for a page (the first size
    /// of the inner notebook; the page itself starts small).
    CDesignTabPage(wxWindow* parent, int designIndex, const wxSize& size);

    int GetDesignIndex() const { return m_designIndex; }
    int GetDesignSlot() const override { return m_designIndex; }
    CResultsGridView* GetResultsView() const { return m_grid; }
    /// The model view with its controls made.
    CSimulationVw* GetModelView() const
    {
        m_model->ShowControls();
        return m_model;
    }
    /// The model view, its controls made or not (they are made when its page
    /// is first shown).
    CSimulationVw* GetModelPanel() const { return m_model; }
    wxNotebook* GetInnerTabs() const { return m_inner; }
    /// Rebuilds the grid and reloads the model from the slot.
    void RefreshFromDocument(IResultsDocument& document);

    bool CanPrint() const override;
    wxPrintout* MakePrintout() override;
    bool CanRefreshDesign() const override;
    void RefreshDesign() override;

private:
    CDesignTabsWindow* Owner() const;

    int m_designIndex;
    wxNotebook* m_inner = nullptr;
    CResultsGridView* m_grid = nullptr;
    CSimulationVw* m_model = nullptr;
};

class CDesignTabsWindow : public wxNotebook, public IResultsTabsHost
{
public:
    CDesignTabsWindow(wxWindow* parent, const wxSize& size);
    ~CDesignTabsWindow() override;

    /// The project the tabs show; the window keeps it.
    void SetDocument(std::unique_ptr<IResultsDocument> document);
    IResultsDocument* GetDocument() const { return m_document.get(); }

    /// Told of every tab page built from its slot (all of them on a refresh,
    /// a copy's new page), e.g. to give its pages their help topics.
    void SetPageBuiltHandler(std::function<void(CDesignTabPage&)> handler) { m_onPageBuilt = std::move(handler); }

    /// Adds the tabs of leading designs that have none yet, then rebuilds
    /// every tab from its slot (tab 0 locked) and brings the Original report
    /// to the front.
    void RefreshAllTabs();
    /// Reloads one tab's model page.
    void RefreshModelTab(int tab) override;
    /// Every tab's model view read again: after a save has renamed the
    /// designs, each shows its new name and model.
    void RefreshModelNames();
    /// The model name of a tab's design as the document holds it (empty
    /// without one): the name every view and printout shows.
    std::string ModelName(int tab) const;
    CDesignTabPage* GetTabPage(int tab) const;

    /// A text typed into a tab's grid (checks, Original-tab copies).
    void EditCell(int tab, int row, int col, const std::string& text);
    bool CanRefreshDesign(int tab) const;
    /// Refresh Design of a tab (its questions, the redesign, the new design
    /// in place or in a new copy's tab).
    void RefreshDesign(int tab);

    // IResultsTabsHost
    int GetTabCount() const override { return static_cast<int>(GetPageCount()); }
    CResultsGridModel* GetGrid(int tab) override;
    CDesignTabsModel& GetTabsModel() override;
    void AddCopyTab(int tab) override;
    void ShowGrid(int tab) override;

    /// The slot of a new modified copy, reserved at once (nothing with five designs).
    std::optional<int> ReserveCopySlot() { return m_tabsModel ? m_tabsModel->ReserveCopySlot() : std::nullopt; }
    /// Adds the tab of a copy made from sourceTab into the reserved slot:
    /// stores and names the copy, writes its model, hands the source's edit
    /// flags over (moveFlags clears them in the source) and builds only the
    /// new tab, which becomes the active one. The new tab, or -1.
    int AddDesignCopy(int sourceTab, bool moveFlags, std::unique_ptr<CMagComponent> component,
                      std::unique_ptr<CManufactureReport> report);
    /// Activates tab 0 and its "Manufacturer Report" page.
    void ShowOriginalReport();
    /// The active tab has a page that prints.
    bool CanPrint() const;
    /// A printout of the active tab's page on screen (grid or model view).
    wxPrintout* CreatePrintout() const;

private:
    CDesignTabPage* AddTab(int slot);
    /// Builds a page from its slot and tells the page-built handler.
    void BuildPage(CDesignTabPage& page);
    /// Runs a handler; an exception becomes an error line.
    void Guard(const std::function<void()>& handler);

    std::unique_ptr<IResultsDocument> m_document;
    std::unique_ptr<CDesignTabsModel> m_tabsModel;
    std::unique_ptr<CResultsEditing> m_editing;
    std::function<void(CDesignTabPage&)> m_onPageBuilt;
};

} // namespace toroxa
