#pragma once
// Bringing the program's own SQLite catalogue up to date: the shipped
// catalogue, with what the user added to the old one.
//
// Kept from the old catalogue: every vendor, core, part-to-material mapping,
// bobbin, wire and insulation material the shipped data do not hold (by the
// key of its table), each material the shipped data do not hold with its
// loss figures and engineering data, and its AL/gap rows: the rows a user
// entered (marked so: they stay as entered, also at a gap the shipped data
// hold) and the rows that carry no origin at a part, material and gap the
// shipped data do not hold. A row of the latter kind may be a user's or an
// earlier version's: it is kept as the gap model's and named, so that the
// user can enter it again when it is theirs. Rows an earlier importer marked
// as a maker's or the model's are the shipped data's own and give way to
// today's.
//
// The old file stays beside the new one, under a name of its own; the new
// catalogue replaces the old in one rename, so a failure leaves the
// catalogue as it was.

#include <filesystem>
#include <string>
#include <vector>

namespace toroxa
{

struct SCatalogueUpdate
{
    bool updated = false;
    /// Where the old catalogue was kept (when updated).
    std::filesystem::path oldCopy;
    /// What was kept, a line per table, and the rows that could not be told
    /// apart from an earlier version's data; or why nothing was done.
    std::vector<std::string> lines;
};

/// Builds the up-to-date catalogue from the shipped one and the user's
/// catalogue file, keeps the old file beside it and puts the new one in its
/// place. Nothing is changed when it fails (lines say why).
SCatalogueUpdate UpdateUserCatalogue(const std::filesystem::path& shipped,
                                     const std::filesystem::path& catalogue);

} // namespace toroxa
