#pragma once
// The insulation material editor's dialog ("Enter insulation material").

#include "dataentry/dialogs/RecordEditorDialog.h"
#include "dataentry/editors/EditorAdapters.h"
#include "dataentry/editors/InsulationEditorPresenter.h"

class wxEditableListBox;

namespace toroxa
{

class CInsulationDlg : public TRecordEditorDialog<IInsulationEditorView>
{
public:
    CInsulationDlg(wxWindow* parent, CDbControllerInterface& catalogue, IOutputSink& output);

    int ShowModal() override;
    /// What outside the catalogue uses the records (asked before a delete).
    void SetRecordUsers(const IRecordUsers* users) { m_presenter.SetRecordUsers(users); }
    /// The material last saved or deleted while the dialog was open.
    const std::string& GetLastChangedName() const { return m_presenter.LastChangedName(); }

    std::vector<std::string> GetThicknesses() const override;
    void SetThicknesses(const std::vector<std::string>& entries) override;
    void EnableThicknessList(bool enable) override;

private:
    wxEditableListBox* m_thicknesses = nullptr;
    CControllerCatalogue m_catalogue;
    CFrameworkMessagePort m_messages;
    CInsulationEditorPresenter m_presenter;
};

} // namespace toroxa
