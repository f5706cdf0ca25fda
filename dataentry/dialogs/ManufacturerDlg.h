#pragma once
// The vendor editor's dialog ("Enter vendor").

#include "dataentry/dialogs/RecordEditorDialog.h"
#include "dataentry/editors/EditorAdapters.h"
#include "dataentry/editors/VendorEditorPresenter.h"

namespace toroxa
{

class CManufacturerDlg : public TRecordEditorDialog<IRecordEditorView>
{
public:
    CManufacturerDlg(wxWindow* parent, CDbControllerInterface& catalogue, IOutputSink& output);

    /// The editor opens in new-record mode (an opener's choice).
    void SetNewRecord(bool on) { m_presenter.SetNewRecord(on); }
    int ShowModal() override;

private:
    CControllerCatalogue m_catalogue;
    CFrameworkMessagePort m_messages;
    CVendorEditorPresenter m_presenter;
};

} // namespace toroxa
