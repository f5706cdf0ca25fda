#pragma once
// The update's merge: the user's records of the old catalogue carried into
// the new one (the shipped catalogue's copy), with the old one attached to the
// same connection as "old". What was kept, and what could not be told apart
// from an earlier version's data, is told a line per table.

#include <string>
#include <vector>

namespace toroxa
{

class CIDSQLDirect;

/// Carries the user's records of "old" into the connection's main catalogue
/// in one transaction; lines tell what was kept.
void MergeUserCatalogue(CIDSQLDirect& db, std::vector<std::string>& lines);

} // namespace toroxa
