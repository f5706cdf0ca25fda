#pragma once
// The shipped data folder for the importer's tests: its files read as text,
// and a copy of it in which a test writes one file anew.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace toroxa::import::testdata
{

namespace fs = std::filesystem;

inline const fs::path kData = TOROXA_CATALOGUE_DATA_DIR;

inline std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

/// A copy of the shipped data folder (links to its files) in which one file
/// is written anew.
class CDataCopy
{
public:
    CDataCopy()
    {
        std::string pattern = (fs::temp_directory_path() / "toroxa-import-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary folder");
        m_folder = pattern;
        for (const auto& entry : fs::recursive_directory_iterator(kData))
        {
            const fs::path target = m_folder / fs::relative(entry.path(), kData);
            if (entry.is_directory())
                fs::create_directories(target);
            else
                fs::create_symlink(entry.path(), target);
        }
    }
    ~CDataCopy()
    {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    CDataCopy(const CDataCopy&) = delete;
    CDataCopy& operator=(const CDataCopy&) = delete;

    void Write(const std::string& file, const std::string& text)
    {
        fs::remove(m_folder / file);
        std::ofstream(m_folder / file, std::ios::binary) << text;
    }

    const fs::path& Folder() const { return m_folder; }

private:
    fs::path m_folder;
};

/// The shipped file with one text replaced (the first place it occurs).
inline std::string Replaced(const std::string& file, const std::string& from, const std::string& to)
{
    std::string text = ReadText(kData / file);
    const auto at = text.find(from);
    if (at == std::string::npos)
        throw std::runtime_error(from + " is not in " + file);
    return text.replace(at, from.size(), to);
}

/// The number of the shipped file's lines (its last one ends with a line feed).
inline std::size_t LinesOf(const std::string& file)
{
    const std::string text = ReadText(kData / file);
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

/// The number of the shipped file's line that begins with start.
inline std::size_t LineOf(const std::string& file, const std::string& start)
{
    std::istringstream in(ReadText(kData / file));
    std::size_t number = 0;
    for (std::string line; std::getline(in, line);)
    {
        ++number;
        if (line.starts_with(start))
            return number;
    }
    throw std::runtime_error(start + " is not in " + file);
}

/// "file:line", as the log names a table's line.
inline std::string Where(const std::string& file, std::size_t line)
{
    return file + ":" + std::to_string(line);
}

} // namespace toroxa::import::testdata
