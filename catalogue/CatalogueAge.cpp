#include "catalogue/CatalogueAge.h"

#include "catalogue/Schema.h"
#include "catalogue/odbc/IDSQLDirect.h"

#include <charconv>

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

constexpr SDataVersion kDataHistory[] = {
    {1,
     "each gapped AL row's origin, so that a design follows the makers' tables and the rows a user entered "
     "and works out the rest with today's gap model; the makers' gapped AL tables of 25 stock sets "
     "(Ferroxcube RM8/I, RM12/I, E14/3.5/5, RM6/I, RM14/I and ER23/3.6/13; TDK RM 5 to RM 14, EP 13, "
     "EFD 15 to EFD 30, ETD 29/16/10, ETD 39/20/13, E 65/32/27 and PM 50/39 to PM 114/93)"},
};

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

EAlOrigin OriginOfText(std::string_view text)
{
    if (text == "maker")
        return EAlOrigin::Maker;
    if (text == "user")
        return EAlOrigin::User;
    return EAlOrigin::Computed;
}

std::string GapModelSource(int version)
{
    return "gap model " + std::to_string(version);
}

bool CatalogueHasTable(CIDSQLDirect& db, std::string_view table)
{
    db.ExecuteQuery(TableExistsQuery(db.GetDialect()), {std::string(table)});
    const bool found = db.Fetch();
    while (found && db.Fetch())
    {
    }
    return found;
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
    }
    return stamp;
}

std::string CatalogueAgeNote(const SCatalogueStamp& stamp, CatalogueKind kind)
{
    if (stamp.dataVersion >= kShippedDataVersion)
        return {};
    std::string lacks;
    for (const SDataVersion& step : kDataHistory)
    {
        if (step.version > stamp.dataVersion)
            lacks += (lacks.empty() ? "" : "; ") + std::string(step.brought);
    }
    const std::string age = stamp.dataVersion == 0
                                ? "data from before the catalogues carried their version"
                                : "version " + std::to_string(stamp.dataVersion) + " of the shipped data";
    std::string note = "This catalogue holds " + age + "; this version of Toroxa ships version " +
                       std::to_string(kShippedDataVersion) + ". It lacks " + lacks + ".";
    if (stamp.dataVersion == 0)
        note += " Its gapped AL rows carry no origin: a design takes them all as an earlier gap model's "
                "(which gave up to 40 % less AL than today's) and works their gaps out with today's model, "
                "so a maker's table or a row entered by hand in it is not followed.";
    else if (stamp.gapModel < kGapModelVersion)
        note += " Its computed gapped AL rows are from gap model " + std::to_string(stamp.gapModel) +
                "; a design works them out again with today's model " + std::to_string(kGapModelVersion) +
                ".";
    if (kind == CatalogueKind::PerUserFile)
        note += " To bring it up to date, close Toroxa and run toroxa-update-catalogue: it takes the shipped "
                "data, keeps what you entered and leaves the old file beside the new one.";
    else
        note += " To bring it up to date, have it filled again from the shipped data (toroxa-import --dsn "
                "with its data source name; this replaces its contents, so keep a copy of the parts your "
                "team entered).";
    return note;
}

} // namespace toroxa
