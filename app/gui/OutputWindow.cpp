#include "app/gui/OutputWindow.h"

#include "app/gui/CommandIds.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

#include "res/outputline.xpm"

namespace toroxa
{

CZtListCtrl::CZtListCtrl(wxWindow* parent, COutputLog& log, const COutputRows& rows)
    : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_NO_HEADER | wxBORDER_SUNKEN, wxDefaultValidator, "OutputList"),
      m_log(log), m_rows(rows)
{
    Bind(wxEVT_KEY_DOWN, &CZtListCtrl::OnKeyDown, this);
    // Ctrl+Insert reaches the list as the main window's Copy command.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { CopySelectionToClipboard(); }, wxID_COPY);
}

std::vector<std::size_t> CZtListCtrl::GetSelectedLines() const
{
    std::vector<std::size_t> selected;
    for (long item = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
         item = GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        selected.push_back(static_cast<std::size_t>(item));
    return m_rows.LinesOfRows(selected);
}

void CZtListCtrl::CopySelectionToClipboard()
{
    const std::string text = m_log.CopyText(GetSelectedLines());
    if (text.empty())
        return;
    wxClipboardLocker lock;
    if (!lock)
        return;
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
    wxTheClipboard->Flush();
}

void CZtListCtrl::OnKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() == 'C' && event.GetModifiers() == wxMOD_CONTROL)
    {
        CopySelectionToClipboard();
        return;
    }
    event.Skip();
}

CDockingListCtrlWnd::CDockingListCtrlWnd(wxWindow* parent, COutputLog& log, std::function<void()> showRequest,
                                         std::function<bool()> paintsAtOnce)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(800, 150), wxTAB_TRAVERSAL, "Output Window"),
      m_log(log),
      m_rows([this](std::string_view text)
             { return m_list->GetTextExtent(wxString::FromUTF8(text.data(), text.size())).GetWidth(); }),
      m_showRequest(std::move(showRequest)), m_paintsAtOnce(std::move(paintsAtOnce))
{
    SetLabel(_("Output Window"));
    m_list = new CZtListCtrl(this, log, m_rows);
    m_images = std::make_unique<wxImageList>(10, 10, true, 8);
    m_images->Add(wxBitmap(outputline_xpm));
    // A clear picture of the same size: the indent of a broken-off row
    // counts from where the text of its line starts.
    wxImage clear(10, 10);
    clear.InitAlpha();
    std::fill_n(clear.GetAlpha(), 10 * 10, static_cast<unsigned char>(0));
    m_images->Add(wxBitmap(clear));
    m_list->SetImageList(m_images.get(), wxIMAGE_LIST_SMALL);
    m_list->InsertColumn(0, "---");
    FitColumn();

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_list, 1, wxEXPAND);
    SetSizer(sizer);

    m_list->Bind(wxEVT_CONTEXT_MENU, &CDockingListCtrlWnd::OnContextMenu, this);
    Bind(wxEVT_CONTEXT_MENU, &CDockingListCtrlWnd::OnContextMenu, this);
    m_list->Bind(wxEVT_SIZE, &CDockingListCtrlWnd::OnListSize, this);

    for (std::size_t i = 0; i < log.GetCount(); ++i)
        OnLineAdded(log.GetLines()[i], i);
    log.SetListener(this);
}

CDockingListCtrlWnd::~CDockingListCtrlWnd()
{
    m_log.SetListener(nullptr);
}

int CDockingListCtrlWnd::GetColumnWidth() const
{
    return m_rows.ColumnWidth();
}

void CDockingListCtrlWnd::SetDockHandler(std::function<bool()> isFloating, std::function<void()> dock)
{
    m_isFloating = std::move(isFloating);
    m_dock = std::move(dock);
}

void CDockingListCtrlWnd::InsertRows(const std::vector<std::string>& rows, std::size_t firstRow)
{
    // The line's icon on its first row only: the indented rows continue it
    // (under the clear picture).
    for (std::size_t i = 0; i < rows.size(); ++i)
        m_list->InsertItem(static_cast<long>(firstRow + i), wxString::FromUTF8(rows[i]), i == 0 ? 0 : 1);
}

void CDockingListCtrlWnd::ShowLastRow()
{
    if (const int count = m_list->GetItemCount(); count > 0)
        m_list->EnsureVisible(count - 1);
}

void CDockingListCtrlWnd::FitColumn()
{
    if (m_list->GetColumnWidth(0) != m_rows.ColumnWidth())
        m_list->SetColumnWidth(0, m_rows.ColumnWidth());
}

void CDockingListCtrlWnd::OnListSize(wxSizeEvent& event)
{
    event.Skip();
    // The column takes the list's width less a vertical scroll bar, whether
    // one shows or not, so that no line reaches past the right edge.
    const int width = event.GetSize().GetWidth() - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_list) -
                      2 * wxSystemSettings::GetMetric(wxSYS_EDGE_X, m_list);
    if (!m_rows.SetListWidth(std::max(width, 0)))
        return FitColumn();
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    CallAfter([this] { RebuildRows(); });
}

void CDockingListCtrlWnd::RebuildRows()
{
    m_rebuildPending = false;
    const std::vector<std::size_t> selected = m_list->GetSelectedLines();
    m_list->Freeze();
    m_list->DeleteAllItems();
    m_rows.Clear();
    for (std::size_t line = 0; line < m_log.GetCount(); ++line)
    {
        const std::size_t firstRow = m_rows.RowCount();
        InsertRows(m_rows.Add(line, m_log.GetLines()[line].text), firstRow);
    }
    for (const std::size_t line : selected)
        for (const std::size_t row : m_rows.RowsOfLine(line))
            m_list->SetItemState(static_cast<long>(row), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    FitColumn();
    ShowLastRow();
    m_list->Thaw();
}

void CDockingListCtrlWnd::OnLineAdded(const SOutputLine& line, std::size_t index)
{
    const std::size_t firstRow = m_rows.RowCount();
    InsertRows(m_rows.Add(index, line.text), firstRow);
    // A burst of lines (a design writes dozens in a moment) is scrolled to
    // and painted once, when the program is idle again; a long run without
    // a pause still shows its lines every kBatchWait as they come.
    const auto now = std::chrono::steady_clock::now();
    if (!m_showPending)
    {
        m_showPending = true;
        m_batchStart = now;
        CallAfter([this] { ShowBatch(); });
    }
    else if (now - m_batchStart >= kBatchWait)
    {
        m_batchStart = now;
        ShowBatch(false);
    }
}

void CDockingListCtrlWnd::ShowBatch(bool last)
{
    if (last)
        m_showPending = false;
    FitColumn();
    ShowLastRow();
    // Painted at once, else with the next frame (new windows waiting for
    // their layout must not be drawn unsized).
    if (!m_paintsAtOnce || m_paintsAtOnce())
        m_list->Update();
}

void CDockingListCtrlWnd::OnCleared()
{
    m_rows.Clear();
    m_list->DeleteAllItems();
    FitColumn();
}

void CDockingListCtrlWnd::OnShowRequested()
{
    if (m_showRequest)
        m_showRequest();
}

void CDockingListCtrlWnd::OnContextMenu(wxContextMenuEvent&)
{
    wxMenu menu;
    menu.Append(ID_OUTPUT_CLEAR, _("C&lear"));
    menu.Append(wxID_COPY, _("&Copy"));
    const bool floating = m_isFloating && m_isFloating();
    if (floating)
        menu.Append(ID_OUTPUT_DOCK, _("&Dock"));
    menu.Enable(ID_OUTPUT_CLEAR, m_list->GetItemCount() > 0);
    menu.Enable(wxID_COPY, m_list->GetItemCount() > 0 && m_list->GetSelectedItemCount() > 0);
    const int chosen = GetPopupMenuSelectionFromUser(menu);
    if (chosen == ID_OUTPUT_CLEAR)
        m_log.Clear();
    else if (chosen == wxID_COPY)
        m_list->CopySelectionToClipboard();
    else if (chosen == ID_OUTPUT_DOCK && m_dock)
        m_dock();
}

} // namespace toroxa
