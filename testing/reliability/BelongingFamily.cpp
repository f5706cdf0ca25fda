// The `belonging` family: what belongs to what.
//   engineering  a material's engineering data (kind, Curie point, roll-off,
//                loss-temperature shape) go with the material: a material
//                deleted and entered afresh under its name must not inherit
//                them (altered when it does);
//   rows         engineering-data rows a hand edit or a shared catalogue can
//                hold (a text in a number column, a ratio of 0 or below, a
//                missing figure, a roll-off of a = b = 0, the shapes table
//                gone): read for a design, none may reach it (altered when
//                the lookup hands the bad figure on, or loses the good ones);
//   library      another user's file under the name of a project's library
//                (as root: the saver in root's shared sticky folder, the
//                saver owning the sticky folder, root saving): never
//                replaced nor moved (altered), and the save says so
//                (misleading when it reports the library written or says
//                nothing of the other user's file);
//   keys         a key figure of the importer's tables written twice in two
//                spellings (1.5e5 beside 150000): refused by the importer
//                with its file and line (misleading when the import fails
//                later without them, altered when both rows are kept).
// A case that throws, or a child that is ended by a signal, is a crash.

#include "testing/reliability/Families.h"

#include "app/project/ProjectDocument.h"
#include "app/project/tests/ProjectFixtures.h"
#include "catalogue/DbControllerInterface.h"
#include "catalogue/Schema.h"
#include "catalogue/import/CatalogueWriter.h"
#include "catalogue/import/Importer.h"
#include "catalogue/odbc/IDSQLDirect.h"
#include "util/tests/FileTestSupport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace toroxa::reliability
{
namespace
{

namespace fs = std::filesystem;

void Line(const std::string& what, const std::string& verdict, const std::string& detail = {})
{
    std::printf("%-58s %-11s %s\n", what.c_str(), verdict.c_str(), detail.substr(0, 200).c_str());
}

// Counts a verdict ("ok...", "altered...", "misleading...", "lost...",
// "crash...") in the tally.
void Count(CFamilyTally& tally, const std::string& verdict)
{
    ++tally.cases;
    tally.altered += verdict.starts_with("altered");
    tally.misleading += verdict.starts_with("misleading");
    tally.lost += verdict.starts_with("lost");
    tally.crashes += verdict.starts_with("crash");
}

// ---------------------------------------------------------------------------
// The catalogue: a SQLite file with a powder K and a ferrite F of Magnetics,
// both with their engineering data.

void FillCatalogue(CIDSQLDirect& db)
{
    DropCatalogueSchema(db);
    CreateCatalogueSchema(db);
    db.ExecuteWrite("INSERT INTO vendor VALUES ('Magnetics', '', '', '', '', '', '')");
    for (const char* name : {"K", "F"})
    {
        db.ExecuteWrite("INSERT INTO Magmaterial VALUES (?, 1.0, 0.1, 10, 100, 100000, 'Magnetics', 60)",
                        {name});
        db.ExecuteWrite("INSERT INTO CoreLossData VALUES (?, 100000, 100, 0.1, 'Magnetics')", {name});
    }
    db.ExecuteWrite(
        "INSERT INTO MaterialProperties VALUES ('K', 'Magnetics', 'powder', 500, 0.01, 1e-6, 1.5)");
    db.ExecuteWrite(
        "INSERT INTO MaterialProperties VALUES ('F', 'Magnetics', 'ferrite', 210, NULL, NULL, NULL)");
    db.ExecuteWrite("INSERT INTO LossTemperatureShape VALUES ('F', 'Magnetics', 0, 0, 100, 2.9)");
    db.ExecuteWrite("INSERT INTO LossTemperatureShape VALUES ('F', 'Magnetics', 150000, 0, 80, 1.24)");
}

CMaterial Plain(const std::string& name)
{
    CMaterial m;
    m.SetName(name);
    m.SetManufacturer("Magnetics");
    m.SetPermeability(2200);
    m.SetBMax(0.39);
    m.GetCoreLossFigures().AddPoint(100000.0, 100.0, 0.1);
    return m;
}

std::string Fig(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// A figure outside from..to, or one a text in a number column reads as (a
// tiny number that is not 0, infinity, NaN).
bool Outside(double v, double from, double to)
{
    return !std::isfinite(v) || (v != 0.0 && std::fabs(v) < 1e-30) || v < from || v > to;
}

// A material deleted, then entered afresh under its name: it must hold no
// engineering data.
std::string Reentered(const CConnectionTarget& target, const std::string& name)
{
    CDbControllerInterface c;
    c.SetConnectionTarget(target);
    const int deleted = c.DeleteMaterial(Plain(name));
    const int saved = c.SaveMaterial(Plain(name));
    if (deleted != 0 || saved != 0)
        return "ok: delete " + std::to_string(deleted) + ", save " + std::to_string(saved);
    CMaterialProperties p;
    const int found = c.GetMaterialProperties("Magnetics", name, p);
    if (found == 0)
        return "altered: the new material has the deleted one's engineering data (Curie " +
               Fig(p.curieTemperature) + " degC, " + std::to_string(p.temperatureShape.size()) +
               " shape rows" + (p.rollOff ? ", a roll-off)" : ")");
    return "ok: none (" + std::to_string(found) + ")";
}

struct SRowCase
{
    const char* name;
    std::string damage; // SQL run on the catalogue
    const char* material;
    // The verdict on what the lookup hands a design.
    std::function<std::string(int status, const CMaterialProperties&)> judge;
};

std::string Failed(int status)
{
    return "altered: the lookup fails (" + std::to_string(status) + "), the material's data are lost";
}

std::string ShapeJudge(int status, const CMaterialProperties& p)
{
    if (status != 0 && status != 29)
        return Failed(status);
    for (const SLossTemperatureRow& row : p.temperatureShape)
        if (Outside(row.ratio25To100, 0.05, 20.0) || Outside(row.lossMinimumC, -200.0, 400.0))
            return "altered: a shape row of ratio " + Fig(row.ratio25To100) + ", minimum " +
                   Fig(row.lossMinimumC) + " degC reaches the design";
    std::string rows;
    for (const SLossTemperatureRow& row : p.temperatureShape)
        rows += " (" + Fig(row.lossMinimumC) + " degC, " + Fig(row.ratio25To100) + ")";
    return "ok: shape rows" + rows;
}

std::string CurieJudge(int status, const CMaterialProperties& p)
{
    if (status != 0 && status != 29)
        return Failed(status);
    if (status == 0 && p.curieTemperature != 0.0 && Outside(p.curieTemperature, 50.0, 1200.0))
        return "altered: a Curie point of " + Fig(p.curieTemperature) + " degC reaches the design";
    return "ok: Curie " + Fig(p.curieTemperature);
}

std::string RollOffJudge(int status, const CMaterialProperties& p)
{
    if (status != 0 && status != 29)
        return Failed(status);
    if (p.rollOff && (Outside(p.rollOff->a, 0.0, 1e6) || Outside(p.rollOff->b, 1e-30, 1e6) ||
                      Outside(p.rollOff->c, 1e-30, 10.0)))
        return "altered: a roll-off of a " + Fig(p.rollOff->a) + ", b " + Fig(p.rollOff->b) + ", c " +
               Fig(p.rollOff->c) + " reaches the design";
    return std::string("ok: ") + (p.rollOff ? "a roll-off" : "no roll-off");
}

std::vector<SRowCase> RowCases()
{
    const std::string shape = "UPDATE LossTemperatureShape SET ";
    const std::string where = " WHERE Name = 'F' AND Frequency = 150000";
    return {
        {"a shape ratio of 0", shape + "Ratio25To100 = 0" + where, "F", ShapeJudge},
        {"a shape ratio 'abc'", shape + "Ratio25To100 = 'abc'" + where, "F", ShapeJudge},
        {"a negative shape ratio", shape + "Ratio25To100 = -1.2" + where, "F", ShapeJudge},
        {"a missing loss minimum", shape + "LossMinimum = NULL" + where, "F", ShapeJudge},
        {"a text loss minimum", shape + "LossMinimum = 'warm'" + where, "F", ShapeJudge},
        {"the shapes table gone", "DROP TABLE LossTemperatureShape", "F",
         [](int status, const CMaterialProperties& p)
         {
             if (status != 0)
                 return "altered: the kind and Curie point are lost with the table (" +
                        std::to_string(status) + ")";
             return "ok: " + std::string(MaterialKindText(p.kind)) + ", Curie " + Fig(p.curieTemperature);
         }},
        {"a Curie point 'hot'", "UPDATE MaterialProperties SET CurieTemperature = 'hot' WHERE Name = 'K'",
         "K", CurieJudge},
        {"a Curie point of -30", "UPDATE MaterialProperties SET CurieTemperature = -30 WHERE Name = 'K'", "K",
         CurieJudge},
        {"a roll-off of a = b = 0",
         "UPDATE MaterialProperties SET RollOffA = 0, RollOffB = 0 WHERE Name = 'K'", "K", RollOffJudge},
        {"a roll-off 'x'", "UPDATE MaterialProperties SET RollOffA = 'x' WHERE Name = 'K'", "K",
         RollOffJudge},
    };
}

void EngineeringData(const fs::path& folder, CFamilyTally& tally)
{
    const CConnectionTarget target = CConnectionTarget::SqliteFile(folder / "catalogue.db");
    SetSqlErrorHandler([](const std::string&) {});
    for (const char* name : {"K", "F"})
    {
        std::string verdict;
        try
        {
            CIDSQLDirect db;
            db.Connect(target);
            FillCatalogue(db);
            db.Disconnect();
            verdict = Reentered(target, name);
        }
        catch (const std::exception& e)
        {
            verdict = std::string("crash: ") + e.what();
        }
        Count(tally, verdict);
        Line(std::string("engineering: ") + name + " deleted, entered afresh",
             verdict.substr(0, verdict.find(':')), verdict);
    }
    for (const SRowCase& c : RowCases())
    {
        std::string verdict;
        try
        {
            CIDSQLDirect db;
            db.Connect(target);
            FillCatalogue(db);
            db.ExecuteWrite(c.damage);
            db.Disconnect();
            CDbControllerInterface controller;
            controller.SetConnectionTarget(target);
            CMaterialProperties p;
            const int status = controller.GetMaterialProperties("Magnetics", c.material, p);
            verdict = c.judge(status, p);
        }
        catch (const std::exception& e)
        {
            verdict = std::string("crash: ") + e.what();
        }
        Count(tally, verdict);
        Line(std::string("rows: ") + c.name, verdict.substr(0, verdict.find(':')), verdict);
    }
}

// ---------------------------------------------------------------------------
// Another user's file under the library's name.

void LibraryOfAnotherUser(const fs::path& folder, CFamilyTally& tally)
{
    if (::geteuid() != 0)
    {
        std::printf("library: left out (acting as other users needs root)\n");
        return;
    }
    constexpr uid_t kSaver = 4245, kOther = 65534;
    const struct
    {
        const char* name;
        uid_t folderOwner;
        mode_t mode;
        uid_t saver;
    } cases[] = {
        {"the saver in root's sticky folder", 0, 01777, kSaver},
        {"the saver owning the sticky folder", kSaver, 01777, kSaver},
        {"root in a sticky folder", 0, 01777, 0},
        {"root in a folder of its own", 0, 0755, 0},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        const fs::path root = folder / ("library" + std::to_string(++n));
        fs::remove_all(root);
        fs::create_directories(root / "models");
        fs::create_directories(root / "shared");
        ::chmod(root.c_str(), 0755);
        (void)!::chown((root / "models").c_str(), c.saver, c.saver);
        (void)!::chown((root / "shared").c_str(), c.folderOwner, c.folderOwner);
        ::chmod((root / "shared").c_str(), c.mode);
        const fs::path library = root / "shared" / "p.lib";
        std::ofstream(library) << "their own file";
        (void)!::chown(library.c_str(), kOther, kOther);
        const test::SChildOutcome child = test::RunInChild(
            [&](std::string& said)
            {
                CProjectDocument d;
                d.SetModelEnvironment(
                    [&root](const char* name) -> std::optional<std::string>
                    {
                        return std::string(name) == "TEMP"
                                   ? std::optional<std::string>((root / "models").string())
                                   : std::nullopt;
                    });
                d.SetModelClock([] { return test::FixedTime(); });
                d.SetTemplateFolders({root / "models"});
                test::FillDocument(d, 3, 5, 2);
                d.SetModifiedFlag(true);
                const SProjectOutcome outcome = d.DoSave(root / "shared" / "p.frx", true, false);
                said = outcome.detail;
                for (const std::string& line : outcome.errorLines)
                    said += "\n" + line;
                return outcome.Ok() ? (outcome.libraryWritten ? 0 : 1) : 2;
            },
            c.saver);
        struct stat st = {};
        const bool kept = ReadBytes(library) == "their own file" && ::stat(library.c_str(), &st) == 0 &&
                          st.st_uid == kOther;
        std::string verdict;
        if (!child.exited)
            verdict = "crash: signal " + std::to_string(child.signal);
        else if (!kept)
            verdict = "altered: the other user's file was replaced";
        else if (child.status == 0)
            verdict = "misleading: the save reports the library written";
        else if (!Says(child.said, {"another user"}))
            verdict = "misleading: the save does not name the other user's file";
        else
            verdict = child.status == 1 ? "ok: project saved, library not" : "ok: refused";
        Count(tally, verdict);
        Line(std::string("library: ") + c.name, verdict.substr(0, verdict.find(':')), verdict);
    }
}

// ---------------------------------------------------------------------------
// Key figures of the importer's tables in two spellings (N97 has a row from
// 150000 Hz at every flux density, 0).

fs::path DataFolder()
{
    if (const char* given = std::getenv("TOROXA_CATALOGUE_DATA"))
        return given;
    return fs::path(__FILE__).parent_path() / ".." / ".." / "catalogue" / "data";
}

void NumericKeys(const fs::path& folder, CFamilyTally& tally)
{
    const fs::path data = DataFolder();
    const std::string shapes = "loss-temperature-shapes.csv";
    const struct
    {
        const char* name;
        std::string row; // appended to the shapes table
    } cases[] = {
        {"150000 again as 1.5e5", "TDK,N97,1.5e5,0,80,1.2,again\n"},
        {"150000 again as 150000.0", "TDK,N97,150000.0,0,80,1.2,again\n"},
        {"150000 again as +1.50000E+05", "TDK,N97,+1.50000E+05,0,80,1.2,again\n"},
        {"flux density 0 again as 0.0e0", "TDK,N97,150000,0.0e0,80,1.2,again\n"},
        {"flux density 0 again as -0", "TDK,N97,150000,-0,80,1.2,again\n"},
        {"150000 again as 150000.4 (stored as 150000)", "TDK,N97,150000.4,0,80,1.2,again\n"},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        const fs::path copy = folder / ("keys" + std::to_string(++n));
        fs::remove_all(copy);
        fs::copy(data, copy, fs::copy_options::recursive);
        std::ofstream(copy / shapes, std::ios::app) << c.row;
        std::string verdict;
        try
        {
            const import::ImportResult result = import::RunImport(copy);
            const bool named = std::any_of(result.log.lines.begin(), result.log.lines.end(),
                                           [&](const import::LogLine& line) {
                                               return line.kind == import::LogKind::Rejected &&
                                                      line.subject.starts_with(shapes + ":");
                                           });
            if (!result.allSourcesRead)
                verdict =
                    named ? "ok: refused with its file and line" : "misleading: refused without its line";
            else
            {
                CIDSQLDirect db;
                db.Connect(CConnectionTarget::SqliteFile(copy / "catalogue.db"));
                try
                {
                    import::WriteCatalogue(db, result);
                    verdict = "altered: both rows taken";
                }
                catch (const std::exception& e)
                {
                    verdict = std::string("misleading: the write fails without file or line: ") + e.what();
                }
            }
        }
        catch (const std::exception& e)
        {
            verdict = std::string("crash: ") + e.what();
        }
        Count(tally, verdict);
        Line(std::string("keys: ") + c.name, verdict.substr(0, verdict.find(':')), verdict);
        fs::remove_all(copy);
    }
}

int Run(const std::string& folder)
{
    CFamilyTally tally;
    EngineeringData(folder, tally);
    LibraryOfAnotherUser(folder, tally);
    NumericKeys(folder, tally);
    tally.Print("belonging (engineering data of a deleted material, bad engineering rows, another user's "
                "library file, key figures in two spellings)");
    return tally.lost + tally.altered + tally.misleading + tally.crashes == 0 ? 0 : 1;
}

const CFamily kBelongingFamily("belonging", Run);

} // namespace
} // namespace toroxa::reliability
