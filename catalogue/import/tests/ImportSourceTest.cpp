// The importer reads what it is given: the data folder's tables by their
// header names, every value checked against its column's range, names kept
// to what the catalogue can store, and an empty or damaged source an error
// that names its file and line, never a silent drop.
#include "catalogue/import/Importer.h"
#include "catalogue/import/Laminations.h"
#include "catalogue/import/PublishedAl.h"
#include "catalogue/import/PublishedEffective.h"
#include "catalogue/import/PublishedGappedAl.h"
#include "catalogue/import/TemperatureShapes.h"
#include "catalogue/import/tests/DataCopy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace toroxa::import
{
namespace
{

using namespace testdata;

/// The shipped file with its first line cut after `keep` bytes, as a copy
/// broken off in transfer ends.
std::string CutShort(const std::string& file, std::size_t keep)
{
    std::string text = ReadText(kData / file);
    const auto end = text.find('\n');
    if (end == std::string::npos || end <= keep)
        throw std::runtime_error("the first line of " + file + " is too short to cut");
    return text.erase(keep, end - keep);
}

std::string Header(const std::string& file)
{
    std::istringstream in(ReadText(kData / file));
    std::string text;
    for (std::string line; std::getline(in, line);)
    {
        text += line + "\n";
        if (!line.starts_with("#"))
            break;
    }
    return text;
}

bool HasLine(const ImportLog& log, const std::string& subject, const std::string& reason)
{
    return std::any_of(log.lines.begin(), log.lines.end(),
                       [&](const LogLine& line)
                       {
                           return line.kind == LogKind::Rejected && line.subject == subject &&
                                  line.reason.find(reason) != std::string::npos;
                       });
}

TEST(ImportSource, AFaultySourceFailsTheImportWithItsFileAndLine)
{
    const std::string steels = kLaminationSteelsFile;
    const std::string sizes = kLaminationSizesFile;
    const std::string al = "al-ungapped.csv";
    const std::string wires = kWireTableFile;
    const std::string parts = kMakerPartsFile;
    const std::size_t m400 = LineOf(steels, "M400-50A");
    const std::size_t ei48 = LineOf(sizes, "EI 48,16,16");
    const std::size_t tdk = LineOf(al, "TDK,ETD 29/16/10,N27");
    const std::size_t awg20 = LineOf(wires, "20,AWG");
    const std::string shapes = kTemperatureShapesFile;
    const std::size_t n97 = LineOf(shapes, "TDK,N97,0,0,");
    const std::string effective = kPublishedEffectiveFile;
    const std::size_t ep5 = LineOf(effective, "TDK,EP 5,");
    const std::string gapped = kPublishedGappedAlFile;
    const std::size_t rm8 = LineOf(gapped, "Ferroxcube,RM 8/I,3C90,3300,0.20,");
    const std::size_t rm8Next = LineOf(gapped, "Ferroxcube,RM 8/I,3C90,3300,0.27,");
    struct SCase
    {
        const char* name;
        std::string file;
        std::string text;
        std::string subject;
        std::string reason;
    };
    const std::vector<SCase> cases = {
        {"an empty steel table", steels, "", steels, "the file is empty"},
        {"a steel table with its header only", steels, Header(steels), steels, "holds its header only"},
        {"a part list with its header only", parts, Header(parts), parts, "holds its header only"},
        {"an empty material extract", kFerritesFile, "", "core_materials_extract_ferrites.ndjson",
         "the file is empty"},
        {"density and permeability swapped under their header", steels,
         Replaced(steels, "7.70,0.95,1000", "1000,0.95,7.70"), Where(steels, m400),
         "column \"density\": \"1000\" is outside 6 to 9 kg/dm³"},
        {"a column missing", steels, Replaced(steels, ",mua\n", "\n"), steels,
         "the header lacks the column \"mua\""},
        {"an unknown column", sizes, Replaced(sizes, "stack_mm\n", "stack_mm,colour\n"), sizes,
         "unknown column \"colour\" in the header"},
        {"an AL of 1e300", al, Replaced(al, "TDK,ETD 29/16/10,N27,2000", "TDK,ETD 29/16/10,N27,1e300"),
         Where(al, tdk), "column \"al_nh\": \"1e300\" is outside 1 to 100000 nH"},
        {"a permeability of 1e300", steels, Replaced(steels, "7.70,0.95,1000", "7.70,0.95,1e300"),
         Where(steels, m400), "column \"mua\": \"1e300\" is outside"},
        {"losses of 1e-300 and 1e300", steels,
         Replaced(steels, "M400-50A,0.50,1.70,4.00", "M400-50A,0.50,1e-300,1e300"), Where(steels, m400),
         "column \"p10_50\": \"1e-300\" is outside 0.05 to 50 W/kg; column \"p15_50\""},
        {"a diameter of inf", wires, Replaced(wires, "20,AWG,0.81182", "20,AWG,inf"), Where(wires, awg20),
         "column \"bare_diameter_mm\": \"inf\" is not a finite number"},
        {"a comma decimal", sizes, Replaced(sizes, "EI 48,16,16", "EI 48,16,16,5"), Where(sizes, ei48),
         "4 cells where the header names 3"},
        {"a typical steel loss of inf", kLaminationLossesFile,
         Replaced(kLaminationLossesFile, "M400-50A,100,0.1,0.07", "M400-50A,100,0.1,inf"),
         Where(kLaminationLossesFile, LineOf(kLaminationLossesFile, "M400-50A,100,0.1,")),
         "column \"loss_w_per_kg\": \"inf\" is not a finite number"},
        {"a name of 900 bytes", sizes, Replaced(sizes, "EI 48,16,16", std::string(900, 'E') + ",16,16"),
         Where(sizes, ei48), "is 900 bytes long, more than the catalogue's 800"},
        {"a name with a NUL byte", sizes, Replaced(sizes, "EI 48,16,16", std::string("EI\0 48,16,16", 12)),
         Where(sizes, ei48), "name \"EI\\x00 48\" holds a NUL character"},
        {"a name that ends with a blank", al, Replaced(al, "TDK,ETD 29/16/10,N27,", "TDK,ETD 29/16/10,N27 ,"),
         Where(al, tdk), "begins or ends with a blank"},
        {"a grade listed twice", steels,
         ReadText(kData / steels) + "M400-50A,0.50,1.70,4.00,5.10,1.53,1.63,7.70,0.95,1000\n",
         Where(steels, m400 + 2),
         "a second grade \"M400-50A\" (the first is on line " + std::to_string(m400) + ")"},
        {"a gauge listed twice", wires, ReadText(kData / wires) + "20,AWG,0.81182,0.51762,,,\n",
         Where(wires, LineOf(wires, "50,SWG") + 1), "a second gauge \"20 AWG\""},
        {"a ferrite density of 1e300", kFerritesFile,
         Replaced(kFerritesFile, "\"density\": 4850.0", "\"density\": 1e300"),
         "core_materials_extract_ferrites.ndjson:1", "density 1e+300 is outside 1000 to 25000 kg/m³"},
        // The engineering data's ranges, which the catalogue's reader checks too.
        {"a Curie temperature of 5000 degC", kFerritesFile,
         Replaced(kFerritesFile, "\"curieTemperature\": 210", "\"curieTemperature\": 5000"),
         "core_materials_extract_ferrites.ndjson:1", "Curie temperature 5000 is outside 50 to 1200 °C"},
        {"a roll-off of a = 0", kPowdersFile,
         Replaced(kPowdersFile, "\"magneticFieldDcBiasFactor\": {\"a\": 0.01",
                  "\"magneticFieldDcBiasFactor\": {\"a\": 0"),
         "core_materials_extract_powders.ndjson:1", "roll-off coefficient a 0 is outside 0.005 to 0.02"},
        {"an insulation name of 900 bytes", kInsulationsFile,
         Replaced(kInsulationsFile, "{\"name\": \"ETFE\"", "{\"name\": \"" + std::string(900, 'E') + "\""),
         "insulation_materials.ndjson:1", "is 900 bytes long"},
        {"an insulation name with a NUL character", kInsulationsFile,
         Replaced(kInsulationsFile, "{\"name\": \"ETFE\"", "{\"name\": \"ET\\u0000FE\""),
         "insulation_materials.ndjson:1", "insulation name \"ET\\x00FE\" holds a NUL character"},
        {"an empty temperature-shape table", shapes, "", shapes, "the file is empty"},
        {"a temperature shape for a material not imported", shapes,
         Replaced(shapes, "TDK,N97,0,0,", "TDK,N9X,0,0,"), Where(shapes, n97),
         "a temperature shape for TDK N9X, which the import does not hold"},
        {"a 25/100 degC ratio of 0", shapes,
         Replaced(shapes, "TDK,N97,0,0,110.7883,3.166973", "TDK,N97,0,0,110.7883,0"), Where(shapes, n97),
         "column \"ratio_25_100\": \"0\" is outside 0.05 to 20"},
        {"a temperature shape given twice", shapes, ReadText(kData / shapes) + "TDK,N97,0,0,100,2.5,again\n",
         Where(shapes, LineOf(shapes, "Magnetics,F,") + 1), "a second temperature shape of"},
        {"effective parameters of a set the catalogue does not ship", effective,
         Replaced(effective, "TDK,EP 5,", "TDK,EP 6,"), Where(effective, ep5),
         "effective parameters of TDK EP 6, which the catalogue does not ship"},
        {"an Ae of 1e300", effective, Replaced(effective, "9.73,3.09,30,", "9.73,1e300,30,"),
         Where(effective, ep5), "column \"ae_mm2\": \"1e300\" is outside 0.05 to 100000 mm²"},
        {"a Ve that is not le times Ae", effective, Replaced(effective, "9.73,3.09,30,", "9.73,3.09,300,"),
         Where(effective, ep5), "Ve 300 mm³ is not le·Ae (30.07 mm³) within 5 %"},
        {"effective parameters given twice", effective,
         ReadText(kData / effective) + "TDK,EP 5,B65855A0000R087,9.73,3.09,30,again\n",
         Where(effective, LineOf(effective, "TDK,E 100/60/28,") + 1), "a second effective parameters of"},
        // Keys are compared as the numbers they hold: 1.5e5 is N97's 150000.
        {"a temperature shape's frequency given twice, once as 1.5e5", shapes,
         ReadText(kData / shapes) + "TDK,N97,1.5e5,0,80,1.2,again\n",
         Where(shapes, LineOf(shapes, "Magnetics,F,") + 1),
         "a second temperature shape of \"TDK N97 1.5e5 0\" (the first is on line " +
             std::to_string(LineOf(shapes, "TDK,N97,150000,0,")) + ")"},
        {"a line short of cells", al, Replaced(al, "TDK,ETD 29/16/10,N27,2000,", "TDK,ETD 29/16/10,N27,2000"),
         Where(al, tdk), "4 cells where the header names 5"},
        // The makers' gapped AL tables: a line that cannot be a maker's figure.
        {"a gap of 1 µm", gapped, Replaced(gapped, "3300,0.20,400", "3300,0.001,400"), Where(gapped, rm8),
         "AL 400 nH at gap 0.001 mm: its gap of 0.001 mm is neither 0 (no gap) nor within 0.005 to 10 mm"},
        {"a line without gap", gapped, Replaced(gapped, "3300,0.20,400", "3300,0,400"), Where(gapped, rm8),
         "AL 400 nH without gap: a gapped AL table's lines have gaps; the AL without gap is its "
         "ungapped_al_nh"},
        {"a gap of 12 mm", gapped, Replaced(gapped, "3300,0.20,400", "3300,12,400"), Where(gapped, rm8),
         "AL 400 nH at gap 12 mm: its gap of 12 mm is neither 0 (no gap) nor within 0.005 to 10 mm"},
        {"a gapped AL of 0.5 nH", gapped, Replaced(gapped, "3300,0.20,400", "3300,0.20,0.5"),
         Where(gapped, rm8), "AL 0.5 nH at gap 0.2 mm: its AL of 0.5 nH is outside 1 to 100000 nH"},
        {"a gapped AL as high as the ungapped one", gapped,
         Replaced(gapped, "3300,0.20,400", "3300,0.20,3300"), Where(gapped, rm8),
         "AL 3300 nH at gap 0.2 mm: its AL is not below the AL without gap, the table's ungapped AL (3300 "
         "nH)"},
        {"a gapped AL that rises with the gap", gapped, Replaced(gapped, "3300,0.27,315", "3300,0.27,420"),
         Where(gapped, rm8Next),
         "AL 420 nH at gap 0.27 mm: its AL does not fall below line " + std::to_string(rm8) +
             " (AL 400 nH at gap 0.2 mm) at the smaller gap"},
        {"two ungapped AL in one gapped table", gapped, Replaced(gapped, "3300,0.27,315", "3400,0.27,315"),
         Where(gapped, rm8Next),
         "ungapped AL 3400 nH where the table's first line (line " + std::to_string(rm8) + ") has 3300 nH"},
        {"a gap named twice in one table", gapped,
         ReadText(kData / gapped) + "Ferroxcube,RM 8/I,3C90,3300,0.2,390,again\n",
         Where(gapped, LinesOf(gapped) + 1),
         "AL 390 nH at gap 0.2 mm: line " + std::to_string(rm8) +
             " (AL 400 nH at gap 0.2 mm) gives the same gap; a part has one AL per gap"},
        {"a one-line gapped table above its ungapped AL", gapped,
         ReadText(kData / gapped) + "TDK,RM 10,N87,4200,0.5,5000,again\n", Where(gapped, LinesOf(gapped) + 1),
         "AL 5000 nH at gap 0.5 mm: its AL is not below the AL without gap, the table's ungapped AL (4200 "
         "nH)"},
        // Without its ungapped AL a table is taken against the part's own (TDK RM 12 in N87: about 5900 nH).
        {"a gapped AL above the part's own ungapped AL", gapped,
         Replaced(gapped, "N87,,0.42,400", "N87,,0.42,7000"),
         Where(gapped, LineOf(gapped, "TDK,RM 12,N87,,0.42,")),
         "AL 7000 nH at gap 0.42 mm: its AL is not below the AL without gap, the part's own ungapped AL in "
         "N87"},
        // A record the reader cannot take fails the import as a table line does.
        {"a ferrite density of 1e400", kFerritesFile,
         Replaced(kFerritesFile, "\"density\": 4850.0", "\"density\": 1e400"),
         "core_materials_extract_ferrites.ndjson:1", "malformed JSON: number out of range"},
        {"a material record cut short", kFerritesFile, CutShort(kFerritesFile, 300),
         "core_materials_extract_ferrites.ndjson:1", "malformed JSON: "},
        {"a material named twice in its record", kFerritesFile,
         Replaced(kFerritesFile, "{\"name\": \"N87\",", "{\"name\": \"N87\", \"name\": \"N99\","),
         "core_materials_extract_ferrites.ndjson:1", "the key \"name\" is named twice in one object"},
        {"a powder record without its maker", kPowdersFile,
         Replaced(kPowdersFile, "\"manufacturerInfo\": {\"name\": ", "\"manufacturerInfo\": {\"label\": "),
         "core_materials_extract_powders.ndjson:1", "material without name or maker; record left out"},
        // A byte order mark that is not the file's first bytes stays in its
        // cell, and the log shows it.
        {"a byte order mark before the header", steels,
         Replaced(steels, "\ngrade,thickness", "\n\xEF\xBB\xBFgrade,thickness"), steels,
         "unknown column \"\\xEF\\xBB\\xBFgrade\" in the header"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDataCopy data;
        data.Write(c.file, c.text);
        const ImportResult result = RunImport(data.Folder());
        EXPECT_FALSE(result.allSourcesRead);
        EXPECT_TRUE(HasLine(result.log, c.subject, c.reason)) << FormatLog(result.log);
    }
}

// A name from a source reaches the log as it stands, but what would not
// show there is written as its bytes: a stock part's material "N<SOH>87"
// (no material of the extracts) is told as N\x0187.
TEST(ImportSource, LogLinesShowControlCharactersByTheirBytes)
{
    CDataCopy data;
    data.Write(kStockFile, Replaced(kStockFile, "\"material\": \"N87\"", "\"material\": \"N\\u000187\""));
    const ImportResult result = RunImport(data.Folder());
    const std::string log = FormatLog(result.log);
    EXPECT_NE(log.find("skipped   TDK N\\x0187: material not in the material extracts; 1 stock part(s)"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find('\x01'), std::string::npos);
}

// Some editors begin a saved file with a UTF-8 byte order mark: every
// source reads with one as without it (the same rows), with a note naming
// the file.
TEST(ImportSource, AByteOrderMarkAtTheStartOfAnySourceIsReadPast)
{
    const ImportSummary shipped = Summarize(RunImport(kData));
    for (const std::string file :
         {kShapesFile, kStockFile, kBobbinsFile, kInsulationsFile, kFerritesFile, kPowdersFile,
          kWireTableFile, kMakerPartsFile, kPublishedAlFile, kPublishedGappedAlFile, kPublishedEffectiveFile,
          kLaminationSteelsFile, kLaminationSizesFile, kLaminationLossesFile})
    {
        SCOPED_TRACE(file);
        CDataCopy data;
        data.Write(file, "\xEF\xBB\xBF" + ReadText(kData / file));
        const ImportResult result = RunImport(data.Folder());
        EXPECT_TRUE(result.allSourcesRead) << FormatLog(result.log);
        ImportSummary expected = shipped;
        expected.notes += 1; // the byte order mark's
        EXPECT_EQ(FormatSummary(Summarize(result)), FormatSummary(expected));
        const std::string name = fs::path(file).filename().string();
        EXPECT_TRUE(std::any_of(result.log.lines.begin(), result.log.lines.end(),
                                [&](const LogLine& line)
                                {
                                    return line.kind == LogKind::Note && line.subject == name &&
                                           line.reason.find("byte order mark") != std::string::npos;
                                }))
            << FormatLog(result.log);
    }
}

// Columns are found by their header names: a table whose columns come in
// another order is read as the shipped one.
TEST(ImportSource, ColumnsAreReadByTheirHeaderNames)
{
    const auto reversed = [](const std::string& file)
    {
        std::istringstream in(ReadText(kData / file));
        std::string out;
        for (std::string line; std::getline(in, line);)
        {
            if (line.empty() || line.starts_with("#"))
            {
                out += line + "\n";
                continue;
            }
            std::vector<std::string> cells;
            std::istringstream cut(line);
            for (std::string cell; std::getline(cut, cell, ',');)
                cells.push_back(cell);
            if (line.ends_with(","))
                cells.emplace_back();
            std::reverse(cells.begin(), cells.end());
            for (std::size_t i = 0; i < cells.size(); ++i)
                out += (i ? "," : "") + cells[i];
            out += "\n";
        }
        return out;
    };
    CDataCopy data;
    for (const char* file :
         {kLaminationSteelsFile, kLaminationSizesFile, kLaminationLossesFile, "al-ungapped.csv",
          kPublishedGappedAlFile, kWireTableFile, kMakerPartsFile, kPublishedEffectiveFile})
        data.Write(file, reversed(file));
    const ImportResult shipped = RunImport(kData);
    const ImportResult result = RunImport(data.Folder());
    ASSERT_TRUE(result.allSourcesRead) << FormatLog(result.log);
    EXPECT_EQ(FormatLog(result.log), FormatLog(shipped.log));
    ASSERT_EQ(result.cores.size(), shipped.cores.size());
    for (std::size_t i = 0; i < result.cores.size(); ++i)
    {
        EXPECT_EQ(result.cores[i].partNumber, shipped.cores[i].partNumber);
        EXPECT_EQ(result.cores[i].coreWeight, shipped.cores[i].coreWeight) << result.cores[i].partNumber;
    }
    ASSERT_EQ(result.alGaps.size(), shipped.alGaps.size());
    for (std::size_t i = 0; i < result.alGaps.size(); ++i)
        EXPECT_EQ(result.alGaps[i].alValue, shipped.alGaps[i].alValue);
    ASSERT_EQ(result.wires.size(), shipped.wires.size());
    for (std::size_t i = 0; i < result.wires.size(); ++i)
        EXPECT_EQ(result.wires[i].insulatedDiameter, shipped.wires[i].insulatedDiameter);
}

} // namespace
} // namespace toroxa::import
