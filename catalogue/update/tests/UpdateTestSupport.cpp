#include "catalogue/update/tests/UpdateTestSupport.h"

#include "catalogue/DbCatalogueLookup.h"
#include "catalogue/DbControllerInterface.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace toroxa::test
{

void MakeEarlierCatalogue(CIDSQLDirect& db, const std::string& version)
{
    std::ifstream in(TOROXA_EARLIER_SHIPPED_ALGAP);
    ASSERT_TRUE(in) << TOROXA_EARLIER_SHIPPED_ALGAP;
    CSqlTransaction transaction(db);
    std::size_t rows = 0;
    for (std::string line; std::getline(in, line);)
    {
        if (line.empty() || line.front() == '#')
            continue;
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '|');)
            f.push_back(field);
        ASSERT_EQ(f.size(), 7u) << line;
        if (f[0] != version)
            continue;
        ++rows;
        if (f[1] == "-")
            EXPECT_EQ(
                db.ExecuteWrite("DELETE FROM AlGap WHERE Manufacturer = ? AND Manufacturer_Part_Number = ? "
                                "AND MaterialName = ? AND abs(Gap - ?) < 1e-9",
                                {f[2], f[3], f[4], std::stod(f[5])}),
                1)
                << line;
        else
            db.ExecuteWrite("INSERT INTO AlGap (Manufacturer, Manufacturer_Part_Number, MaterialName, Gap, "
                            "ALValue) VALUES (?, ?, ?, ?, ?)",
                            {f[2], f[3], f[4], std::stod(f[5]), std::stod(f[6])});
    }
    if (version != "2cd9c77")
    {
        EXPECT_GT(rows, 0u) << version;
        db.ExecuteWrite("DROP TABLE AlGapOrigin");
        db.ExecuteWrite("DROP TABLE CatalogueStamp");
    }
    transaction.Commit();
}

std::vector<std::string> QueryRows(const CConnectionTarget& target, const std::string& sql)
{
    CIDSQLDirect db;
    db.Connect(target);
    db.ExecuteQuery(sql);
    std::vector<std::string> rows;
    while (db.Fetch())
    {
        std::string row;
        for (int c = 1; c <= db.GetColumnCount(); ++c)
            row += (c == 1 ? "" : "|") + db.GetColumn(c);
        rows.push_back(row);
    }
    return rows;
}

std::map<double, std::pair<double, EAlOrigin>> DesignAlGapRows(const CConnectionTarget& target,
                                                               const std::string& material,
                                                               const std::string& vendor,
                                                               const std::string& part)
{
    CDbControllerInterface controller;
    controller.SetConnectionTarget(target);
    EXPECT_EQ(controller.LoadDatabase(), 0);
    const CDbCatalogueLookup lookup(controller);
    CAlGapValues read;
    EXPECT_EQ(lookup.GetAlGapValues(material, vendor, part, read), 0);
    std::map<double, std::pair<double, EAlOrigin>> rows;
    for (std::size_t i = 0; i < read.Gaps().size(); ++i)
        rows[read.Gaps()[i]] = {read.ALValues()[i], read.OriginOf(i)};
    return rows;
}

} // namespace toroxa::test
