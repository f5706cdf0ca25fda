#include "catalogue/update/CatalogueUpdate.h"

#include "catalogue/update/CatalogueMerge.h"

#include "catalogue/CatalogueAge.h"
#include "catalogue/Schema.h"
#include "catalogue/StatusCodes.h"
#include "catalogue/odbc/DataSource.h"
#include "catalogue/odbc/IDSQLDirect.h"
#include "util/AtomicFile.h"

#include <chrono>
#include <ctime>
#include <optional>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace toroxa
{
namespace
{

std::string ReadWholeFile(const std::filesystem::path& file)
{
    std::string why;
    const int fd = OpenFileForReading(file, why);
    if (fd < 0)
        throw std::runtime_error("\"" + file.string() + "\" cannot be read (" + why + ")");
    std::string bytes;
    const int error = ReadToEnd(fd, bytes);
    ::close(fd);
    if (error != 0)
        throw std::runtime_error("\"" + file.string() + "\" cannot be read whole");
    return bytes;
}


std::string TimeStamp()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local = {};
    localtime_r(&now, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

} // namespace

SCatalogueUpdate UpdateUserCatalogue(const std::filesystem::path& shipped,
                                     const std::filesystem::path& catalogue)
{
    SCatalogueUpdate result;
    const std::filesystem::path folder = catalogue.parent_path();
    const std::string working = catalogue.filename().string() + ".updating";
    int folderFd = -1;
    try
    {
        std::error_code error;
        if (!std::filesystem::is_regular_file(catalogue, error))
            throw std::runtime_error("there is no catalogue file \"" + catalogue.string() +
                                     "\": the next start of Toroxa copies the shipped one there");
        const std::string shippedBytes = ReadWholeFile(shipped);
        const std::string oldBytes = ReadWholeFile(catalogue);
        std::string why;
        folderFd = OpenFolderForWriting(folder, why);
        if (folderFd < 0)
            throw std::runtime_error("its folder cannot be written (" + why + ")");
        ::unlinkat(folderFd, working.c_str(), 0); // an interrupted update's
        bool existed = false;
        if (!CreateFileAtomicallyAt(folderFd, working, shippedBytes, 0600, why, existed))
            throw std::runtime_error("the new catalogue cannot be written beside it (" + why + ")");
        {
            CIDSQLDirect db;
            db.Connect(CConnectionTarget::SqliteFile(folder / working, CConnectionTarget::Missing::Refuse));
            db.ExecuteWrite("ATTACH DATABASE ? AS old", {catalogue.string()});
            MergeUserCatalogue(db, result.lines);
            db.ExecuteWrite("DETACH DATABASE old");
            db.Disconnect();
        }
        const std::string newBytes = ReadWholeFile(folder / working);
        // The old file, beside the new one under a name of its own.
        std::string oldName = catalogue.filename().string() + ".before-update-" + TimeStamp();
        for (int n = 1; !CreateFileAtomicallyAt(folderFd, oldName, oldBytes, 0600, why, existed); ++n)
        {
            if (!existed || n > 99)
                throw std::runtime_error("the old catalogue cannot be kept beside it (" + why + ")");
            oldName =
                catalogue.filename().string() + ".before-update-" + TimeStamp() + "-" + std::to_string(n);
        }
        if (!WriteFileAtomically(catalogue, newBytes, why))
        {
            ::unlinkat(folderFd, oldName.c_str(), 0);
            throw std::runtime_error("the new catalogue cannot replace it (" + why + ")");
        }
        result.updated = true;
        result.oldCopy = folder / oldName;
    }
    catch (const CDbException& failure)
    {
        result.lines = {"The catalogue \"" + catalogue.string() + "\" was not changed: " +
                        std::string(StatusText(failure.Status())) + " " + failure.what()};
    }
    catch (const std::exception& failure)
    {
        result.lines = {"The catalogue \"" + catalogue.string() + "\" was not changed: " + failure.what()};
    }
    if (folderFd >= 0)
    {
        ::unlinkat(folderFd, working.c_str(), 0);
        ::close(folderFd);
    }
    return result;
}

} // namespace toroxa
