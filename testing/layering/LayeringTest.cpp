// The shape of the source tree, read from its #include lines.
//
// Every folder of program code sits on a layer. A file may include a header
// of its own folder or of a lower layer, never one of a higher layer. The
// wizard, the results and the catalogue data entry stand side by side above
// the shared layers: none of them includes another. GUI-free folders include
// no wxWidgets header. Headers include each other in no circle.
//
// Tests (tests/ folders, testing/, bench/, fuzz/) are left out: they may
// reach every layer they test. A new folder of program code fails the test
// until it is given its place in kFolders.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// One folder of program code: its layer (lower layers are more basic), the
// column it belongs to ("" for the shared layers every column builds on),
// and whether it is part of a wxWidgets half.
struct SFolder
{
    std::string_view path;
    int layer;
    std::string_view column;
    bool wx;
};

// From the ground up. Equal layers in different folders are side by side
// and may not include each other.
constexpr SFolder kFolders[] = {
    {"util", 0, "", false},
    {"framework", 1, "", false},
    // The pure magnetics physics (util only), beside the framework: the importer derives the
    // catalogue's gapped AL rows with the designs' gapped-core model.
    {"physics", 1, "", false},
    {"catalogue/odbc", 2, "", false},
    {"catalogue", 3, "", false},
    {"catalogue/import", 4, "", false},
    {"catalogue/update", 4, "", false},
    {"model", 5, "", false},
    {"engine", 7, "", false},
    {"ports", 8, "", false},
    {"ports/fakes", 9, "", false},
    {"ports/wx", 10, "", true},
    {"controls/model", 10, "", false},
    {"res", 10, "", true},
    {"controls", 11, "", true},
    // The three columns.
    {"wizard/layout", 12, "wizard", false},
    {"wizard/steps", 13, "wizard", false},
    {"wizard", 13, "wizard", true}, // the steps bar: item texts and its wx window
    {"wizard/views", 14, "wizard", true},
    {"results/models", 12, "results", false},
    {"results/grid", 13, "results", false},
    {"results/views", 14, "results", true},
    {"dataentry/editors", 12, "dataentry", false},
    {"dataentry/dialogs", 14, "dataentry", true},
    // The application on top.
    {"app/project", 15, "", false},
    {"app/automation", 15, "", false},
    {"app/core", 16, "", false},
    {"app/gui", 17, "", true},
};

// Today's arrows against the rule, "file -> included header". Each one is
// a debt: the change that removes it removes its line here. A new arrow
// against the rule is never added here; the code is changed instead.
const std::set<std::string> kKnownExceptions = {
};

const SFolder* FindFolder(std::string_view folder)
{
    for (const SFolder& f : kFolders)
        if (f.path == folder)
            return &f;
    return nullptr;
}

bool IsTestCode(const std::string& rel)
{
    if (rel.starts_with("testing/") || rel.starts_with("bench/") || rel.starts_with("fuzz/"))
        return true;
    return rel.starts_with("tests/") || rel.find("/tests/") != std::string::npos;
}

struct SInclude
{
    std::string target; // as written: "folder/File.h" or "wx/window.h"
    bool angle;
};

std::vector<SInclude> ReadIncludes(const fs::path& file)
{
    std::vector<SInclude> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
    {
        std::string_view s(line);
        const auto first = s.find_first_not_of(" \t");
        if (first == std::string_view::npos || s[first] != '#')
            continue;
        s.remove_prefix(first + 1);
        s.remove_prefix(std::min(s.size(), s.find_first_not_of(" \t")));
        if (!s.starts_with("include"))
            continue;
        s.remove_prefix(7);
        s.remove_prefix(std::min(s.size(), s.find_first_not_of(" \t")));
        if (s.empty() || (s[0] != '"' && s[0] != '<'))
            continue;
        const char close = s[0] == '"' ? '"' : '>';
        const auto end = s.find(close, 1);
        if (end == std::string_view::npos)
            continue;
        out.push_back({std::string(s.substr(1, end - 1)), s[0] == '<'});
    }
    return out;
}

std::string FolderOf(const std::string& rel)
{
    const auto slash = rel.rfind('/');
    return slash == std::string::npos ? std::string() : rel.substr(0, slash);
}

// Every C++ file of the tree, relative to the source folder, with its
// includes; build folders and hidden folders are skipped.
std::map<std::string, std::vector<SInclude>> ScanTree(const fs::path& root)
{
    std::map<std::string, std::vector<SInclude>> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
    {
        const std::string name = it->path().filename().string();
        if (it->is_directory())
        {
            if (name.starts_with(".") || (it.depth() == 0 && name.starts_with("build")))
                it.disable_recursion_pending();
            continue;
        }
        const std::string ext = it->path().extension().string();
        if (ext != ".cpp" && ext != ".h")
            continue;
        files[fs::relative(it->path(), root).generic_string()] = ReadIncludes(it->path());
    }
    return files;
}

class Layering : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_files = ScanTree(TOROXA_SOURCE_DIR); }
    static std::map<std::string, std::vector<SInclude>> s_files;
};
std::map<std::string, std::vector<SInclude>> Layering::s_files;

TEST_F(Layering, TheScanSeesTheTree)
{
    // A wrong source folder would pass every rule below on nothing.
    ASSERT_TRUE(s_files.count("model/MagComponent.h")) << TOROXA_SOURCE_DIR;
    EXPECT_GT(s_files.size(), 300u);
}

TEST_F(Layering, EveryFolderOfProgramCodeHasItsLayer)
{
    std::set<std::string> unknown;
    for (const auto& [rel, includes] : s_files)
        if (!IsTestCode(rel) && !FindFolder(FolderOf(rel)))
            unknown.insert(FolderOf(rel));
    for (const std::string& folder : unknown)
        ADD_FAILURE() << "folder " << (folder.empty() ? "(top)" : folder)
                      << " has no layer: give it its place in kFolders";
}

TEST_F(Layering, NoFileIncludesAHigherLayerOrASideColumn)
{
    std::set<std::string> seenExceptions;
    for (const auto& [rel, includes] : s_files)
    {
        if (IsTestCode(rel))
            continue;
        const SFolder* from = FindFolder(FolderOf(rel));
        if (!from)
            continue; // reported by EveryFolderOfProgramCodeHasItsLayer
        for (const SInclude& inc : includes)
        {
            if (inc.angle)
                continue;
            const std::string toFolder = FolderOf(inc.target);
            if (toFolder == from->path)
                continue;
            const SFolder* to = FindFolder(toFolder);
            if (!to)
            {
                ADD_FAILURE() << rel << " includes " << inc.target << " from a folder with no layer";
                continue;
            }
            const bool down = to->layer < from->layer;
            // The application above the columns sees them all.
            const bool sameColumn = to->column.empty() || from->column.empty() || to->column == from->column;
            if (down && sameColumn)
                continue;
            const std::string arrow = rel + " -> " + inc.target;
            if (kKnownExceptions.count(arrow))
            {
                seenExceptions.insert(arrow);
                continue;
            }
            ADD_FAILURE() << arrow << ": " << from->path << " (layer " << from->layer
                          << (from->column.empty() ? "" : ", ") << from->column << ") may not include "
                          << to->path << " (layer " << to->layer << (to->column.empty() ? "" : ", ")
                          << to->column << ")";
        }
    }
    // A debt paid off: its line goes from kKnownExceptions.
    for (const std::string& arrow : kKnownExceptions)
        EXPECT_TRUE(seenExceptions.count(arrow))
            << arrow << " no longer occurs: remove it from kKnownExceptions";
}

// One row of the layer table in docs/architecture.md: its layers (a single
// layer or a range) and the folders it names.
struct SDocRow
{
    int low;
    int high;
    std::vector<std::string> folders;
};

// Reads "| 2–4 | `catalogue/odbc/`, `catalogue/` | ... |" rows; other lines are
// skipped.
std::vector<SDocRow> ReadDocumentedLayers(const fs::path& doc)
{
    std::vector<SDocRow> rows;
    std::ifstream in(doc);
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.starts_with("| "))
            continue;
        const auto cellEnd = line.find(" |", 2);
        const auto foldersEnd = cellEnd == std::string::npos ? cellEnd : line.find(" |", cellEnd + 2);
        if (foldersEnd == std::string::npos)
            continue;
        const std::string layers = line.substr(2, cellEnd - 2);
        SDocRow row{};
        const auto dash = layers.find("\u2013");
        try
        {
            std::size_t used = 0;
            row.low = std::stoi(layers, &used);
            if (dash == std::string::npos && used != layers.size())
                continue;
            row.high = dash == std::string::npos ? row.low : std::stoi(layers.substr(dash + 3));
        }
        catch (const std::exception&)
        {
            continue; // the header or another table
        }
        const std::string folders = line.substr(cellEnd + 2, foldersEnd - cellEnd - 2);
        for (auto open = folders.find('`'); open != std::string::npos; open = folders.find('`', open + 1))
        {
            const auto close = folders.find('`', open + 1);
            if (close == std::string::npos)
                break;
            std::string folder = folders.substr(open + 1, close - open - 1);
            if (folder.ends_with('/'))
                folder.pop_back();
            row.folders.push_back(folder);
            open = close;
        }
        rows.push_back(row);
    }
    return rows;
}

TEST_F(Layering, TheArchitectureDocumentPutsEveryFolderOnItsLayer)
{
    const std::vector<SDocRow> rows = ReadDocumentedLayers(fs::path(TOROXA_SOURCE_DIR) / "docs" / "architecture.md");
    ASSERT_GE(rows.size(), 8u) << "the layer table of docs/architecture.md was not found";
    for (const SFolder& f : kFolders)
    {
        // The row naming the folder itself, else the one naming its nearest parent folder.
        const SDocRow* best = nullptr;
        std::size_t bestLength = 0;
        for (const SDocRow& row : rows)
            for (const std::string& named : row.folders)
                if ((f.path == named || f.path.starts_with(named + "/")) && named.size() + 1 > bestLength)
                {
                    best = &row;
                    bestLength = named.size() + 1;
                }
        if (!best)
        {
            ADD_FAILURE() << f.path << " (layer " << f.layer << ") is in no row of the document's layer table";
            continue;
        }
        EXPECT_TRUE(f.layer >= best->low && f.layer <= best->high)
            << f.path << " is on layer " << f.layer << " but the document puts it on " << best->low
            << (best->low == best->high ? "" : "\u2013" + std::to_string(best->high));
    }
    for (const SDocRow& row : rows)
        for (const std::string& named : row.folders)
        {
            const bool known = std::any_of(std::begin(kFolders), std::end(kFolders), [&](const SFolder& f)
                                           { return f.path == named || f.path.starts_with(named + "/"); });
            EXPECT_TRUE(known) << "the document names " << named << "/, a folder with no layer";
        }
}

TEST_F(Layering, GuiFreeFoldersIncludeNoWxWidgets)
{
    for (const auto& [rel, includes] : s_files)
    {
        const SFolder* folder = IsTestCode(rel) ? nullptr : FindFolder(FolderOf(rel));
        if (!folder || folder->wx)
            continue;
        for (const SInclude& inc : includes)
            if (inc.target.starts_with("wx/"))
                ADD_FAILURE() << rel << " is GUI-free but includes <" << inc.target << ">";
    }
}

TEST_F(Layering, HeadersIncludeEachOtherInNoCircle)
{
    // Depth-first search over the include graph of the files that exist.
    enum class EMark
    {
        None,
        Open,
        Done
    };
    std::map<std::string, EMark> mark;
    std::vector<std::string> path;
    std::set<std::string> reported;
    std::function<void(const std::string&)> visit = [&](const std::string& file)
    {
        mark[file] = EMark::Open;
        path.push_back(file);
        for (const SInclude& inc : s_files.at(file))
        {
            if (inc.angle || !s_files.count(inc.target))
                continue;
            const EMark m = mark[inc.target];
            if (m == EMark::Open)
            {
                std::string circle;
                for (auto p = std::find(path.begin(), path.end(), inc.target); p != path.end(); ++p)
                    circle += *p + " -> ";
                circle += inc.target;
                if (reported.insert(circle).second)
                    ADD_FAILURE() << "include circle: " << circle;
            }
            else if (m == EMark::None)
                visit(inc.target);
        }
        path.pop_back();
        mark[file] = EMark::Done;
    };
    for (const auto& [rel, includes] : s_files)
        if (mark[rel] == EMark::None)
            visit(rel);
}

} // namespace
