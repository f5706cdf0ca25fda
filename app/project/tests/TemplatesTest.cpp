#include "app/project/DesignTemplates.h"
#include "app/project/tests/ProjectFixtures.h"
#include "catalogue/DoubleEx.h"
#include "framework/InstallLayout.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>

namespace toroxa
{
namespace
{

namespace fs = std::filesystem;
using test::CScratchFolder;
using test::WriteTemplate;

TEST(DesignTemplates, FileNamesByKind)
{
    EXPECT_EQ(TemplateFileName(0), "POWERTRANSFORMER.frt");
    EXPECT_EQ(TemplateFileName(1), "FORWARDTRANSFORMER.frt");
    EXPECT_EQ(TemplateFileName(2), "FORWARDTRANSFORMER.frt");
    EXPECT_EQ(TemplateFileName(3), "FLYBACKTRANSFORMER.frt");
    EXPECT_EQ(TemplateFileName(4), "INDUCTOR.frt");
    EXPECT_EQ(TemplateFileName(5), "");
    EXPECT_EQ(FindTemplateFile(5, DefaultTemplateFolders()), fs::path());
}

TEST(DesignTemplates, ShippedTemplatesLieBesideTheProgramWithEveryKey)
{
    const fs::path beside = fs::path(vmGetExecutablePath()).parent_path() / "Templates";
    for (int kind = 0; kind <= 4; ++kind)
    {
        SCOPED_TRACE(kind);
        const fs::path file = FindTemplateFile(kind, DefaultTemplateFolders());
        ASSERT_EQ(file, beside / TemplateFileName(kind));
        const SDesignTemplate t = ReadDesignTemplate(file);
        const TemplateProperties& v = t.values;
        EXPECT_FALSE(t.designType.empty());
        for (const std::string* text :
             {&v.vendor, &v.family, &v.insulationMaterial, &v.wireType, &v.currentDensity, &v.windingGap,
              &v.utilFactor, &v.kadj, &v.resistivity, &v.foilWidth, &v.bobbinThick, &v.strandFactor,
              &v.windingLayout, &v.parallelCores})
            EXPECT_FALSE(text->empty());
        // Transformers start on a power ferrite (Ferroxcube's ETD cores, whose first material
        // is 3C94), the inductor on Magnetics' powder toroids.
        EXPECT_EQ(v.vendor, kind == 4 ? "Magnetics" : "Ferroxcube");
        EXPECT_EQ(v.family, kind == 4 ? "TOROID" : "ETD");
        EXPECT_EQ(v.wireType, "AWG");
        const double j = ParseDouble(v.currentDensity).value_or(0.0);
        EXPECT_GE(j, 2.0);
        EXPECT_LE(j, 8.0);
        const double ku = ParseDouble(v.utilFactor).value_or(0.0);
        EXPECT_GT(ku, 0.2);
        EXPECT_LE(ku, 0.6);
        CTransformerComponent component;
        TemplateProperties texts;
        EXPECT_TRUE(ApplyDesignTemplate(t, texts, &component).empty());
        EXPECT_EQ(texts, v);
        EXPECT_EQ(texts.file, file.string()); // what the lines name
        EXPECT_EQ(component.NoParallelCores, 1);
        EXPECT_EQ(component.BobbinThickness, 1.0);
        // The comment says what WINDING_GAP does (nothing a design uses), as
        // the README does.
        std::ifstream in(file);
        std::string comment;
        for (std::string line; std::getline(in, line) && line.starts_with(";");)
            comment += line.substr(1);
        EXPECT_NE(
            comment.find(" WINDING_GAP is read and kept with the project's template values, but no design "
                         "uses it"),
            std::string::npos)
            << comment;
    }
}

TEST(DesignTemplates, InstalledTemplatesAreTheFallback)
{
    CScratchFolder root;
    ::setenv(kInstallRootVariable, root.Path().c_str(), 1);
    const std::vector<fs::path> folders = DefaultTemplateFolders();
    ::unsetenv(kInstallRootVariable);
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[1], root.Path() / "share" / "toroxa" / "Templates");
    WriteTemplate(folders[1], 4, "VENDOR=Installed\n");
    EXPECT_EQ(FindTemplateFile(4, {root.Path() / "nowhere", folders[1]}), folders[1] / "INDUCTOR.frt");
}

struct SApplyCase
{
    std::string lines;
    std::function<void(const CTransformerComponent&)> check;
    std::vector<std::string> said{}; ///< the lines the template gives
};

// Each key acts on design 0. A text value the program does not understand
// (letter case counts) is said like a number not taken: the template's file,
// the key and the text, why, and what the design takes instead.
TEST(DesignTemplates, KeysActOnDesignZeroAndATextNotUnderstoodIsSaid)
{
    CScratchFolder folder;
    const std::string where =
        "The design template " + (folder.Path() / "POWERTRANSFORMER.frt").string() + " holds ";
    const std::string wire = ", which is not taken (the values are AWG and SWG, in capitals): the design's "
                             "wire standard is AWG.";
    const std::string layout = ", which is not taken (the values are NO_SPLIT, VERTICAL_SPLIT and "
                               "HORIZONTAL_SPLIT, in capitals): the design's winding layout is no split.";
    const auto coresNotTaken = [&where](const std::string& value, const std::string& reason)
    {
        return SApplyCase{"PARALEL_CORES=" + value + "\n",
                          [](const CTransformerComponent& c) { EXPECT_EQ(c.NoParallelCores, 4); },
                          {where + "PARALEL_CORES=" + value + ", which is not taken (" + reason +
                           "): the design keeps its number of parallel cores, 4."}};
    };
    const std::string stacksAtMost = "a design stacks at most 8 cores in parallel";
    const SApplyCase cases[] = {
        {"WIRETYPE=SWG\n", [](auto& c) { EXPECT_EQ(c.GetWireStandard(), SWG); }},
        {"WIRETYPE=swg\n",
         [](auto& c) { EXPECT_EQ(c.GetWireStandard(), AWG); },
         {where + "WIRETYPE=swg" + wire}},
        {"WIRETYPE=XYZ\n",
         [](auto& c) { EXPECT_EQ(c.GetWireStandard(), AWG); },
         {where + "WIRETYPE=XYZ" + wire}},
        {"WINDING_LAYOUT=vertical_split\n",
         [](auto& c) { EXPECT_EQ(c.WindingLayoutType, NO_SPLIT); },
         {where + "WINDING_LAYOUT=vertical_split" + layout}},
        {"WINDING_LAYOUT=SIDEWAYS\n",
         [](auto& c) { EXPECT_EQ(c.WindingLayoutType, NO_SPLIT); },
         {where + "WINDING_LAYOUT=SIDEWAYS" + layout}},
        // PARALEL_CORES is read as a typed whole number: never cut at its
        // first character that is no digit, never clamped.
        {"PARALEL_CORES=3\n", [](auto& c) { EXPECT_EQ(c.NoParallelCores, 3); }},
        coresNotTaken("two", "it is no number"),
        coresNotTaken("2.5", "a whole number is needed"),
        coresNotTaken("3x",
                      "a number is written alone, in the value's unit, without a unit or text after it"),
        coresNotTaken("2k", "a whole number is written alone, without a scale, unit or text after it"),
        coresNotTaken("0", "at least 1 is needed"),
        coresNotTaken("-3", "at least 1 is needed"),
        // At most as many cores as a design stacks.
        {"PARALEL_CORES=" + std::to_string(kMostParallelCores) + "\n",
         [](auto& c) { EXPECT_EQ(c.NoParallelCores, kMostParallelCores); }},
        coresNotTaken(std::to_string(kMostParallelCores + 1), stacksAtMost),
        coresNotTaken("999999", stacksAtMost),
        coresNotTaken("99999999999999", stacksAtMost),
        {"WINDING_LAYOUT=VERTICAL_SPLIT\n", [](auto& c) { EXPECT_EQ(c.WindingLayoutType, VERTICAL_SPLIT); }},
        {"WINDING_LAYOUT=HORIZONTAL_SPLIT\n",
         [](auto& c) { EXPECT_EQ(c.WindingLayoutType, HORIZONTAL_SPLIT); }},
        {"KADJ=0.9\n", [](auto& c) { EXPECT_DOUBLE_EQ(c.GetKadj(), 0.9); }},
        {"FOIL_WIDTH=5m\n", [](auto& c) { EXPECT_DOUBLE_EQ(c.GetWidth(), 0.005); }},
        {"BOBIN_THICK=1.5\n", [](auto& c) { EXPECT_DOUBLE_EQ(c.BobbinThickness, 1.5); }},
        {"strand_factor = \"0.8\"\n", [](auto& c) { EXPECT_DOUBLE_EQ(c.GetStrandFactor(), 0.8); }},
    };
    for (const SApplyCase& c : cases)
    {
        SCOPED_TRACE(c.lines);
        WriteTemplate(folder.Path(), 0, c.lines);
        CTransformerComponent component;
        component.SetWireStandard(SWG);
        component.WindingLayoutType = VERTICAL_SPLIT;
        component.NoParallelCores = 4;
        TemplateProperties texts;
        EXPECT_EQ(
            ApplyDesignTemplate(ReadDesignTemplate(FindTemplateFile(0, {folder.Path()})), texts, &component),
            c.said);
        c.check(component);
    }
}

TEST(DesignTemplates, MissingValuesAndBadNumbersChangeNothing)
{
    CScratchFolder folder;
    CTransformerComponent component;
    component.SetWireStandard(SWG);
    component.SetKadj(0.8);
    component.NoParallelCores = 3;
    component.WindingLayoutType = HORIZONTAL_SPLIT;
    const CTransformerComponent before = component;
    TemplateProperties texts;
    texts.vendor = "old";

    // No file at all: the texts are emptied, the design keeps its values.
    EXPECT_TRUE(
        ApplyDesignTemplate(ReadDesignTemplate(FindTemplateFile(0, {folder.Path()})), texts, &component)
            .empty());
    EXPECT_EQ(component, before);
    EXPECT_EQ(texts, TemplateProperties());

    // Empty values, other sections and unparsable numbers.
    WriteTemplate(
        folder.Path(), 0,
        "WIRETYPE=\nPARALEL_CORES=\nVENDOR=TDK\nKADJ=abc\nBOBIN_THICK=-\n[OTHER]\nFOIL_WIDTH=0.5\n");
    const auto errors =
        ApplyDesignTemplate(ReadDesignTemplate(FindTemplateFile(0, {folder.Path()})), texts, &component);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("KADJ=abc"), std::string::npos);
    EXPECT_NE(errors[1].find("BOBIN_THICK"), std::string::npos);
    EXPECT_EQ(component, before);
    EXPECT_EQ(texts.vendor, "TDK");
}

// A number in a template that the program does not take is said with the
// template's file, the key and the text, and what the program does
// without it; the design keeps its own value.
TEST(DesignTemplates, ANumberNotTakenNamesTheTemplateTheKeyAndTheValue)
{
    CScratchFolder folder;
    WriteTemplate(folder.Path(), 0, "CURRENT_DESNSITY=5A\nKADJ=0.9x\nUTIL_FACTOR=0,4\nRESISTIVITY=0.089\n");
    const fs::path file = FindTemplateFile(0, {folder.Path()});
    CTransformerComponent component;
    component.SetKadj(0.95);
    TemplateProperties texts;
    const std::vector<std::string> lines = ApplyDesignTemplate(ReadDesignTemplate(file), texts, &component);
    const std::string where = "The design template " + file.string() + " holds ";
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  where + "KADJ=0.9x, which is not taken (a number is written alone, in the value's unit, "
                          "without a unit or text after it): the design keeps its Kadj of 0.95.",
                  where + "CURRENT_DESNSITY=5A, which is not taken (a number is written alone, in the "
                          "value's unit, without a unit or text after it): step 2 shows no current "
                          "density; type one there.",
                  where + "UTIL_FACTOR=0,4, which is not taken (the decimal mark is the point (12.5, not "
                          "12,5)): step 4 shows the text as read and refuses it until a utilisation "
                          "factor is typed there.",
              }));
    EXPECT_DOUBLE_EQ(component.GetKadj(), 0.95);
    EXPECT_EQ(texts.currentDensity, "5A");
}

// The line on opening a project names only what the design uses (no foil
// width without foil, no strand factor without strands, no layout or
// bobbin on a toroid, no parallel cores or Kadj on an inductor), each
// value in its unit.
TEST(DesignTemplates, DifferencesNameOnlyWhatTheDesignUsesInItsUnits)
{
    TemplateProperties v;
    v.wireType = "AWG";
    v.windingLayout = "NO_SPLIT";
    v.kadj = "1";
    v.foilWidth = "0.9";
    v.bobbinThick = "2";
    v.strandFactor = "0.95";
    v.parallelCores = "2";
    const auto design = [](auto component, WIRE wire, const char* family) -> std::unique_ptr<CMagComponent>
    {
        component->SetWireType(wire);
        component->SetWireStandard(SWG);
        component->SetKadj(0.9);
        component->SetWidth(0.005);
        component->BobbinThickness = 1.0;
        component->SetStrandFactor(0.85);
        component->NoParallelCores = 1;
        CCore core;
        core.SetFamilyName(family);
        component->SetCore(core);
        std::unique_ptr<CMagComponent> made = std::move(component);
        if (CTransformerComponent* t = AsTransformer(made.get()))
            t->WindingLayoutType = VERTICAL_SPLIT;
        return made;
    };
    const std::string standard = "wire standard AWG, not SWG";
    const std::string layout = "winding layout no split, not vertical split";
    const std::string kadj = "Kadj 1, not 0.9";
    const std::string bobbin = "bobbin thickness 2 mm, not 1 mm";
    const std::string cores = "parallel cores 2, not 1";
    const std::string strands = "strand factor 0.95, not 0.85";
    const std::string foil = "foil width 90 % of the winding length, not 0.5 % of the winding length";
    const struct
    {
        const char* what;
        std::unique_ptr<CMagComponent> design;
        std::vector<std::string> differences;
    } cases[] = {
        {"single wire on EE",
         design(std::make_unique<CTransformerComponent>(), SINGLE_WIRE, "EE"),
         {standard, layout, kadj, bobbin, cores}},
        {"strands on EE",
         design(std::make_unique<CTransformerComponent>(), MULTISTRAND, "EE"),
         {standard, layout, kadj, bobbin, strands, cores}},
        {"foil on EE",
         design(std::make_unique<CTransformerComponent>(), FOIL, "EE"),
         {layout, kadj, foil, bobbin, cores}},
        {"single wire on a toroid",
         design(std::make_unique<CTransformerComponent>(), SINGLE_WIRE, "TOROID"),
         {standard, kadj, cores}},
        {"inductor in strands on a toroid",
         design(std::make_unique<CInductorComponent>(), MULTISTRAND, "TOROID"),
         {standard, strands}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TemplateDifferences(v, *c.design), c.differences);
    }
}

TEST(DesignTemplates, NumbersIgnoreTheProcessLocale)
{
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no comma-decimal locale installed";
    CScratchFolder folder;
    WriteTemplate(folder.Path(), 0, "KADJ=0.9\nFOIL_WIDTH=2.5m\n");
    CTransformerComponent component;
    TemplateProperties texts;
    const auto errors =
        ApplyDesignTemplate(ReadDesignTemplate(FindTemplateFile(0, {folder.Path()})), texts, &component);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_TRUE(errors.empty());
    EXPECT_DOUBLE_EQ(component.GetKadj(), 0.9);
    EXPECT_DOUBLE_EQ(component.GetWidth(), 0.0025);
}

TEST(DesignTemplates, LayoutKeyLeavesAnInductorAlone)
{
    CScratchFolder folder;
    WriteTemplate(folder.Path(), 4, "WINDING_LAYOUT=VERTICAL_SPLIT\nPARALEL_CORES=3\n");
    CInductorComponent inductor;
    TemplateProperties texts;
    ApplyDesignTemplate(ReadDesignTemplate(FindTemplateFile(4, {folder.Path()})), texts, &inductor);
    EXPECT_EQ(inductor.NoParallelCores, 3);
    EXPECT_EQ(texts.windingLayout, "VERTICAL_SPLIT"); // the text is kept, its own
    EXPECT_EQ(texts.parallelCores, "3");
    // Nor is a layout the program does not understand said: no inductor uses it.
    WriteTemplate(folder.Path(), 4, "WINDING_LAYOUT=SIDEWAYS\n");
    EXPECT_TRUE(
        ApplyDesignTemplate(ReadDesignTemplate(FindTemplateFile(4, {folder.Path()})), texts, &inductor)
            .empty());
}

} // namespace
} // namespace toroxa
