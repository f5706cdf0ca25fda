#pragma once
// Bringing the program's own SQLite catalogue up to date: the shipped
// catalogue, with what the user added to the old one.
//
// What is kept of the old catalogue is the merge's (CatalogueMerge): every
// record the user entered, through this version or an earlier one, stays the
// user's; an earlier version's shipped rows give way to today's; every record
// not carried over as it was is named with its old and new values.
//
// The files are handled as the importer handles them (CatalogueRewrite.h):
// one update at a time, and none while a Toroxa program has the catalogue
// open (CatalogueLock). The old catalogue is held locked for writing from
// its read to the end, so that a write another connection begins meanwhile
// is refused as busy, and an update that meets a write under way waits for
// it, saying so, then refuses. The new catalogue takes the old one's place
// inside one SQLite transaction on the old file itself: a connection still
// open on it sees the new catalogue after the update and its writes land
// there. The old file, as it was, stays beside the new one under a name of
// its own, and the report of the records not carried over as they were is
// written only once the new catalogue is in place. A failure leaves the
// catalogue as it was and says why.
//
// A shared catalogue (a data source) is not the update's: it is filled again
// (SharedCatalogueRefill).

#include "catalogue/CatalogueAge.h"
#include "catalogue/odbc/DataSource.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace toroxa
{

struct SCatalogueUpdate
{
    bool updated = false;
    /// Where the old catalogue was kept (when updated).
    std::filesystem::path oldCopy;
    /// What was kept and what gave way, a line per table, and where the
    /// report of every record not carried over as it was lies; or why
    /// nothing was done.
    std::vector<std::string> lines;
};

struct SCatalogueUpdateOptions
{
    /// How long the update waits for another connection's lock on the old
    /// catalogue before it refuses as busy.
    int busyWaitMs = kSqliteBusyTimeoutMs;
    /// Called once the merged catalogue is made, while the old one is held
    /// locked, just before it is replaced (tests: what another connection
    /// meets in the middle of an update).
    std::function<void()> whileLocked;
    /// Told a line before the update waits for another program's lock;
    /// unset, the line goes to the standard error.
    std::function<void(const std::string& line)> waiting;
};

/// Builds the up-to-date catalogue from the shipped one and the user's
/// catalogue file, keeps the old file beside it and puts the new one in its
/// place. Nothing is changed when it fails (lines say why).
SCatalogueUpdate UpdateUserCatalogue(const std::filesystem::path& shipped,
                                     const std::filesystem::path& catalogue,
                                     const SCatalogueUpdateOptions& options = {});

} // namespace toroxa
