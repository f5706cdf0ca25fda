#pragma once
// A start while a tool rewrites the program's own catalogue file
// (toroxa-update-catalogue, toroxa-import --sqlite): the program neither
// copies nor opens the catalogue then. It says which tool holds which
// catalogue and that it starts when the tool is done, tries again until the
// tool lets go, and lets the user quit meanwhile. A lock file that cannot be
// used is no reason to wait: the start goes on and says what that means.
// The wx window over it is app/gui/CatalogueWaitDlg.

#include "app/core/CatalogueService.h"

#include <string>

namespace toroxa
{

/// Where a start stands with its catalogue.
enum class CatalogueWait
{
    Start, ///< the catalogue is the program's (or cannot be marked): go on with the start
    Wait,  ///< a tool rewrites the catalogue: show Text() and try again
    Quit,  ///< the user gave the start up: end without touching the catalogue
};

class CCatalogueWaitPresenter
{
public:
    /// How often the window tries again while it waits (milliseconds).
    static constexpr int kTryMilliseconds = 200;

    explicit CCatalogueWaitPresenter(ICatalogueService& catalogue) : m_catalogue(catalogue) {}

    /// One try at the catalogue, without waiting. Once the start goes on
    /// or is given up, nothing more is tried.
    CatalogueWait Try();

    /// The user quits while waiting.
    void Quit();

    CatalogueWait State() const { return m_state; }

    /// The window's title.
    static std::string Title();

    /// While waiting: which tool holds which catalogue, and that the program
    /// starts when it is done.
    const std::string& Text() const { return m_text; }

    /// Whether the last try changed Text() (another tool took over).
    bool TextChanged() const { return m_textChanged; }

    /// Once started: a line for the output window when the catalogue could
    /// not be marked open (why, what to do and what that means); empty
    /// otherwise.
    const std::string& StartNote() const { return m_startNote; }

private:
    ICatalogueService& m_catalogue;
    CatalogueWait m_state = CatalogueWait::Wait;
    std::string m_text;
    bool m_textChanged = false;
    std::string m_startNote;
};

} // namespace toroxa
