#pragma once
// Help on wxWidgets: the HTML help books in a wxHtmlHelpController, topics
// shown by tag, and the context help ids windows carry (the id of the window
// with the focus, or of its nearest parent that has one, decides the topic).

#include <wx/window.h>

#include <memory>
#include <string>

class wxHtmlHelpController;

namespace toroxa
{

class CHelpSystem
{
public:
    CHelpSystem();
    ~CHelpSystem();
    CHelpSystem(const CHelpSystem&) = delete;
    CHelpSystem& operator=(const CHelpSystem&) = delete;

    /// Loads the program's books. 0 on success, else an error code of the
    /// help-error box (the book was not found).
    int Initialize();

    /// Shows the page of tag in book: 0 when shown, else an error code
    /// (help not initialised, book or topic not found).
    int ShowTag(const std::string& book, const std::string& tag);

    /// Gives a window its context help id (0 removes it).
    static void SetContextHelpId(wxWindow* window, unsigned id);

    /// The id of window or of its nearest parent below the top-level window
    /// that has one (the top-level window's own only when it is window); 0
    /// for none.
    static unsigned FindContextHelpId(const wxWindow* window);

    /// The tag of the last topic asked for.
    const std::string& GetLastTag() const { return m_lastTag; }

    /// The help window's frame while help is shown (tests).
    wxWindow* GetHelpWindow() const;

private:
    std::unique_ptr<wxHtmlHelpController> m_controller;
    std::string m_bookFolder;
    std::string m_documentationFolder;
    std::string m_lastTag;
};

} // namespace toroxa
