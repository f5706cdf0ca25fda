#pragma once
// The catalogue steps of start-up, File > Initialize and exit, behind one
// small interface so that the application does not depend on how the
// catalogue controller is built. DefaultCatalogueService() is the one the
// program uses; tests hand in their own.

#include "catalogue/CatalogueLock.h"
#include "catalogue/odbc/StatusCode.h"

#include <filesystem>
#include <functional>
#include <string>

namespace toroxa
{

/// Receives a status whose text belongs in the output window (with the table
/// of a refused right).
using CatalogueStatusCallback = std::function<void(const CStatus& status)>;

/// The outcome of preparing the default catalogue on first start.
struct SCataloguePreparation
{
    bool failed = false; ///< there is no catalogue to connect to (nothing was made)
    std::string message; ///< for the output window; empty when there is nothing to say
};

/// What a start met at the program's own catalogue file.
struct SCatalogueClaim
{
    /// Held also when the catalogue is a data source (no file of the
    /// program's own to mark).
    CCatalogueLock::OpenTry outcome = CCatalogueLock::OpenTry::Held;
    std::filesystem::path file; ///< the catalogue file; empty for a data source
    SCatalogueHolder holder;    ///< the tool that rewrites it (Rewriting)
    std::string why;            ///< why the lock file cannot be used, and what to do (NoLockFile)
};

class ICatalogueService
{
public:
    virtual ~ICatalogueService() = default;

    /// Start-up's first catalogue step, before the catalogue is copied or
    /// opened: marks the program's own catalogue file open for as long as
    /// the program runs (so that toroxa-update-catalogue and toroxa-import
    /// --sqlite refuse meanwhile), without waiting. While a tool rewrites the
    /// file the start tries again (CCatalogueWaitPresenter); once held, or
    /// when the lock file cannot be used, PrepareDefault takes the claim as
    /// it is.
    virtual SCatalogueClaim ClaimCatalogue() { return {}; }

    /// First start of the embedded catalogue: copies the shipped one when
    /// the user's catalogue file does not exist. Never makes an empty one.
    /// Without a claim made before, it marks the catalogue open itself and
    /// waits meanwhile while a tool rewrites it.
    virtual SCataloguePreparation PrepareDefault() = 0;

    /// Connects once and lets go; throws 53 as an unsigned int when the
    /// catalogue cannot be reached.
    virtual void TestConnection() = 0;

    /// After a failed TestConnection: one line that names the data source or
    /// the catalogue file, gives the driver's own words and says what to
    /// change (empty when there is nothing to add). Never a connection string.
    virtual std::string DescribeConnectionProblem() const { return {}; }

    /// After a failed load: one line that names the catalogue in use and
    /// what to do about it (empty when there is nothing to add).
    virtual std::string DescribeLoadProblem() const { return {}; }

    /// Installs the callback through which the catalogue reports status.
    virtual void SetStatusCallback(CatalogueStatusCallback callback) = 0;

    /// Loads every cached list; throws the failure code as an unsigned int
    /// (54 no vendors, 17 no wires, 18 no cores, 21 no materials, 23 no
    /// insulations, and the others the controller names).
    virtual void LoadDatabase() = 0;

    /// True for a load failure after which the catalogue cannot serve the
    /// wizard, so that File > New must stay disabled until a reload.
    virtual bool LeavesCatalogueUnusable(int status) const = 0;

    /// Frees the cached lists (at exit).
    virtual void FreeCaches() = 0;

    /// One line naming the catalogue in use and what it holds, after a
    /// successful load (empty when there is nothing to say).
    virtual std::string LoadedSummary() const { return {}; }
};

/// The program's catalogue service, created on first use.
ICatalogueService& DefaultCatalogueService();

} // namespace toroxa
