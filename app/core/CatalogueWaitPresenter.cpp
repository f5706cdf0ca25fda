#include "app/core/CatalogueWaitPresenter.h"

#include <utility>

namespace toroxa
{
namespace
{

// "toroxa-update-catalogue (process 4711) is updating", with the verb of
// what the tool does to the catalogue.
std::string WhoDoesWhat(const SCatalogueHolder& holder)
{
    const bool import = holder.tool == RewriterName(CatalogueRewriter::Import);
    return holder.Describe() + (import ? " is rewriting" : " is updating");
}

std::string WaitingText(const SCatalogueClaim& claim)
{
    return WhoDoesWhat(claim.holder) + " Toroxa's catalogue \"" + claim.file.string() +
           "\".\n\nToroxa will start as soon as it is done.\n\nIf it does not end, look at the terminal "
           "it runs in: it may be stopped (Ctrl-Z; resume it with fg) or wait for another program.";
}

std::string UnmarkedNote(const SCatalogueClaim& claim)
{
    return "Toroxa cannot mark its catalogue \"" + claim.file.string() + "\" as open: " + claim.why +
           ". Until that is mended, toroxa-update-catalogue or toroxa-import --sqlite could replace the "
           "catalogue while Toroxa runs.";
}

} // namespace

CatalogueWait CCatalogueWaitPresenter::Try()
{
    m_textChanged = false;
    if (m_state != CatalogueWait::Wait)
        return m_state;
    const SCatalogueClaim claim = m_catalogue.ClaimCatalogue();
    switch (claim.outcome)
    {
    case CCatalogueLock::OpenTry::Rewriting:
    {
        std::string text = WaitingText(claim);
        m_textChanged = text != m_text;
        m_text = std::move(text);
        return m_state;
    }
    case CCatalogueLock::OpenTry::NoLockFile:
        m_startNote = UnmarkedNote(claim);
        break;
    case CCatalogueLock::OpenTry::Held:
        break;
    }
    m_state = CatalogueWait::Start;
    return m_state;
}

void CCatalogueWaitPresenter::Quit()
{
    if (m_state == CatalogueWait::Wait)
        m_state = CatalogueWait::Quit;
}

std::string CCatalogueWaitPresenter::Title()
{
    return "Toroxa is waiting for its catalogue";
}

} // namespace toroxa
