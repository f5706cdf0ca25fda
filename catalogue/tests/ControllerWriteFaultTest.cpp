// The faults a catalogue write meets: text that would change a statement or
// that a database cannot hold, a failure between the statements of a write,
// two writers at once, one waiting for the other, blanks at the end of texts, blank names, a catalogue
// locked by another program, a server that went away or refused the login
// or a right on a table, and a key race.

#include "catalogue/CatalogueLookup.h"
#include "catalogue/StatusCodes.h"
#include "catalogue/StorableText.h"
#include "catalogue/tests/ControllerTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <tuple>

namespace toroxa::test
{
namespace
{

using ControllerWriteFault = ControllerTest;

// Text that would change a statement built by concatenation is stored and
// found as it is, and changes nothing else.
TEST_P(ControllerWriteFault, HostileTextRoundTrips)
{
    LoadFixture();
    const std::vector<std::string> texts = {"O'Brien",         "x'); DROP TABLE vendor; --",
                                            "a;b;c",           "-- comment",
                                            "Müller Ω µ 東京", "\"quoted\"",
                                            "back\\slash %_*", "' OR '1'='1"};
    for (const std::string& text : texts)
    {
        SCOPED_TRACE(text);
        CVendor vendor;
        vendor.SetVendorName(text);
        vendor.SetAddress(text);
        ASSERT_EQ(m_controller.SaveVendor(vendor), 0);
        std::vector<std::string> names;
        EXPECT_EQ(m_controller.GetVendorNames(names), 0);
        EXPECT_EQ(std::count(names.begin(), names.end(), text), 1);

        const CCore core = MakeCore(text, text);
        ASSERT_EQ(m_controller.SaveCore(core), 0);
        CCoreGeometry geometry;
        EXPECT_EQ(m_controller.GetCoreGeometry("Magnetics", "EE", "F", text, geometry), 0);
        EXPECT_EQ(geometry.GetManufacturerPartNumber(), text);
        m_controller.SelectMaterial(text);
        EXPECT_EQ(m_controller.GetCurrentPartNumber(), text);

        EXPECT_EQ(m_controller.DeleteCore(core), 0);
        EXPECT_EQ(m_controller.DeleteVendor(vendor), 0);
        m_controller.SelectMaterial("F");
    }
    EXPECT_EQ(Count("vendor"), 3);
    EXPECT_EQ(Count("core"), 6);
    EXPECT_EQ(Count("PartNumMaterialMap"), 7);
    EXPECT_TRUE(m_sqlErrors.Messages().empty());
}

// Text one of the databases would cut short or refuse is refused alike on
// both, before anything is written or asked, so that a catalogue moved from
// one to the other keeps every record.
TEST_P(ControllerWriteFault, TextTheCatalogueCannotHoldIsRefusedBeforeAnythingIsWritten)
{
    LoadFixture();
    const CTableSnapshot before = Snapshot();
    const std::vector<std::pair<const char*, std::string>> texts = {
        {"NUL inside", std::string("E-1\0cut", 7)},
        {"NUL alone", std::string(1, '\0')},
        {"Latin-1 byte", "M\xFCller"},
        {"cut sequence", "\xE6\x9D"},
        {"surrogate", "\xED\xA0\x80"},
        {"overlong slash", "\xC0\xAF"},
        {"one byte too long", std::string(kMaxStoredTextBytes + 1, 'x')},
    };
    for (const auto& [name, text] : texts)
    {
        SCOPED_TRACE(name);
        CVendor vendor;
        vendor.SetVendorName("New vendor");
        vendor.SetAddress(text);
        EXPECT_EQ(m_controller.SaveVendor(vendor), kStatusTextNotStorable);
        EXPECT_EQ(m_controller.SaveCore(MakeCore(text)), kStatusTextNotStorable);
        EXPECT_EQ(m_controller.SaveCore(MakeCore("E-100", text)), kStatusTextNotStorable);
        EXPECT_EQ(m_controller.SaveCore(MakeCore("E-400"), MakeAlGap("E-400", text, {{1.0, 0.0}})),
                  kStatusTextNotStorable);
        EXPECT_EQ(m_controller.SaveMaterial(MakeMaterial(text)), kStatusTextNotStorable);
        EXPECT_EQ(m_controller.SaveInsulation(MakeInsulation(text, {0.1})), kStatusTextNotStorable);
        EXPECT_EQ(m_controller.SaveWire(MakeWire(20, text)), kStatusTextNotStorable);
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(m_questions->overwriteAsked.empty());
    EXPECT_TRUE(m_sqlErrors.Messages().empty());
    EXPECT_EQ(StatusSeverity(kStatusTextNotStorable), "INFO");
    EXPECT_NE(StatusText(kStatusTextNotStorable).find(std::to_string(kMaxStoredTextBytes)),
              std::string::npos);
}

// The longest texts allowed, of characters that do not compress, fill the
// widest key (three texts) and are kept whole on both databases.
TEST_P(ControllerWriteFault, LongestTextsFillTheWidestKeyAndAreKeptWhole)
{
    LoadFixture();
    const auto longText = [](unsigned seed)
    {
        std::string text;
        while (text.size() < kMaxStoredTextBytes - 1)
        {
            seed = seed * 1103515245u + 12345u;
            const unsigned pick = (seed >> 16) % 96;
            if (pick < 48)
                text.push_back(static_cast<char>(pick < 24 ? 'a' + pick : 'A' + pick - 24));
            else // a letter of the Cyrillic block, two bytes
            {
                text.push_back(static_cast<char>(0xD0));
                text.push_back(static_cast<char>(0x90 + pick - 48));
            }
        }
        text.resize(kMaxStoredTextBytes, 'z');
        return text;
    };
    const std::string part = longText(1), vendor = longText(2), material = longText(3);
    ASSERT_EQ(CheckStorableText(part), TextFault::None);
    CAlGapValues values;
    values.SetManufacturerPartNumber(part);
    values.SetManufacturer(vendor);
    values.SetMaterialName(material);
    values.AddPair(1.5, 0.25);
    ASSERT_EQ(m_controller.SaveCore(MakeCore(part, material, vendor), values), 0);
    m_db.ExecuteQuery(
        "SELECT Manufacturer_Part_Number, Manufacturer, MaterialName FROM AlGap WHERE MaterialName = ?",
        {material});
    ASSERT_TRUE(m_db.Fetch());
    EXPECT_EQ(m_db.GetColumn(1), part);
    EXPECT_EQ(m_db.GetColumn(2), vendor);
    EXPECT_EQ(m_db.GetColumn(3), material);
    EXPECT_TRUE(m_sqlErrors.Messages().empty());
}

// A failure between the statements of a write leaves every table as it was.
TEST_P(ControllerWriteFault, FailureInTheMiddleOfAWriteLeavesTheCatalogueAsItWas)
{
    struct Case
    {
        const char* name;
        std::function<int(CDbControllerInterface&)> write;
    };
    const std::vector<Case> cases = {
        {"SaveCoreNew", [](auto& c) { return c.SaveCore(MakeCore("E-400")); }},
        {"SaveCoreOverwrite", [](auto& c) { return c.SaveCore(MakeCore("E-100", "Kool Mu")); }},
        {"SaveCoreWithAlGap",
         [](auto& c) {
             return c.SaveCore(MakeCore("E-400"), MakeAlGap("E-400", "F", {{2.0, 0.0}, {1.0, 1.0}}));
         }},
        {"SaveMaterial", [](auto& c) { return c.SaveMaterial(MakeMaterial("R")); }},
        {"SaveInsulation",
         [](auto& c) {
             return c.SaveInsulation(MakeInsulation("Mylar", {0.1, 0.2}));
         }},
        {"SaveAlGapValues",
         [](auto& c) {
             return c.SaveAlGapValues(MakeAlGap("E-100", "F", {{2500.0, 0.0}, {100.0, 3.0}}));
         }},
        {"InsertCoreLossFigures",
         [](auto& c)
         {
             CCoreLossFigures figures = MakeMaterial("F").GetCoreLossFigures();
             figures.SetMaterialName("F");
             figures.SetManufacturer("Magnetics");
             return c.InsertCoreLossFigures(figures);
         }},
        {"DeleteCore", [](auto& c) { return c.DeleteCore(*c.GetCores()[0]); }},
        {"DeleteCoreWithAlGap",
         [](auto& c) {
             return c.DeleteCore(*c.GetCores()[0], MakeAlGap("E-100", "F", {{0.0, 0.5}}));
         }},
        {"DeleteMaterial", [](auto& c) { return c.DeleteMaterial(*c.GetVendorMaterials()[0]); }},
        {"DeleteInsulation", [](auto& c) { return c.DeleteInsulation(*c.GetInsulations()[0]); }},
        {"DeleteAlGapValues",
         [](auto& c) {
             return c.DeleteAlGapValues(MakeAlGap("E-100", "F", {{0.0, 0.5}, {0.0, 1.0}}));
         }},
        {"DeleteCoreLossFigures",
         [](auto& c) { return c.DeleteCoreLossFigures(c.GetVendorMaterials()[0]->GetCoreLossFigures()); }},
    };
    LoadFixture();
    const CTableSnapshot before = Snapshot();
    for (const Case& c : cases)
        for (int failingWrite : {1, 2})
        {
            SCOPED_TRACE(std::string(c.name) + " failing after write " + std::to_string(failingWrite));
            m_questions->answers = {CatalogueAnswer::Yes};
            const std::size_t cores = m_controller.GetCores().size();
            const std::size_t materials = m_controller.GetVendorMaterials().size();
            const std::size_t insulations = m_controller.GetInsulations().size();
            m_controller.SetTestHook(FailAfterWrites(failingWrite));
            EXPECT_EQ(c.write(m_controller), kStatusUnexpected);
            m_controller.SetTestHook({});
            EXPECT_EQ(Snapshot(), before);
            EXPECT_EQ(m_controller.GetCores().size(), cores);
            EXPECT_EQ(m_controller.GetVendorMaterials().size(), materials);
            EXPECT_EQ(m_controller.GetInsulations().size(), insulations);
        }
}

// Two writers with connections of their own store everything once.
TEST_P(ControllerWriteFault, TwoWritersLoseNothingAndDuplicateNothing)
{
    constexpr int kRounds = 12;
    std::mutex mutex;
    std::vector<std::string> errors;
    SetSqlErrorHandler(
        [&](const std::string& text)
        {
            std::lock_guard lock(mutex);
            errors.push_back(text);
        });
    std::vector<std::vector<int>> results(2);
    auto writer = [&](int self)
    {
        CDbControllerInterface controller;
        controller.SetConnectionTarget(*m_target);
        controller.SetQuestions(std::make_shared<CScriptedQuestions>());
        for (int i = 0; i < kRounds; ++i)
        {
            const std::string own = std::to_string(self) + "-" + std::to_string(i);
            std::vector<int>& r = results[static_cast<std::size_t>(self)];
            r.push_back(controller.SaveInsulation(MakeInsulation("Ins " + own, {0.1, 0.2})));
            r.push_back(controller.SaveWire(MakeWire(40 + i, "AWG")));
            // Whichever writer stores a gap last, the AL falls as the gap grows.
            r.push_back(
                controller.SaveAlGapValues(MakeAlGap("R-1", "F", {{1000.0 - 50.0 * i + self, 0.1 * i}})));
            CVendor vendor;
            vendor.SetVendorName("Racer " + std::to_string(i));
            r.push_back(controller.SaveVendor(vendor));
            r.push_back(controller.SaveCore(MakeCore("R-" + std::to_string(i))));
        }
    };
    std::thread first(writer, 0);
    std::thread second(writer, 1);
    first.join();
    second.join();

    // Per round: both insulations and the AL/gap pair are stored; one writer
    // stores the wire, the vendor and the core, the other learns that it is
    // there already (2), or finds its key taken: the vendor's (73, it is not
    // checked first) or the core's, checked first and taken meanwhile (72).
    for (int i = 0; i < kRounds; ++i)
    {
        SCOPED_TRACE(i);
        const auto at = [&](int self, int what)
        { return results[static_cast<std::size_t>(self)][i * 5u + what]; };
        EXPECT_EQ(at(0, 0), 0);
        EXPECT_EQ(at(1, 0), 0);
        EXPECT_EQ(std::min(at(0, 1), at(1, 1)), 0);
        EXPECT_EQ(std::max(at(0, 1), at(1, 1)), kStatusUserHandled);
        EXPECT_EQ(at(0, 2), 0);
        EXPECT_EQ(at(1, 2), 0);
        EXPECT_EQ(std::min(at(0, 3), at(1, 3)), 0);
        EXPECT_EQ(std::max(at(0, 3), at(1, 3)), kStatusNameTaken);
        EXPECT_EQ(std::min(at(0, 4), at(1, 4)), 0);
        EXPECT_TRUE(std::max(at(0, 4), at(1, 4)) == kStatusKeyRace ||
                    std::max(at(0, 4), at(1, 4)) == kStatusUserHandled);
    }
    EXPECT_EQ(Count("InsulationMaterial"), 2 + 2 * kRounds);
    m_db.ExecuteQuery("SELECT COUNT(DISTINCT ThicknessPK) FROM InsulationMaterial");
    ASSERT_TRUE(m_db.Fetch());
    EXPECT_EQ(m_db.GetColumn(1), std::to_string(2 + 2 * kRounds));
    m_db.ExecuteQuery(
        "SELECT COUNT(*) FROM InsulationThickness GROUP BY ThicknessFK HAVING COUNT(*) <> 2 AND "
        "ThicknessFK > 2");
    EXPECT_FALSE(m_db.Fetch());
    m_db.ExecuteQuery("SELECT COUNT(*) FROM WireDetails WHERE Wire_Gauge_Number >= 40");
    ASSERT_TRUE(m_db.Fetch());
    EXPECT_EQ(m_db.GetColumn(1), std::to_string(kRounds));
    m_db.ExecuteQuery("SELECT COUNT(*) FROM AlGap WHERE Manufacturer_Part_Number = 'R-1'");
    ASSERT_TRUE(m_db.Fetch());
    EXPECT_EQ(m_db.GetColumn(1), std::to_string(kRounds));
    EXPECT_EQ(Count("vendor"), 3 + kRounds);
    EXPECT_EQ(Count("core"), 6 + kRounds);
    EXPECT_EQ(Count("PartNumMaterialMap"), 7 + kRounds);
}

// A writer of this program that holds the catalogue longer than its
// connection's busy wait (here until the other writer waits for it) keeps
// none of the program's other writers from saving: each kind of save waits
// for its turn and is stored once the first writer is done. SQLite only: a
// database server queues its writers itself.
TEST_P(ControllerWriteFault, ASaveWaitsForTheProgramsOtherWriter)
{
    if (!IsSQLite())
        GTEST_SKIP() << "the server queues writers for their table locks";
    LoadFixture();
    CBobbin bobbin;
    bobbin.SetBobbinPartNumber("B-9");
    bobbin.SetManufacturerPartNumber("E-100");
    const std::vector<std::pair<const char*, std::function<int(CDbControllerInterface&)>>> saves = {
        {"insulation", [](auto& c) { return c.SaveInsulation(MakeInsulation("Waiter", {0.1})); }},
        {"vendor",
         [](auto& c)
         {
             CVendor vendor;
             vendor.SetVendorName("Waiter");
             return c.SaveVendor(vendor);
         }},
        {"wire", [](auto& c) { return c.SaveWire(MakeWire(45, "AWG")); }},
        {"AL/gap",
         [](auto& c) {
             return c.SaveAlGapValues(MakeAlGap("W-1", "F", {{500.0, 0.3}}));
         }},
        {"core", [](auto& c) { return c.SaveCore(MakeCore("W-2")); }},
        {"bobbin", [&](auto& c) { return c.SaveBobbin(bobbin); }},
    };
    const long long insulations = Count("InsulationMaterial");
    for (const auto& [name, save] : saves)
    {
        SCOPED_TRACE(name);
        std::mutex mutex;
        std::condition_variable changed;
        bool holding = false, waiting = false, released = false, done = false;
        // The first writer stops inside its transaction, its insulation
        // written, until it is released.
        m_controller.SetTestHook(
            [&](CatalogueEvent event, CIDSQLDirect&, std::string_view sql)
            {
                if (event != CatalogueEvent::WriteRun || !sql.starts_with("INSERT INTO InsulationMaterial"))
                    return;
                std::unique_lock lock(mutex);
                holding = true;
                changed.notify_all();
                changed.wait(lock, [&] { return released; });
            });
        int held = -1;
        std::thread holder(
            [&]
            { held = m_controller.SaveInsulation(MakeInsulation(std::string("Holder ") + name, {0.2})); });
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return holding; });
        }
        CDbControllerInterface other;
        other.SetConnectionTarget(*m_target);
        other.SetQuestions(std::make_shared<CScriptedQuestions>());
        other.SetTestHook(
            [&](CatalogueEvent event, CIDSQLDirect&, std::string_view)
            {
                if (event != CatalogueEvent::TurnAwaited)
                    return;
                std::lock_guard lock(mutex);
                waiting = true;
                changed.notify_all();
            });
        int saved = -1;
        std::thread waiter(
            [&]
            {
                saved = save(other);
                std::lock_guard lock(mutex);
                done = true;
                changed.notify_all();
            });
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return waiting || done; });
            released = true;
            changed.notify_all();
        }
        holder.join();
        waiter.join();
        m_controller.SetTestHook({});
        EXPECT_EQ(held, 0);
        EXPECT_EQ(saved, 0);
    }
    EXPECT_EQ(Count("InsulationMaterial"), insulations + 1 + static_cast<long long>(saves.size()));
    m_db.ExecuteQuery("SELECT COUNT(*) FROM WireDetails WHERE Wire_Gauge_Number = 45");
    ASSERT_TRUE(m_db.Fetch());
    EXPECT_EQ(m_db.GetColumn(1), "1");
}

// Reads drop the blanks at the end of a text, so every write stores texts
// without them: what was saved as "Acme " lists as "Acme", is found by a
// delete of "Acme", and saving "Acme" again is the same record. No text
// column of the catalogue ends in a blank afterwards.
TEST_P(ControllerWriteFault, TextsAreStoredWithoutTheBlanksReadsDrop)
{
    LoadFixture();
    CVendor vendor;
    vendor.SetVendorName("Acme  ");
    vendor.SetEmail("a@b.c ");
    ASSERT_EQ(m_controller.SaveVendor(vendor), 0);
    EXPECT_EQ(m_controller.GetVendors().back()->GetVendorName(), "Acme");
    EXPECT_EQ(m_controller.GetVendors().back()->GetEmail(), "a@b.c");
    CVendor plain;
    plain.SetVendorName("Acme");
    EXPECT_EQ(m_controller.SaveVendor(plain), kStatusNameTaken); // the same vendor, no second record

    ASSERT_EQ(m_controller.SaveCore(MakeCore("E-400 ", "F ", "Magnetics ")), 0);
    EXPECT_EQ(m_controller.GetCores().back()->geometry.GetManufacturerPartNumber(), "E-400");
    EXPECT_EQ(m_controller.SaveCore(MakeCore("E-400")), kStatusUserHandled); // asked to overwrite, declined
    EXPECT_EQ(m_questions->overwriteAsked.size(), 1u);
    ASSERT_EQ(m_controller.SaveCore(MakeCore("E-500"), MakeAlGap("E-500 ", "F  ", {{120.0, 0.5}})), 0);
    ASSERT_EQ(m_controller.SaveMaterial(MakeMaterial("Q ", "Magnetics ")), 0);
    CCoreLossFigures figures;
    figures.SetMaterialName("Q ");
    figures.SetManufacturer("Magnetics ");
    figures.AddPoint(1000.0, 2.0, 0.3);
    ASSERT_EQ(m_controller.InsertCoreLossFigures(figures), 0);
    CBobbin bobbin;
    bobbin.SetBobbinPartNumber("B-9 ");
    bobbin.SetManufacturerPartNumber("E-400 ");
    ASSERT_EQ(m_controller.SaveBobbin(bobbin), 0);
    ASSERT_EQ(m_controller.SaveInsulation(MakeInsulation("Mylar ", {0.05})), 0);
    ASSERT_EQ(m_controller.SaveWire(MakeWire(41, "AWG ")), 0);
    EXPECT_EQ(m_controller.SaveWire(MakeWire(41, "AWG")), kStatusUserHandled); // a duplicate, told as such
    ASSERT_EQ(m_controller.SaveAlGapValues(MakeAlGap("E-400 ", "F ", {{150.0, 0.2}})), 0);

    for (const CTableDef& table : CatalogueTables())
        for (const CColumnDef& column : table.columns)
            if (column.form == ColumnForm::Text)
            {
                m_db.ExecuteQuery("SELECT COUNT(*) FROM " + std::string(table.name) + " WHERE " +
                                  std::string(column.name) + " LIKE '% '");
                ASSERT_TRUE(m_db.Fetch());
                EXPECT_EQ(m_db.GetColumn(1), "0") << table.name << "." << column.name;
            }

    // Deletes find what the lists show, with or without the blanks.
    EXPECT_EQ(m_controller.DeleteVendor(plain), 0);
    EXPECT_EQ(m_controller.DeleteCore(MakeCore("E-400")), 0);
    CBobbin stored;
    stored.SetBobbinPartNumber("B-9");
    stored.SetManufacturerPartNumber("E-400");
    EXPECT_EQ(m_controller.DeleteBobbin(stored), 0);
    EXPECT_EQ(m_controller.DeleteInsulation(MakeInsulation("Mylar", {})), 0);
    EXPECT_EQ(m_controller.DeleteWire(MakeWire(41, "AWG  ")), 0);
    EXPECT_EQ(m_controller.DeleteMaterial(MakeMaterial("Q", "Magnetics")), 0);
    EXPECT_EQ(m_controller.DeleteAlGapValues(MakeAlGap("E-400", "F", {{150.0, 0.2}})), 0);
    m_db.ExecuteQuery("SELECT COUNT(*) FROM CoreLossData WHERE MagneticMaterialName = 'Q'");
    ASSERT_TRUE(m_db.Fetch());
    EXPECT_EQ(m_db.GetColumn(1), "0");
}

// A name of blanks only is an empty name on every write, and a bobbin needs
// its own part number as every other key does; nothing is written.
TEST_P(ControllerWriteFault, BlankNamesAndAnEmptyBobbinPartAreRefused)
{
    LoadFixture();
    const CTableSnapshot before = Snapshot();
    for (const std::string blank : {"", " ", "   ", " \t "})
    {
        SCOPED_TRACE("\"" + blank + "\"");
        CVendor vendor;
        vendor.SetVendorName(blank);
        EXPECT_EQ(m_controller.SaveVendor(vendor), status::kEmptyVendor);
        EXPECT_EQ(m_controller.SaveCore(MakeCore(blank)), status::kEmptyPart);
        EXPECT_EQ(m_controller.SaveCore(MakeCore("E-400", "F", blank)), status::kEmptyVendor);
        EXPECT_EQ(m_controller.SaveMaterial(MakeMaterial(blank)), status::kEmptyName);
        EXPECT_EQ(m_controller.SaveInsulation(MakeInsulation(blank, {0.1})), status::kEmptyName);
        EXPECT_EQ(m_controller.SaveWire(MakeWire(44, blank)), status::kEmptyVendor);
        EXPECT_EQ(m_controller.SaveAlGapValues(MakeAlGap(blank, "F", {{1.0, 0.1}})), status::kEmptyPart);
        CBobbin bobbin;
        bobbin.SetManufacturerPartNumber("E-100");
        bobbin.SetBobbinPartNumber(blank);
        EXPECT_EQ(m_controller.SaveBobbin(bobbin), status::kInvalidValue);
    }
    EXPECT_EQ(Snapshot(), before);
}

// A catalogue that another program holds locked is told as busy (wait and
// try again), not as a broken database or a read-only file; nothing is
// written, and the same save succeeds once the lock is gone. A load meets
// the same status.
TEST_P(ControllerWriteFault, ALockedCatalogueIsToldAsBusy)
{
    LoadFixture();
    // The controller waits a short time for the lock on each database.
    CConnectionTarget impatient =
        IsSQLite()
            ? CConnectionTarget::ConnectionString("DRIVER=SQLite3;Database=" + m_target->GetFile().string() +
                                                  ";FKSupport=1;Timeout=300")
            : CConnectionTarget::ConnectionString("DSN=" + m_target->GetText() +
                                                  ";ConnSettings=SET lock_timeout TO 300");
    m_controller.SetConnectionTarget(impatient);
    const CTableSnapshot before = Snapshot();
    m_db.BeginTransaction();
    if (IsSQLite())
        m_db.ExecuteWrite("INSERT INTO vendor VALUES ('Holder', '', '', '', '', '', '')");
    else
        m_db.ExecuteWrite("LOCK TABLE vendor, core, PartNumMaterialMap IN ACCESS EXCLUSIVE MODE");
    CVendor vendor;
    vendor.SetVendorName("TDK");
    EXPECT_EQ(m_controller.SaveVendor(vendor), kStatusCatalogueBusy);
    EXPECT_EQ(m_controller.SaveCore(MakeCore("E-400")), kStatusCatalogueBusy);
    if (!IsSQLite()) // SQLite readers pass a writer's lock until it commits
    {
        EXPECT_EQ(ThrownStatus([&] { m_controller.LoadDatabase(); }), kStatusCatalogueBusy);
    }
    EXPECT_TRUE(m_reports.empty());
    ASSERT_TRUE(m_db.Rollback());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(m_controller.SaveVendor(vendor), 0);
    EXPECT_EQ(m_controller.SaveCore(MakeCore("E-400")), 0);
    EXPECT_EQ(StatusSeverity(kStatusCatalogueBusy), "WARNING");
    EXPECT_NE(StatusText(kStatusCatalogueBusy).find("try again"), std::string::npos);
}

// Under the catalogue's own connection settings, a save that meets a
// catalogue another program holds locked answers busy within the 2 s a
// user waits for a button, on every kind of save, and changes nothing.
TEST_P(ControllerWriteFault, ALockedCatalogueAnswersBusyWithinTwoSeconds)
{
    LoadFixture();
    const CTableSnapshot before = Snapshot();
    CIDSQLDirect holder;
    holder.Connect(*m_target);
    if (IsSQLite())
        holder.ExecuteWrite("BEGIN EXCLUSIVE");
    else
    {
        holder.BeginTransaction();
        holder.ExecuteWrite(
            "LOCK TABLE vendor, core, PartNumMaterialMap, Magmaterial, CoreLossData, AlGap, "
            "Bobbin, InsulationMaterial, InsulationThickness, WireDetails IN ACCESS EXCLUSIVE "
            "MODE");
    }
    CVendor vendor;
    vendor.SetVendorName("TDK");
    CBobbin bobbin;
    bobbin.SetBobbinPartNumber("B-9");
    bobbin.SetManufacturerPartNumber("E-100");
    const std::vector<std::pair<const char*, std::function<int()>>> saves = {
        {"vendor", [&] { return m_controller.SaveVendor(vendor); }},
        {"core", [&] { return m_controller.SaveCore(MakeCore("E-400")); }},
        {"material", [&] { return m_controller.SaveMaterial(MakeMaterial("Q")); }},
        {"insulation", [&] { return m_controller.SaveInsulation(MakeInsulation("Mylar", {0.05})); }},
        {"wire", [&] { return m_controller.SaveWire(MakeWire(41, "AWG")); }},
        {"bobbin", [&] { return m_controller.SaveBobbin(bobbin); }},
        {"AL/gap",
         [&] {
             return m_controller.SaveAlGapValues(MakeAlGap("E-100", "F", {{300.0, 0.2}}));
         }},
        {"delete", [&] { return m_controller.DeleteVendor(vendor); }},
    };
    for (const auto& [name, save] : saves)
    {
        SCOPED_TRACE(name);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(save(), kStatusCatalogueBusy);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    }
    if (IsSQLite())
        holder.ExecuteWrite("ROLLBACK");
    else
        ASSERT_TRUE(holder.Rollback());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(m_controller.SaveVendor(vendor), 0);
}

// A database server that does not answer, or goes away during a write, is
// told as such (check the server), not as a broken installation; the file
// catalogue that cannot be opened stays a connection failure.
TEST_P(ControllerWriteFault, AServerThatWentAwayIsToldAsSuch)
{
    LoadFixture();
    CVendor vendor;
    vendor.SetVendorName("TDK");
    if (IsSQLite())
    {
        m_controller.SetConnectionTarget(CConnectionTarget::SqliteFile(
            m_folder->Path() / "gone" / "catalogue.db", CConnectionTarget::Missing::Refuse));
        EXPECT_EQ(m_controller.SaveVendor(vendor), kStatusConnectFailed);
        return;
    }
    // Nothing listens on port 1.
    m_controller.SetConnectionTarget(CConnectionTarget::ConnectionString(
        "DRIVER=PostgreSQL Unicode;Servername=127.0.0.1;Port=1;Database=none"));
    EXPECT_EQ(m_controller.SaveVendor(vendor), kStatusServerGone);
    EXPECT_EQ(m_controller.SaveCore(MakeCore("E-400")), kStatusServerGone);
    EXPECT_EQ(m_reports, (std::vector<int>{kStatusServerGone, kStatusServerGone}));
    EXPECT_EQ(ThrownStatus([&] { m_controller.TestConnection(); }), kStatusConnectFailed);
    EXPECT_EQ(m_controller.GetConnectionFailure(), kStatusServerGone);

    // The server answers but refuses the login (a wrong password): told
    // and sent to the output window like the server that went away.
    m_reports.clear();
    m_controller.SetConnectionTarget(
        CConnectionTarget::ConnectionString("DSN=" + m_target->GetText() + ";Password=wrong-password"));
    EXPECT_EQ(m_controller.SaveVendor(vendor), kStatusLoginRefused);
    EXPECT_EQ(m_controller.SaveCore(MakeCore("E-400")), kStatusLoginRefused);
    EXPECT_EQ(m_reports, (std::vector<int>{kStatusLoginRefused, kStatusLoginRefused}));

    // The server process of the write's connection ends before it writes.
    m_controller.SetConnectionTarget(*m_target);
    const CTableSnapshot before = Snapshot();
    m_controller.SetTestHook(
        [&](CatalogueEvent event, CIDSQLDirect& db, std::string_view)
        {
            if (event == CatalogueEvent::Connected)
                EndServerSession(m_db, db);
        });
    EXPECT_EQ(m_controller.SaveVendor(vendor), kStatusServerGone);
    m_controller.SetTestHook({});
    EXPECT_EQ(Snapshot(), before);
}

// Another program adds the same core between this save's check and its
// insert: the save is told it lost that race (look again), not that the
// database is read-only, and nothing of it is written.
TEST_P(ControllerWriteFault, ACoreAddedMeanwhileIsToldAsARace)
{
    LoadFixture();
    bool raced = false;
    m_controller.SetTestHook(
        [&](CatalogueEvent event, CIDSQLDirect&, std::string_view sql)
        {
            if (raced || event != CatalogueEvent::QueryRun ||
                sql.find("COUNT(*) FROM core") == std::string_view::npos)
                return;
            raced = true;
            Exec("INSERT INTO core (FamilyName, Manufacturer, Manufacturer_Part_Number, CoreVolume, MPL, "
                 "MinCrossSectionArea, CoreWt, WindowHt, WindowWdt, AreaProduct, Core_Lx, Core_Ly, "
                 "SurfaceArea) "
                 "VALUES ('EE', 'Magnetics', 'E-400', 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)");
        });
    const CTableSnapshot before = Snapshot();
    EXPECT_EQ(m_controller.SaveCore(MakeCore("E-400")), kStatusKeyRace);
    m_controller.SetTestHook({});
    EXPECT_TRUE(raced);
    EXPECT_TRUE(m_sqlErrors.Messages().empty()); // no driver message for a race
    EXPECT_EQ(Count("core"), 7);                 // the other program's row only
    EXPECT_EQ(Count("PartNumMaterialMap"), 7);
    EXPECT_EQ(StatusSeverity(kStatusKeyRace), "WARNING");
}

// A save that fails is told by its cause: a name stored already is a name
// taken (not a catalogue that cannot be written), a full disk a full disk;
// on every save that can meet them, and the catalogue stays as it was.
TEST_P(ControllerWriteFault, AFailedSaveTellsItsCause)
{
    LoadFixture();
    const std::string wide(kMaxStoredTextBytes, 'w');
    CVendor taken;
    taken.SetVendorName("Magnetics");
    CVendor wideVendor;
    wideVendor.SetVendorName("Acme");
    for (auto set : {&CVendor::SetPersonName, &CVendor::SetAddress, &CVendor::SetAddressExt,
                     &CVendor::SetTelephone, &CVendor::SetEmail, &CVendor::SetFax})
        (wideVendor.*set)(wide);
    CBobbin bobbin; // as the fixture stores it
    bobbin.SetBobbinPartNumber("B-100A");
    bobbin.SetManufacturerPartNumber("E-100");
    bobbin.SetWindowWidth(8.0);
    bobbin.SetWindowHeight(9.0);
    bobbin.SetBobbinLx(20.0);
    bobbin.SetBobbinLy(15.0);
    const std::string insulation = m_controller.GetInsulations().front()->GetMaterialName();
    const std::string material = m_controller.GetVendorMaterials().front()->GetName();

    const CTableSnapshot before = Snapshot();
    const std::vector<std::tuple<const char*, std::function<int()>, int>> saves = {
        {"vendor", [&] { return m_controller.SaveVendor(taken); }, kStatusNameTaken},
        {"material", [&] { return m_controller.SaveMaterial(MakeMaterial(material)); }, kStatusNameTaken},
        {"insulation", [&] { return m_controller.SaveInsulation(MakeInsulation(insulation, {0.3})); },
         kStatusNameTaken},
        {"bobbin", [&] { return m_controller.SaveBobbin(bobbin); }, kStatusNameTaken},
        {"disk full", [&] { return m_controller.SaveVendor(wideVendor); }, kStatusDiskFull},
    };
    for (const auto& [name, save, status] : saves)
    {
        SCOPED_TRACE(name);
        if (status == kStatusDiskFull)
            MakeControllerCatalogueFull("vendor");
        EXPECT_EQ(save(), status);
        m_controller.SetTestHook({});
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(m_reports.empty());
    EXPECT_EQ(StatusSeverity(kStatusNameTaken), "ERROR");
    EXPECT_NE(StatusText(kStatusNameTaken).find("of the same name exists already"), std::string::npos);
    EXPECT_NE(StatusText(kStatusDiskFull).find("The disk that holds the catalogue is full"),
              std::string::npos);
}

// A right on a table that the server refuses the catalogue's user
// (PostgreSQL's SQLSTATE 42501) is told as a refused right naming the table,
// not as a read-only file: a material's save and delete change nothing;
// with no right at all the engineering data are not taken for missing.
TEST_P(ControllerWriteFault, ARefusedTableRightIsToldAsSuchNamingTheTable)
{
    if (IsSQLite())
        GTEST_SKIP() << "SQLite has no table rights";
    LoadFixture();
    CMaterial f = *m_controller.GetVendorMaterials().front();
    ASSERT_EQ(f.GetName(), "F");
    Exec("REVOKE INSERT, UPDATE, DELETE ON MaterialProperties FROM CURRENT_USER");
    const CTableSnapshot before = Snapshot();
    const CStatus deleted = m_controller.DeleteMaterial(f);
    const CStatus saved = m_controller.SaveMaterial(MakeMaterial("F 2"));
    EXPECT_EQ(Snapshot(), before);
    for (const CStatus& status : {deleted, saved})
    {
        EXPECT_EQ(status, kStatusRightRefused);
        // Told on another thread than the one refused: the status names its table.
        std::string told;
        std::thread([&] { told = StatusMessage(status); }).join();
        EXPECT_NE(
            told.find(
                "refused this user a right on the catalogue's table MaterialProperties (SQLSTATE 42501)"),
            std::string::npos)
            << told;
        EXPECT_EQ(told.find("read only"), std::string::npos) << told;
    }

    Exec("REVOKE ALL ON MaterialProperties FROM CURRENT_USER");
    m_controller.ForgetLookupAnswers();
    CMaterialProperties properties;
    const CStatus read = m_controller.GetMaterialProperties("Magnetics", "F", properties);
    EXPECT_EQ(read, kStatusRightRefused);
    EXPECT_NE(StatusMessage(read).find("table MaterialProperties"), std::string::npos);
    EXPECT_EQ(m_controller.DeleteMaterial(f), kStatusRightRefused);
    Exec("GRANT ALL ON MaterialProperties TO CURRENT_USER");
    EXPECT_EQ(Snapshot(), before);
}

// Without the right to read an engineering-data table the open cannot look
// for data of materials it no longer holds: the load goes on, and a line
// says that the check did not run and why, naming the table.
TEST_P(ControllerWriteFault, AnOrphanCheckThatCannotReadItsTableIsToldAsSkipped)
{
    if (IsSQLite())
        GTEST_SKIP() << "SQLite has no table rights";
    Exec("INSERT INTO MaterialProperties VALUES ('Gone', 'Magnetics', 'powder', 500, 0.01, 1e-7, 2.4)");
    for (const std::string table : {"MaterialProperties", "LossTemperatureShape"})
    {
        SCOPED_TRACE(table);
        Exec("REVOKE SELECT ON " + table + " FROM CURRENT_USER");
        LoadFixture();
        Exec("GRANT ALL ON " + table + " TO CURRENT_USER");
        ASSERT_EQ(m_controller.OpenNotes().size(), 1u);
        const std::string& line = m_controller.OpenNotes()[0];
        EXPECT_EQ(line.find("The catalogue was not checked for engineering data of materials it no longer "
                            "holds, and none were removed: The catalogue's database server refused this user "
                            "a right on the catalogue's table " +
                            table + " (SQLSTATE 42501)"),
                  0u)
            << line;
        EXPECT_EQ(Count("MaterialProperties"), 2);
    }
    LoadFixture();
    EXPECT_EQ(Count("MaterialProperties"), 1);
}

INSTANTIATE_TEST_SUITE_P(Odbc, ControllerWriteFault, ::testing::Values(kDriverUnderTest), DriverParamName);

} // namespace
} // namespace toroxa::test
