// The update's merge of what the catalogue's owner added beside the
// catalogue's own: tables of the owner's with their rows, views, indexes and
// triggers (on any table), and columns added to a catalogue table with their
// values, each value on its record (the table's key, as the merge keys
// records). Each is made in the new catalogue by the old one's own SQL, so
// that the update's replacement copies it as it copies the catalogue's
// objects: the tables first, with their rows, then the rest. The owner's
// triggers are made after every row is written and fire on none of those
// writes. What cannot be kept as it is refuses the whole update, each named
// with the reason, before the old catalogue is touched.

#include "catalogue/Schema.h"
#include "catalogue/odbc/IDSQLDirect.h"
#include "catalogue/update/CatalogueMergeSteps.h"
#include "util/TextCompare.h"
#include "util/TextHelpers.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace toroxa::merge
{
namespace
{

// An object of a catalogue as its sqlite_master holds it.
struct SObject
{
    std::string type; ///< "table", "view", "index" or "trigger"
    std::string name;
    std::string on; ///< the table or view an index or trigger is on
    std::string sql;
};

// A column as SQLite's table_xinfo tells it.
struct SColumnInfo
{
    std::string name;
    std::string type;
    bool notNull = false;
    bool hasDefault = false;
    bool generated = false;
};

// The columns an owner added to a catalogue table.
struct SAddedColumns
{
    std::string table;
    std::vector<std::string> columns;
};

bool IsQuote(char c)
{
    return c == '\'' || c == '"' || c == '`' || c == '[';
}

bool IsWordCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// The tokens of a statement: words, quoted names and texts (with their
// quotes) and single marks; blanks and comments left out.
std::vector<std::string_view> Tokens(std::string_view sql)
{
    constexpr std::size_t npos = std::string_view::npos;
    std::vector<std::string_view> tokens;
    for (std::size_t i = 0; i < sql.size();)
    {
        const char c = sql[i];
        std::size_t end = i + 1;
        if (std::isspace(static_cast<unsigned char>(c)))
        {
            ++i;
            continue;
        }
        if (sql.compare(i, 2, "--") == 0 || sql.compare(i, 2, "/*") == 0)
        {
            const bool line = sql[i] == '-';
            end = sql.find(line ? "\n" : "*/", i + 2);
            i = end == npos ? sql.size() : end + (line ? 1 : 2);
            continue;
        }
        if (IsQuote(c))
        {
            const char close = c == '[' ? ']' : c;
            for (;;)
            {
                end = sql.find(close, end);
                if (end == npos)
                {
                    end = sql.size();
                    break;
                }
                ++end;
                // A doubled quote stands for one inside the quotes.
                if (close == ']' || end >= sql.size() || sql[end] != close)
                    break;
                ++end;
            }
        }
        else if (IsWordCharacter(c))
            while (end < sql.size() && IsWordCharacter(sql[end]))
                ++end;
        tokens.push_back(sql.substr(i, end - i));
        i = end;
    }
    return tokens;
}

// A token's name without its quotes.
std::string Unquoted(std::string_view token)
{
    if (token.size() < 2 || !IsQuote(token.front()))
        return std::string(token);
    const char close = token.front() == '[' ? ']' : token.front();
    std::string name;
    for (std::size_t i = 1; i + 1 < token.size(); ++i)
    {
        name += token[i];
        if (token[i] == close && close != ']')
            ++i;
    }
    return name;
}

// Whether a part of a CREATE TABLE statement is a table constraint.
bool IsConstraint(std::string_view first)
{
    for (const char* word : {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"})
        if (EqualsIgnoringCase(first, word))
            return true;
    return false;
}

// The definition of a column in a CREATE TABLE statement ("Note TEXT
// DEFAULT ''") as the statement spells it; empty when it holds no column of
// that name.
std::string ColumnDefinition(std::string_view sql, std::string_view column)
{
    const std::vector<std::string_view> tokens = Tokens(sql);
    int depth = 0;
    std::size_t first = 0; // the first token of the part at hand
    for (std::size_t i = 0; i < tokens.size(); ++i)
    {
        const std::string_view token = tokens[i];
        const bool partEnds = depth == 1 && (token == "," || token == ")");
        if (partEnds && i > first && !IsConstraint(tokens[first]) &&
            EqualsIgnoringCase(Unquoted(tokens[first]), column))
            return std::string(tokens[first].data(), tokens[i - 1].data() + tokens[i - 1].size());
        if (partEnds)
            first = i + 1;
        if (token == "(" && ++depth == 1)
            first = i + 1;
        else if (token == ")" && --depth == 0)
            break;
    }
    return {};
}

// Whether an object's SQL is one CREATE statement and nothing after it, so
// that running it makes that object alone: a trigger's steps each end in
// ";", the last one just before its closing END; nothing else holds a ";".
bool IsOneStatement(const std::string& type, std::string_view sql)
{
    const std::vector<std::string_view> tokens = Tokens(sql);
    if (tokens.empty() || !EqualsIgnoringCase(tokens.front(), "CREATE"))
        return false;
    for (std::size_t i = 0; i < tokens.size(); ++i)
    {
        if (tokens[i] != ";")
            continue;
        const bool closing = i + 1 < tokens.size() && EqualsIgnoringCase(tokens[i + 1], "END");
        if (type != "trigger" || (closing && i + 2 != tokens.size()))
            return false;
    }
    return type != "trigger" || (tokens.size() > 2 && tokens[tokens.size() - 2] == ";" &&
                                 EqualsIgnoringCase(tokens.back(), "END"));
}

// What a trigger's statement fires on: "INSERT", "UPDATE" or "DELETE".
std::string TriggerEvent(std::string_view sql)
{
    for (std::string_view token : Tokens(sql))
        for (const char* event : {"INSERT", "UPDATE", "DELETE"})
            if (EqualsIgnoringCase(token, event))
                return event;
    return {};
}

std::string Joined(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : std::string(separator)) + part;
    return text;
}

// A table as the merge keys its records; a table the merge writes whole (the
// AL/gap rows' origins, the stamp) by its first unique key.
STable KeyedTable(std::string_view name)
{
    std::vector<STable> tables = RecordTables();
    tables.insert(tables.end(), {InsulationMaterials(), InsulationThicknesses(), AlGapTable()});
    for (const STable& table : tables)
        if (EqualsIgnoringCase(table.table, name))
            return table;
    const CTableDef& def = *FindCatalogueTable(name);
    STable table{def.name, def.name, def.name, {}, {}};
    if (!def.uniqueKeys.empty())
        table.key = def.uniqueKeys.front();
    else
        for (const CColumnDef& column : def.columns)
            table.key.push_back(column.name);
    for (std::string_view column : table.key)
        table.label += (table.label.empty() ? "o." : " || ' ' || o.") + std::string(column);
    return table;
}

std::string SameRecordSql(const STable& t)
{
    return t.sameRecord.empty() ? SameKey(t.key, "n", "o") : t.sameRecord;
}

std::string TypeText(const std::string& type)
{
    return type.empty() ? std::string("no declared type") : type;
}

class CCarry
{
public:
    explicit CCarry(CIDSQLDirect& db) : m_db(db) {}

    void Run()
    {
        const std::vector<SObject> shipped = Objects("main");
        const std::vector<SObject> old = Objects("old");
        std::vector<SAddedColumns> added;
        for (const SObject& object : old)
            if (object.type == "table" && FindCatalogueTable(object.name))
                AddColumns(object, shipped, added);
        std::vector<const SObject*> rest;
        for (const SObject& object : old)
        {
            if (IsCatalogues(object, shipped) || NameTaken(object, shipped))
                continue;
            if (object.type == "table")
                CarryTable(object);
            else
                rest.push_back(&object);
        }
        for (const SAddedColumns& table : added)
            CarryValues(table);
        // In the order the owner made them: a view or trigger after what it uses.
        for (const SObject* object : rest)
            CarryObject(*object);
    }

    /// What cannot be kept, each "what: why".
    std::vector<std::string> refused;
    /// What was kept: objects ("table X (2 rows)") and columns ("column t.c (2 values)").
    std::vector<std::string> keptObjects;
    std::vector<std::string> keptColumns;
    /// The report's sections: the values of the owner's columns on records
    /// the new catalogue does not hold.
    std::vector<std::pair<std::string, std::vector<std::string>>> lost;

private:
    std::vector<SObject> Objects(const std::string& schema)
    {
        m_db.ExecuteQuery("SELECT type, name, tbl_name, sql FROM " + schema +
                          ".sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                          "ORDER BY rowid");
        std::vector<SObject> objects;
        while (m_db.Fetch())
            objects.push_back({m_db.GetColumn(1), m_db.GetColumn(2), m_db.GetColumn(3), m_db.GetColumn(4)});
        return objects;
    }

    std::vector<SColumnInfo> ColumnsIn(const std::string& schema, const std::string& table)
    {
        m_db.ExecuteQuery(
            "SELECT name, type, \"notnull\", dflt_value IS NOT NULL, hidden FROM pragma_table_xinfo(?, ?)",
            {table, schema});
        std::vector<SColumnInfo> columns;
        while (m_db.Fetch())
            columns.push_back({m_db.GetColumn(1), m_db.GetColumn(2), m_db.GetColumn(3) == "1",
                               m_db.GetColumn(4) == "1", m_db.GetColumn(5) != "0"});
        return columns;
    }

    // Runs a statement that SQLite may refuse; why tells the refusal.
    bool Try(const std::string& sql, bool query, std::string& why)
    {
        m_db.SetSuppressErrors(true);
        try
        {
            if (query)
            {
                m_db.ExecuteQuery(sql);
                while (m_db.Fetch())
                {
                }
            }
            else
                m_db.ExecuteWrite(sql);
        }
        catch (const CDbException& failure)
        {
            m_db.SetSuppressErrors(false);
            why = failure.DriverText().empty() ? failure.what() : failure.DriverText();
            return false;
        }
        m_db.SetSuppressErrors(false);
        return true;
    }

    // The catalogue's own: its tables, and what today's shipped catalogue
    // holds as the old one does.
    static bool IsCatalogues(const SObject& object, const std::vector<SObject>& shipped)
    {
        if (object.type == "table" && FindCatalogueTable(object.name))
            return true;
        return std::any_of(shipped.begin(), shipped.end(),
                           [&](const SObject& s) {
                               return s.type == object.type && EqualsIgnoringCase(s.name, object.name) &&
                                      s.sql == object.sql;
                           });
    }

    // Refuses an object of the owner's whose name today's shipped catalogue
    // gives to one of its own (triggers have names of their own).
    bool NameTaken(const SObject& object, const std::vector<SObject>& shipped)
    {
        for (const SObject& s : shipped)
            if (EqualsIgnoringCase(s.name, object.name) &&
                (s.type == "trigger") == (object.type == "trigger"))
            {
                refused.push_back(object.type + " " + object.name + ": today's shipped catalogue has " +
                                  (s.type == "index" ? "an " : "a ") + s.type + " of that name");
                return true;
            }
        return false;
    }

    void AddColumns(const SObject& table, const std::vector<SObject>& shipped,
                    std::vector<SAddedColumns>& added)
    {
        const bool inShipped = std::any_of(
            shipped.begin(), shipped.end(),
            [&](const SObject& s) { return s.type == "table" && EqualsIgnoringCase(s.name, table.name); });
        if (!inShipped)
            return;
        const std::vector<SColumnInfo> today = ColumnsIn("main", table.name);
        SAddedColumns owners{table.name, {}};
        for (const SColumnInfo& column : ColumnsIn("old", table.name))
        {
            const std::string what = "column " + table.name + "." + column.name + ": ";
            const auto same =
                std::find_if(today.begin(), today.end(),
                             [&](const SColumnInfo& c) { return EqualsIgnoringCase(c.name, column.name); });
            if (same != today.end())
            {
                // The catalogue's own column, unless it holds another kind of value.
                if (!EqualsIgnoringCase(same->type, column.type))
                    refused.push_back(what + "today's shipped table has a column of that name of type " +
                                      TypeText(same->type) + ", yours is of " + TypeText(column.type));
                continue;
            }
            const std::string definition = ColumnDefinition(table.sql, column.name);
            std::string why;
            if (column.generated)
                refused.push_back(what + "a generated column, whose values the update cannot copy");
            else if (column.notNull && !column.hasDefault)
                refused.push_back(what + "NOT NULL without a default, so today's shipped records would have "
                                         "no value in it (give it a default or let it be empty)");
            else if (definition.empty() || !IsOneStatement("table", "CREATE " + definition))
                refused.push_back(what + "its definition cannot be read from the table's SQL");
            else if (!Try("ALTER TABLE main." + SqlName(table.name) + " ADD COLUMN " + definition, false,
                          why))
                refused.push_back(what + "SQLite cannot add it to today's table (" + why + ")");
            else
                owners.columns.push_back(column.name);
        }
        if (!owners.columns.empty())
            added.push_back(std::move(owners));
    }

    void CarryTable(const SObject& table)
    {
        const std::string what = "table " + table.name + ": ";
        const std::vector<std::string_view> tokens = Tokens(table.sql);
        const std::vector<SColumnInfo> columns = ColumnsIn("old", table.name);
        std::string why;
        if (!IsOneStatement(table.type, table.sql))
            refused.push_back(what + "its SQL is not one CREATE statement");
        else if (tokens.size() > 1 && EqualsIgnoringCase(tokens[1], "VIRTUAL"))
            refused.push_back(what + "a virtual table, which the update cannot copy");
        else if (std::any_of(columns.begin(), columns.end(),
                             [](const SColumnInfo& c) { return c.generated; }))
            refused.push_back(what + "it has generated columns, whose values the update cannot copy");
        else if (!Try(table.sql, false, why))
            refused.push_back(what + "SQLite cannot make it in today's catalogue (" + why + ")");
        else
        {
            const std::int64_t rows = m_db.ExecuteWrite("INSERT INTO main." + SqlName(table.name) +
                                                        " SELECT * FROM old." + SqlName(table.name));
            keptObjects.push_back("table " + table.name + " (" + CountText(rows, "row", "rows") + ")");
        }
    }

    // Each value of the owner's columns on its record in the new catalogue;
    // those on records it does not hold are named in the report.
    void CarryValues(const SAddedColumns& added)
    {
        const STable t = KeyedTable(added.table);
        const std::string table = SqlName(added.table);
        const std::string same = SameRecordSql(t);
        std::vector<std::string> set;
        for (const std::string& column : added.columns)
            set.push_back(SqlName(column) + " = o." + SqlName(column));
        m_db.ExecuteWrite("UPDATE main." + table + " AS n SET " + Joined(set, ", ") + " FROM old." + table +
                          " AS o WHERE " + same);
        const std::string held = "EXISTS (SELECT 1 FROM main." + table + " n WHERE " + same + ")";
        for (const std::string& column : added.columns)
        {
            const std::string name = added.table + "." + column;
            const std::string valued =
                " FROM old." + table + " o WHERE o." + SqlName(column) + " IS NOT NULL AND ";
            m_db.ExecuteQuery("SELECT COUNT(*)" + valued + held);
            const std::size_t kept = m_db.Fetch() ? std::stoull(m_db.GetColumn(1)) : 0;
            while (m_db.Fetch())
            {
            }
            m_db.ExecuteQuery("SELECT " + t.label + " || ': ' || o." + SqlName(column) + valued + "NOT " +
                              held + " ORDER BY o.rowid");
            std::vector<std::string> records;
            while (m_db.Fetch())
                records.push_back(m_db.GetColumn(1));
            std::string item =
                "column " + name + " (" + CountText(static_cast<long long>(kept), "value", "values");
            if (!records.empty())
            {
                item += "; " + CountText(static_cast<long long>(records.size()), "value", "values") +
                        (records.size() == 1 ? " on a record" : " on records") +
                        " today's catalogue no longer holds, named in the report";
                lost.emplace_back("Values of your column " + name +
                                      " on records today's catalogue no longer "
                                      "holds",
                                  std::move(records));
            }
            keptColumns.push_back(item + ")");
        }
    }

    void CarryObject(const SObject& object)
    {
        const std::string what = object.type + " " + object.name + ": ";
        std::string why;
        if (!IsOneStatement(object.type, object.sql))
        {
            refused.push_back(what + "its SQL is not one CREATE statement");
            return;
        }
        if (!Try(object.sql, false, why))
        {
            refused.push_back(what + "SQLite cannot make it in today's catalogue (" + why + ")");
            return;
        }
        // A view or a trigger is made whatever its SQL names; using it tells
        // whether that still applies to today's tables.
        std::string use;
        if (object.type == "view")
            use = "SELECT * FROM main." + SqlName(object.name) + " LIMIT 0";
        else if (object.type == "trigger")
            use = TriggerUse(object);
        if (!use.empty() && !Try(use, object.type == "view", why))
        {
            refused.push_back(what + "its SQL no longer applies to today's tables (" + why + ")");
            return;
        }
        keptObjects.push_back(object.type + " " + object.name);
    }

    // A statement that changes nothing but makes SQLite compile the
    // trigger's steps.
    std::string TriggerUse(const SObject& trigger)
    {
        const std::string on = "main." + SqlName(trigger.on);
        const std::string event = TriggerEvent(trigger.sql);
        if (event == "DELETE")
            return "DELETE FROM " + on + " WHERE 0";
        std::vector<std::string> names;
        std::vector<std::string> set;
        for (const SColumnInfo& column : ColumnsIn("main", trigger.on))
            if (!column.generated)
            {
                names.push_back(SqlName(column.name));
                set.push_back(names.back() + " = " + names.back());
            }
        if (names.empty())
            return {};
        if (event == "INSERT")
            return "INSERT INTO " + on + " (" + Joined(names, ", ") + ") SELECT " + Joined(names, ", ") +
                   " FROM " + on + " WHERE 0";
        return "UPDATE " + on + " SET " + Joined(set, ", ") + " WHERE 0";
    }

    CIDSQLDirect& m_db;
};

} // namespace

void CMerge::KeepOwnersOwn()
{
    CCarry carry(m_db);
    carry.Run();
    if (!carry.refused.empty())
        throw std::runtime_error(
            "of what you added to it, the update cannot carry over as it is: " + Joined(carry.refused, "; ") +
            ". Change or remove " + (carry.refused.size() == 1 ? "it" : "each") +
            " in the catalogue (sqlite3 can), then run toroxa-update-catalogue again.");
    for (const auto& [heading, records] : carry.lost)
        Tell({}, heading, records);
    // Tables, views, indexes, triggers; then the columns.
    const auto rank = [](const std::string& item)
    {
        const std::string_view kinds[] = {"table ", "view ", "index ", "trigger "};
        return std::find_if(std::begin(kinds), std::end(kinds),
                            [&](std::string_view kind) { return item.rfind(kind, 0) == 0; }) -
               std::begin(kinds);
    };
    std::stable_sort(carry.keptObjects.begin(), carry.keptObjects.end(),
                     [&](const std::string& a, const std::string& b) { return rank(a) < rank(b); });
    std::vector<std::string> groups;
    for (const std::vector<std::string>* group : {&carry.keptObjects, &carry.keptColumns})
        if (!group->empty())
            groups.push_back(Joined(*group, ", "));
    if (!groups.empty())
        lines.push_back("carried over of your own: " + Joined(groups, "; "));
}

} // namespace toroxa::merge
