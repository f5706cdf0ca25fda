#pragma once
// The age of a catalogue's data and the origin of its AL/gap rows.
//
// The importer stamps each catalogue it writes with the version of the data
// it was made from (kShippedDataVersion) and of the gap model that worked out
// its computed AL/gap rows (kGapModelVersion), and marks where each row with a
// gap comes from (AlGapOrigin), with the AL of the row it marks. A catalogue
// made before the stamp holds neither: its data are older than version 1 and
// its rows count as the gap model's. A load tells a catalogue older than the program's own data once,
// with what it lacks and how to bring it up to date.

#include "catalogue/CoreRecords.h"
#include "catalogue/Schema.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toroxa
{

class CIDSQLDirect;

/// The version of the data this program ships (catalogue/data and the
/// importer's rules). Raise it, and add a line to the history in
/// CatalogueAge.cpp, whenever a catalogue made from the new data would
/// design differently from one made before.
inline constexpr int kShippedDataVersion = 1;

/// The version of the gap model the importer works the computed gapped AL
/// rows out with: 1 before the fringing of the gap's faces, 2 with it.
inline constexpr int kGapModelVersion = 2;

/// The stamp's names in CatalogueStamp.
inline constexpr std::string_view kStampDataVersion = "data_version";
inline constexpr std::string_view kStampGapModel = "gap_model";

/// An origin as stored in AlGapOrigin.Origin: "maker", "user", "model"
/// (Unknown is stored as "model").
std::string_view OriginText(EAlOrigin origin);
/// The origin of a stored text; nothing for a text the program does not know.
std::optional<EAlOrigin> OriginOfText(std::string_view text);

/// An origin record as stored: its text, and the AL of the row it marks
/// (nothing where the record holds none, as in a catalogue made before the
/// records carried it).
struct SOriginMark
{
    std::string text;
    std::optional<double> al;
};

/// Whether two ALs read back from the catalogue are one stored value (a
/// driver may give a double's text in 15 digits).
bool SameStoredAl(double a, double b);

/// How a stored row reads. A row without a gap and every row of a catalogue
/// without AlGapOrigin (marksHeld false) are the gap model's; else a row is
/// what its record says when the record marks the row's AL or carries none,
/// and the user's when its record marks another AL (a writer that marks no
/// origin changed the row since), holds a text the program does not know, or
/// when it has no record (a writer that marks no origin added it).
EAlOrigin StoredOrigin(double al, double gap, bool marksHeld, const SOriginMark* mark);

/// The stored Source of a row the importer worked out: "gap model <n>".
std::string GapModelSource(int version = kGapModelVersion);

/// What a catalogue's stamp says; 0 for what it does not hold.
struct SCatalogueStamp
{
    int dataVersion = 0;
    int gapModel = 0;
};

/// Reads the stamp (all 0 for a catalogue without one).
SCatalogueStamp ReadCatalogueStamp(CIDSQLDirect& db);

/// How a catalogue is brought up to date, told with its age.
enum class CatalogueKind
{
    PerUserFile, ///< the program's own SQLite catalogue
    Shared,      ///< a data source
};

/// An AL/gap row that tells the earlier versions' shipped data apart.
struct SAgeProbe
{
    std::string part;
    std::string material;
    double gap = 0.0;
    double al = 0.0;
};

/// What the load reads for the age of a catalogue without a stamp (none
/// for one with a stamp): the few rows that tell which earlier version's
/// shipped data it holds, in one small query.
std::vector<SAgeProbe> ReadAgeProbes(CIDSQLDirect& db, const SCatalogueStamp& stamp);

/// The line a load tells for a catalogue older than the program's data:
/// what it lacks and holds from an older model, as the version its data
/// came from (the stamp, else the probe rows) tells, and how to bring it up
/// to date. Empty when the catalogue is as new as the program's data or
/// newer.
std::string CatalogueAgeNote(const SCatalogueStamp& stamp, CatalogueKind kind,
                             const std::vector<SAgeProbe>& probes = {});

} // namespace toroxa
