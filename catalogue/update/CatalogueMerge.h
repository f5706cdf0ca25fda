#pragma once
// The update's merge: the user's records of the old catalogue carried into
// the new one (the shipped catalogue's copy), with the old one attached to the
// same connection as "old". A record is the user's unless an earlier version
// shipped it (the history of the shipped rows, README.md); what was kept, and
// the earlier shipped records that gave way, are told a line per table, and
// every record not carried over as it was is named with its old and new
// values in a report, which the update writes beside the catalogue once the
// new one is in place. What the catalogue's owner added beside the
// catalogue's own (tables, views, indexes, triggers, columns of its tables)
// is carried over as it is, or the merge throws, naming each that cannot be
// and why.

#include <filesystem>
#include <string>
#include <vector>

namespace toroxa
{

class CIDSQLDirect;

/// Carries the user's records of "old" into the connection's main catalogue
/// in one transaction; lines tell what was kept, report is the text of the
/// report of every record named (empty when none is).
void MergeUserCatalogue(CIDSQLDirect& db, std::vector<std::string>& lines, std::string& report);

/// The line that names where the report was written, or that it could not be.
std::string ReportLine(const std::filesystem::path& report, bool written);

} // namespace toroxa
