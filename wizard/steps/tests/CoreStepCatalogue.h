#pragma once
// The ground of step 4's tests: a real catalogue controller over the SQLite
// fixture catalogue, wired to the fake shell's catalogue port with the real
// design engines behind it.

#include "catalogue/DbCatalogueLookup.h"
#include "catalogue/tests/ControllerTestSupport.h"
#include "engine/EngineFactory.h"
#include "ports/fakes/FakePorts.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace toroxa::test
{

class CoreStepCatalogue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_target = TestCatalogueTarget(Driver::SQLite, m_folder);
        ASSERT_TRUE(m_target);
        CIDSQLDirect db;
        db.Connect(*m_target);
        CreateCatalogueSchema(db);
        BuildFixtureCatalogue(db);
        Prepare(db);
        db.Disconnect();
        controller.SetConnectionTarget(*m_target);
        controller.SetErrorCallback([this](int status) { reports.push_back(status); });
        ASSERT_EQ(controller.LoadDatabase(), 0);
        m_lookup = std::make_unique<CDbCatalogueLookup>(controller);
        shell.catalogue.connected = true;
        shell.catalogue.controller = &controller;
        shell.catalogue.context =
            SDesignContext{&m_engines, m_lookup.get(), [this](unsigned int code) { codes.push_back(code); }};
    }

    /// Changes to the fixture before the controller loads it.
    virtual void Prepare(CIDSQLDirect&) {}

    CFakeShell shell;
    CDbControllerInterface controller;
    /// The statuses the controller reported, the design driver's codes.
    std::vector<int> reports;
    std::vector<unsigned int> codes;

private:
    std::optional<CTempFolder> m_folder;
    std::optional<CConnectionTarget> m_target;
    CEngineFactory m_engines;
    std::unique_ptr<CDbCatalogueLookup> m_lookup;
};

} // namespace toroxa::test
