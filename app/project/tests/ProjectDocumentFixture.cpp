#include "app/project/tests/ProjectDocumentFixture.h"

namespace toroxa::test
{

void CProjectDocumentTest::Prepare(CProjectDocument& document) const
{
    document.SetModelEnvironment(FakeEnvironment({{"TEMP", m_temp.Path().string()}}));
    document.SetModelClock([] { return FixedTime(); });
    document.SetTemplateFolders({m_templates.Path()});
}

std::filesystem::path CProjectDocumentTest::SaveProject(const std::string& name, int kind, int reachedStep,
                                                        int designs) const
{
    CProjectDocument document;
    Prepare(document);
    FillDocument(document, kind, reachedStep, designs);
    const std::filesystem::path path = m_projects.Path() / name;
    EXPECT_TRUE(document.OnSaveDocument(path).Ok());
    return path;
}

SProjectOutcome CProjectDocumentTest::SaveAndOpen(CProjectDocument& document, const std::string& name,
                                                  CProjectDocument& reopened) const
{
    const std::filesystem::path path = m_projects.Path() / name;
    EXPECT_TRUE(document.OnSaveDocument(path).Ok());
    Prepare(reopened);
    return reopened.OnOpenDocument(path, false);
}

} // namespace toroxa::test
