#pragma once
// The magnetic material editor's dialog ("Enter Material") with its
// core-loss grid.

#include "dataentry/dialogs/LossGrid.h"
#include "dataentry/dialogs/RecordEditorDialog.h"
#include "dataentry/editors/EditorAdapters.h"
#include "dataentry/editors/MaterialEditorPresenter.h"

class wxChoice;

namespace toroxa
{

class CMaterialDlg : public TLossGridDialog<TRecordEditorDialog<IMaterialEditorView>>
{
public:
    CMaterialDlg(wxWindow* parent, CDbControllerInterface& catalogue, IOutputSink& output);

    /// An opener's preset: materials are added to this vendor.
    void SetPresetVendor(const std::string& vendor) { m_presenter.SetPresetVendor(vendor); }
    int ShowModal() override;
    /// What outside the catalogue uses the records (asked before a delete).
    void SetRecordUsers(const IRecordUsers* users) { m_presenter.SetRecordUsers(users); }

    void SetChoices(int field, const std::vector<std::string>& entries) override;
    int GetSelection(int field) const override;
    void SetSelection(int field, int index) override;
    void SetBusy(bool busy) override;

private:
    wxChoice* m_vendor = nullptr;
    CControllerCatalogue m_catalogue;
    CFrameworkMessagePort m_messages;
    CMaterialEditorPresenter m_presenter;
};

} // namespace toroxa
