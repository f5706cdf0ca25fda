#pragma once
// The core-loss data form ("Enter Core Loss Data"): a manufacturer and one
// of its materials, and a grid of frequency, core-loss and flux-density rows
// saved together.

#include "dataentry/dialogs/EntryFormDialog.h"
#include "dataentry/dialogs/LossGrid.h"
#include "dataentry/editors/EditorAdapters.h"

namespace toroxa
{

class CCoreLossDataDlg : public TLossGridDialog<TEntryFormDialog<ICoreLossView>>
{
public:
    CCoreLossDataDlg(wxWindow* parent, CDbControllerInterface& catalogue, IOutputSink& output);

    int ShowModal() override;

private:
    CControllerCatalogue m_catalogue;
    CFrameworkMessagePort m_messages;
    CCoreLossPresenter m_presenter;
};

} // namespace toroxa
