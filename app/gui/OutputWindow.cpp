#include "app/gui/OutputWindow.h"

#include "app/gui/CommandIds.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/intl.h>

#include "res/outputline.xpm"

namespace toroxa
{

CZtListCtrl::CZtListCtrl(wxWindow* parent, COutputLog& log)
    : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_NO_HEADER | wxBORDER_SUNKEN, wxDefaultValidator, "OutputList"),
      m_log(log)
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
    return selected;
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
      m_log(log), m_showRequest(std::move(showRequest)), m_paintsAtOnce(std::move(paintsAtOnce))
{
    SetLabel(_("Output Window"));
    m_list = new CZtListCtrl(this, log);
    m_images = std::make_unique<wxImageList>(10, 10, true, 8);
    m_images->Add(wxBitmap(outputline_xpm));
    m_list->SetImageList(m_images.get(), wxIMAGE_LIST_SMALL);
    m_list->InsertColumn(0, "---");
    m_list->SetColumnWidth(0, m_width.Get());

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_list, 1, wxEXPAND);
    SetSizer(sizer);

    m_list->Bind(wxEVT_CONTEXT_MENU, &CDockingListCtrlWnd::OnContextMenu, this);
    Bind(wxEVT_CONTEXT_MENU, &CDockingListCtrlWnd::OnContextMenu, this);

    for (std::size_t i = 0; i < log.GetCount(); ++i)
        OnLineAdded(log.GetLines()[i], i);
    log.SetListener(this);
}

CDockingListCtrlWnd::~CDockingListCtrlWnd()
{
    m_log.SetListener(nullptr);
}

void CDockingListCtrlWnd::OnLineAdded(const SOutputLine& line, std::size_t index)
{
    const wxString text = wxString::FromUTF8(line.text);
    const long item = m_list->InsertItem(static_cast<long>(index), text, 0);
    if (m_width.Fit(m_list->GetTextExtent(text).GetWidth()))
        m_list->SetColumnWidth(0, m_width.Get());
    m_list->EnsureVisible(item);
    // Painted at once, so that the texts of a long run appear while it goes
    // on; else with the next frame.
    if (!m_paintsAtOnce || m_paintsAtOnce())
        m_list->Update();
}

void CDockingListCtrlWnd::OnCleared()
{
    m_list->DeleteAllItems();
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
    menu.Enable(ID_OUTPUT_CLEAR, m_list->GetItemCount() > 0);
    menu.Enable(wxID_COPY, m_list->GetItemCount() > 0 && m_list->GetSelectedItemCount() > 0);
    const int chosen = GetPopupMenuSelectionFromUser(menu);
    if (chosen == ID_OUTPUT_CLEAR)
        m_log.Clear();
    else if (chosen == wxID_COPY)
        m_list->CopySelectionToClipboard();
}

} // namespace toroxa
