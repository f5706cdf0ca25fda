#include "wizard/views/LayoutSheet.h"

#include "model/TransformerComponent.h"
#include "ports/ShellPorts.h"
#include "ports/wx/GuardedHandler.h"
#include "res/Pictures.h"

#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace toroxa
{

namespace
{
constexpr int kListWidth = 440;
constexpr int kListHeight = 200;
} // namespace

CLayoutSheet::CLayoutSheet(wxWindow* parent, CTransformerComponent& component, IOutputSink& output,
                           IMessagePort& messages)
    : wxWizard(parent, wxID_ANY, _("Layout Wizard"), LoadPicture(kPictureSplitWindings)), m_model(component),
      m_messages(messages)
{
    SetName("CLayoutSheet");
    // Page 1: the number of splits of each winding.
    m_pages[0] = MakePage(_("Winding - Splits"),
                          _("Enter the number of splits for each of the windings. Minimum values for each will be 1."));
    m_splits = new wxDataViewListCtrl(m_pages[0], 10001, wxDefaultPosition, wxSize(kListWidth, kListHeight),
                                      wxDV_SINGLE | wxDV_HORIZ_RULES | wxDV_VERT_RULES);
    m_splits->SetName("SplitsList");
    m_splits->AppendTextColumn(_("Winding"), wxDATAVIEW_CELL_INERT, kListWidth / 2);
    m_splits->AppendTextColumn(_("Splits"), wxDATAVIEW_CELL_EDITABLE, kListWidth / 2);
    for (const auto& row : m_model.Rows())
    {
        wxVector<wxVariant> values;
        values.push_back(wxVariant(wxString::FromUTF8(row.winding)));
        values.push_back(wxVariant(wxString::FromUTF8(row.splits)));
        m_splits->AppendItem(values);
    }
    m_pages[0]->GetSizer()->Add(m_splits, 1, wxEXPAND | wxTOP, 8);

    // Page 2: horizontal or vertical.
    m_pages[1] = MakePage(_("Select Split Type"), _("Enter your preference. Horizontal split or Vertical split?"));
    auto* group = new wxStaticBoxSizer(wxVERTICAL, m_pages[1], _("Select Split Type"));
    m_horizontal = new wxRadioButton(group->GetStaticBox(), 10006, _("Horizontal"), wxDefaultPosition,
                                     wxDefaultSize, wxRB_GROUP);
    m_vertical = new wxRadioButton(group->GetStaticBox(), 10007, _("Vertical"));
    group->Add(m_horizontal, 0, wxALL, 6);
    group->Add(m_vertical, 0, wxALL, 6);
    (m_model.IsVertical() ? m_vertical : m_horizontal)->SetValue(true);
    m_pages[1]->GetSizer()->Add(group, 0, wxEXPAND | wxTOP, 8);

    // Page 3: the order of the windings or sections.
    m_pages[2] =
        MakePage(_("Order the Windings : Use Up and Down buttons"),
                 _("Move the splits in up and down to indicate there position in the winding layout."));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_arrange = new wxListBox(m_pages[2], 10073, wxDefaultPosition, wxSize(kListWidth - 60, kListHeight), 0,
                              nullptr, wxLB_SINGLE | wxLB_ALWAYS_SB);
    m_arrange->SetName("ArrangeList");
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    m_up = new wxButton(m_pages[2], 10003, _("U"), wxDefaultPosition, wxSize(40, -1));
    m_down = new wxButton(m_pages[2], 10004, _("D"), wxDefaultPosition, wxSize(40, -1));
    buttons->Add(m_up, 0, wxBOTTOM, 6);
    buttons->Add(m_down, 0);
    row->Add(m_arrange, 1, wxEXPAND | wxRIGHT, 8);
    row->Add(buttons, 0);
    m_pages[2]->GetSizer()->Add(row, 1, wxEXPAND | wxTOP, 8);
    m_up->Disable();
    m_down->Disable();
    m_arrange->Bind(wxEVT_LISTBOX, Guarded(output,
                                           [this](wxCommandEvent&)
                                           {
                                               m_model.Select(m_arrange->GetSelection());
                                               UpdateMoveButtons();
                                           }));
    m_up->Bind(wxEVT_BUTTON, Guarded(output,
                                     [this](wxCommandEvent&)
                                     {
                                         m_model.MoveUp();
                                         FillArrange();
                                     }));
    m_down->Bind(wxEVT_BUTTON, Guarded(output,
                                       [this](wxCommandEvent&)
                                       {
                                           m_model.MoveDown();
                                           FillArrange();
                                       }));

    // Page 4: the resulting matrix.
    m_pages[3] =
        MakePage(_("Winding - Split Array"),
                 _("The final layout is presented in the matrix . X in any position indicates that no more "
                   "spilt is present."));
    m_matrix = new wxListCtrl(m_pages[3], 10005, wxDefaultPosition, wxSize(kListWidth, kListHeight),
                              wxLC_REPORT | wxLC_HRULES | wxLC_VRULES | wxLC_SINGLE_SEL);
    m_matrix->SetName("SplitMatrix");
    m_pages[3]->GetSizer()->Add(m_matrix, 1, wxEXPAND | wxTOP, 8);

    wxWizardPageSimple::Chain(m_pages[0], m_pages[1]);
    wxWizardPageSimple::Chain(m_pages[1], m_pages[2]);
    wxWizardPageSimple::Chain(m_pages[2], m_pages[3]);
    GetPageAreaSizer()->Add(m_pages[0]);
    Bind(wxEVT_WIZARD_PAGE_CHANGING,
         Guarded(output, [this](wxWizardEvent& event) { OnPageChanging(event); }));
    Bind(wxEVT_WIZARD_PAGE_CHANGED, Guarded(output, [this](wxWizardEvent& event) { OnPageChanged(event); }));
}

wxWizardPageSimple* CLayoutSheet::MakePage(const wxString& caption, const wxString& instruction)
{
    auto* page = new wxWizardPageSimple(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* title = new wxStaticText(page, wxID_ANY, "");
    title->SetFont(title->GetFont().Bold());
    title->SetLabel(caption);
    title->SetMinSize(title->GetTextExtent(caption) + wxSize(4, 2)); // measured in the bold font
    sizer->Add(title, 0, wxBOTTOM, 6);
    auto* text = new wxStaticText(page, wxID_ANY, instruction);
    text->Wrap(kListWidth);
    sizer->Add(text, 0);
    page->SetSizer(sizer);
    return page;
}

bool CLayoutSheet::Run()
{
    if (!RunWizard(m_pages[0]))
    {
        return false;
    }
    m_model.Finish();
    return true;
}

void CLayoutSheet::OnPageChanging(wxWizardEvent& event)
{
    if (!event.GetDirection())
    {
        if (event.GetPage() == m_pages[2])
        {
            m_model.Select(-1);
        }
        return;
    }
    if (event.GetPage() == m_pages[0])
    {
        // A cell still being edited counts with its new text.
        if (wxDataViewRenderer* renderer = m_splits->GetColumn(1)->GetRenderer();
            renderer != nullptr && renderer->GetEditorCtrl() != nullptr)
        {
            renderer->FinishEditing();
        }
        for (unsigned i = 0; i < m_model.Rows().size(); ++i)
        {
            m_model.Rows()[i].splits = m_splits->GetTextValue(i, 1).utf8_string();
        }
        int bad = -1;
        const int message = m_model.LeaveEnterSplits(&bad);
        if (message != 0)
        {
            const auto id = static_cast<AppMessage::Id>(message);
            // A count typed but refused adds the winding and why to the message.
            if (m_model.Refusal().empty())
            {
                m_messages.Inform(id);
            }
            else
            {
                m_messages.ShowText(m_messages.Text(id) + " " + m_model.Refusal(), MB_OK | MB_ICONWARNING);
            }
            if (bad >= 0)
            {
                m_splits->SelectRow(static_cast<unsigned>(bad));
            }
            event.Veto();
        }
    }
    else if (event.GetPage() == m_pages[1])
    {
        m_model.SetVertical(m_vertical->GetValue());
    }
    else if (event.GetPage() == m_pages[2])
    {
        m_model.LeaveArrange();
    }
}

void CLayoutSheet::OnPageChanged(wxWizardEvent& event)
{
    if (event.GetPage() == m_pages[2] && event.GetDirection())
    {
        m_model.EnterArrange();
        FillArrange();
    }
    else if (event.GetPage() == m_pages[2])
    {
        FillArrange();
    }
    else if (event.GetPage() == m_pages[3])
    {
        FillMatrix();
    }
}

void CLayoutSheet::FillArrange()
{
    m_arrange->Clear();
    for (const std::string& entry : m_model.Entries())
    {
        m_arrange->Append(wxString::FromUTF8(entry));
    }
    if (m_model.Selection() >= 0)
    {
        m_arrange->SetSelection(m_model.Selection());
    }
    UpdateMoveButtons();
}

void CLayoutSheet::UpdateMoveButtons()
{
    m_up->Enable(m_model.CanMoveUp());
    m_down->Enable(m_model.CanMoveDown());
}

void CLayoutSheet::FillMatrix()
{
    m_matrix->ClearAll();
    const layout::CSplitWizardModel::SMatrix matrix = m_model.FinalMatrix();
    const int width = m_matrix->GetClientSize().x;
    const int columns = static_cast<int>(matrix.columns.size());
    for (int c = 0; c < columns; ++c)
    {
        const int w = columns == 1 ? width - 20 : std::max(60, width / columns);
        m_matrix->AppendColumn(wxString::FromUTF8(matrix.columns[static_cast<std::size_t>(c)]), wxLIST_FORMAT_LEFT,
                               w);
    }
    for (std::size_t r = 0; r < matrix.rows.size(); ++r)
    {
        const long item = m_matrix->InsertItem(static_cast<long>(r), wxString::FromUTF8(matrix.rows[r][0]));
        for (std::size_t c = 1; c < matrix.rows[r].size(); ++c)
        {
            m_matrix->SetItem(item, static_cast<int>(c), wxString::FromUTF8(matrix.rows[r][c]));
        }
    }
}

bool OpenSplitWizard(wxWindow* parent, CTransformerComponent& split, const SShellPorts& ports,
                     std::string* description)
{
    CLayoutSheet sheet(parent, split, ports.output, ports.messages);
    if (!sheet.Run())
    {
        return false;
    }
    if (description != nullptr)
    {
        *description = sheet.GetLayoutDescription();
    }
    return true;
}

} // namespace toroxa
