#pragma once
// The AL and gap values form ("Enter AL- Gap Values"): a core part chosen by
// vendor, family and material, and a two-column list of AL value and gap
// pairs saved together.

#include "dataentry/dialogs/EntryFormDialog.h"
#include "dataentry/editors/EditorAdapters.h"

namespace toroxa
{

class CEditList;

class CALGapDlg : public TEntryFormDialog<IAlGapView>
{
public:
    CALGapDlg(wxWindow* parent, CDbControllerInterface& catalogue, IOutputSink& output);

    int ShowModal() override;

    std::vector<std::array<std::string, 2>> GetPairRows() const override;
    void AppendPairRow() override;

private:
    CEditList* m_values = nullptr;
    CControllerCatalogue m_catalogue;
    CFrameworkMessagePort m_messages;
    CAlGapPresenter m_presenter;
};

} // namespace toroxa
