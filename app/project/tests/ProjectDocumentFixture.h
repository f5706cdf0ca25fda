#pragma once
// The fixture of the project document tests.

#include "app/project/tests/ProjectFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace toroxa::test
{

/// Documents whose models go to a scratch folder, stamped with a fixed time,
/// and whose templates come from a folder of the test.
class CProjectDocumentTest : public ::testing::Test
{
protected:
    void Prepare(CProjectDocument& document) const;
    /// A project of the kind saved under name (its designs as FillDocument makes them).
    std::filesystem::path SaveProject(const std::string& name, int kind, int reachedStep, int designs) const;
    /// Saves document as name and opens the file into reopened.
    SProjectOutcome SaveAndOpen(CProjectDocument& document, const std::string& name,
                                CProjectDocument& reopened) const;

    CScratchFolder m_temp;
    CScratchFolder m_templates;
    CScratchFolder m_projects;
};

} // namespace toroxa::test
