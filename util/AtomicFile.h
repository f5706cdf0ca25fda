#pragma once
// Whole-file writes that never leave a half-written target: the bytes go to
// a new temporary file in the target's folder, are flushed to disk and the
// temporary file is renamed over the target. On any failure the target is
// left as it was and the temporary file is removed. A save killed before
// its rename leaves its hidden temporary file (".<name>.tmp-<pid>-..."):
// the next save of the same file removes such leftovers of writers that
// have ended, and never a file another save is still writing.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace toroxa
{

/// The points of an atomic write at which a failure can be injected.
enum class WriteStage
{
    Create, ///< making the temporary file
    Write,  ///< after half of the bytes were written
    Sync,   ///< flushing the temporary file
    Rename, ///< replacing the target
};

/// Test hook: called at every stage; returning true makes that stage fail.
using WriteFaultHook = std::function<bool(WriteStage)>;

/// Installs a hook for this process (an empty function removes it).
void SetWriteFaultHookForTesting(WriteFaultHook hook);

/// Writes bytes as the new contents of target (see the header comment). A
/// target that is a symbolic link is written through the link (the file it
/// points at is replaced) when the link is the user's own or belongs to the
/// owner of the folder it lies in. Links among the folders of the path are
/// followed as the kernel does, except below a shared sticky folder (mode
/// 1777, as /tmp): there a link is followed only when it is the user's own
/// or belongs to the owner of the outermost such folder (whatever sticky
/// folders other users made below it), whatever fs.protected_symlinks says.
/// A target that exists and is not a regular file (a device, a named pipe,
/// a socket, a folder) is refused before anything is written.
/// A link another user made (planted in /tmp, say) is refused, with an
/// error naming it. An existing target's permission bits are kept; a new
/// file gets 0666 less the umask. False with a reason in error on failure.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, std::string& error);

/// A file's new contents written and flushed under a temporary name beside
/// it (through links as WriteFileAtomically follows them), waiting to
/// replace the file: so that two files can be replaced one right after the
/// other once both are written. Destroyed without Commit, it removes the
/// temporary file and the file stays as it was.
class CPreparedFile
{
public:
    ~CPreparedFile();
    CPreparedFile(const CPreparedFile&) = delete;
    CPreparedFile& operator=(const CPreparedFile&) = delete;

    /// Which file of the name a commit may replace.
    enum class Replace
    {
        Any,      ///< whatever file the kernel lets this user replace
        UsersOwn, ///< only a file of this process's user: another user's file (a
                  ///< root or the owner of a shared sticky folder could replace
                  ///< it) is left as it is, also one made after the file was prepared
    };

    /// Renames the temporary file over the file; false with a reason (the
    /// file then stays as it was). Only once.
    bool Commit(std::string& error, Replace rule = Replace::Any);

private:
    friend std::unique_ptr<CPreparedFile> PrepareFileAtomically(const std::filesystem::path&,
                                                                std::string_view, std::string&);
    CPreparedFile(std::filesystem::path target, int folderFd, std::string name, std::string temp)
        : m_target(std::move(target)), m_folderFd(folderFd), m_name(std::move(name)), m_temp(std::move(temp))
    {
    }

    std::filesystem::path m_target;
    int m_folderFd = -1;
    std::string m_name;
    std::string m_temp;
    bool m_done = false;
};

/// Writes bytes for target as WriteFileAtomically does, up to the rename;
/// null with a reason in error on failure (nothing is left then).
std::unique_ptr<CPreparedFile> PrepareFileAtomically(const std::filesystem::path& target,
                                                     std::string_view bytes, std::string& error);

/// Whether a write waits for its bytes to reach the disk before the rename.
enum class Flush
{
    ToDisk, ///< the file is whole after a crash of the system too (the user's files)
    No,     ///< a running program's scratch file, gone with it anyway: the rename
            ///< alone keeps a reader from a half-written file, and a busy disk
            ///< does not hold the program up for a flush
};

/// The same inside an open folder: name is a plain file name (no "/"); the
/// temporary file is made without following links and a link named name is
/// replaced, never followed. newFileMode applies when name does not exist yet.
bool WriteFileAtomicallyAt(int folderFd, const std::string& name, std::string_view bytes,
                           unsigned newFileMode, std::string& error, Flush flush = Flush::ToDisk);

/// Opens a folder to write files into with the *At functions, following
/// the links of its path as WriteFileAtomically does (a link another user
/// planted below a shared sticky folder is refused): a descriptor opened
/// for reading, or -1 with a reason in error.
int OpenFolderForWriting(const std::filesystem::path& folder, std::string& error);

/// A file moved out of the way under a hidden temporary name beside it.
struct SFileAside
{
    std::filesystem::path folder; ///< the folder of the file (after links)
    std::string name;             ///< its own name
    std::string temp;             ///< the name it has now
};

/// Moves the file target names (through links as WriteFileAtomically
/// follows them) out of the way under the name a killed save of it would
/// leave: the next save of the file removes it once this process no longer
/// needs it (at the latest when the process has ended). Nothing, with error
/// empty, when there is no such regular file; nothing with a reason when it
/// cannot be moved, or when it belongs to another user (it is never moved
/// then, whatever the kernel allows).
std::optional<SFileAside> MoveAside(const std::filesystem::path& target, std::string& error);

/// True when a save of the file target names (through links as
/// WriteFileAtomically follows them) was cut short by the end of its
/// process: a temporary file it left, new contents or the file moved aside,
/// still lies beside it. The next save of the file removes it.
bool SaveWasCutShort(const std::filesystem::path& target);

/// Removes what saves of the file target names (through links as
/// WriteFileAtomically follows them) left when they were cut short by the
/// end of their process, as the next save of the file does: an open of the
/// file need not wait for that save.
void RemoveLeftOverTemporaries(const std::filesystem::path& target);

/// Removes a file moved aside (the folder is walked as on a save, so that
/// a path longer than the system's limit is no hindrance).
void Discard(const SFileAside& aside);

/// Opens the regular file the path names to read it, walking the path one
/// name at a time as WriteFileAtomically does (so a path longer than
/// PATH_MAX opens as it saves, and links follow the same rule): a
/// descriptor, or -1 with a reason in error (also for a folder, a pipe or
/// a device).
int OpenFileForReading(const std::filesystem::path& file, std::string& error);

/// Appends what is left of the open file fd to bytes, stopping once bytes
/// holds more than most (so a caller can tell a file over its limit without
/// reading all of it): 0, or the errno of a failed read. fd stays open.
int ReadToEnd(int fd, std::string& bytes, std::size_t most = std::string::npos);

/// What a path names, found by the same walk.
struct SFileFacts
{
    bool exists = false;   ///< something has the name
    bool regular = false;  ///< it is a regular file
    bool usersOwn = false; ///< it belongs to the user of this process
};

/// The facts of the file target names, or nullopt with a reason when its
/// folder cannot be reached.
std::optional<SFileFacts> LookUpFile(const std::filesystem::path& target, std::string& error);

/// Gives a file moved aside its name back, unless a file of that name exists
/// again; false when it could not.
bool PutBack(const SFileAside& aside);

/// The same for a file that must not exist yet: the new file appears whole
/// under name, or not at all. When name exists already, also when another
/// process made it meanwhile, nothing is replaced: false with existed set.
/// newFileMode (less the umask) is the new file's mode.
bool CreateFileAtomicallyAt(int folderFd, const std::string& name, std::string_view bytes,
                            unsigned newFileMode, std::string& error, bool& existed);

} // namespace toroxa
