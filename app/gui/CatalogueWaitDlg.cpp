#include "app/gui/CatalogueWaitDlg.h"

#include "app/gui/SplashWnd.h"
#include "ports/wx/GuardedHandler.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <utility>

namespace toroxa
{
namespace
{

constexpr int kMargin = 12;

} // namespace

CCatalogueWaitDlg::CCatalogueWaitDlg(CCatalogueWaitPresenter& presenter, IOutputSink& output,
                                     std::function<void(CatalogueWait)> onEnd)
    : wxDialog(nullptr, wxID_ANY, wxString::FromUTF8(CCatalogueWaitPresenter::Title()), wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE, kName),
      m_presenter(presenter), m_onEnd(std::move(onEnd)), m_timer(this)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticBitmap(this, wxID_ANY, CSplashWnd::DrawPicture()));
    m_message = new wxStaticText(this, wxID_ANY, wxString());
    sizer->Add(m_message, 0, wxALL, kMargin);
    auto* quit = new wxButton(this, wxID_EXIT, _("&Quit"));
    quit->SetDefault();
    sizer->Add(quit, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_RIGHT, kMargin);
    SetSizer(sizer);
    ShowText();
    Centre();

    quit->Bind(wxEVT_BUTTON, Guarded(output,
                                     [this](wxCommandEvent&)
                                     {
                                         m_presenter.Quit();
                                         End();
                                     }));
    // Closing the window quits as Quit does.
    Bind(wxEVT_CLOSE_WINDOW, Guarded(output,
                                     [this](wxCloseEvent&)
                                     {
                                         m_presenter.Quit();
                                         End();
                                     }));
    Bind(wxEVT_TIMER, Guarded(output, [this](wxTimerEvent&) { TryAgain(); }));
    m_timer.Start(CCatalogueWaitPresenter::kTryMilliseconds);
    Show();
    quit->SetFocus();
}

wxString CCatalogueWaitDlg::GetMessage() const
{
    return m_message->GetLabel();
}

void CCatalogueWaitDlg::TryAgain()
{
    if (m_ended)
        return;
    if (m_presenter.Try() != CatalogueWait::Wait)
        End();
    else if (m_presenter.TextChanged())
        ShowText();
}

void CCatalogueWaitDlg::ShowText()
{
    m_message->SetLabel(wxString::FromUTF8(m_presenter.Text()));
    m_message->Wrap(CSplashWnd::kWidth - 2 * kMargin);
    GetSizer()->SetSizeHints(this);
    Layout();
}

void CCatalogueWaitDlg::End()
{
    if (m_ended)
        return;
    m_ended = true;
    m_timer.Stop();
    // The window stays until the start has gone on (the main window is
    // there): the program ends when its last window goes.
    try
    {
        if (m_onEnd)
            m_onEnd(m_presenter.State());
    }
    catch (...)
    {
        Destroy();
        throw;
    }
    Destroy();
}

} // namespace toroxa
