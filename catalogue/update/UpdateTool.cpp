// toroxa-update-catalogue: brings the program's own catalogue up to date with
// the shipped data of this installation, keeping what the user entered
// (catalogue/update/CatalogueUpdate.h). It refuses while Toroxa has the
// catalogue open or another update works on it.
//
//   toroxa-update-catalogue [--shipped FILE] [--catalogue FILE]
//
// FILE defaults to the installation's shipped catalogue
// (<root>/share/toroxa/catalogue.db) and to the user's catalogue
// ($XDG_DATA_HOME/toroxa/catalogue.db). The old catalogue stays beside the new
// one as catalogue.db.before-update-<date>-<time> until the user removes it.

#include "catalogue/SeedCatalogue.h"
#include "catalogue/odbc/DataSource.h"
#include "catalogue/update/CatalogueUpdate.h"
#include "framework/InstallLayout.h"
#include "util/FileSizeSignal.h"

#include <iostream>
#include <string>
#include <string_view>

int main(int argc, char** argv)
{
    using namespace toroxa;
    IgnoreFileSizeSignal();
    std::filesystem::path shipped;
    std::filesystem::path catalogue;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        if ((arg == "--shipped" || arg == "--catalogue") && i + 1 < argc)
        {
            (arg == "--shipped" ? shipped : catalogue) = argv[++i];
            continue;
        }
        std::cerr << "usage: toroxa-update-catalogue [--shipped FILE] [--catalogue FILE]\n";
        return 2;
    }
    try
    {
        if (shipped.empty())
        {
            const std::string root = kvsGetInstallRoot();
            if (root.empty())
            {
                std::cerr << "toroxa-update-catalogue: the installation folder is unknown: name the shipped "
                             "catalogue with --shipped\n";
                return 1;
            }
            shipped = ShippedCatalogueFile(root);
        }
        if (catalogue.empty())
        {
            const CConnectionTarget target = CatalogueConnectionTarget();
            if (target.GetKind() != CConnectionTarget::Kind::ConnectionString || target.GetFile().empty())
            {
                std::cerr << "toroxa-update-catalogue: the catalogue is the data source \""
                          << target.GetText()
                          << "\", not Toroxa's own file: " + SharedCatalogueRefill() + ".\n";
                return 1;
            }
            catalogue = target.GetFile();
        }
    }
    catch (const std::exception& e)
    {
        std::cerr << "toroxa-update-catalogue: " << e.what() << "\n";
        return 1;
    }
    std::error_code error;
    const SCatalogueUpdate update = UpdateUserCatalogue(std::filesystem::absolute(shipped, error),
                                                        std::filesystem::absolute(catalogue, error));
    if (!update.updated)
    {
        for (const std::string& line : update.lines)
            std::cerr << "toroxa-update-catalogue: " << line << "\n";
        return 1;
    }
    std::cout << "The catalogue " << catalogue.string() << " now holds the shipped data of "
              << shipped.string() << ".\n";
    for (const std::string& line : update.lines)
        std::cout << "  " << line << "\n";
    std::cout << "The old catalogue is kept as " << update.oldCopy.string()
              << "; remove it once the new one serves you.\n";
    return 0;
}
