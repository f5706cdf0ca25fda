#include "util/PathName.h"

#include <cctype>
#include <cstring>
#include <unistd.h>

namespace toroxa
{

namespace
{

int CompareNoCase(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca - cb;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string CurrentFolder()
{
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

} // namespace

CPathName::CPathName(const char* name, const char* base, PathStyle style) : m_givenName(name ? name : ""), m_style(style)
{
    if (base)
    {
        m_path = std::string(base) + Separator() + m_givenName;
        NormalizeSeparators();
        CollapseSeparators();
        RemoveDotSegments();
    }
    else if (!m_givenName.empty())
    {
        SetFullPath(m_givenName);
    }
}

CPathName::CPathName(const std::string& text, PathStyle style) : m_givenName(text), m_style(style)
{
    SetFullPath(text);
}

CPathName::CPathName(const std::string& text, KeepUnchanged, PathStyle style)
    : m_path(text)
    , m_givenName(text)
    , m_style(style)
{
}

CPathName& CPathName::operator=(const std::string& text)
{
    m_path = text;
    m_givenName = text;
    return *this;
}

void CPathName::AssignFullPath(const std::string& text)
{
    CPathName full(text, m_style);
    m_path = full.m_path;
    m_givenName = full.m_path;
}

void CPathName::AssignFullPath(const char* text)
{
    CPathName full(text ? text : "", nullptr, m_style);
    m_path = full.m_path;
    m_givenName = full.m_path;
}

void CPathName::SetFullPath(const std::string& text)
{
    m_path = text;
    NormalizeSeparators();
    CollapseSeparators();
    Expand();
}

void CPathName::Clear()
{
    m_path.clear();
    m_givenName.clear();
}

bool CPathName::IsSep(char c) const
{
    return c == Separator();
}

bool CPathName::IsInputSep(char c) const
{
    return c == '/' || (m_style == PathStyle::Windows && c == '\\');
}

// A lexical full path: "." and ".." fold, ".." stops at the root. Windows
// paths are expanded only when they name a drive or a UNC share; a relative
// one keeps its cleaned text (the working folder is not a Windows folder).
void CPathName::Expand()
{
    if (m_path.empty())
        return;
    const char sep = Separator();
    std::string root;
    std::string rest;
    if (m_style == PathStyle::Posix)
    {
        std::string absolute = m_path;
        if (absolute.front() != '/')
        {
            const std::string cwd = CurrentFolder();
            if (cwd.empty())
                return;
            absolute = cwd + "/" + absolute;
        }
        root = "/";
        rest = absolute.substr(1);
    }
    else if (m_path.size() >= 3 && std::isalpha(static_cast<unsigned char>(m_path[0])) && m_path[1] == ':' &&
             m_path[2] == '\\')
    {
        root = m_path.substr(0, 3);
        rest = m_path.substr(3);
    }
    else if (IsUNC())
    {
        const auto server = m_path.find('\\', 2);
        const auto share = server == std::string::npos ? std::string::npos : m_path.find('\\', server + 1);
        root = share == std::string::npos ? m_path : m_path.substr(0, share + 1);
        rest = share == std::string::npos ? std::string() : m_path.substr(share + 1);
    }
    else
    {
        return;
    }
    const bool trailing = !rest.empty() && rest.back() == sep;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= rest.size())
    {
        auto end = rest.find(sep, start);
        if (end == std::string::npos)
            end = rest.size();
        const std::string part = rest.substr(start, end - start);
        if (part == "..")
        {
            if (!parts.empty())
                parts.pop_back();
        }
        else if (!part.empty() && part != ".")
        {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out = root;
    for (std::size_t i = 0; i < parts.size(); ++i)
        out += (i ? std::string(1, sep) : std::string()) + parts[i];
    if (trailing && !parts.empty())
        out += sep;
    m_path = out;
}

bool CPathName::IsUNC() const
{
    return m_style == PathStyle::Windows && m_path.size() >= 2 && m_path[0] == '\\' && m_path[1] == '\\';
}

void CPathName::Split(std::string* drive, std::string* dir, std::string* title, std::string* ext) const
{
    std::string rest = m_path;
    std::string d;
    if (m_style == PathStyle::Windows && rest.size() >= 2 && rest[1] == ':')
    {
        d = rest.substr(0, 2);
        rest.erase(0, 2);
    }
    std::size_t lastSep = std::string::npos;
    for (std::size_t i = 0; i < rest.size(); ++i)
    {
        if (IsInputSep(rest[i]))
            lastSep = i;
    }
    const std::string folder = lastSep == std::string::npos ? std::string() : rest.substr(0, lastSep + 1);
    const std::string file = lastSep == std::string::npos ? rest : rest.substr(lastSep + 1);
    const auto dot = file.find_last_of('.');
    if (drive)
        *drive = d;
    if (dir)
        *dir = folder;
    if (title)
        *title = dot == std::string::npos ? file : file.substr(0, dot);
    if (ext)
        *ext = dot == std::string::npos ? std::string() : file.substr(dot);
}

std::string CPathName::GetDrive() const
{
    std::string drive;
    Split(&drive, nullptr, nullptr, nullptr);
    return drive;
}

std::string CPathName::GetDirectoryNoDrive() const
{
    std::string dir;
    Split(nullptr, &dir, nullptr, nullptr);
    return dir;
}

std::string CPathName::GetDirectory() const
{
    std::string drive;
    std::string dir;
    Split(&drive, &dir, nullptr, nullptr);
    return drive + dir;
}

std::string CPathName::GetFileTitle() const
{
    std::string title;
    Split(nullptr, nullptr, &title, nullptr);
    return title;
}

std::string CPathName::GetFileName() const
{
    std::string title;
    std::string ext;
    Split(nullptr, nullptr, &title, &ext);
    return title + ext;
}

std::string CPathName::GetExtension(bool keepDot) const
{
    std::string ext;
    Split(nullptr, nullptr, nullptr, &ext);
    return keepDot || ext.empty() ? ext : ext.substr(1);
}

std::string CPathName::GetPathWithoutExtension() const
{
    return GetDirectory() + GetFileTitle();
}

int CPathName::FindExtension() const
{
    const auto dot = m_path.find_last_of('.');
    const auto sep = m_path.find_last_of(Separator());
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep))
        return -1;
    return static_cast<int>(dot);
}

std::string CPathName::GetComponent(int n) const
{
    if (n < 0)
        return {};
    std::string work = IsUNC() ? m_path.substr(2) : m_path;
    for (;;)
    {
        const auto sep = work.find(Separator());
        if (sep == std::string::npos)
            return n == 0 ? work : std::string();
        if (n == 0)
            return work.substr(0, sep);
        work.erase(0, sep + 1);
        --n;
    }
}

std::string CPathName::GetUNCShare() const
{
    if (!IsUNC())
        return {};
    return "\\\\" + GetComponent(0) + "\\" + GetComponent(1);
}

void CPathName::GetParentDirectory(CPathName& out) const
{
    out.m_style = m_style;
    if (m_path.empty())
    {
        out.Clear();
        return;
    }
    out.m_path = GetDirectory();
    out.m_givenName = out.m_path;
    // A root keeps its separator in the Posix style ("/" is a folder, "" is not).
    if (!out.m_path.empty() && IsSep(out.m_path.back()) && !(m_style == PathStyle::Posix && out.m_path == "/"))
        out.m_path.pop_back();
}

int CPathName::Compare(const std::string& text) const
{
    if (m_style == PathStyle::Posix)
        return m_path.compare(text);
    std::string other = text;
    CStringReplaceChar(other, '/', '\\');
    return CompareNoCase(m_path, other);
}

void CPathName::NormalizeSeparators()
{
    if (m_style == PathStyle::Windows)
        CStringReplaceChar(m_path, '/', '\\');
}

void CPathName::CollapseSeparators()
{
    if (m_path.size() <= 3)
        return;
    std::string out(1, m_path.front());
    for (std::size_t i = 1; i + 1 < m_path.size(); ++i)
    {
        if (IsInputSep(m_path[i]) && IsInputSep(m_path[i + 1]))
            continue;
        out += m_path[i];
    }
    out += m_path.back();
    m_path = out;
}

void CPathName::RemoveDotSegments()
{
    const char sep = Separator();
    // Windows folds a segment of n dots over n - 1 components; here only "."
    // and ".." are dot segments and "..." is a name.
    const std::size_t maxDots = m_style == PathStyle::Windows ? std::string::npos : 2;
    const std::string marker = std::string(1, sep) + ".";
    std::size_t pos = 0;
    for (;;)
    {
        const auto at = m_path.find(marker, pos);
        if (at == std::string::npos || at + 2 == m_path.size())
            return;
        std::size_t end = at + 1;
        while (end < m_path.size() && m_path[end] == '.')
            ++end;
        if (end == m_path.size())
            return;
        const std::size_t dots = end - at - 1;
        if (m_path[end] != sep || dots > maxDots)
        {
            pos = end;
            continue;
        }
        std::size_t from = at;
        for (std::size_t counted = 1; counted < dots; ++counted)
        {
            if (from == 0)
                return;
            const auto previous = m_path.rfind(sep, from - 1);
            if (previous == std::string::npos)
                return;
            from = previous;
        }
        m_path.erase(from, end - from);
        pos = from;
    }
}

std::string CPathName::ReplaceExtension(const std::string& ext)
{
    if (m_path.empty())
        return {};
    const std::string old = GetExtension(false);
    const std::string base = GetDirectory() + GetFileTitle();
    if (ext.empty())
        m_path = base;
    else if (ext.front() == '.')
        m_path = base + ext;
    else
        m_path = base + "." + ext;
    return old;
}

std::string CPathName::ReplaceFileTitle(const std::string& title)
{
    if (m_path.empty())
        return {};
    const std::string old = GetFileTitle();
    const std::string ext = GetExtension(false);
    std::string path = GetDirectory() + title;
    if (!ext.empty())
        path += "." + ext;
    m_path = path;
    return old;
}

CPathName& CPathName::AppendComponent(const std::string& name)
{
    if (m_path.empty())
    {
        m_path = Separator() + name;
        m_givenName = m_path;
        return *this;
    }
    m_path += Separator() + name;
    CollapseSeparators();
    return *this;
}

CPathName CPathName::MoveToDirectory(const std::string& dir)
{
    CPathName previous(m_style);
    if (m_path.empty())
        return previous;
    GetParentDirectory(previous);
    CPathName moved(dir + Separator() + GetFileName(), m_style);
    m_path = moved.m_path;
    m_givenName = moved.m_path;
    return previous;
}

CPathName GetModuleDirectory(const std::string& programPath)
{
    if (programPath.empty())
        return CPathName();
    CPathName program(programPath, CPathName::KeepUnchanged{});
    return CPathName(program.GetDirectory());
}

int CStringFindChar(const std::string& text, int start, char ch)
{
    if (text.empty() || start < 0)
        return -1;
    const auto at = text.find(ch, static_cast<std::size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CStringFindText(const std::string& text, int start, const char* pattern)
{
    if (text.empty() || !pattern || !*pattern || start < 0)
        return -1;
    const auto at = text.find(pattern, static_cast<std::size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CStringFindOneOfFrom(const std::string& text, int start, const char* set)
{
    if (text.empty() || start < 0 || static_cast<std::size_t>(start) >= text.size() || !set)
        return -1;
    const auto at = text.find_first_of(set, static_cast<std::size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CStringDeleteChars(std::string& text, int count, int position)
{
    if (text.empty())
        return 0;
    if (count <= 0 || position < 0 || static_cast<std::size_t>(position) + static_cast<std::size_t>(count) > text.size())
        return -1;
    text.erase(static_cast<std::size_t>(position), static_cast<std::size_t>(count));
    return 0;
}

void CStringReplaceChar(std::string& text, char from, char to)
{
    for (char& c : text)
    {
        if (c == from)
            c = to;
    }
}

void CStringRemoveChar(std::string& text, char ch)
{
    std::erase(text, ch);
}

void CStringRemoveChars(std::string& text, const std::string& set)
{
    std::erase_if(text, [&](char c) { return set.find(c) != std::string::npos; });
}

void CStringRemoveWhitespace(std::string& text)
{
    std::erase_if(text, [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

void CStringCollapseWhitespace(std::string& text)
{
    std::string out;
    bool pendingBlank = false;
    for (char c : text)
    {
        if (std::isspace(static_cast<unsigned char>(c)))
        {
            pendingBlank = !out.empty();
            continue;
        }
        if (pendingBlank)
            out += ' ';
        pendingBlank = false;
        out += c;
    }
    text = out;
}

void CStringTranslateChars(std::string& text, const char* from, const char* to)
{
    if (!from || !to || std::strlen(from) != std::strlen(to))
        return;
    for (char& c : text)
    {
        if (const char* at = std::strchr(from, c); at && c != '\0')
            c = to[at - from];
    }
}

} // namespace toroxa
