#pragma once
// The application's own state apart from any window: the catalogue flags and
// the catalogue steps of start-up, File > Initialize and exit; the Design or
// Verify mode; and the rules that enable the file and catalogue commands.
//
// The wizard state (design kind, current and furthest step) lives with each
// project document; the application answers for the active one.

#include "app/core/CatalogueService.h"
#include "app/core/OutputLog.h"
#include "app/core/WizardState.h"
#include "ports/MessagePort.h"

#include <string>
#include <vector>

namespace toroxa
{

class CFerrodynAppCore
{
public:
    /// Start-up steps before the main window shows, once the catalogue is
    /// claimed (CCatalogueWaitPresenter): prepares the default catalogue,
    /// tests the connection (a failure clears the connected flag, and so
    /// does a default catalogue that could not be prepared: nothing is then
    /// connected to), then installs ReportStatusMessage as the status
    /// callback and loads the catalogue. What goes wrong is kept for
    /// ReportCatalogueStartup, and so is claimNote (the claim's StartNote:
    /// the catalogue could not be marked open), told first as an error line.
    void StartCatalogue(ICatalogueService& catalogue, const std::string& claimNote = {});

    /// Start-up steps after the main window shows: the claim's note (error
    /// line); without a connection,
    /// status 53 (info line, through the status reporter), the reason
    /// (error line: which catalogue, what the driver said, what to change)
    /// and message 1090 (error line); after a failed load, the code's text,
    /// which catalogue is in use and what to do, and, when the catalogue is
    /// unusable, message 1091 (error lines).
    void ReportCatalogueStartup(IOutputSink& output);

    /// File > Initialize: reloads the catalogue when it is connected. A
    /// successful load clears the failed flag; a failure writes its text
    /// (and message 1091 when unusable) as error lines and leaves the flag.
    void InitializeCatalogue(ICatalogueService& catalogue, IOutputSink& output);

    /// At exit: frees the catalogue's caches when it was connected.
    void ExitCatalogue(ICatalogueService& catalogue);

    bool IsCatalogueConnected() const { return m_catalogueConnected; }
    bool IsCatalogueFailed() const { return m_catalogueFailed; }

    // Command states.
    /// File > New (and New of the Design menu).
    bool CanStartNewProject() const { return m_catalogueConnected && !m_catalogueFailed; }
    /// File > Initialize.
    bool CanInitializeCatalogue(bool documentOpen) const
    {
        return !documentOpen && m_catalogueConnected && m_catalogueFailed;
    }
    /// Tools > Data Entry.
    bool CanEnterCatalogueData() const { return m_catalogueConnected; }

    /// The Mode menu; nothing else reads the mode.
    void SetDesignMode(DesignMode mode) { m_mode = mode; }
    DesignMode GetDesignMode() const { return m_mode; }

    /// Set by the first help request that initialised the help system.
    bool IsHelpInitialised() const { return m_helpInitialised; }
    void SetHelpInitialised(bool initialised) { m_helpInitialised = initialised; }

    /// The step state used while no document is open.
    SStepState& GetSpareStepState() { return m_spareState; }

private:
    void LoadCatalogue(ICatalogueService& catalogue, std::vector<std::string>& errorLines);

    // The start-up lines' texts; the shell's ports do not exist yet.
    CFrameworkMessagePort m_messages;
    bool m_catalogueConnected = true;
    bool m_catalogueFailed = false;
    bool m_helpInitialised = false;
    DesignMode m_mode = DesignMode::Design;
    SStepState m_spareState;
    std::string m_claimNote;                    ///< why the catalogue is not marked open
    std::vector<std::string> m_startupMessages; ///< info lines of the preparation
    std::vector<std::string> m_startupErrors;   ///< error lines of the load
    std::vector<std::string> m_unreachable;     ///< why the catalogue is not connected
};

} // namespace toroxa
