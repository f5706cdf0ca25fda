// The model view: the design's model file, the default mark, the warning
// of an unsuccessful design and the text a printout shows.

#include "results/grid/ModelView.h"
#include "ports/fakes/FakePorts.h"
#include "results/grid/tests/FinishedDesigns.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace toroxa::test
{
namespace
{

class ModelView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        document.Put(0, FinishedDesign("inductor"));
        SFinishedDesign copy;
        document.GetComponent(0)->Clone(copy.component);
        document.GetReport(0)->clone(copy.report);
        copy.component->SetName("Choke_Modified1");
        document.Put(1, std::move(copy));
        std::string error;
        folder = document.GetModelFolder(error);
        ASSERT_NE(folder, nullptr) << error;
    }

    std::string ModelText(const std::string& name)
    {
        std::string error;
        return folder->ReadModelFile(name, error).value_or("");
    }

    CFakeResultsDocument document;
    const CModelFolder* folder = nullptr;
};

TEST_F(ModelView, ShowsTheDesignsModelLineByLine)
{
    CModelViewModel view(1);
    view.SelectModel(document);
    EXPECT_EQ(view.GetModelName(), "Choke_Modified1");
    EXPECT_EQ(view.GetLines(), CModelViewModel::SplitLines(ModelText("Choke_Modified1")));
    ASSERT_GT(view.GetLines().size(), 3U);
    for (const std::string& line : view.GetLines())
        EXPECT_TRUE(line.empty() || line.back() != '\r');
    EXPECT_TRUE(view.GetWarning().empty());
    EXPECT_FALSE(view.GetDefaultCheck());
    EXPECT_TRUE(document.output.empty());
}

TEST_F(ModelView, SplitKeepsEmptyLinesInOrder)
{
    EXPECT_EQ(CModelViewModel::SplitLines("b\r\n\r\na\nc"), (std::vector<std::string>{"b", "", "a", "c"}));
    EXPECT_TRUE(CModelViewModel::SplitLines("").empty());
}

TEST_F(ModelView, DefaultModelWritesOnlyTheDocumentsIndex)
{
    CModelViewModel original(0);
    CModelViewModel copy(1);
    original.SelectModel(document);
    copy.SelectModel(document);
    EXPECT_TRUE(original.GetDefaultCheck());

    copy.OnDefaultModel(document, true);
    EXPECT_EQ(document.defaultDesign, 1);
    EXPECT_TRUE(document.modified);
    EXPECT_FALSE(document.GetComponent(1)->IsDefaultModel()) << "the components' flags stay";
    EXPECT_TRUE(original.GetDefaultCheck()) << "other views show the change when refreshed";
    original.RefreshModelText(document);
    EXPECT_FALSE(original.GetDefaultCheck());

    copy.OnDefaultModel(document, false);
    EXPECT_EQ(document.defaultDesign, 0) << "clearing makes the original the default";
}

TEST_F(ModelView, WarnsAboutAnUnsuccessfulDesign)
{
    // The status's text ends its sentence once, whatever it ends with.
    const std::pair<unsigned, std::string> cases[] = {
        {32, "(status 32): ERROR: The winding could not be fitted in the core. Try design changes to achieve "
             "success. The model may not describe a working component."},
        {34, "(status 34): INFO:  Proposing LITZ wire winding... The model may not describe a working "
             "component."},
    };
    for (const auto& [status, said] : cases)
    {
        document.GetReport(1)->setDesignStatus(status);
        CModelViewModel view(1);
        view.SelectModel(document);
        EXPECT_EQ(view.GetWarning(), "Warning: the last design step of this design did not succeed " + said);
    }
    document.GetReport(1)->setDesignStatus(16);
    CModelViewModel view(1);
    view.SelectModel(document);
    EXPECT_NE(view.GetWarning().find("status 16"), std::string::npos);
    EXPECT_FALSE(view.GetLines().empty()) << "the model is still shown";
    const auto print = view.PrintLines();
    EXPECT_EQ(print[0], "Simtra Model Name: Choke_Modified1");
    EXPECT_EQ(print[3], view.GetWarning());
    EXPECT_EQ(print.back(), view.GetLines().back());
}

TEST_F(ModelView, MissingModelIsReportedAndListStaysEmpty)
{
    ASSERT_TRUE(folder->RemoveModelFile("Choke_Modified1"));
    const std::filesystem::path library = folder->GetPath() / "library";
    document.GetComponent(1)->SetLibraryPath(library.string());
    CModelViewModel view(1);
    view.SelectModel(document);
    EXPECT_TRUE(view.GetLines().empty());
    EXPECT_EQ(view.GetModelName(), "Choke_Modified1") << "the fields are filled all the same";
    ASSERT_EQ(document.output.size(), 2U);
    // The temporary model file is the one missing; the file that cannot be
    // opened is named as the design's model library.
    const auto line = [](unsigned long number, const std::filesystem::path& path) {
        std::string text = CRecordingMessages::MessageText(number);
        return text.replace(text.find("%1"), 2, path.string());
    };
    EXPECT_EQ(document.output[0], line(AppMessage::ModelMissing, folder->ModelFilePath("Choke_Modified1")));
    EXPECT_EQ(document.output[1], line(AppMessage::ModelUnreadable, library / "Choke_Modified1.lib"));

    // An empty slot: the list is emptied, the fields stay.
    CModelViewModel empty(3);
    empty.SelectModel(document);
    EXPECT_FALSE(empty.HasComponent());
    EXPECT_TRUE(empty.GetLines().empty());
}

TEST_F(ModelView, LibraryCopyIsShownOnlyWhenItHoldsTheSameModel)
{
    const std::filesystem::path library = folder->GetPath() / "library";
    std::filesystem::create_directory(library);
    document.GetComponent(1)->SetLibraryPath(library.string());
    const std::filesystem::path file = library / "Choke_Modified1.lib";
    const std::string model = ModelText("Choke_Modified1");
    std::string upper = model;
    for (char& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));

    struct SCase
    {
        std::string libraryText;
        bool libraryShown;
    };
    for (const SCase& k : {SCase{upper, true}, SCase{"", false}, SCase{"* another model\n", false}})
    {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << k.libraryText;
        CModelViewModel view(1);
        view.SelectModel(document);
        EXPECT_EQ(view.GetLines(), CModelViewModel::SplitLines(k.libraryShown ? upper : model));
        EXPECT_EQ(CModelViewModel::FilesAreEqual(folder->ModelFilePath("Choke_Modified1"), file), k.libraryShown);
    }
}

} // namespace
} // namespace toroxa::test
