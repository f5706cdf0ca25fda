#include "app/project/ProjectDocument.h"
#include "app/project/tests/ProjectDocumentFixture.h"
#include "model/DesignKinds.h"
#include "model/InductorComponent.h"
#include "model/TransformerComponent.h"
#include "ports/fakes/FakePorts.h"
#include "results/grid/ResultsGridModel.h"
#include "results/models/SubcircuitText.h"
#include "testing/designs/TestDesigns.h"
#include "util/AtomicFile.h"
#include "util/tests/FileTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace toroxa
{
namespace
{

namespace fs = std::filesystem;
using test::CScratchFolder;
using test::FillDocument;
using test::ReadFileBytes;

// A document whose models go to a scratch folder, stamped with a fixed time,
// and whose templates come from a folder of the test.
using ProjectDocumentTest = test::CProjectDocumentTest;

TEST_F(ProjectDocumentTest, TitlesFollowTheDesignKind)
{
    CProjectDocument document;
    document.SetTitle("a.frx");
    EXPECT_EQ(document.GetTitle(), ""); // no design yet
    const struct
    {
        int kind;
        const char* title;
        const char* window;
        const char* file;
    } cases[] = {
        {0, "a.frx", "Power Transformer-a", "a"},
        {0, "a.FRX", "Power Transformer-a.FRX", "a.FRX"},
        {0, "x.frx.old", "Power Transformer-x.frx", "x.frx"},
        {3, "buck.frx", "Flyback Transformer-buck", "buck"},
        {1, "f", "Forward Transformer-Single-f", "f"},
        {2, ".frx", "Forward Transformer-Double-.frx", ".frx"},
        {4, "l.frx", "DC Inductor-l", "l"},
    };
    for (const auto& c : cases)
    {
        document.GetWizardState().designKind = c.kind;
        document.CreateDesignObjects();
        document.SetTitle(c.title);
        EXPECT_EQ(document.GetTitle(), c.window);
        EXPECT_EQ(document.GetFileTitle(), c.file);
    }
    document.GetWizardState().designKind = 5;
    EXPECT_EQ(document.GetDesignTypeName(), "");
    document.CreateDesignObjects();
    EXPECT_EQ(document.GetComponent(0), nullptr);
    EXPECT_EQ(document.GetDesignTypeName(), "");
}

TEST_F(ProjectDocumentTest, CreatingAndDeletingDesigns)
{
    CProjectDocument document;
    EXPECT_TRUE(document.OnNewDocument());
    EXPECT_EQ(document.GetWizardState().reachedStep, 0);
    FillDocument(document, kFlybackTransformer, 5, 3);
    EXPECT_EQ(document.GetDesignCount(), 3);
    document.GetWizardState().designKind = kDcInductor;
    document.CreateDesignObjects();
    EXPECT_NE(dynamic_cast<CInductorComponent*>(document.GetComponent(0)), nullptr);
    EXPECT_NE(dynamic_cast<InductorManufactureReport*>(document.GetReport(0)), nullptr);
    EXPECT_NE(document.GetComponent(1), nullptr); // the copies are not touched
    document.DeleteDesignCopies();
    EXPECT_EQ(document.GetDesignCount(), 1);
    for (int slot = 1; slot < 5; ++slot)
        EXPECT_EQ(document.GetReport(slot), nullptr);
    document.DeleteDesignCopies(); // nothing left to delete
    EXPECT_NE(document.GetComponent(0), nullptr);
}

TEST_F(ProjectDocumentTest, DefaultDesignIndexOutOfRangeMeansDesignZero)
{
    CProjectDocument document;
    FillDocument(document, kPowerTransformer, 5, 2);
    for (const auto& [set, used] : {std::pair{1, 1}, {2, 0}, {5, 0}, {-1, 0}, {0, 0}})
    {
        document.SetDefaultDesign(set);
        EXPECT_EQ(document.GetNormalisedDefaultDesign(), used) << set;
    }
}

TEST_F(ProjectDocumentTest, ModelsAreWrittenUpToTheFirstEmptySlot)
{
    CProjectDocument document;
    Prepare(document);
    FillDocument(document, kFlybackTransformer, 5, 4);
    document.ClearDesign(2);
    EXPECT_TRUE(document.WriteSubcircuitFiles().empty());
    EXPECT_TRUE(fs::exists(document.GetModelFilePath(0)));
    EXPECT_TRUE(fs::exists(document.GetModelFilePath(1)));
    EXPECT_FALSE(fs::exists(document.GetModelFilePath(3)));
    // The folder is the document's own, inside the user's private folder.
    EXPECT_EQ(document.GetModelFilePath(0).parent_path().parent_path().parent_path(), m_temp.Path());
    EXPECT_EQ(ReadFileBytes(document.GetModelFilePath(0)),
              FlybackSubcircuitText(dynamic_cast<CTransformerComponent&>(*document.GetComponent(0)),
                                    test::FixedTime())
                  .text);

    fs::remove(document.GetModelFilePath(1));
    const SModelWriteResult one = document.WriteSubcircuitFile(1);
    EXPECT_TRUE(one.ok) << one.error;
    EXPECT_EQ(one.path, document.GetModelFilePath(1));
    EXPECT_TRUE(fs::exists(one.path));
    EXPECT_FALSE(document.WriteSubcircuitFile(2).ok);

    document.GetComponent(1)->SetName("../bad name");
    const auto errors = document.WriteSubcircuitFiles();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad name"), std::string::npos);
}

TEST_F(ProjectDocumentTest, SaveLoadSaveKeepsEveryByte)
{
    for (int kind = 0; kind <= 4; ++kind)
    {
        for (int step = 0; step <= 5; ++step)
        {
            SCOPED_TRACE("kind " + std::to_string(kind) + " step " + std::to_string(step));
            const int count = step == 5 ? 3 : 1;
            CProjectDocument document;
            Prepare(document);
            FillDocument(document, kind, step, count);
            document.GetWizardState().useTemplate = 1;
            document.SetDefaultDesign(step == 5 ? 2 : 0);
            // A template whose values equal the stored ones (a load applies it again).
            test::WriteTemplate(m_templates.Path(), kind,
                                "WIRETYPE=SWG\nKADJ=0.9\nSTRAND_FACTOR=0.85\nWINDING_LAYOUT=VERTICAL_SPLIT\n"
                                "PARALEL_CORES=" +
                                    std::string(kind == 4 ? "2" : "1") + "\n");
            const fs::path first = m_projects.Path() / "first.frx";
            const fs::path second = m_projects.Path() / "second.frx";
            ASSERT_TRUE(document.OnSaveDocument(first).Ok());

            CProjectDocument reopened;
            Prepare(reopened);
            const SProjectOutcome opened = reopened.OnOpenDocument(first, true);
            ASSERT_TRUE(opened.Ok()) << opened.detail;
            EXPECT_TRUE(opened.errorLines.empty());
            EXPECT_EQ(reopened.GetWizardState().designKind, kind);
            EXPECT_EQ(reopened.GetWizardState().reachedStep, step);
            EXPECT_EQ(reopened.GetWizardState().useTemplate, 1);
            EXPECT_EQ(reopened.GetDesignCount(), count);
            EXPECT_EQ(reopened.GetPathName(), first);
            ASSERT_TRUE(reopened.OnSaveDocument(second).Ok());
            EXPECT_EQ(ReadFileBytes(second), ReadFileBytes(first));

            // Without any template the stored values stay too.
            CProjectDocument bare;
            Prepare(bare);
            bare.SetTemplateFolders({m_projects.Path() / "none"});
            ASSERT_TRUE(bare.OnOpenDocument(first, true).Ok());
            ASSERT_TRUE(bare.OnSaveDocument(second).Ok());
            EXPECT_EQ(ReadFileBytes(second), ReadFileBytes(first));
            EXPECT_EQ(bare.GetTemplateValues(), TemplateProperties());
        }
    }
}

// A project file that a later version of the program wrote and whose
// records read as this version's (version texts 2.2, 3.0, 9.0): the open
// asks first through the message port, naming the file and both versions;
// No opens nothing. Yes opens it, and then a plain Save writes nothing over
// the newer file: only a name the user chooses (Save As) takes the project.
TEST_F(ProjectDocumentTest, ALaterVersionsFileOpensOnlyWhenTheUserSaysSoAndIsNeverSavedOver)
{
    const fs::path current = SaveProject("current.frx", kDcInductor, 5, 2);
    const std::string bytes = ReadFileBytes(current);
    ASSERT_EQ(bytes.substr(0, 4), "\x03"
                                  "2.1");
    // A file of this version opens without a question.
    test::CRecordingMessages messages;
    const SProjectOutcome ours = CProjectDocument::CheckOpenable(current, true);
    EXPECT_TRUE(ours.Ok() && ours.newerVersion.empty());
    EXPECT_TRUE(ConfirmOpenAsThisVersion(current, ours, messages));
    EXPECT_TRUE(messages.boxes.empty());

    for (const std::string version : {"2.2", "3.0", "9.0"})
    {
        SCOPED_TRACE(version);
        const fs::path newer = m_projects.Path() / "newer.frx";
        const std::string newerBytes = "\x03" + version + bytes.substr(4);
        test::WriteFileBytes(newer, newerBytes);
        const SProjectOutcome check = CProjectDocument::CheckOpenable(newer, true);
        ASSERT_TRUE(check.Ok()) << check.detail;
        EXPECT_EQ(check.newerVersion, version);

        messages.boxes.clear();
        messages.answers = {IDNO, IDYES};
        EXPECT_FALSE(ConfirmOpenAsThisVersion(newer, check, messages));
        EXPECT_TRUE(ConfirmOpenAsThisVersion(newer, check, messages));
        ASSERT_EQ(messages.boxes.size(), 2U);
        EXPECT_EQ(
            messages.boxes[0].text,
            "newer.frx was saved by a newer version of the program (project file version " + version +
                "). This version reads and writes project files of version 2.1: whatever the newer "
                "version added to the file is not read, and a save would write the project without it."
                "\n\nOpen the project read as version 2.1? The file stays as it is: Save asks for a name.");
        EXPECT_EQ(messages.boxes[0].style, MB_YESNO | MB_ICONQUESTION);

        CProjectDocument document;
        Prepare(document);
        ASSERT_TRUE(document.OnOpenDocument(newer, true).Ok());
        EXPECT_EQ(document.GetDesignCount(), 2);
        EXPECT_TRUE(document.SaveAsDue());
        document.SetModifiedFlag(true);
        const SProjectOutcome saved = document.DoSave(newer, true, true);
        EXPECT_EQ(saved.status, ProjectStatus::SaveAsNeeded);
        EXPECT_EQ(saved.detail,
                  "newer.frx was saved by a newer version of the program (project file version " + version +
                      ") and is kept as it is; use Save As to save the project as version 2.1 "
                      "under a name of your choice.");
        EXPECT_EQ(ReadFileBytes(newer), newerBytes);
        EXPECT_TRUE(document.IsModified());

        const fs::path chosen = m_projects.Path() / "chosen.frx";
        ASSERT_TRUE(document.DoSave(chosen, true, false).Ok());
        EXPECT_EQ(ReadFileBytes(chosen).substr(0, 4), "\x03"
                                                      "2.1");
        EXPECT_EQ(document.GetPathName(), chosen);
        EXPECT_FALSE(document.SaveAsDue());
        EXPECT_EQ(ReadFileBytes(newer), newerBytes);
    }
}

// A saved design is the user's: opening keeps its wire standard, layout,
// strand factor, Kadj, foil width, bobbin thickness and parallel cores; the
// kind's template gives the values of new designs, and one line says where
// it differs from the design.
TEST_F(ProjectDocumentTest, OpeningKeepsTheSavedDesignAndSaysWhereTheTemplateDiffers)
{
    const fs::path path = SaveProject("p.frx", kPowerTransformer, 5, 2);
    // The saved design: SWG, a vertical split, Kadj 0.9, strand factor 0.85,
    // bobbin 1, one core, foil width 0.005.
    test::WriteTemplate(m_templates.Path(), 0,
                        "VENDOR=TDK\nWIRETYPE=AWG\nWINDING_LAYOUT=NO_SPLIT\nKADJ=1\nSTRAND_FACTOR=0.85\n"
                        "FOIL_WIDTH=5m\nPARALEL_CORES=2\nBOBIN_THICK=2\n");
    CProjectDocument reopened;
    Prepare(reopened);
    const SProjectOutcome opened =
        reopened.OnOpenDocument(path, false); // a finished project needs no catalogue
    ASSERT_TRUE(opened.Ok());
    for (int slot : {0, 1})
    {
        const auto* design = dynamic_cast<const CTransformerComponent*>(reopened.GetComponent(slot));
        ASSERT_NE(design, nullptr);
        EXPECT_EQ(design->GetWireStandard(), SWG);
        EXPECT_EQ(design->WindingLayoutType, VERTICAL_SPLIT);
        EXPECT_DOUBLE_EQ(design->GetKadj(), 0.9);
        EXPECT_DOUBLE_EQ(design->GetStrandFactor(), 0.85);
        EXPECT_EQ(design->NoParallelCores, 1);
        EXPECT_DOUBLE_EQ(design->BobbinThickness, 1.0);
    }
    EXPECT_EQ(reopened.GetTemplateValues().vendor, "TDK");
    EXPECT_EQ(reopened.GetTemplateValues().wireType, "AWG");
    EXPECT_THAT(
        opened.noteLines,
        ::testing::ElementsAre("The designs keep the values they were saved with; the Power Transformer "
                               "template, which new designs take, differs from " +
                               reopened.GetComponent(0)->GetName() +
                               " in wire standard AWG, not SWG; winding layout no split, not vertical "
                               "split; Kadj 1, not 0.9; bobbin thickness 2 mm, not 1 mm; parallel cores "
                               "2, not 1."));
    EXPECT_TRUE(opened.errorLines.empty());
    EXPECT_TRUE(fs::exists(reopened.GetModelFilePath(0)));
    EXPECT_TRUE(fs::exists(reopened.GetModelFilePath(1)));

    // A new design of the project takes the template's values.
    reopened.CreateDesignObjects();
    EXPECT_TRUE(reopened.LoadTemplateDefaults().empty());
    EXPECT_EQ(reopened.GetComponent(0)->GetWireStandard(), AWG);
    EXPECT_EQ(reopened.GetComponent(0)->NoParallelCores, 2);

    // Where the template agrees with the design, nothing is said.
    test::WriteTemplate(m_templates.Path(), 0, "VENDOR=TDK\nWIRETYPE=SWG\nKADJ=0.9\n");
    CProjectDocument agreeing;
    Prepare(agreeing);
    const SProjectOutcome quiet = agreeing.OnOpenDocument(path, false);
    ASSERT_TRUE(quiet.Ok());
    EXPECT_TRUE(quiet.noteLines.empty());
}

// An asked flux density step 4 would refuse (NaN, 100 T above R's BMax of
// 0.47 T) opens as the one the design's record holds, with a line for the
// output window naming the file, the design and the value; the file saved
// again holds that one and opens without a word.
TEST_F(ProjectDocumentTest, AnAskedFluxDensityStepFourRefusesOpensWithALine)
{
    CProjectDocument document;
    Prepare(document);
    FillDocument(document, kPowerTransformer, 5, 2);
    document.GetComponent(0)->SetAskedFluxDensity(std::numeric_limits<double>::quiet_NaN());
    document.GetComponent(1)->SetAskedFluxDensity(100.0);
    const fs::path path = m_projects.Path() / "p.frx";
    ASSERT_TRUE(document.OnSaveDocument(path).Ok());

    CProjectDocument reopened;
    Prepare(reopened);
    const SProjectOutcome opened = reopened.OnOpenDocument(path, true);
    ASSERT_TRUE(opened.Ok()) << opened.detail;
    EXPECT_THAT(
        opened.errorLines,
        ::testing::ElementsAre(
            "The project file p.frx holds NaN as the flux density design Untitled asks, which is not "
            "taken (it is no number): the design asks 0.2 T instead, the flux density its record holds.",
            "The project file p.frx holds 100 T as the flux density design Untitled_Modified1 asks, "
            "which is not taken (it is above 0.47 T, the BMax of R): the design asks 0.2 T instead, "
            "the flux density its record holds."));
    EXPECT_EQ(reopened.GetComponent(0)->GetAskedFluxDensity(), 0.2);
    EXPECT_EQ(reopened.GetComponent(1)->GetAskedFluxDensity(), 0.2);

    ASSERT_TRUE(reopened.OnSaveDocument(path).Ok());
    CProjectDocument again;
    Prepare(again);
    const SProjectOutcome quiet = again.OnOpenDocument(path, true);
    ASSERT_TRUE(quiet.Ok());
    EXPECT_TRUE(quiet.errorLines.empty());
}

// An opened project brings the lines its designs were made with, design by
// design in their order, for the output window, as they were shown when it
// was saved.
TEST_F(ProjectDocumentTest, OpeningGivesTheDesignsLines)
{
    CProjectDocument saved;
    Prepare(saved);
    FillDocument(saved, kPowerTransformer, 5, 2);
    const std::vector<std::string> first{"WARNING: Magnetising current 1.07 A (RMS) ...", "INFO: a note"};
    const std::vector<std::string> second{"WARNING: the copper fills 47.2 % of the window ..."};
    saved.GetComponent(0)->SetDesignLines(first);
    saved.GetComponent(1)->SetDesignLines(second);
    const fs::path path = m_projects.Path() / "lines.frx";
    ASSERT_TRUE(saved.OnSaveDocument(path).Ok());

    CProjectDocument reopened;
    Prepare(reopened);
    const SProjectOutcome opened = reopened.OnOpenDocument(path, false);
    ASSERT_TRUE(opened.Ok());
    EXPECT_THAT(opened.designLines, ::testing::ElementsAre(first[0], first[1], second[0]));
    EXPECT_EQ(reopened.GetComponent(1)->GetDesignLines(), second);
}

// A stored line is shown and printed as a name is: a line break, a control
// character (ESC, BEL, CR), a direction override or a byte order mark in it
// is shown as its bytes, so the line stays one row and never makes a second
// one that reads as the program's own verdict.
TEST_F(ProjectDocumentTest, StoredLinesAreShownAndPrintedWithTheirInvisibleCharactersAsBytes)
{
    const std::string warning = "WARNING: core loss 1.2 W";
    const std::string verdict = "INFO: The design meets every figure asked.";
    const std::pair<std::string, std::string> cases[] = {
        {"\n", "\\x0A"},
        {"\x1B[2K\r", "\\x1B[2K\\x0D"},
        {"\a", "\\x07"},
        {"\r", "\\x0D"},
        {"\xE2\x80\xAE", "\\xE2\\x80\\xAE"},          // right-to-left override
        {"\xE2\x81\xA6", "\\xE2\\x81\\xA6"},          // left-to-right isolate
        {"\xEF\xBB\xBF", "\\xEF\\xBB\\xBF"},          // byte order mark
        {"\xD8\x9C", "\\xD8\\x9C"},                   // Arabic letter mark
        {"\xE1\xA0\x8E", "\\xE1\\xA0\\x8E"},          // Mongolian vowel separator
        {"\xF3\xA0\x81\x81", "\\xF3\\xA0\\x81\\x81"}, // tag latin capital letter A
        {"\xEF\xBF\xB9", "\\xEF\\xBF\\xB9"},          // interlinear annotation anchor
    };
    CProjectDocument saved;
    Prepare(saved);
    FillDocument(saved, kPowerTransformer, 5, 1);
    std::vector<std::string> stored;
    std::vector<std::string> shown;
    for (const auto& [character, bytes] : cases)
    {
        stored.push_back(warning + character + verdict);
        shown.push_back(warning + bytes + verdict);
    }
    saved.GetComponent(0)->SetDesignLines(stored);
    CProjectDocument reopened;
    const SProjectOutcome opened = SaveAndOpen(saved, "lines.frx", reopened);
    ASSERT_TRUE(opened.Ok());
    EXPECT_EQ(opened.designLines, shown);
    const WireList wires;
    const InsulationList insulations;
    CResultsGridModel grid;
    ASSERT_TRUE(grid.BuildResultsGrid(*reopened.GetComponent(0), *reopened.GetReport(0), false,
                                      {wires, insulations}, reopened.GetDesignTypeName()));
    const std::vector<std::string> printed = grid.PrintNotes();
    for (const std::string& line : shown)
        EXPECT_EQ(std::count(printed.begin(), printed.end(), line), 1) << line;
    // The file keeps the lines as they were stored.
    EXPECT_EQ(reopened.GetComponent(0)->GetDesignLines(), stored);
}

TEST_F(ProjectDocumentTest, FailedOpensChangeNothing)
{
    CProjectDocument source;
    FillDocument(source, kFlybackTransformer, 3, 1);
    const fs::path unfinished = m_projects.Path() / "unfinished.frx";
    ASSERT_TRUE(source.OnSaveDocument(unfinished).Ok());
    const fs::path damaged = m_projects.Path() / "damaged.frx";
    test::WriteFileBytes(damaged, ReadFileBytes(unfinished).substr(0, 100));
    // A design template and foreign bytes whose first words would read as a
    // step number, a kind and a count.
    const fs::path designTemplate = m_projects.Path() / "INDUCTOR.frt";
    test::WriteFileBytes(designTemplate, "; Toroxa design template\nCurrentDensity=4\n");
    const fs::path foreign = m_projects.Path() / "notes.frx";
    std::string noise = "\x03"
                        "2.0";
    for (int i = 0; i < 256; ++i)
        noise.push_back(static_cast<char>((i * 37 + 11) & 0xFF));
    test::WriteFileBytes(foreign, noise);
    // The same bytes under a name with a control character and a byte that
    // is not UTF-8: the refusal shows them escaped.
    const fs::path oddName = m_projects.Path() / "no\x01tes\xE9.frx";
    test::WriteFileBytes(oddName, noise);
    // Files without the version text every project file begins with: empty,
    // text, a foreign INI file, a version text cut short, and a project's
    // records behind another text (they would read).
    const fs::path empty = m_projects.Path() / "empty.frx";
    test::WriteFileBytes(empty, "");
    const fs::path text = m_projects.Path() / "readme.txt";
    test::WriteFileBytes(text, "Toroxa projects are saved as .frx files with a .lib library beside them.\n");
    const fs::path ini = m_projects.Path() / "toroxa.ini";
    std::string iniText = "[Recent File List]\n";
    for (int i = 1; i <= 8; ++i)
        iniText += "File" + std::to_string(i) + "=/home/user/projects/design" + std::to_string(i) + ".frx\n";
    test::WriteFileBytes(ini, iniText);
    const fs::path cut = m_projects.Path() / "cut.frx";
    test::WriteFileBytes(cut, "\x03"
                              "2.");
    const fs::path unsigned_ = m_projects.Path() / "unsigned.frx";
    test::WriteFileBytes(unsigned_, "\x03"
                                    "abc" +
                                        ReadFileBytes(unfinished).substr(4));
    // A project saved by a later version of the program, in a layout that
    // ours does not read.
    const fs::path newer = m_projects.Path() / "newer.frx";
    test::WriteFileBytes(newer, "\x03"
                                "3.0" +
                                    ReadFileBytes(unfinished).substr(4, 200));

    CProjectDocument document;
    Prepare(document);
    FillDocument(document, kDcInductor, 5, 2);
    document.GetWizardState().currentStep = 6;
    document.SetModifiedFlag(true);
    const struct
    {
        fs::path path;
        bool catalogue;
        ProjectStatus status;
        const char* detail;
    } cases[] = {
        {unfinished, false, ProjectStatus::CatalogueNeeded, ""},
        {damaged, true, ProjectStatus::UnexpectedFormat, "damaged.frx is not a project file"},
        {designTemplate, true, ProjectStatus::UnexpectedFormat, "INDUCTOR.frt is a design template"},
        {foreign, true, ProjectStatus::UnexpectedFormat, "notes.frx is not a project file"},
        {oddName, true, ProjectStatus::UnexpectedFormat, "no\\x01tes\\xE9.frx is not a project file"},
        {empty, true, ProjectStatus::UnexpectedFormat, "empty.frx is not a project file of this program"},
        {text, true, ProjectStatus::UnexpectedFormat, "readme.txt is not a project file of this program"},
        {ini, true, ProjectStatus::UnexpectedFormat, "toroxa.ini is not a project file of this program"},
        {cut, true, ProjectStatus::UnexpectedFormat, "cut.frx is not a project file of this program"},
        {unsigned_, true, ProjectStatus::UnexpectedFormat,
         "unsigned.frx is not a project file of this program"},
        {newer, true, ProjectStatus::UnexpectedFormat,
         "newer.frx was saved by a newer version of the program (project file version 3.0)"},
        {m_projects.Path() / "missing.frx", true, ProjectStatus::ReadFailed, "missing.frx"},
        {m_projects.Path(), true, ProjectStatus::ReadFailed, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path.string());
        // The check File Open makes before closing the open project agrees
        // with the open itself.
        const SProjectOutcome checked = CProjectDocument::CheckOpenable(c.path, c.catalogue);
        EXPECT_EQ(checked.status, c.status);
        EXPECT_THAT(checked.detail, ::testing::HasSubstr(c.detail));
        if (c.status == ProjectStatus::UnexpectedFormat)
        {
            EXPECT_THAT(checked.detail, ::testing::Not(::testing::HasSubstr("step")));
        }
        EXPECT_EQ(document.OnOpenDocument(c.path, c.catalogue).status, c.status);
        EXPECT_EQ(document.GetWizardState().designKind, kDcInductor);
        EXPECT_EQ(document.GetWizardState().reachedStep, 5);
        EXPECT_EQ(document.GetWizardState().currentStep, 6);
        EXPECT_EQ(document.GetDesignCount(), 2);
        EXPECT_TRUE(document.IsModified());
        EXPECT_TRUE(document.GetPathName().empty());
    }
    EXPECT_TRUE(document.OnOpenDocument(unfinished, true).Ok());
    EXPECT_EQ(document.GetWizardState().designKind, kFlybackTransformer);
    EXPECT_EQ(document.GetDesignCount(), 1);
}

TEST_F(ProjectDocumentTest, AFailedSaveLeavesTheOldFileWhole)
{
    CProjectDocument document;
    Prepare(document);
    FillDocument(document, kPowerTransformer, 4, 1);
    document.SetModifiedFlag(true);
    const fs::path path = m_projects.Path() / "keep.frx";
    ASSERT_TRUE(document.DoSave(path, true, false).Ok());
    const std::string old = ReadFileBytes(path);
    document.GetComponent(0)->SetFrequency(123456.0);
    document.SetModifiedFlag(true);
    for (const WriteStage stage : {WriteStage::Write, WriteStage::Sync, WriteStage::Rename})
    {
        SetWriteFaultHookForTesting([stage](WriteStage s) { return s == stage; });
        const SProjectOutcome outcome = document.DoSave(path, true, true);
        SetWriteFaultHookForTesting({});
        EXPECT_EQ(outcome.status, ProjectStatus::WriteFailed);
        EXPECT_FALSE(outcome.detail.empty());
        EXPECT_EQ(ReadFileBytes(path), old);
        EXPECT_TRUE(document.IsModified());
        EXPECT_EQ(std::distance(fs::directory_iterator(m_projects.Path()), fs::directory_iterator()), 1);
    }
    ASSERT_TRUE(document.DoSave(path, true, true).Ok());
    EXPECT_NE(ReadFileBytes(path), old);
    EXPECT_FALSE(document.IsModified());
}

TEST_F(ProjectDocumentTest, SavingNamesTheDesignsAndBuildsTheLibrary)
{
    CProjectDocument document;
    Prepare(document);
    FillDocument(document, kFlybackTransformer, 5, 3);
    document.SetDefaultDesign(1);
    document.SetModifiedFlag(true);
    const fs::path path = CProjectDocument::ProjectPathForChosenName((m_projects.Path() / "buck").string());
    EXPECT_EQ(path.filename(), "buck.frx");
    EXPECT_EQ(CProjectDocument::LibraryPathFor(path).filename(), "buck.lib");
    EXPECT_FALSE(document.LibraryQuestionDue(path));

    const SProjectOutcome outcome = document.DoSave(path, true, false);
    ASSERT_TRUE(outcome.Ok()) << outcome.detail;
    EXPECT_TRUE(outcome.libraryWritten);
    EXPECT_TRUE(outcome.errorLines.empty());
    EXPECT_EQ(document.GetComponent(0)->GetName(), "buck");
    EXPECT_EQ(document.GetComponent(1)->GetName(), "buck_Modified1");
    EXPECT_EQ(document.GetComponent(2)->GetName(), "buck_Modified2");
    EXPECT_EQ(document.GetComponent(1)->GetLibraryPath(), m_projects.Path().string());
    EXPECT_EQ(document.GetPathName(), path);
    EXPECT_EQ(document.GetTitle(), "Flyback Transformer-buck");
    EXPECT_FALSE(document.IsModified());
    EXPECT_TRUE(document.LibraryQuestionDue(path));

    // The library: the three models in slot order, then design 1's model as buck_Default.
    const std::tm when = test::FixedTime();
    const auto text = [&](int slot, const std::string& name)
    {
        CTransformerComponent copy = dynamic_cast<CTransformerComponent&>(*document.GetComponent(slot));
        copy.SetName(name);
        return FlybackSubcircuitText(copy, when).text;
    };
    EXPECT_EQ(ReadFileBytes(m_projects.Path() / "buck.lib"), text(0, "buck") + text(1, "buck_Modified1") +
                                                                 text(2, "buck_Modified2") +
                                                                 text(1, "buck_Default"));
    EXPECT_EQ(document.GetComponent(1)->GetName(), "buck_Modified1"); // the default design keeps its name
}

// A save killed at each of its write steps in turn (the child ends on the
// spot, as a kill would end it): the project file is one version whole, a
// whole library of either version lies beside it at once, and after the
// next open the library is the one of the project in place and no
// temporary of the killed save is left.
TEST_F(ProjectDocumentTest, ASaveKilledAtAnyStepLeavesAProjectWithItsLibrary)
{
    const fs::path path = m_projects.Path() / "buck.frx";
    const fs::path library = m_projects.Path() / "buck.lib";
    // Version 0 has two designs, version 1 three: their libraries differ.
    CProjectDocument versions[2];
    std::string project[2], lib[2];
    int steps = 0;
    for (int which : {1, 0}) // version 0 last: it is the one on disk
    {
        Prepare(versions[which]);
        FillDocument(versions[which], kFlybackTransformer, 5, 2 + which);
        versions[which].SetModifiedFlag(true);
        if (which == 1) // the write steps of version 1's save
            SetWriteFaultHookForTesting([&steps](WriteStage) { return ++steps < 0; });
        ASSERT_TRUE(versions[which].DoSave(path, true, false).Ok());
        SetWriteFaultHookForTesting({});
        project[which] = ReadFileBytes(path);
        lib[which] = ReadFileBytes(library);
    }
    ASSERT_NE(lib[0], lib[1]);
    ASSERT_GT(steps, 8); // the models, the library and the project file

    const auto version = [&project](const std::string& bytes) {
        return bytes == project[0] ? 0 : bytes == project[1] ? 1 : -1;
    };
    const auto namesInFolder = [this]
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_projects.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    int repaired = 0;
    for (int kill = 0; kill < steps; ++kill)
    {
        SCOPED_TRACE("killed before write step " + std::to_string(kill));
        // Version 0 on disk, then version 1's save killed.
        versions[0].SetModifiedFlag(true);
        ASSERT_TRUE(versions[0].DoSave(path, true, true).Ok());
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            int step = 0;
            SetWriteFaultHookForTesting(
                [&step, kill](WriteStage)
                {
                    if (step++ == kill)
                        ::_exit(9);
                    return false;
                });
            versions[1].SetModifiedFlag(true);
            versions[1].DoSave(path, true, true);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9);

        const int inPlace = version(ReadFileBytes(path));
        ASSERT_GE(inPlace, 0) << "the project file is neither version";
        const std::string libraryNow = ReadFileBytes(library);
        EXPECT_TRUE(libraryNow == lib[0] || libraryNow == lib[1]) << "no whole library";

        CProjectDocument reopened;
        Prepare(reopened);
        const SProjectOutcome opened = reopened.OnOpenDocument(path, false);
        ASSERT_TRUE(opened.Ok()) << opened.detail;
        EXPECT_EQ(ReadFileBytes(library), lib[inPlace]);
        if (libraryNow != lib[inPlace])
        {
            ++repaired;
            EXPECT_THAT(opened.noteLines,
                        ::testing::Contains(::testing::HasSubstr("\"buck.lib\" was built again")));
        }
        // The open leaves no temporary of the killed save behind.
        EXPECT_EQ(namesInFolder(), (std::vector<std::string>{"buck.frx", "buck.lib"}));
    }
    EXPECT_EQ(repaired, 1); // only the kill between the two renames

    // The next save leaves nothing else behind.
    versions[1].SetModifiedFlag(true);
    ASSERT_TRUE(versions[1].DoSave(path, true, true).Ok());
    EXPECT_EQ(namesInFolder(), (std::vector<std::string>{"buck.frx", "buck.lib"}));
}

// A save that fails keeps the project and its library together: a failed
// project write changes neither file, a failed library rename removes the
// old library (it would describe the previous designs) and says so.
TEST_F(ProjectDocumentTest, AFailedSaveNeverLeavesAnOldLibraryBesideANewProject)
{
    CProjectDocument document;
    Prepare(document);
    FillDocument(document, kFlybackTransformer, 5, 2);
    document.SetModifiedFlag(true);
    const fs::path path = m_projects.Path() / "buck.frx";
    const fs::path library = m_projects.Path() / "buck.lib";
    ASSERT_TRUE(document.DoSave(path, true, false).Ok());
    const std::string oldProject = ReadFileBytes(path);
    const std::string oldLibrary = ReadFileBytes(library);

    document.GetComponent(0)->SetFrequency(123456.0);
    document.SetModifiedFlag(true);
    SetWriteFaultHookForTesting([](WriteStage stage) { return stage == WriteStage::Sync; });
    EXPECT_FALSE(document.DoSave(path, true, true).Ok());
    SetWriteFaultHookForTesting({});
    EXPECT_EQ(ReadFileBytes(path), oldProject);
    EXPECT_EQ(ReadFileBytes(library), oldLibrary);

    // The first rename after the new project is in place is the library's.
    SetWriteFaultHookForTesting([&](WriteStage stage)
                                { return stage == WriteStage::Rename && ReadFileBytes(path) != oldProject; });
    const SProjectOutcome outcome = document.DoSave(path, true, true);
    SetWriteFaultHookForTesting({});
    ASSERT_TRUE(outcome.Ok()) << outcome.detail;
    EXPECT_NE(ReadFileBytes(path), oldProject);
    EXPECT_FALSE(outcome.libraryWritten);
    EXPECT_THAT(outcome.errorLines,
                ::testing::Contains(::testing::HasSubstr("model library was not written")));
    EXPECT_FALSE(fs::exists(library));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_projects.Path()), fs::directory_iterator()), 1);
}

// A project saved in a folder path longer than PATH_MAX (the save walks it
// name by name) opens again by File > Open, with its library: a folder path
// of 5,084 bytes, as measured.
TEST_F(ProjectDocumentTest, AProjectSavedInAPathLongerThanPathMaxOpensAgain)
{
    const fs::path deep = test::MakeDeepFolder(m_projects.Path(), 5084);
    ASSERT_EQ(deep.string().size(), 5084u);
    struct SRemove
    {
        fs::path top;
        ~SRemove() { test::RemoveBelow(top); }
    } remove{m_projects.Path()};

    CProjectDocument document;
    Prepare(document);
    FillDocument(document, kFlybackTransformer, 5, 3);
    document.SetModifiedFlag(true);
    const fs::path path = deep / "buck.frx";
    EXPECT_FALSE(document.LibraryQuestionDue(path));
    const SProjectOutcome saved = document.DoSave(path, true, false);
    ASSERT_TRUE(saved.Ok()) << saved.detail;
    EXPECT_TRUE(saved.libraryWritten);
    EXPECT_TRUE(document.LibraryQuestionDue(path)) << "the library beside it is not seen";

    const SProjectOutcome checked = CProjectDocument::CheckOpenable(path, true);
    EXPECT_TRUE(checked.Ok()) << checked.detail;
    CProjectDocument reopened;
    Prepare(reopened);
    const SProjectOutcome opened = reopened.OnOpenDocument(path, true);
    ASSERT_TRUE(opened.Ok()) << opened.detail;
    EXPECT_TRUE(opened.noteLines.empty()); // the library was whole: not built again
    EXPECT_EQ(reopened.GetDesignCount(), 3);
    EXPECT_EQ(reopened.GetWizardState().reachedStep, 5);
    EXPECT_EQ(reopened.GetPathName(), path);
    // What was read is what was saved.
    ASSERT_TRUE(document.OnSaveDocument(m_projects.Path() / "a.frx").Ok());
    ASSERT_TRUE(reopened.OnSaveDocument(m_projects.Path() / "b.frx").Ok());
    EXPECT_EQ(ReadFileBytes(m_projects.Path() / "b.frx"), ReadFileBytes(m_projects.Path() / "a.frx"));

    // Saved again in place: the project and its library, nothing else.
    reopened.SetModifiedFlag(true);
    const SProjectOutcome again = reopened.DoSave(path, true, true);
    ASSERT_TRUE(again.Ok()) << again.detail;
    EXPECT_TRUE(again.libraryWritten);
    const int deepFd = [&]
    {
        std::string error;
        return OpenFolderForWriting(deep, error);
    }();
    ASSERT_GE(deepFd, 0);
    EXPECT_EQ(test::ListBelow(deepFd, false), (std::vector<std::string>{"buck.frx", "buck.lib"}));
}

// A save never turns a named pipe or a folder into a regular file, nor does
// an open wait on a pipe: the project's name refused names the pipe, a pipe
// of the library's name is left as it is and said, and an open of a pipe
// fails at once.
TEST_F(ProjectDocumentTest, APipeOrAFolderUnderTheProjectsNameIsNeverReplaced)
{
    CProjectDocument document;
    Prepare(document);
    FillDocument(document, kFlybackTransformer, 5, 2);
    const fs::path pipe = m_projects.Path() / "pipe.frx";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path folder = m_projects.Path() / "folder.frx";
    fs::create_directory(folder);
    for (const fs::path& path : {pipe, folder})
    {
        SCOPED_TRACE(path.string());
        document.SetModifiedFlag(true);
        const SProjectOutcome outcome = document.DoSave(path, true, false);
        EXPECT_EQ(outcome.status, ProjectStatus::WriteFailed);
        EXPECT_THAT(outcome.detail, ::testing::HasSubstr(path.string() + " is not a regular file"));
        EXPECT_TRUE(document.IsModified());
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(fs::exists(m_projects.Path() / "pipe.lib"));

    // A pipe under the library's name: the project is saved, the pipe stays.
    const fs::path libraryPipe = m_projects.Path() / "buck.lib";
    ASSERT_EQ(::mkfifo(libraryPipe.c_str(), 0600), 0);
    document.SetModifiedFlag(true);
    const SProjectOutcome outcome = document.DoSave(m_projects.Path() / "buck.frx", true, false);
    ASSERT_TRUE(outcome.Ok()) << outcome.detail;
    EXPECT_FALSE(outcome.libraryWritten);
    EXPECT_THAT(outcome.errorLines,
                ::testing::Contains(::testing::HasSubstr(libraryPipe.string() + " is not a regular file")));
    EXPECT_TRUE(fs::is_fifo(libraryPipe));

    const SProjectOutcome opened = CProjectDocument::CheckOpenable(pipe, true);
    EXPECT_EQ(opened.status, ProjectStatus::ReadFailed);
    EXPECT_THAT(opened.detail, ::testing::HasSubstr("not a regular file"));
}

TEST_F(ProjectDocumentTest, LibraryEdgeCases)
{
    CProjectDocument document;
    Prepare(document);
    FillDocument(document, kDcInductor, 5, 1);
    document.SetDefaultDesign(7);
    document.SetModifiedFlag(true);
    const fs::path upper = m_projects.Path() / "Choke.FRX";
    EXPECT_EQ(CProjectDocument::ProjectPathForChosenName(upper.string()), upper);
    ASSERT_TRUE(document.DoSave(upper, true, false).Ok());
    EXPECT_EQ(document.GetDefaultDesign(), 0);
    const std::string library = ReadFileBytes(m_projects.Path() / "Choke.lib");
    EXPECT_NE(library.find(".subckt Choke V_IN V_OUT"), std::string::npos);
    EXPECT_NE(library.find(".subckt Choke_Default V_IN V_OUT"), std::string::npos);

    // Without changes a save to a known path writes nothing.
    fs::remove(upper);
    EXPECT_TRUE(document.DoSave(upper, true, true).Ok());
    EXPECT_FALSE(fs::exists(upper));

    // Before the results step only the project file is written.
    CProjectDocument early;
    Prepare(early);
    FillDocument(early, kPowerTransformer, 4, 1);
    early.SetModifiedFlag(true);
    test::WriteFileBytes(m_projects.Path() / "early.lib", "old library");
    const SProjectOutcome outcome = early.DoSave(m_projects.Path() / "early.frx", true, false);
    ASSERT_TRUE(outcome.Ok());
    EXPECT_FALSE(outcome.libraryWritten);
    EXPECT_EQ(ReadFileBytes(m_projects.Path() / "early.lib"), "old library");
    EXPECT_FALSE(early.LibraryQuestionDue(m_projects.Path() / "early.frx"));
}

// A file may carry any name Linux allows; the designs and their models are
// named after it with "_" for what a model name cannot hold (a byte that is
// not UTF-8 included), said once, with the file's name shown escaped. Only
// a hidden or overlong name is refused, and then nothing is written.
TEST_F(ProjectDocumentTest, FileNamesWithBlanksNameSafeModels)
{
    struct Case
    {
        std::string file;
        std::string base; ///< empty: refused
        std::string refusal = {};
        std::string shown = {}; ///< the file's name in the note; empty: as it is
    };
    const Case cases[] = {
        {"pt 50Hz mains.frx", "pt_50Hz_mains"},
        {"a;b\tc.frx", "a_b_c", "", "a;b\\x09c.frx"},
        {"caf\xE9 1.frx", "caf__1", "", "caf\\xE9 1.frx"}, // Latin-1 é
        {"a\x01"
         "b.frx",
         "a_b", "", "a\\x01b.frx"},                           // C0 control
        {"nel\xC2\x85.frx", "nel_", "", "nel\\xC2\\x85.frx"}, // C1 control U+0085
        {"Übertrager 2.frx", "Übertrager_2"},
        {"plain-name.v2.frx", "plain-name.v2"},
        {".frx", "", "The project name \".frx\" cannot name its designs: it begins with \".\"."},
        {".hid\tden.frx", "",
         "The project name \".hid\\x09den\" cannot name its designs: it begins with \".\"."},
        {std::string(191, 'x') + ".frx", "",
         "The project name \"" + std::string(60, 'x') +
             "... (191 bytes)\" cannot name its designs: it is 191 bytes long, more than 190."},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.file);
        CProjectDocument document;
        Prepare(document);
        FillDocument(document, kDcInductor, 5, 2);
        document.SetModifiedFlag(true);
        const fs::path path = m_projects.Path() / k.file;
        const SProjectOutcome outcome = document.DoSave(path, true, false);
        if (k.base.empty())
        {
            EXPECT_EQ(outcome.status, ProjectStatus::InvalidName);
            EXPECT_EQ(outcome.detail, k.refusal);
            EXPECT_FALSE(fs::exists(path));
            EXPECT_EQ(document.GetComponent(0)->GetName(), "Untitled");
            continue;
        }
        ASSERT_TRUE(outcome.Ok()) << outcome.detail;
        EXPECT_TRUE(fs::exists(path));
        EXPECT_EQ(document.GetComponent(0)->GetName(), k.base);
        EXPECT_EQ(document.GetComponent(1)->GetName(), k.base + "_Modified1");
        const std::string library = ReadFileBytes(CProjectDocument::LibraryPathFor(path));
        for (const std::string& model : {k.base, k.base + "_Modified1", k.base + "_Default"})
            EXPECT_NE(library.find(".subckt " + model + " "), std::string::npos) << model;
        const bool changed = k.base != path.stem().string();
        ASSERT_EQ(outcome.noteLines.size(), changed ? 1U : 0U);
        if (changed)
        {
            EXPECT_NE(outcome.noteLines[0].find("The designs of \"" + (k.shown.empty() ? k.file : k.shown) +
                                                "\" and their models are named after \"" + k.base + "\""),
                      std::string::npos)
                << outcome.noteLines[0];
        }
        // Saved again under the same name: nothing more to say.
        document.SetModifiedFlag(true);
        const SProjectOutcome again = document.DoSave(path, true, true);
        EXPECT_TRUE(again.Ok() && again.noteLines.empty());
    }
}

TEST_F(ProjectDocumentTest, NothingToSaveWithoutADesign)
{
    CProjectDocument document;
    Prepare(document);
    document.SetModifiedFlag(true);
    EXPECT_EQ(document.OnSaveDocument(m_projects.Path() / "x.frx").status, ProjectStatus::NothingToSave);
    EXPECT_EQ(document.DoSave(m_projects.Path() / "x.frx", true, false).status, ProjectStatus::NothingToSave);
    EXPECT_FALSE(fs::exists(m_projects.Path() / "x.frx"));
    EXPECT_TRUE(document.IsModified());
}

TEST_F(ProjectDocumentTest, NewDesignsTakeTheTemplateOfTheirKind)
{
    test::WriteTemplate(m_templates.Path(), 3,
                        "VENDOR=Ferroxcube\nFAMILY=EE\nWIRETYPE=SWG\nKADJ=0.9\nFOIL_WIDTH=0.75\n");
    CProjectDocument document;
    Prepare(document);
    document.GetWizardState().designKind = kFlybackTransformer;
    document.CreateDesignObjects();
    EXPECT_TRUE(document.LoadTemplateDefaults().empty());
    EXPECT_EQ(document.GetTemplateValues().vendor, "Ferroxcube");
    EXPECT_EQ(document.GetComponent(0)->GetWireStandard(), SWG);
    EXPECT_DOUBLE_EQ(document.GetComponent(0)->GetWidth(), 0.75);
    EXPECT_EQ(document.GetComponent(0)->GetKind(), kFlybackTransformer);
}

} // namespace
} // namespace toroxa
