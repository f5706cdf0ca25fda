#include "catalogue/CatalogueAge.h"

#include "catalogue/Schema.h"
#include "catalogue/odbc/IDSQLDirect.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace toroxa
{
namespace
{

// What each version of the data brought a design, by version.
struct SDataVersion
{
    int version;
    const char* brought;
};

constexpr const char* kOrigins = "each gapped AL row's origin, so that a design follows the makers' tables "
                                 "and the rows a user entered and "
                                 "works out the rest with today's gap model";
// The same, of a catalogue whose origins a save of AL/gap rows made: the rows
// it held then were marked the gap model's.
constexpr const char* kOriginsBeforeTheirSave =
    "the origin of each gapped AL row it held before a save of AL/gap rows first marked their origins, so "
    "that a design follows the makers' tables and the rows a user entered among them and works out the rest "
    "with today's gap model";
constexpr const char* kMakersTables =
    "the makers' gapped AL tables of 25 stock sets (Ferroxcube RM8/I, RM12/I, E14/3.5/5, RM6/I, RM14/I and "
    "ER23/3.6/13; TDK RM 5 to RM 14, EP 13, EFD 15 to EFD 30, ETD 29/16/10, ETD 39/20/13, E 65/32/27 and PM "
    "50/39 to PM 114/93)";

constexpr SDataVersion kDataHistory[] = {
    {1, "each gapped AL row's origin and the makers' gapped AL tables of 25 stock sets"},
};

// The shipped data of the versions before the stamp, told apart by the AL of
// a few TDK rows (in the order of kProbeRows): what each holds and lacks
// against version 1.
struct SProbeRow
{
    const char* part;
    const char* material;
    double gap;
};

constexpr SProbeRow kProbeRows[] = {{"RM 8", "N41", 0.04}, {"PQ 32/30", "N97", 1.32}};

struct SEarlierData
{
    const char* name;
    double al[std::size(kProbeRows)];
    const char* told;
    const char* lacks; ///< the makers' tables it lacks
};

constexpr const char* kEarlierLacks =
    "the makers' gapped AL tables of the other 20 sets (Ferroxcube RM6/I, RM14/I and ER23/3.6/13; TDK RM 5, "
    "RM 6, RM 10, RM 14, EP 13, EFD 15 to EFD 30, ETD 29/16/10, ETD 39/20/13, E 65/32/27 and PM 50/39 to PM "
    "114/93, and RM 8 and RM 12 in N41)";

constexpr SEarlierData kEarlierData[] = {
    {"817f1bc",
     {1102.86, 143.901},
     "Its computed gapped AL rows are from gap model 1, before the fringing of the gap's faces: on the parts "
     "no "
     "maker's table covers they give from 77 % less to 9 % more AL than today's model. It lacks",
     kMakersTables},
    {"d246923",
     {1175.91, 180.819},
     "Its computed gapped AL rows are today's gap model's. It lacks",
     kMakersTables},
    {"4fcbfe1",
     {1216.57, 180.819},
     "Its computed gapped AL rows are today's gap model's, and it holds the makers' tables of 5 of the 25 "
     "stock "
     "sets that version 1 has (Ferroxcube RM8/I, RM12/I and E14/3.5/5; TDK RM 8 and RM 12 in N87); its rows "
     "of "
     "TDK RM 8 and RM 12 in N41 are carried over from the N87 tables, which TDK's own N41 tables put at "
     "other "
     "gaps (on RM 8, 250 nH at 0.30 mm in N87 and at 0.24 mm in N41). It lacks",
     kEarlierLacks},
};

// The earlier version whose probe rows the catalogue holds, if any.
const SEarlierData* EarlierData(const std::vector<SAgeProbe>& probes)
{
    for (const SEarlierData& data : kEarlierData)
    {
        std::size_t matched = 0;
        for (std::size_t i = 0; i < std::size(kProbeRows); ++i)
            for (const SAgeProbe& probe : probes)
                if (probe.part == kProbeRows[i].part && probe.material == kProbeRows[i].material &&
                    std::abs(probe.gap - kProbeRows[i].gap) < 1e-6 &&
                    std::abs(probe.al - data.al[i]) <= 1e-6 * data.al[i])
                    ++matched;
        if (matched == std::size(kProbeRows))
            return &data;
    }
    return nullptr;
}

const SEarlierData* EarlierDataNamed(const std::string& name)
{
    for (const SEarlierData& data : kEarlierData)
        if (name == data.name)
            return &data;
    return nullptr;
}

int WholeNumber(const std::string& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

} // namespace

std::string_view OriginText(EAlOrigin origin)
{
    switch (origin)
    {
    case EAlOrigin::Maker:
        return "maker";
    case EAlOrigin::User:
        return "user";
    case EAlOrigin::Computed:
    case EAlOrigin::Unknown:
        break;
    }
    return "model";
}

std::optional<EAlOrigin> OriginOfText(std::string_view text)
{
    for (const EAlOrigin origin : {EAlOrigin::Maker, EAlOrigin::User, EAlOrigin::Computed})
        if (text == OriginText(origin))
            return origin;
    return std::nullopt;
}

bool SameStoredAl(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b));
}

EAlOrigin StoredOrigin(double al, double gap, bool marksHeld, const SOriginMark* mark)
{
    if (!(gap > 0) || !marksHeld)
        return EAlOrigin::Computed;
    if (!mark || (mark->al && !SameStoredAl(*mark->al, al)))
        return EAlOrigin::User;
    return OriginOfText(mark->text).value_or(EAlOrigin::User);
}

std::string GapModelSource(int version)
{
    return "gap model " + std::to_string(version);
}

SCatalogueStamp ReadCatalogueStamp(CIDSQLDirect& db)
{
    SCatalogueStamp stamp;
    if (!CatalogueHasTable(db, kTableCatalogueStamp))
        return stamp;
    db.ExecuteQuery("SELECT Name, Value FROM " + std::string(kTableCatalogueStamp));
    while (db.Fetch())
    {
        const std::string name = db.GetColumn(1);
        if (name == kStampDataVersion)
            stamp.dataVersion = WholeNumber(db.GetColumn(2));
        else if (name == kStampGapModel)
            stamp.gapModel = WholeNumber(db.GetColumn(2));
        else if (name == kStampEarlierData)
            stamp.earlierData = db.GetColumn(2);
    }
    return stamp;
}

std::vector<SAgeProbe> ReadAgeProbes(CIDSQLDirect& db, const SCatalogueStamp& stamp)
{
    std::vector<SAgeProbe> probes;
    if (stamp.dataVersion != 0 || !stamp.earlierData.empty())
        return probes;
    std::string rows;
    std::vector<CSqlParam> values;
    for (const SProbeRow& row : kProbeRows)
    {
        rows += std::string(rows.empty() ? "" : " OR ") +
                "(Manufacturer_Part_Number = ? AND MaterialName = ? AND Gap > ? AND Gap < ?)";
        values.insert(values.end(), {row.part, row.material, row.gap - 1e-6, row.gap + 1e-6});
    }
    db.ExecuteQuery("SELECT Manufacturer_Part_Number, MaterialName, " + NumberColumn("Gap", db.GetDialect()) +
                        ", " + NumberColumn("ALValue", db.GetDialect()) +
                        " FROM AlGap WHERE Manufacturer = 'TDK' AND (" + rows + ")",
                    values);
    while (db.Fetch())
        probes.push_back({db.GetColumn(1), db.GetColumn(2), db.GetColumnDouble(3).value_or(0.0),
                          db.GetColumnDouble(4).value_or(0.0)});
    return probes;
}

std::string EarlierDataOf(const std::vector<SAgeProbe>& probes)
{
    const SEarlierData* data = EarlierData(probes);
    return data ? data->name : std::string();
}

std::string CatalogueAgeNote(const SCatalogueAge& age, CatalogueKind kind)
{
    const SCatalogueStamp& stamp = age.stamp;
    if (stamp.dataVersion >= kShippedDataVersion)
        return {};
    const std::string ships =
        "this version of Toroxa ships version " + std::to_string(kShippedDataVersion) + ".";
    // Which rows a design follows: none of a catalogue without origins; of
    // one whose origins a save made, those entered since.
    const char* origins = age.originsHeld ? kOriginsBeforeTheirSave : kOrigins;
    const std::string followed =
        age.originsHeld
            ? " Its gapped AL rows carry their origin since that save: a design follows the rows "
              "entered by hand since, and takes the rows it held before as the gap model's and "
              "works their gaps out with today's model, so a maker's table or a row entered by "
              "hand before that save is not followed."
            : " Its gapped AL rows carry no origin: a design takes them all as the gap model's and "
              "works their gaps out with today's model, so a maker's table or a row entered by "
              "hand in it is not followed.";
    std::string note;
    if (stamp.dataVersion > 0)
    {
        std::string lacks;
        for (const SDataVersion& step : kDataHistory)
            if (step.version > stamp.dataVersion)
                lacks += (lacks.empty() ? "" : "; ") + std::string(step.brought);
        note = "This catalogue holds version " + std::to_string(stamp.dataVersion) +
               " of the shipped data; " + ships + " It lacks " + lacks + ".";
        if (stamp.gapModel < kGapModelVersion)
            note += " Its computed gapped AL rows are from gap model " + std::to_string(stamp.gapModel) +
                    "; a design works them out again with today's model " + std::to_string(kGapModelVersion) +
                    ".";
    }
    else if (const SEarlierData* data =
                 stamp.earlierData.empty() ? EarlierData(age.probes) : EarlierDataNamed(stamp.earlierData))
        note = "This catalogue holds the shipped data of an earlier version (" + std::string(data->name) +
               ", before the catalogues carried their version); " + ships + " " + data->told + " " + origins +
               "; and " + data->lacks + "." + followed;
    else
        note =
            "This catalogue holds data from before the catalogues carried their version, whose version its "
            "AL/gap rows do not tell (changed since, or of a version this program does not know); " +
            ships + " It lacks " + origins + ", and may lack " + kMakersTables +
            " and hold gapped AL rows of gap model 1, which gave up to 77 % less AL than today's." + followed;
    if (kind == CatalogueKind::PerUserFile)
        note += " To bring it up to date, close Toroxa and run toroxa-update-catalogue: it takes the shipped "
                "data, keeps what you entered (it names each record it does not carry over as it was, with "
                "its old and "
                "new values, in a report beside the catalogue) and leaves the old file beside the new one.";
    else
        note += " To bring it up to date, " + SharedCatalogueRefill() + ".";
    return note;
}

std::string SharedCatalogueRefill()
{
    return "fill it again from the shipped data with toroxa-import --dsn and its data source name; this "
           "replaces every row it holds, so what your team entered in it (parts, materials, AL/gap rows) is "
           "lost unless a copy of it is kept first and entered again after";
}

} // namespace toroxa
