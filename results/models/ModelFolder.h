#pragma once
// Where subcircuit model files live. Every writer, the model view and the
// project's library build reach the files through this one resolver, so a
// model just written is the model shown and the model saved.
//
// Layout: <temp root>/toroxa-<uid>/doc-XXXXXX/<model name>.lib
//  - temp root: the first of TEMP, TMP, TEMPDIR and TMPDIR whose value names
//    an existing folder, else /tmp;
//  - toroxa-<uid>: the user's private folder, mode 0700, owned by the user
//    and not a link (when another user holds that name or it is a link, the
//    process makes one fresh toroxa-<uid>-XXXXXX, uses it for every
//    document and removes it when it ends);
//  - doc-<pid>-XXXXXX: one fresh folder per open document, removed with it,
//    so two open projects with designs of the same name never share a file.
//    The process that made it holds a lock on it while the document is
//    open; the first document of a process removes the folders that killed
//    or crashed runs left (lock free and writer ended).
// Files are opened relative to the document folder without following links.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace toroxa
{

/// Reads an environment variable; nothing when it is not defined.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

/// The process environment.
EnvironmentLookup ProcessEnvironment();

/// The temp root of the header comment.
std::filesystem::path ResolveTempRoot(const EnvironmentLookup& environment = ProcessEnvironment());

/// The user's private folder below the temp root, made when missing; nothing
/// (with the reason in error) when no private folder can be had.
std::optional<std::filesystem::path>
PrivateUserFolder(std::string& error, const EnvironmentLookup& environment = ProcessEnvironment());

/// Removes the document folders in the user's private folder that no live
/// process owns: lock free and the process named in the folder's name
/// ended; a folder of an earlier version (no process in its name) once
/// nothing changed in it for a day. Folders of other users and links are
/// left alone.
void RemoveAbandonedModelFolders(const std::filesystem::path& userFolder);

class CModelFolder
{
public:
    /// Makes a new document folder inside the private user folder; null with
    /// the reason in error when that fails.
    static std::unique_ptr<CModelFolder> Create(std::string& error,
                                                const EnvironmentLookup& environment = ProcessEnvironment());

    CModelFolder(const CModelFolder&) = delete;
    CModelFolder& operator=(const CModelFolder&) = delete;
    /// Removes the document folder and the model files in it.
    ~CModelFolder();

    /// The document folder.
    const std::filesystem::path& GetPath() const { return m_path; }
    /// <document folder>/<modelName>.lib (the name is not checked here).
    std::filesystem::path ModelFilePath(std::string_view modelName) const;

    /// Replaces the model file of modelName with text (atomically, links not
    /// followed, mode 0600; not flushed to the disk, as the folder does not
    /// outlive the program). False with a reason when the name is not a valid
    /// model name or the write fails.
    bool WriteModelFile(std::string_view modelName, std::string_view text, std::string& error) const;
    /// The contents of the model file; nothing (reason in error) when it does
    /// not exist, is not a regular file or cannot be read.
    std::optional<std::string> ReadModelFile(std::string_view modelName, std::string& error) const;
    /// Removes the model file when it exists; true when none is left.
    bool RemoveModelFile(std::string_view modelName) const;
    bool ModelFileExists(std::string_view modelName) const;

private:
    CModelFolder(std::filesystem::path path, int fd);

    std::filesystem::path m_path;
    int m_fd = -1; // the open document folder
};

} // namespace toroxa
