// toroxa-catalogue-rows: the hash of each row of a shipped catalogue, the
// lines add-shipped-version.sh adds to the history of the shipped rows.
//
//   toroxa-catalogue-rows CATALOGUE     (an absolute path)

#include "catalogue/odbc/DataSource.h"
#include "catalogue/odbc/IDSQLDirect.h"
#include "catalogue/update/ShippedRows.h"

#include <iostream>

int main(int argc, char** argv)
{
    using namespace toroxa;
    if (argc != 2)
    {
        std::cerr << "usage: toroxa-catalogue-rows CATALOGUE\n";
        return 2;
    }
    try
    {
        CIDSQLDirect db;
        db.Connect(CConnectionTarget::SqliteFile(argv[1], CConnectionTarget::Missing::Refuse));
        std::string out;
        WriteRowHashes(db, out);
        std::cout << out;
    }
    catch (const std::exception& e)
    {
        std::cerr << "toroxa-catalogue-rows: " << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
