#pragma once
// The window a start shows while a tool rewrites the program's own
// catalogue: the start-up picture, which tool holds which catalogue and that
// Toroxa starts when it is done, and Quit. It tries again on a timer (the
// program stays responsive and repaints meanwhile) and ends itself once the
// tool lets go or the user quits (Quit, or closing the window). The logic is
// CCatalogueWaitPresenter's.

#include "app/core/CatalogueWaitPresenter.h"

#include <wx/dialog.h>
#include <wx/timer.h>

#include <functional>

class wxStaticText;

namespace toroxa
{

class IOutputSink;

class CCatalogueWaitDlg : public wxDialog
{
public:
    /// The window's name, by which the GUI tests know it.
    static constexpr const char* kName = "CatalogueWait";

    /// Shows the window with the text of the presenter's last try (one that
    /// said Wait). onEnd is called once, with Start or Quit, before the
    /// window goes; a failure in it is written to output.
    CCatalogueWaitDlg(CCatalogueWaitPresenter& presenter, IOutputSink& output,
                      std::function<void(CatalogueWait)> onEnd);

    /// The text shown.
    wxString GetMessage() const;

private:
    void TryAgain();
    void ShowText();
    void End();

    CCatalogueWaitPresenter& m_presenter;
    std::function<void(CatalogueWait)> m_onEnd;
    wxStaticText* m_message = nullptr;
    wxTimer m_timer;
    bool m_ended = false;
};

} // namespace toroxa
