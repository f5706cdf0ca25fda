#include "results/views/DesignTabsWindow.h"

#include "catalogue/StatusCodes.h"

#include <wx/artprov.h>
#include <wx/utils.h>
#include <wx/imaglist.h>
#include <wx/sizer.h>

#include <algorithm>

namespace toroxa
{
namespace
{

enum InnerPage
{
    kReportPage = 0,
    kModelPage = 1,
};

// The size every notebook page is made at. GTK keeps a window at least as
// large as the size it was last given by the program, and a notebook page is
// sized by the notebook alone afterwards: a page made at the notebook's own
// size would stay taller than the room under the tabs (GTK then fails its
// layout with "gtk_box_gadget_distribute: assertion 'size >= 0'"), and a
// notebook narrowed later could not narrow its pages. Small enough for any
// notebook the results window shows, large enough for the grid's scroll bars.
const wxSize kFirstPageSize(160, 120);

wxImageList* TabImages()
{
    auto* images = new wxImageList(16, 16);
    images->Add(wxArtProvider::GetBitmap(wxART_REPORT_VIEW, wxART_OTHER, wxSize(16, 16)));
    images->Add(wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_OTHER, wxSize(16, 16)));
    images->Add(wxArtProvider::GetBitmap(wxART_LIST_VIEW, wxART_OTHER, wxSize(16, 16)));
    return images;
}

} // namespace

CDesignTabPage::CDesignTabPage(wxWindow* parent, int designIndex, const wxSize& size)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, kFirstPageSize, wxTAB_TRAVERSAL, "DesignTab"),
      m_designIndex(designIndex)
{
    // The inner notebook starts as large as the room for the page, so that
    // its tabs fit until the page's layout sizes it; its pages start small.
    m_inner = new wxNotebook(this, wxID_ANY, wxDefaultPosition, size, wxNB_TOP, "DesignPages");
    m_inner->AssignImageList(TabImages());
    // Pages start small and grow to the inner notebook's page area: under
    // GTK a page never shrinks below its first size, so a page made as large
    // as the tab would not fit under the tabs, and in a tab added later (a
    // modified copy) it would reach below the window's edge.
    m_grid = new CResultsGridView(m_inner, designIndex, kFirstPageSize);
    m_model = new CSimulationVw(m_inner, designIndex, kFirstPageSize);
    m_inner->AddPage(m_grid, _("Manufacturer Report"), true, kReportPage);
    m_inner->AddPage(m_model, _("Model View"), false, kModelPage);
    m_inner->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED,
                  [this](wxBookCtrlEvent& e)
                  {
                      e.Skip();
                      if (e.GetSelection() == kModelPage)
                          m_model->ShowControls();
                  });
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_inner, 1, wxEXPAND);
    SetSizer(sizer);
}

void CDesignTabPage::RefreshFromDocument(IResultsDocument& document)
{
    m_grid->GetModel().SetLocked(m_designIndex == 0);
    m_grid->BuildResultsGrid(document);
    m_model->SelectModel(document);
}

CDesignTabsWindow::CDesignTabsWindow(wxWindow* parent, const wxSize& size)
    : wxNotebook(parent, wxID_ANY, wxDefaultPosition, size, wxNB_TOP, "DesignTabs")
{
    AssignImageList(TabImages());
}

CDesignTabsWindow::~CDesignTabsWindow() = default;

void CDesignTabsWindow::SetDocument(std::unique_ptr<IResultsDocument> document)
{
    m_editing.reset();
    m_document = std::move(document);
    m_tabsModel.reset();
    if (m_document)
        m_editing = std::make_unique<CResultsEditing>(*this, *m_document);
}

CResultsGridModel* CDesignTabsWindow::GetGrid(int tab)
{
    CDesignTabPage* page = GetTabPage(tab);
    return page ? &page->GetResultsView()->GetModel() : nullptr;
}

CDesignTabsModel& CDesignTabsWindow::GetTabsModel()
{
    if (!m_tabsModel)
        m_tabsModel = std::make_unique<CDesignTabsModel>(GetTabCount());
    return *m_tabsModel;
}

void CDesignTabsWindow::AddCopyTab(int tab)
{
    if (!m_document)
        return;
    BuildPage(*AddTab(tab));
    SetSelection(static_cast<std::size_t>(tab));
}

void CDesignTabsWindow::BuildPage(CDesignTabPage& page)
{
    page.RefreshFromDocument(*m_document);
    if (m_onPageBuilt)
        m_onPageBuilt(page);
}

void CDesignTabsWindow::ShowGrid(int tab)
{
    if (CDesignTabPage* page = GetTabPage(tab))
        page->GetResultsView()->ShowModel();
}

void CDesignTabsWindow::Guard(const std::function<void()>& handler)
{
    try
    {
        handler();
    }
    catch (const std::exception& e)
    {
        if (m_document)
            m_document->OutputError(std::string(StatusText(kStatusUnexpected)) + " " + e.what());
    }
    catch (...)
    {
        if (m_document)
            m_document->OutputError(std::string(StatusText(kStatusUnexpected)));
    }
}

void CDesignTabsWindow::EditCell(int tab, int row, int col, const std::string& text)
{
    if (!m_editing)
        return;
    Guard([&] {
        wxBusyCursor busy;
        m_editing->EditCell(tab, row, col, text);
    });
}

bool CDesignTabsWindow::CanRefreshDesign(int tab) const
{
    return m_editing && m_editing->CanRefreshDesign(tab);
}

void CDesignTabsWindow::RefreshDesign(int tab)
{
    if (!m_editing)
        return;
    Guard([&] { m_editing->RefreshDesign(tab); });
}

CDesignTabPage* CDesignTabsWindow::GetTabPage(int tab) const
{
    if (tab < 0 || tab >= static_cast<int>(GetPageCount()))
        return nullptr;
    return dynamic_cast<CDesignTabPage*>(GetPage(static_cast<std::size_t>(tab)));
}

CDesignTabPage* CDesignTabsWindow::AddTab(int slot)
{
    wxSize size = GetClientSize();
    size.IncTo(wxSize(400, 300));
    auto* page = new CDesignTabPage(this, slot, size);
    AddPage(page, wxString::FromUTF8(CDesignTabsModel::TabLabel(slot)), false, 2);
    CResultsGridView* grid = page->GetResultsView();
    grid->SetEditHandler([this, slot](int row, int col, const std::string& text) { EditCell(slot, row, col, text); });
    grid->SetRefreshHandlers([this, slot] { return CanRefreshDesign(slot); }, [this, slot] { RefreshDesign(slot); });
    return page;
}

void CDesignTabsWindow::RefreshAllTabs()
{
    if (!m_document)
        return;
    int carried = 0;
    while (carried < kResultsSlotCount && m_document->HasDesign(carried))
        ++carried;
    if (!m_tabsModel)
        m_tabsModel = std::make_unique<CDesignTabsModel>(std::max(carried, GetTabCount()));
    for (int slot = static_cast<int>(GetPageCount()); slot < carried; ++slot)
        AddTab(slot);
    for (std::size_t i = 0; i < GetPageCount(); ++i)
        if (CDesignTabPage* page = GetTabPage(static_cast<int>(i)))
            BuildPage(*page);
    ShowOriginalReport();
}

void CDesignTabsWindow::RefreshModelTab(int tab)
{
    if (CDesignTabPage* page = GetTabPage(tab))
        page->GetModelPanel()->RefreshModelText();
}

void CDesignTabsWindow::RefreshModelNames()
{
    for (int tab = 0; tab < static_cast<int>(GetPageCount()); ++tab)
    {
        CDesignTabPage* page = GetTabPage(tab);
        if (!page)
            continue;
        const CModelViewModel& shown = page->GetModelPanel()->GetModel();
        if (shown.HasComponent() && shown.GetModelName() != ModelName(tab))
            RefreshModelTab(tab);
    }
}

std::string CDesignTabsWindow::ModelName(int tab) const
{
    const CMagComponent* component = m_document ? m_document->GetComponent(tab) : nullptr;
    return component ? component->GetName() : std::string();
}

int CDesignTabsWindow::AddDesignCopy(int sourceTab, bool moveFlags, std::unique_ptr<CMagComponent> component,
                                     std::unique_ptr<CManufactureReport> report)
{
    CDesignTabPage* source = GetTabPage(sourceTab);
    if (!m_document || !m_tabsModel || !source)
        return -1;
    const CDesignTabsModel::SCopyOutcome outcome =
        m_tabsModel->AddDesignCopy(*m_document, std::move(component), std::move(report));
    if (!outcome.added)
        return -1;
    CResultsGridModel& sourceGrid = source->GetResultsView()->GetModel();
    const std::uint16_t flags = sourceGrid.GetEditFlags();
    if (moveFlags)
        sourceGrid.SetEditFlags(0);
    CDesignTabPage* page = AddTab(outcome.tab);
    BuildPage(*page);
    page->GetResultsView()->GetModel().SetEditFlags(flags);
    SetSelection(static_cast<std::size_t>(outcome.tab));
    return outcome.tab;
}

void CDesignTabsWindow::ShowOriginalReport()
{
    if (GetPageCount() == 0)
        return;
    SetSelection(0);
    if (CDesignTabPage* page = GetTabPage(0))
        page->GetInnerTabs()->SetSelection(kReportPage);
}

bool CDesignTabPage::CanPrint() const
{
    return m_inner->GetSelection() == kModelPage || m_grid->GetNumberRows() > 0;
}

wxPrintout* CDesignTabPage::MakePrintout()
{
    if (m_inner->GetSelection() == kModelPage)
        return m_model->CreatePrintout();
    if (!CanPrint())
        return nullptr;
    // The design's name as the document holds it now (a save renames the
    // designs; the grid works on copies made before).
    const CDesignTabsWindow* owner = Owner();
    const std::string name = owner ? owner->ModelName(m_designIndex) : std::string();
    wxString title = wxString::FromUTF8(CDesignTabsModel::TabLabel(m_designIndex));
    if (!name.empty())
        title = wxString::FromUTF8(name) + " - " + title;
    return m_grid->CreatePrintout(title);
}

CDesignTabsWindow* CDesignTabPage::Owner() const
{
    return dynamic_cast<CDesignTabsWindow*>(GetParent());
}

bool CDesignTabPage::CanRefreshDesign() const
{
    const CDesignTabsWindow* owner = Owner();
    return owner && owner->CanRefreshDesign(m_designIndex);
}

void CDesignTabPage::RefreshDesign()
{
    if (CDesignTabsWindow* owner = Owner())
        owner->RefreshDesign(m_designIndex);
}

bool CDesignTabsWindow::CanPrint() const
{
    const CDesignTabPage* page = GetTabPage(GetSelection());
    return page && page->CanPrint();
}

wxPrintout* CDesignTabsWindow::CreatePrintout() const
{
    CDesignTabPage* page = GetTabPage(GetSelection());
    return page && page->CanPrint() ? page->MakePrintout() : nullptr;
}

} // namespace toroxa
