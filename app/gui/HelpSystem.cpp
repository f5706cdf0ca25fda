#include "app/gui/HelpSystem.h"

#include "app/core/HelpTopics.h"
#include "ports/wx/Placement.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>

#include <filesystem>
#include <map>
#include <system_error>

namespace toroxa
{
namespace
{

std::map<const wxWindow*, unsigned>& ContextIds()
{
    static std::map<const wxWindow*, unsigned> ids;
    return ids;
}

// The help frame is placed over the main window between its creation and
// its first show. Placed only after wxHtmlHelpController::Display, which
// creates and shows it, GTK has already laid it out once at a stand-in size
// of 2 by 1 pixels, too small for its tool bar; a position and client size
// set before the first show avoid that, as for every window.
class CHelpController : public wxHtmlHelpController
{
public:
    using wxHtmlHelpController::wxHtmlHelpController;

protected:
    wxHtmlHelpFrame* CreateHelpFrame(wxHtmlHelpData* data) override
    {
        auto* frame = new wxHtmlHelpFrame(data);
        frame->SetController(this);
        frame->SetTitleFormat(m_titleFormat);
        frame->Create(m_parentWindow, wxID_ANY, wxEmptyString, m_FrameStyle, m_Config, m_ConfigRoot);
        frame->SetShouldPreventAppExit(m_shouldPreventAppExit);
        const wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
        PlaceOverOwner(*frame, main, ShareOfOwner(main, 0.8, wxSize(900, 640)));
        m_helpFrame = frame;
        return frame;
    }
};

} // namespace

CHelpSystem::CHelpSystem() = default;

CHelpSystem::~CHelpSystem() = default;

int CHelpSystem::Initialize()
{
    const std::filesystem::path book = FindHelpBook(kHelpBook);
    if (book.empty())
        return kHelpErrorBookNotFound;
    if (!m_controller)
        m_controller = std::make_unique<CHelpController>(wxHF_DEFAULT_STYLE);
    const wxString project = wxString::FromUTF8((book / (std::string(kHelpBook) + ".hhp")).string());
    if (!m_controller->AddBook(wxFileName(project)))
        return kHelpErrorBookNotFound;
    m_bookFolder = book.string();
    const std::filesystem::path documentation = FindHelpBook(kDocumentationBook);
    if (!documentation.empty() &&
        m_controller->AddBook(wxFileName(
            wxString::FromUTF8((documentation / (std::string(kDocumentationBook) + ".hhp")).string()))))
        m_documentationFolder = documentation.string();
    return 0;
}

int CHelpSystem::ShowTag(const std::string& book, const std::string& tag)
{
    m_lastTag = tag;
    if (!m_controller)
        return kHelpErrorNotInitialised;
    const std::string& folder = book == kDocumentationBook ? m_documentationFolder : m_bookFolder;
    if (folder.empty())
        return kHelpErrorBookNotFound;
    std::error_code error;
    const std::filesystem::path page = HelpPagePath(folder, tag);
    if (!std::filesystem::is_regular_file(page, error))
        return kHelpErrorTopicNotFound;
    // A new help window opens over the main window, large enough for the
    // contents beside a page (CPlacedHelpFrame); one the user has moved
    // stays where it is.
    if (!m_controller->Display(wxString::FromUTF8(page.filename().string())))
        return kHelpErrorTopicNotFound;
    return 0;
}

void CHelpSystem::SetContextHelpId(wxWindow* window, unsigned id)
{
    if (!window)
        return;
    auto& ids = ContextIds();
    const bool known = ids.count(window) != 0;
    if (id == 0)
    {
        ids.erase(window);
        return;
    }
    ids[window] = id;
    if (!known)
        window->Bind(wxEVT_DESTROY,
                     [window](wxWindowDestroyEvent& event)
                     {
                         if (event.GetEventObject() == window)
                             ContextIds().erase(window);
                         event.Skip();
                     });
}

unsigned CHelpSystem::FindContextHelpId(const wxWindow* window)
{
    // A control answers with its own id or that of the page or frame it
    // sits on; a top-level window's id counts only when it has the focus
    // itself, so that the step on screen decides for the main window's
    // other panes.
    const auto& ids = ContextIds();
    for (const wxWindow* current = window; current; current = current->GetParent())
    {
        if (current != window && current->IsTopLevel())
            break;
        const auto it = ids.find(current);
        if (it != ids.end())
            return it->second;
    }
    return 0;
}

wxWindow* CHelpSystem::GetHelpWindow() const
{
    return m_controller ? m_controller->GetFrame() : nullptr;
}

} // namespace toroxa
