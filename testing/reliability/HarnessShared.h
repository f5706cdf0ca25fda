// Helpers the harness's families share: the tally, the catalogue fixtures,
// the verdicts on statuses and the editors' views.

#pragma once

#include "app/project/ProjectDocument.h"
#include "app/project/tests/ProjectFixtures.h"
#include "catalogue/DbControllerInterface.h"
#include "catalogue/DoubleEx.h"
#include "catalogue/Schema.h"
#include "catalogue/StatusCodes.h"
#include "catalogue/odbc/IDSQLDirect.h"
#include "dataentry/editors/EditorAdapters.h"
#include "dataentry/editors/MaterialEditorPresenter.h"
#include "dataentry/editors/VendorEditorPresenter.h"
#include "ports/NumberField.h"
#include "ports/fakes/FakePorts.h"
#include "testing/reliability/Families.h"
#include "util/IniFile.h"
#include "util/TextHelpers.h"
#include "wizard/steps/CoreStepPresenter.h"
#include "wizard/steps/InductorElectricalPresenter.h"
#include "wizard/steps/InductorGeneralValuesPresenter.h"
#include "wizard/steps/TransformerElectricalPresenter.h"
#include "wizard/steps/TransformerGeneralPresenter.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace toroxa::reliability::shared
{

using reliability::ReadBytes;
using reliability::Says;

struct Tally
{
    int cases = 0, lost = 0, altered = 0, misleading = 0, injected = 0;
    void Print(const std::string& what) const
    {
        std::printf("SUMMARY %s: cases %d, lost %d, altered %d, misleading %d, injected %d\n", what.c_str(),
                    cases, lost, altered, misleading, injected);
    }
};

inline bool Blank(const std::string& t)
{
    return t.find_first_not_of(" \t") == std::string::npos;
}

inline long long CountWhere(CIDSQLDirect& db, const std::string& table, const std::string& column,
                            const std::string& value)
{
    db.ExecuteQuery("SELECT COUNT(*) FROM " + table + " WHERE " + column + " = ?", {value});
    db.Fetch();
    return std::atoll(db.GetColumn(1).c_str());
}

inline long long Rows(CIDSQLDirect& db, const std::string& table)
{
    db.ExecuteQuery("SELECT COUNT(*) FROM " + table);
    db.Fetch();
    return std::atoll(db.GetColumn(1).c_str());
}

inline std::map<std::string, long long> AllCounts(CIDSQLDirect& db)
{
    std::map<std::string, long long> counts;
    for (const CTableDef& t : CatalogueTables())
        counts[std::string(t.name)] = Rows(db, std::string(t.name));
    return counts;
}

inline CConnectionTarget TargetOf(const std::string& where)
{
    if (where.rfind("dsn:", 0) == 0)
        return CConnectionTarget::DataSource(where.substr(4));
    return CConnectionTarget::SqliteFile(where);
}

// The hostile texts put in each write path's key.
inline std::vector<std::string> HostileTexts()
{
    return {"Acme ",
            "Acme  ",
            " ",
            "   ",
            "\t",
            "' OR '1'='1",
            "x'); DROP TABLE vendor; --",
            "Robert\"); --",
            "%",
            "_",
            "a%b_c",
            "back\\slash",
            "O'Brien ",
            "Ünïcödé ",
            "日本語",
            "semi;colon",
            "line\nbreak ",
            "tab\tend ",
            std::string(800, 'x'),
            std::string(799, 'y') + " ",
            "NULL",
            "  lead"};
}

// The records each write path saves, with the text as their key.
inline CCore CoreWithPart(const std::string& part)
{
    CCore k;
    k.SetFamilyName("EE");
    k.SetManufacturer("Magnetics");
    k.geometry.SetManufacturerPartNumber(part);
    k.geometry.SetAreaProduct(100.0);
    CMaterial m;
    m.SetName("F");
    k.SetMaterial(m);
    return k;
}

inline CMaterial MaterialNamed(const std::string& name)
{
    CMaterial m;
    m.SetName(name);
    m.SetManufacturer("Magnetics");
    m.GetCoreLossFigures().AddPoint(1000.0, 1.0, 0.1);
    return m;
}

inline CBobbin BobbinWithPart(const std::string& part)
{
    CBobbin b;
    b.SetBobbinPartNumber(part);
    b.SetManufacturerPartNumber("E-1");
    return b;
}

inline CInsulation InsulationNamed(const std::string& name)
{
    CInsulation i;
    i.SetMaterialName(name);
    i.SetBreakdownStrength(10.0);
    i.SetThicknesses({0.1});
    return i;
}

inline CWire WireOfType(const std::string& type)
{
    CWire w;
    w.SetGaugeOnly(30);
    w.SetWireType(type);
    return w;
}

inline CAlGapValues AlGapWithPart(const std::string& part)
{
    CAlGapValues a;
    a.SetManufacturerPartNumber(part);
    a.SetManufacturer("Magnetics");
    a.SetMaterialName("F");
    a.AddPair(100.0, 0.1);
    return a;
}

inline CCoreLossFigures LossOf(const std::string& name)
{
    CCoreLossFigures f;
    f.SetMaterialName(name);
    f.SetManufacturer("Magnetics");
    f.AddPoint(2000.0, 1.0, 0.2);
    return f;
}

inline CVendor VendorNamed(const std::string& name)
{
    CVendor v;
    v.SetVendorName(name);
    return v;
}

// A catalogue write and its delete, and the column its key is stored in.
struct WritePath
{
    const char* name;
    const char* table;
    const char* column;
    std::function<int(const std::string&)> save;
    std::function<int(const std::string&)> remove; // -1: no delete of this kind
};

inline std::vector<WritePath> WritePaths(CDbControllerInterface& c)
{
    return {
        {"SaveVendor", "vendor", "VendorName",
         [&](const std::string& t) { return c.SaveVendor(VendorNamed(t)); },
         [&](const std::string& t) { return c.DeleteVendor(VendorNamed(t)); }},
        {"SaveCore", "core", "Manufacturer_Part_Number",
         [&](const std::string& t) { return c.SaveCore(CoreWithPart(t)); },
         [&](const std::string& t) { return c.DeleteCore(CoreWithPart(t)); }},
        {"SaveMaterial", "Magmaterial", "Name",
         [&](const std::string& t) { return c.SaveMaterial(MaterialNamed(t)); },
         [&](const std::string& t) { return c.DeleteMaterial(MaterialNamed(t)); }},
        {"SaveBobbin", "Bobbin", "Bobin_Part_number",
         [&](const std::string& t) { return c.SaveBobbin(BobbinWithPart(t)); },
         [&](const std::string& t) { return c.DeleteBobbin(BobbinWithPart(t)); }},
        {"SaveInsulation", "InsulationMaterial", "Material_Name",
         [&](const std::string& t) { return c.SaveInsulation(InsulationNamed(t)); },
         [&](const std::string& t) { return c.DeleteInsulation(InsulationNamed(t)); }},
        {"SaveWire", "WireDetails", "WireType",
         [&](const std::string& t) { return c.SaveWire(WireOfType(t)); },
         [&](const std::string& t) { return c.DeleteWire(WireOfType(t)); }},
        {"SaveAlGapValues", "AlGap", "Manufacturer_Part_Number",
         [&](const std::string& t) { return c.SaveAlGapValues(AlGapWithPart(t)); },
         [&](const std::string& t) { return c.DeleteAlGapValues(AlGapWithPart(t)); }},
        {"InsertCoreLossFigures", "CoreLossData", "MagneticMaterialName",
         [&](const std::string& t) { return c.InsertCoreLossFigures(LossOf(t)); },
         [&](const std::string& t) { return c.DeleteCoreLossFigures(LossOf(t)); }},
    };
}

// After a save of text returned status: whether what was stored is what the
// lists show, a delete finds and a second save of the shown text recognises
// ("ok", else what was altered, counted in the tally).
inline std::string StoredVerdict(CIDSQLDirect& db, const WritePath& path, const std::string& text, int status,
                                 Tally& tally)
{
    std::string verdict = "ok";
    const std::string shown = TrimTrailingBlanks(text); // what a read gives back
    if (status == 0 && Blank(text))
    {
        verdict = "altered: a blank name was stored";
        ++tally.altered;
    }
    else if (status == 0)
    {
        const long long found = CountWhere(db, path.table, path.column, shown);
        if (found == 0)
        {
            verdict = "altered: stored text is not the text the lists show";
            ++tally.altered;
        }
        else
        {
            // A second save of what the list shows must not make a
            // second record that shows the same.
            const int again = path.save(shown);
            const long long now = CountWhere(db, path.table, path.column, shown);
            const bool second = again == 0 && std::string(path.table) != "CoreLossData" &&
                                std::string(path.table) != "AlGap" && now > found;
            if (second)
            {
                verdict = "altered: saving the shown text made a second record";
                ++tally.altered;
            }
            const int removed = path.remove(shown);
            if (!second && removed != 0)
            {
                verdict = "altered: the shown text cannot be deleted (" + std::to_string(removed) + ")";
                ++tally.altered;
            }
            path.remove(text);
        }
    }
    return verdict;
}

// A text as its case's line shows it: long ones cut, line breaks and tabs as ~.
inline std::string CaseLabel(const std::string& text)
{
    std::string label =
        text.size() > 24 ? text.substr(0, 12) + "...(" + std::to_string(text.size()) + ")" : text;
    for (char& ch : label)
        if (ch == '\n' || ch == '\t')
            ch = '~';
    return label;
}

inline void FillFixture(CIDSQLDirect& db)
{
    DropCatalogueSchema(db);
    CreateCatalogueSchema(db);
    db.ExecuteWrite("INSERT INTO vendor VALUES ('Magnetics', '', '', '', '', '', '')");
    db.ExecuteWrite("INSERT INTO core VALUES ('EE', 'Magnetics', 'E-1', 1, 1, 1, 1, 1, 1, 100, 1, 1, 1)");
    db.ExecuteWrite("INSERT INTO PartNumMaterialMap VALUES ('E-1', 'F', 'Magnetics', 'EE')");
    db.ExecuteWrite("INSERT INTO Magmaterial VALUES ('F', 0.4, 0.1, 10, 100, 20000, 'Magnetics', 2000)");
    db.ExecuteWrite("INSERT INTO CoreLossData VALUES ('F', 20000, 1, 0.1, 'Magnetics')");
    db.ExecuteWrite("INSERT INTO Bobbin VALUES ('B-1', 'E-1', 1, 1, 1, 1)");
    db.ExecuteWrite("INSERT INTO WireDetails VALUES (20, 0.5, 0.9, 'AWG', 0.8)");
    db.ExecuteWrite("INSERT INTO InsulationMaterial VALUES ('Nomex', 10, 1)");
    db.ExecuteWrite("INSERT INTO InsulationThickness VALUES (1, 0.1)");
    db.ExecuteWrite("INSERT INTO AlGap VALUES ('E-1', 100, 0.1, 'Magnetics', 'F')");
}

// The status texts that send the user the wrong way for a lock or a
// server that went away.
inline bool Misleading(int status)
{
    const std::string text(StatusText(status));
    for (const char* wrong : {"Re-install", "Repair the database DSN", "read only mode",
                              "does not have any data", "installation", "Generic database error"})
        if (text.find(wrong) != std::string::npos)
            return true;
    return false;
}

struct Operation
{
    const char* name;
    std::function<int(CDbControllerInterface&)> run;
};

inline std::vector<Operation> Operations()
{
    return {
        {"SaveVendor",
         [](CDbControllerInterface& c)
         {
             CVendor v;
             v.SetVendorName("TDK");
             return c.SaveVendor(v);
         }},
        {"SaveCore",
         [](CDbControllerInterface& c)
         {
             CCore k;
             k.SetFamilyName("EE");
             k.SetManufacturer("Magnetics");
             k.geometry.SetManufacturerPartNumber("E-2");
             CMaterial m;
             m.SetName("F");
             k.SetMaterial(m);
             return c.SaveCore(k);
         }},
        {"SaveMaterial",
         [](CDbControllerInterface& c)
         {
             CMaterial m;
             m.SetName("P");
             m.SetManufacturer("Magnetics");
             return c.SaveMaterial(m);
         }},
        {"SaveWire",
         [](CDbControllerInterface& c)
         {
             CWire w;
             w.SetGaugeOnly(21);
             w.SetWireType("AWG");
             return c.SaveWire(w);
         }},
        {"SaveInsulation",
         [](CDbControllerInterface& c)
         {
             CInsulation i;
             i.SetMaterialName("Mylar");
             i.SetBreakdownStrength(5.0);
             return c.SaveInsulation(i);
         }},
        {"DeleteVendor",
         [](CDbControllerInterface& c)
         {
             CVendor v;
             v.SetVendorName("Magnetics");
             return c.DeleteVendor(v);
         }},
        {"LoadDatabase",
         [](CDbControllerInterface& c)
         {
             try
             {
                 return c.LoadDatabase();
             }
             catch (unsigned code)
             {
                 return static_cast<int>(code);
             }
         }},
    };
}

inline void Judge(Tally& tally, const char* name, int status, const std::string& note = {})
{
    ++tally.cases;
    const bool wrong = status != 0 && Misleading(status);
    if (wrong)
        ++tally.misleading;
    std::printf("%-14s -> %d %s%s\n  %s\n", name, status, wrong ? "MISLEADING" : "", note.c_str(),
                std::string(StatusText(status)).c_str());
}

// Another program (sqlite3 in an exclusive transaction) holding the SQLite
// file locked until Release. It runs in a process group of its own, so
// that Release ends the shell sqlite3 keeps waiting as well (it would hold
// the harness's output open).
class CSqliteHolder
{
public:
    explicit CSqliteHolder(const std::string& file)
    {
        std::fflush(stdout);
        m_pid = ::fork();
        if (m_pid == 0)
        {
            ::setpgid(0, 0);
            ::execlp("sqlite3", "sqlite3", file.c_str(), "BEGIN EXCLUSIVE;", "SELECT 'held';",
                     ".shell sleep 3600", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::setpgid(m_pid, m_pid);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }
    ~CSqliteHolder() { Release(); }
    CSqliteHolder(const CSqliteHolder&) = delete;
    CSqliteHolder& operator=(const CSqliteHolder&) = delete;

    void Release()
    {
        if (m_pid <= 0)
            return;
        ::kill(-m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
};

// The editors' view controls in plain members.
template <class Base> class TEditorView : public Base
{
public:
    std::string GetText(int field) const override
    {
        const auto it = texts.find(field);
        return it == texts.end() ? std::string() : it->second;
    }
    void SetText(int field, const std::string& text) override { texts[field] = text; }
    void SetEditsReadOnly(bool) override {}
    void EnableButton(EditorButton, bool) override {}
    void FocusField(int) override {}
    void FocusButton(EditorButton) override {}

    std::map<int, std::string> texts;
};

class CMaterialView : public TEditorView<IMaterialEditorView>
{
public:
    void SetChoices(int field, const std::vector<std::string>& entries) override
    {
        choices[field] = entries;
        selection[field] = -1;
    }
    int GetSelection(int field) const override
    {
        const auto it = selection.find(field);
        return it == selection.end() ? -1 : it->second;
    }
    void SetSelection(int field, int index) override { selection[field] = index; }
    int GetGridRowCount() const override { return rows; }
    void SetGridRowCount(int count) override { rows = count; }
    std::string GetCell(int row, int column) const override
    {
        const auto it = cells.find({row, column});
        return it == cells.end() ? std::string() : it->second;
    }
    void SetCell(int row, int column, const std::string& text) override { cells[{row, column}] = text; }
    void ClearGrid() override { cells.clear(); }
    void SetColumnHeader(int, const std::string&) override {}
    void SetGridReadOnly(bool) override {}
    void SetBusy(bool) override {}

    // Chooses the list entry with this text, as a user does.
    void Choose(int field, const std::string& entry)
    {
        const auto& entries = choices[field];
        const auto it = std::find(entries.begin(), entries.end(), entry);
        selection[field] = it == entries.end() ? -1 : static_cast<int>(it - entries.begin());
    }

    std::map<int, std::vector<std::string>> choices;
    std::map<int, int> selection;
    int rows = 0;
    std::map<std::pair<int, int>, std::string> cells;
};

using CRecordView = TEditorView<IRecordEditorView>;

inline int LoadedOrStatus(CDbControllerInterface& c)
{
    try
    {
        return c.LoadDatabase();
    }
    catch (unsigned code)
    {
        return static_cast<int>(code);
    }
}

// The texts of every box raised since from.
inline std::string BoxTexts(const test::CRecordingMessages& messages, std::size_t from = 0)
{
    std::string text;
    for (std::size_t i = from; i < messages.boxes.size(); ++i)
        text += (text.empty() ? "" : "\n") + messages.boxes[i].text;
    return text;
}

inline bool Raised(const test::CRecordingMessages& messages, unsigned long number)
{
    return std::any_of(messages.boxes.begin(), messages.boxes.end(),
                       [number](const auto& box) { return box.number == number; });
}

// A message on one line: its line breaks as " | ".
inline std::string OneLine(std::string text)
{
    std::string line;
    for (char ch : text)
        if (ch == '\n' || ch == '\r')
        {
            if (!line.empty() && line.substr(line.size() < 3 ? 0 : line.size() - 3) != " | ")
                line += " | ";
        }
        else
            line += ch;
    return line;
}

// The material editor over the real controller with a new material of
// Magnetics typed: good texts, and four good rows in the core-loss grid
// (two frequencies of two rows each).
class CMaterialEntry
{
public:
    CMaterialEntry(const CConnectionTarget& target, const std::string& name)
    {
        controller.SetConnectionTarget(target);
        LoadedOrStatus(controller);
        editor.Initialise();
        editor.OnNew();
        view.Choose(kMaterialVendor, "Magnetics");
        editor.OnSelchangeVendor();
        view.texts = {{kMaterialName, name},          {kMaterialBMax, "0.39"},
                      {kMaterialBr, "0.1"},           {kMaterialHc, "21"},
                      {kMaterialTemperature, "100"},  {kMaterialFrequency, "100k"},
                      {kMaterialPermeability, "2200"}};
        for (int row = 1; row <= 4; ++row)
        {
            view.cells[{row, 1}] = row <= 2 ? "25k" : "100k";
            view.cells[{row, 2}] = std::to_string(row * 10);
            view.cells[{row, 3}] = row % 2 ? "0.1" : "0.2";
        }
    }

    // Save: whether the editor reported the material saved.
    bool Save()
    {
        messages.boxes.clear();
        editor.OnSave();
        return Raised(messages, AppMessage::RecordSaved);
    }

    CDbControllerInterface controller;
    CControllerCatalogue catalogue{controller};
    test::CRecordingMessages messages;
    CMaterialView view;
    CMaterialEditorPresenter editor{view, messages, catalogue};
};

} // namespace toroxa::reliability::shared
