#pragma once
// The bobbin editor's dialog ("Enter bobbin"): vendor, family and core-part
// lists above the bobbin's part number and sizes.

#include "dataentry/dialogs/RecordEditorDialog.h"
#include "dataentry/editors/BobbinEditorPresenter.h"
#include "dataentry/editors/EditorAdapters.h"

class wxChoice;

namespace toroxa
{

class CBobbinDlg : public TRecordEditorDialog<IBobbinEditorView>
{
public:
    CBobbinDlg(wxWindow* parent, CDbControllerInterface& catalogue, IOutputSink& output);

    int ShowModal() override;
    /// The bobbin last saved or deleted.
    const CBobbin& LastBobbin() const { return m_presenter.LastBobbin(); }

    void SetChoices(int field, const std::vector<std::string>& entries) override;
    int GetSelection(int field) const override;
    void SetSelection(int field, int index) override;
    void EnableList(int list, bool enable) override;
    void SetShapeLabels(const SBobbinLabels& labels) override;
    void SetBusy(bool busy) override;

private:
    wxChoice* List(int field) const;

    wxChoice* m_vendor = nullptr;
    wxChoice* m_family = nullptr;
    wxChoice* m_corePart = nullptr;
    SEditLabels m_width, m_height, m_lx, m_ly;
    CControllerCatalogue m_catalogue;
    CFrameworkMessagePort m_messages;
    CBobbinEditorPresenter m_presenter;
};

} // namespace toroxa
