#include "dataentry/dialogs/DataEntryDialogs.h"

#include "dataentry/dialogs/ALGapDlg.h"
#include "dataentry/dialogs/BobbinDlg.h"
#include "dataentry/dialogs/CoreLossDataDlg.h"
#include "dataentry/dialogs/CorenewDialog.h"
#include "dataentry/dialogs/InsulationDlg.h"
#include "dataentry/dialogs/ManufacturerDlg.h"
#include "dataentry/dialogs/MaterialDlg.h"
#include "dataentry/dialogs/WireDlg.h"
#include "dataentry/editors/RecordUses.h"
#include "ports/wx/DataEntryRegistry.h"
#include "ports/wx/ScreenRegistration.h"

namespace toroxa
{
namespace
{

// Shows Dialog modally over the catalogue controller of the ports.
template <class Dialog> DataEntryDialogFactory EditorFactory()
{
    return [](wxWindow* parent, const SShellPorts& ports)
    {
        CDbControllerInterface* catalogue = ports.catalogue.GetController();
        if (!catalogue)
        {
            ports.OutputError(_("The catalogue is not available.").utf8_string());
            return;
        }
        Dialog dialog(parent, *catalogue, ports.output);
        // The material and insulation editors name the templates and the
        // open project's designs that use a record before deleting it.
        const CDocumentRecordUsers users(ports.document);
        if constexpr (requires { dialog.SetRecordUsers(&users); })
            dialog.SetRecordUsers(&users);
        dialog.ShowModal();
    };
}

} // namespace

void RegisterDataEntryScreens()
{
    RegisterDataEntryDialog(DataEntryDialog::Vendor, EditorFactory<CManufacturerDlg>());
    RegisterDataEntryDialog(DataEntryDialog::Material, EditorFactory<CMaterialDlg>());
    RegisterDataEntryDialog(DataEntryDialog::Core, EditorFactory<CCorenewDialog>());
    RegisterDataEntryDialog(DataEntryDialog::Bobbin, EditorFactory<CBobbinDlg>());
    RegisterDataEntryDialog(DataEntryDialog::AlGapValues, EditorFactory<CALGapDlg>());
    RegisterDataEntryDialog(DataEntryDialog::CoreLossData, EditorFactory<CCoreLossDataDlg>());
    RegisterDataEntryDialog(DataEntryDialog::Wire, EditorFactory<CWireDlg>());
    RegisterDataEntryDialog(DataEntryDialog::Insulation, EditorFactory<CInsulationDlg>());
}

} // namespace toroxa
