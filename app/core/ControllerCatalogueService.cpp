// The catalogue service over the process's catalogue controller, with the
// questions the controller asks while it writes (messages 2001 and 2002).

#include "app/core/CatalogueService.h"

#include "catalogue/CatalogueLock.h"
#include "catalogue/CatalogueLookup.h"
#include "catalogue/DbControllerInterface.h"
#include "catalogue/DbControllerQuestions.h"
#include "catalogue/SeedCatalogue.h"
#include "catalogue/StatusCodes.h"
#include "catalogue/odbc/DataSource.h"
#include "framework/InstallLayout.h"
#include "ports/MessagePort.h"

#include <memory>
#include <optional>
#include <utility>

namespace toroxa
{
namespace
{

/// The catalogue's questions as numbered message boxes. The service is made
/// before the shell's ports, so it keeps a framework port of its own.
class CMessageBoxQuestions : public ICatalogueQuestions
{
public:
    CatalogueAnswer AskOverwrite(const CCore&) override
    {
        const int answer = m_messages.Ask(AppMessage::OverwriteCore);
        if (answer == -1)
            return CatalogueAnswer::Unavailable;
        return answer == IDYES ? CatalogueAnswer::Yes : CatalogueAnswer::No;
    }

    void NotifyDuplicate(const CWire&) override { m_messages.Inform(AppMessage::DuplicateWire); }

private:
    CFrameworkMessagePort m_messages;
};

/// text as a sentence: with a full stop at its end when it has none.
std::string Sentence(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    if (!text.empty() && text.back() != '.' && text.back() != '!' && text.back() != '?')
        text += '.';
    return text;
}

const char* const kFreshCopyAdvice =
    "close Toroxa, move that file away and start Toroxa again to get a fresh copy of the shipped catalogue.";

class CControllerCatalogueService : public ICatalogueService
{
public:
    SCatalogueClaim ClaimCatalogue() override
    {
        SCatalogueClaim claim;
        try
        {
            claim.file = CatalogueConnectionTarget().GetFile();
        }
        catch (const std::exception&)
        {
            // No catalogue file to mark: the connection tells why.
            return claim;
        }
        if (claim.file.empty() || (m_catalogueOpen.Held() && claim.file == m_openFile))
            return claim;
        m_catalogueOpen = CCatalogueLock::TryHoldOpen(claim.file, claim.outcome, claim.why);
        if (claim.outcome == CCatalogueLock::OpenTry::Rewriting)
        {
            claim.holder = ReadCatalogueHolder(claim.file);
            m_openFile.clear();
        }
        else
        {
            // Held, or a lock file that cannot be used: the start goes on
            // and PrepareDefault does not try again.
            m_openFile = claim.file;
        }
        return claim;
    }

    SCataloguePreparation PrepareDefault() override
    {
        SCataloguePreparation result;
        HoldCatalogueOpen();
        const std::string root = kvsGetInstallRoot();
        const SeedOutcome outcome = PrepareDefaultCatalogue(
            root.empty() ? std::filesystem::path() : ShippedCatalogueFile(root), result.message);
        result.failed = outcome == SeedOutcome::Failed || outcome == SeedOutcome::NoShipped;
        return result;
    }

    void TestConnection() override { Controller().TestConnection(); }

    std::string DescribeConnectionProblem() const override
    {
        const CDbControllerInterface& c = *CDbControllerInterface::GetInstance();
        const std::string problem = Sentence(c.GetConnectionProblem());
        const std::optional<CConnectionTarget> target = Target();
        if (target && target->GetKind() == CConnectionTarget::Kind::DataSourceName &&
            c.GetConnectionFailure() == kStatusServerGone)
            return "The data source \"" + target->GetText() + "\" cannot be reached: " + problem +
                   " Its database server does not answer: check that the server is running and "
                   "reachable from this computer and that the data source's entry in the ODBC "
                   "configuration (~/.odbc.ini or /etc/odbc.ini) names it, then start Toroxa again; or "
                   "remove the data source so that Toroxa uses its own catalogue.";
        if (target && target->GetKind() == CConnectionTarget::Kind::DataSourceName &&
            c.GetConnectionFailure() == kStatusLoginRefused)
            return "The database server of the data source \"" + target->GetText() +
                   "\" is running but refused the login: " + problem +
                   " Check the database, the user name and the password in the data source's entry in the "
                   "ODBC "
                   "configuration (~/.odbc.ini or /etc/odbc.ini), or ask the server's administrator whether "
                   "that "
                   "user may connect to that database; or remove the data source so that Toroxa uses its own "
                   "catalogue.";
        if (target && target->GetKind() == CConnectionTarget::Kind::DataSourceName)
            return "The data source \"" + target->GetText() + "\" cannot be reached: " + problem +
                   " Correct its entry in the ODBC configuration (~/.odbc.ini or /etc/odbc.ini), or remove the "
                   "data source so that Toroxa uses its own catalogue.";
        if (target && !target->GetFile().empty())
            return "The catalogue file \"" + target->GetFile().string() + "\" cannot be opened: " + problem +
                   " Check that file, or " + kFreshCopyAdvice;
        return "The component catalogue cannot be reached: " + problem;
    }

    std::string DescribeLoadProblem() const override
    {
        const CDbControllerInterface& c = *CDbControllerInterface::GetInstance();
        const int cause = c.GetLoadFailureCause();
        const std::optional<CConnectionTarget> target = Target();
        // A lock or a server gone is no fault of the catalogue: the advice
        // to set the file aside is kept for a file that cannot be read.
        if (cause == kStatusCatalogueBusy && target)
            return "The " + target->Describe() +
                   " is in use: another program holds it locked. Wait until that program is done or "
                   "close it, then start Toroxa again. The catalogue itself is not damaged: keep it.";
        if (cause == kStatusLoginRefused && target)
            return "The database server of the " + target->Describe() +
                   " refused the login while the catalogue was read. Ask its administrator whether this user "
                   "may connect to the catalogue's database, then start Toroxa again.";
        if (cause == kStatusServerGone && target)
            return "The database server of the " + target->Describe() +
                   " went away while the catalogue was read. Check that the server is running and reachable "
                   "from this computer, then start Toroxa again.";
        // A list left empty (no cause) or a row looked for and not found is
        // no fault of the file.
        const bool unreadable = cause != 0 && cause != kNoData;
        if (target && target->GetKind() == CConnectionTarget::Kind::DataSourceName)
            return unreadable ? "The data source \"" + target->GetText() +
                                    "\" cannot be read. Check its entry in the ODBC configuration and the "
                                    "database it names."
                              : "The catalogue in use is the data source \"" + target->GetText() + "\".";
        if (!target || target->GetFile().empty())
            return {};
        const std::string file = "\"" + target->GetFile().string() + "\"";
        if (unreadable)
            return "The catalogue file " + file + " cannot be read. Check it, or " + kFreshCopyAdvice;
        return "The catalogue in use is the file " + file + "." +
               (HoldsNothing(c)
                    ? std::string(" To start from the shipped catalogue instead, ") + kFreshCopyAdvice
                    : std::string());
    }

    void SetStatusCallback(CatalogueStatusCallback callback) override
    {
        Controller().SetErrorCallback(std::move(callback));
    }

    void LoadDatabase() override { Controller().LoadDatabase(); }

    bool LeavesCatalogueUnusable(int status) const override
    {
        return CDbControllerInterface::LeavesCatalogueUnusable(status);
    }

    void FreeCaches() override { Controller().FreeCaches(); }

    std::string LoadedSummary() const override
    {
        CDbControllerInterface& c = *CDbControllerInterface::GetInstance();
        const std::optional<CConnectionTarget> target = Target();
        const std::string where = target ? target->Describe() : std::string("the catalogue");
        c.NoteCoresWithoutMaterial();
        SCatalogueCounts counts;
        std::string summary = "Catalogue loaded from " + where + ".";
        if (c.CountRecords(counts) == 0)
            summary = "Catalogue loaded from " + where + ": " + std::to_string(counts.vendors) +
                      " vendors, " + std::to_string(counts.cores) + " cores, " +
                      std::to_string(counts.materials) + " materials, " + std::to_string(counts.wires) +
                      " wires, " + std::to_string(counts.insulations) + " insulation materials.";
        for (const std::string& note : c.OpenNotes())
            summary += " " + note;
        if (!c.AgeNote().empty())
            summary += " " + c.AgeNote();
        return summary;
    }

private:
    /// Marks the program's own catalogue file open for as long as the
    /// program runs, so that toroxa-update-catalogue refuses meanwhile,
    /// unless ClaimCatalogue has settled it; it waits here while an update
    /// works on it.
    void HoldCatalogueOpen()
    {
        try
        {
            const std::filesystem::path file = CatalogueConnectionTarget().GetFile();
            if (!file.empty() && file == m_openFile)
                return;
            m_catalogueOpen = file.empty() ? CCatalogueLock() : CCatalogueLock::HoldOpen(file);
            m_openFile = file;
        }
        catch (const std::exception&)
        {
            // No catalogue file to mark: the connection tells why.
        }
    }

    /// Whether the catalogue holds no record at all: only then is a fresh
    /// copy advised for a catalogue that can be read (it would set aside
    /// nothing the user entered).
    static bool HoldsNothing(const CDbControllerInterface& c)
    {
        SCatalogueCounts counts;
        return c.CountRecords(counts) == 0 && counts.vendors == 0 && counts.cores == 0 &&
               counts.materials == 0 && counts.wires == 0 && counts.insulations == 0;
    }

    /// The catalogue the controller connects to, or nothing when there is none.
    static std::optional<CConnectionTarget> Target()
    {
        try
        {
            return CDbControllerInterface::GetInstance()->GetConnectionTarget();
        }
        catch (const std::exception&)
        {
            return std::nullopt;
        }
    }

    CDbControllerInterface& Controller()
    {
        CDbControllerInterface& controller = *CDbControllerInterface::GetInstance();
        if (!m_questionsInstalled)
        {
            controller.SetQuestions(std::make_shared<CMessageBoxQuestions>());
            m_questionsInstalled = true;
        }
        return controller;
    }

    bool m_questionsInstalled = false;
    CCatalogueLock m_catalogueOpen;
    std::filesystem::path m_openFile; ///< the file the mark was settled for (held, or cannot be had)
};

} // namespace

ICatalogueService& DefaultCatalogueService()
{
    static CControllerCatalogueService service;
    return service;
}

} // namespace toroxa
