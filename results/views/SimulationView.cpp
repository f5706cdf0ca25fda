#include "results/views/SimulationView.h"

#include "results/views/ModelPrintout.h"

#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace toroxa
{

CSimulationVw::CSimulationVw(wxWindow* parent, int designIndex, const wxSize& size)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, size, wxTAB_TRAVERSAL, "CSimulationVw"),
      m_model(designIndex)
{
    // The controls are made when the page is first shown (ShowControls):
    // a results window opens on the report, and most designs are never
    // looked at as a model.
}

void CSimulationVw::ShowControls()
{
    if (m_name)
        return;
    auto* fields = new wxFlexGridSizer(2, wxSize(8, 4));
    fields->AddGrowableCol(1);
    fields->Add(new wxStaticText(this, wxID_ANY, _("Simtra Model Name")), 0, wxALIGN_CENTER_VERTICAL);
    m_name = new wxTextCtrl(this, 1345, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY, wxDefaultValidator,
                            "ModelName");
    fields->Add(m_name, 1, wxEXPAND);
    fields->Add(new wxStaticText(this, wxID_ANY, _("Simtra Model .lib")), 0, wxALIGN_CENTER_VERTICAL);
    m_library = new wxTextCtrl(this, 1346, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY,
                               wxDefaultValidator, "ModelLibrary");
    fields->Add(m_library, 1, wxEXPAND);

    m_warning = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, "ModelWarning");
    m_warning->SetForegroundColour(*wxRED);
    // The lines keep the file's order: an unsorted list.
    m_list = new wxListBox(this, 1357, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE | wxLB_HSCROLL,
                           wxDefaultValidator, "ModelLines");
    m_list->SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE)));
    // Room for a few lines and both scroll bars.
    m_list->SetMinSize(wxSize(-1, m_list->GetCharHeight() * 6));
    m_default = new wxCheckBox(this, 1434, _("Default Model"), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "DefaultModel");
    m_default->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnDefaultModel(); });

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(fields, 0, wxEXPAND | wxALL, 8);
    sizer->Add(m_warning, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    sizer->Add(m_list, 1, wxEXPAND | wxALL, 8);
    sizer->Add(m_default, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizer(sizer);
    m_warning->Hide();
    // Never smaller than the fields need: the view may be laid out before
    // its notebook gives it its place, and GTK refuses fields squeezed
    // narrower than their frames.
    wxSize first = GetSize();
    first.IncTo(GetBestSize());
    SetSize(first);
    TransferToWindow();
}

void CSimulationVw::SelectModel(IResultsDocument& document)
{
    m_document = &document;
    m_model.SelectModel(document);
    TransferToWindow();
}

void CSimulationVw::RefreshModelText()
{
    if (!m_document)
        return;
    m_model.RefreshModelText(*m_document);
    TransferToWindow();
}

void CSimulationVw::TransferToWindow()
{
    if (!m_name)
        return;
    m_name->ChangeValue(wxString::FromUTF8(m_model.GetModelName()));
    m_library->ChangeValue(wxString::FromUTF8(m_model.GetLibraryFolder()));
    m_default->SetValue(m_model.GetDefaultCheck());
    m_warning->SetLabel(wxString::FromUTF8(m_model.GetWarning()));
    m_warning->Show(!m_model.GetWarning().empty());
    wxArrayString lines;
    for (const std::string& line : m_model.GetLines())
        lines.Add(wxString::FromUTF8(line));
    m_list->Set(lines);
    Layout();
}

void CSimulationVw::OnDefaultModel()
{
    if (m_document)
        m_model.OnDefaultModel(*m_document, m_default->GetValue());
}

wxPrintout* CSimulationVw::CreatePrintout() const
{
    return new CModelPrintout(_("Model View"), m_model.PrintLines());
}

} // namespace toroxa
