#pragma once
// The wire editor's dialog ("Enter wire data").

#include "dataentry/dialogs/RecordEditorDialog.h"
#include "dataentry/editors/EditorAdapters.h"
#include "dataentry/editors/WireEditorPresenter.h"

class wxChoice;

namespace toroxa
{

class CWireDlg : public TRecordEditorDialog<IChoiceEditorView>
{
public:
    CWireDlg(wxWindow* parent, CDbControllerInterface& catalogue, IOutputSink& output);

    int ShowModal() override;
    void SetChoices(int field, const std::vector<std::string>& entries) override;
    int GetSelection(int field) const override;
    void SetSelection(int field, int index) override;

private:
    wxChoice* m_type = nullptr;
    CControllerCatalogue m_catalogue;
    CFrameworkMessagePort m_messages;
    CWireEditorPresenter m_presenter;
};

} // namespace toroxa
