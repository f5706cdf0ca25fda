#pragma once
// The age of a catalogue's data and the origin of its AL/gap rows.
//
// The importer stamps each catalogue it writes with the version of the data
// it was made from (kShippedDataVersion) and of the gap model that worked out
// its computed AL/gap rows (kGapModelVersion), and marks where each row with a
// gap comes from (AlGapOrigin), with the AL of the row it marks. A catalogue
// made before the stamp holds neither: its data are older than version 1 and
// its rows count as the gap model's, until a save of AL/gap rows makes its
// origins (the rows it held then marked the gap model's). Such a catalogue's
// version is told by a few of its rows (the probe rows); the first save of
// AL/gap rows into it, which may drop or change them, keeps that version in
// its stamp (kStampEarlierData). A load tells a catalogue older than the
// program's own data once, with what it lacks and how to bring it up to date.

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

/// The stamp's names in CatalogueStamp. A catalogue made before the stamp
/// holds at most kStampEarlierData: the earlier version whose shipped data
/// its probe rows told when a save of AL/gap rows first went into it (a
/// program that does not know the name reads it as a catalogue without a
/// stamp, as before).
inline constexpr std::string_view kStampDataVersion = "data_version";
inline constexpr std::string_view kStampGapModel = "gap_model";
inline constexpr std::string_view kStampEarlierData = "earlier_data";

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

/// What a catalogue's stamp says; 0 (empty) for what it does not hold.
struct SCatalogueStamp
{
    int dataVersion = 0;
    int gapModel = 0;
    std::string earlierData; ///< kStampEarlierData: an earlier version's name, as "4fcbfe1"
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
/// for one with a stamp, or whose stamp keeps the earlier version its data
/// came from): the few rows that tell which earlier version's shipped data
/// it holds, in one small query.
std::vector<SAgeProbe> ReadAgeProbes(CIDSQLDirect& db, const SCatalogueStamp& stamp);

/// The earlier version whose shipped data the probe rows tell, as
/// kStampEarlierData holds it ("4fcbfe1"); empty when they tell none.
std::string EarlierDataOf(const std::vector<SAgeProbe>& probes);

/// What a load knows of a catalogue's age: its stamp, whether it holds the
/// origins of its AL/gap rows (AlGapOrigin), and its probe rows
/// (ReadAgeProbes).
struct SCatalogueAge
{
    SCatalogueStamp stamp;
    bool originsHeld = false;
    std::vector<SAgeProbe> probes;
};

/// The line a load tells for a catalogue older than the program's data:
/// what it lacks and holds from an older model, as the version its data
/// came from (the stamp, else the probe rows) tells, which of its rows a
/// design follows, and how to bring it up to date. Empty when the catalogue
/// is as new as the program's data or newer.
std::string CatalogueAgeNote(const SCatalogueAge& age, CatalogueKind kind);

/// How a shared catalogue (a data source) is brought up to date, and what
/// that costs its team, as the age note and the update tool's refusal of a
/// data source tell it: "fill it again ...", without a full stop.
std::string SharedCatalogueRefill();

} // namespace toroxa
