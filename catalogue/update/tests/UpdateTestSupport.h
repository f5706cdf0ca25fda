#pragma once
// Shared pieces of the update's and the catalogue age's tests: the catalogue
// an earlier version shipped, the rows of a question, and a part's AL/gap
// rows as a design reads them.
//
// The catalogue of an earlier version is today's shipped one with the AL/gap
// rows in which that version's differed (data/earlier-shipped-algap.txt; the
// other tables those versions shipped are today's): 817f1bc (gap model 1),
// d246923 (today's model, no makers' tables), 4fcbfe1 (5 of the 25 makers'
// tables), none of them stamped or with origins, and 2cd9c77 (today's).

#include "catalogue/CoreRecords.h"
#include "catalogue/odbc/DataSource.h"
#include "catalogue/odbc/IDSQLDirect.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace toroxa::test
{

/// Makes the catalogue behind db, today's shipped one, the shipped one of
/// version.
void MakeEarlierCatalogue(CIDSQLDirect& db, const std::string& version);

/// The rows of a question, each row's columns joined by '|'.
std::vector<std::string> QueryRows(const CConnectionTarget& target, const std::string& sql);

/// The rows of a part as a design reads them after Toroxa started again on
/// the catalogue: AL and origin by gap.
std::map<double, std::pair<double, EAlOrigin>> DesignAlGapRows(const CConnectionTarget& target,
                                                               const std::string& material,
                                                               const std::string& vendor,
                                                               const std::string& part);

} // namespace toroxa::test
