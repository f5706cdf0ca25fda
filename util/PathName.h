#pragma once
// CPathName: a path value that cleans its text (separators, doubled
// separators, dot segments, expansion to a full path) and splits, replaces
// and recombines its drive, directory, file title and extension.
//
// Two styles: Posix (this system's paths; "/" only, no drives, names compare
// case-sensitively, only "." and ".." fold) and Windows (paths kept in stored
// files: "\" with "/" accepted in input, drive letters, UNC paths, names
// compare without regard to case, a segment of n dots folds n-1 components).

#include <ctime>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace toroxa
{

enum class PathStyle
{
    Posix,
    Windows,
};

/// The invalid-character sets of the component checkers.
enum class NameCharSet
{
    ShortFat,  ///< 8.3 names: also [ ] ; + = , and the blank
    LongFat,
    Ntfs,
    Hpfs,
    Posix,
};

class CPathName
{
public:
    /// Tag of the constructor that takes a text as it is.
    struct KeepUnchanged
    {
    };

    CPathName() = default;
    explicit CPathName(PathStyle style) : m_style(style) {}
    /// With a base (even an empty one): base + separator + name, cleaned
    /// without consulting the file system. Without a base: the full path of
    /// name (an empty name gives an empty value).
    CPathName(const char* name, const char* base, PathStyle style = PathStyle::Posix);
    /// The full path of text.
    explicit CPathName(const std::string& text, PathStyle style = PathStyle::Posix);
    /// text as it is, without cleaning.
    CPathName(const std::string& text, KeepUnchanged, PathStyle style = PathStyle::Posix);

    /// Takes text as it is (path and given name).
    CPathName& operator=(const std::string& text);
    /// The full path of text becomes both the path and the given name.
    void AssignFullPath(const std::string& text);
    void AssignFullPath(const char* text);
    /// path = text, separators cleaned, then expanded to a full path when
    /// that is possible (Posix: against the working folder; Windows: drive
    /// and UNC paths only); the given name is not touched.
    void SetFullPath(const std::string& text);
    void Clear();

    PathStyle Style() const { return m_style; }
    char Separator() const { return m_style == PathStyle::Windows ? '\\' : '/'; }

    bool IsEmpty() const { return m_path.empty(); }
    bool IsSet() const { return !m_path.empty(); }
    const char* GetPath() const { return m_path.c_str(); }
    std::string GetPathString() const { return m_path; }
    std::string GetGivenName() const { return m_givenName; }
    int GetLength() const { return static_cast<int>(m_path.size()); }

    bool IsUNC() const;
    std::string GetDrive() const;
    std::string GetDirectoryNoDrive() const;
    std::string GetDirectory() const;
    std::string GetFileTitle() const;
    std::string GetFileName() const;
    std::string GetExtension(bool keepDot = false) const;
    std::string GetPathWithoutExtension() const;
    int FindExtension() const;
    std::string GetComponent(int n) const;
    std::string GetUNCShare() const;
    void GetParentDirectory(CPathName& out) const;
    /// Windows: case-insensitive, "/" in text read as "\"; Posix: exact.
    int Compare(const std::string& text) const;
    bool operator==(const CPathName& other) const { return Compare(other.m_path) == 0; }

    void NormalizeSeparators();
    void CollapseSeparators();
    void RemoveDotSegments();
    /// Returns the old extension without its dot.
    std::string ReplaceExtension(const std::string& ext);
    /// Returns the old file title.
    std::string ReplaceFileTitle(const std::string& title);
    CPathName& AppendComponent(const std::string& name);
    CPathName& operator+=(const std::string& name) { return AppendComponent(name); }
    /// Moves the path into dir; returns the previous directory.
    CPathName MoveToDirectory(const std::string& dir);
    CPathName MoveToDirectory(const char* dir) { return MoveToDirectory(std::string(dir ? dir : "")); }
    CPathName MoveToDirectory(const CPathName& dir) { return MoveToDirectory(dir.m_path); }

    // File system (Posix paths; a Windows path names no file here).

    /// 0 when the status was read (retried without a trailing separator).
    int Stat(struct stat* status) const;
    int Exists() const;
    int IsFile() const;
    int IsDirectory() const;
    /// mask 0x8000 (regular file) or 0x4000 (folder): 1 or 0; -1 otherwise.
    int TestMode(unsigned mask) const;
    long long GetFileSize() const;
    /// which 0 last access, 1 last modification, 2 creation (0 when the file
    /// system does not record it).
    std::time_t GetFileTime(int which) const;
    std::time_t GetAccessTime() const { return GetFileTime(0); }
    std::time_t GetModifyTime() const { return GetFileTime(1); }
    std::time_t GetCreateTime() const { return GetFileTime(2); }
    /// Sets the access (0) or modification (1) time, now for time 0.
    int SetFileTime(int which, std::time_t time) const;
    int SetAccessTime(std::time_t time) const { return SetFileTime(0, time); }
    int SetModifyTime(std::time_t time) const { return SetFileTime(1, time); }
    /// 1 when the user cannot write the file.
    int IsReadOnly() const;
    /// 1 for a name that begins with a dot.
    int IsHidden() const;
    /// No such attributes here: 0 (-1 for an empty or unreadable path).
    int IsSystem() const;
    int IsArchive() const;
    int IsCompressed() const;
    int MakeDirectory() const;
    int Unlink() const;
    int DeleteFile() const;
    int CreateIfMissing() const;
    int HasDriveLetter() const;
    /// Maximum name length and file-system name ("FAT32", "NTFS", "POSIX").
    int GetVolumeInfo(int* maxComponentLength, std::string* fileSystem) const;
    int SupportsLongNames() const;
    int IsValidPathName(int* errorCode) const;
    int ValidateComponents(int kind, int* errorCode) const;
    static int CheckComponent8dot3(const std::string& component, int* errorCode);
    static int CheckComponentLongFat(const std::string& component, int* errorCode);
    static int CheckComponentNtfs(const std::string& component, int* errorCode);
    static int CheckComponentHpfs(const std::string& component, int* errorCode);
    static int CheckComponentPosix(const std::string& component, int* errorCode);
    /// 1 on a network file system (or a UNC path), 0 on a local one, -1 unknown.
    int GetNetworkState() const;
    CPathName GetUNCPath() const;
    /// There are no short names here: the full path itself, when it exists.
    CPathName GetShortPath() const;
    /// Entries of this folder matching pattern, with every required and no
    /// excluded attribute (0x1 read-only, 0x2 hidden, 0x10 folder, 0x80
    /// normal): 1 with entries, 0 without, -1 on bad input or failure.
    int ListDirectory(const std::string& pattern,
                      std::vector<CPathName>& entries,
                      unsigned required,
                      unsigned excluded) const;
    bool IsCaseSensitive() const { return m_style == PathStyle::Posix; }

    // Display forms.

    /// The path shortened to at most maximum characters with "..."; see
    /// CompactDisplayPath for the out-length rule.
    std::string CompactPath(int maximum, int* outLength) const;
    std::string GetRelativePath(const char* base, bool allowUp) const;
    std::string GetDisplayName(bool withFolder, bool compact, int maximum, int* outLength) const;
    std::string GetDisplayPath(const char* base, bool compact, int maximum, int* outLength) const;

private:
    bool IsSep(char c) const;
    bool IsInputSep(char c) const;
    void Split(std::string* drive, std::string* dir, std::string* title, std::string* ext) const;
    void Expand();
    std::string RelativeText(const char* base) const;

    std::string m_path;
    std::string m_givenName;
    PathStyle m_style = PathStyle::Posix;
};

/// The folder of the program at programPath (for the running program
/// framework's vmGetExecutablePath()), with a trailing separator; unset for
/// an empty path.
CPathName GetModuleDirectory(const std::string& programPath);

/// A shortened form of a path text for display in maximum characters; the
/// out-length gets the result's length, or the negative of the least length
/// that could be reached (with an empty result).
std::string CompactDisplayPath(const std::string& path,
                               int maximum,
                               int* outLength,
                               PathStyle style = PathStyle::Posix);

/// Character and name tests of an invalid-character set.
int IsValidNameChar(NameCharSet set, char c);
int IsValidName(NameCharSet set, const char* text);
int IsValidPathChar(NameCharSet set, char c);

// Text operations on a string, in place unless a result is returned.
int CStringFindChar(const std::string& text, int start, char ch);
int CStringFindText(const std::string& text, int start, const char* pattern);
int CStringFindOneOfFrom(const std::string& text, int start, const char* set);
int CStringDeleteChars(std::string& text, int count, int position);
void CStringReplaceChar(std::string& text, char from, char to);
void CStringRemoveChar(std::string& text, char ch);
void CStringRemoveChars(std::string& text, const std::string& set);
void CStringRemoveWhitespace(std::string& text);
void CStringCollapseWhitespace(std::string& text);
void CStringTranslateChars(std::string& text, const char* from, const char* to);

} // namespace toroxa
