#pragma once
// CDbControllerInterface: the process's one catalogue controller. It holds the
// user's current catalogue selection (vendor, family, material, part number),
// the record lists the screens show, and every catalogue operation: loading
// and selecting, saving and deleting, and the lookups of the design side.
//
// Rules every operation keeps:
// - It opens its own connection (CatalogueConnectionTarget(), or the target
//   set with SetConnectionTarget) and releases it before it returns. The
//   lookups of the design side are the exception: each thread keeps one
//   connection open for them, and the controller's lookup cache
//   (catalogue/odbc/LookupCache.h) decides what they remember, read whole
//   and read ahead, until a write through this controller, LoadDatabase,
//   FreeCaches or SetConnectionTarget lets it go (catalogue/README.md). A
//   lookup whose connection was lost still fails with its status; the next
//   one connects anew. Changes made to the catalogue by other programs reach
//   the lookups after LoadDatabase, FreeCaches, SetConnectionTarget or
//   ForgetLookupAnswers. A thread's kept connection stays open until
//   SetConnectionTarget or the controller's end.
// - Every value travels as a bound parameter; numbers are first rounded to
//   six significant digits, as "%g" prints them, so stored values and the
//   matches of deletes and lookups agree.
// - A write runs in one transaction: it is stored whole or not at all.
// - Failures are caught at the operation's boundary and returned as a status
//   code: 53 no connection, 9 a failed query, 58 a failed write, 70 the
//   catalogue is held locked by another program, 71 the database server does
//   not answer or the connection was lost, 4 anything else, or the
//   operation's own code. LoadDatabase, SelectVendor, SelectMaterial and TestConnection throw
//   their code as an unsigned int instead, as noted on each.
//
// Only one thread uses a controller. Lists are handed out by reference: a
// caller that keeps one sees it renewed by later loads and selections, and the
// records a reload drops are freed at that moment.

#include "catalogue/CatalogueAge.h"
#include "catalogue/CoreRecords.h"
#include "catalogue/DbControllerQuestions.h"
#include "catalogue/MaterialProperties.h"
#include "catalogue/RecordCache.h"
#include "catalogue/WireRecords.h"
#include "catalogue/odbc/DataSource.h"
#include "catalogue/odbc/StatusCode.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace toroxa
{

class CIDSQLDirect;
class CDbSession;
class CLookupCache;
enum class PartQuestion;
enum class SqlDialect;

/// What a save or delete does around its own statements.
struct SWriteSteps
{
    bool transaction = true; ///< in one transaction, committed when the write returns 0
    bool reported = false;   ///< its failures of connection, server or the unexpected are reported
};

/// What the catalogue holds that names a material: the parts made in it (their
/// part–material rows), their AL/gap rows and the families of those parts.
struct SMaterialUses
{
    long long parts = 0;
    long long alGapRows = 0;
    std::vector<std::string> families;
};

/// A cached list of the controller: it owns its records.
template <typename T> using RecordList = std::vector<std::unique_ptr<T>>;

/// Receives a status code whose text belongs in the output window.
using CatalogueErrorCallback = std::function<void(const CStatus& status)>;

/// How many records of each kind the whole catalogue holds.
struct SCatalogueCounts
{
    long long vendors = 0;
    long long cores = 0;
    long long materials = 0;
    long long wires = 0;
    long long insulations = 0;
};

/// Points at which the controller calls its test hook.
enum class CatalogueEvent
{
    Connected,   ///< a connection for an operation was made
    QueryRun,    ///< a query ran (its rows not read yet)
    WriteRun,    ///< an INSERT, UPDATE or DELETE ran
    TurnAwaited, ///< a write waits for another writer of this program (CWriteTurn)
};

/// Called at each CatalogueEvent with the operation's connection and the
/// statement text (empty for Connected). Whatever it throws ends the
/// operation as a failure would (and rolls back an open write).
using CatalogueHook = std::function<void(CatalogueEvent event, CIDSQLDirect& db, std::string_view sql)>;

/// The value the catalogue stores for a number: rounded to the six
/// significant digits that "%g" prints (123456.7 -> 123457). Writes, deletes
/// and lookups bind numbers in this form; whoever else writes catalogue rows
/// should too.
double CatalogueNumber(double value);

class CDbControllerInterface
{
public:
    /// The process's one controller, created on first use and kept until the
    /// process ends. The application and the screens use this one.
    static CDbControllerInterface* GetInstance();

    /// A controller of its own (tools, tests). Starts with an empty selection
    /// and empty lists.
    CDbControllerInterface();
    virtual ~CDbControllerInterface();
    CDbControllerInterface(const CDbControllerInterface&) = delete;
    CDbControllerInterface& operator=(const CDbControllerInterface&) = delete;

    // --- Settings -------------------------------------------------------

    /// Installs the status callback; returns the one it replaces. Without one
    /// the operations report nothing.
    CatalogueErrorCallback SetErrorCallback(CatalogueErrorCallback callback);

    /// Installs the questions asked while writing (messages 2001, 2002).
    /// Without one an overwrite is declined and a duplicate told to no one.
    void SetQuestions(std::shared_ptr<ICatalogueQuestions> questions);

    /// Connects this controller to target instead of CatalogueConnectionTarget();
    /// std::nullopt restores the default. Closes the lookups' kept connections
    /// (no lookup may be running on another thread meanwhile).
    void SetConnectionTarget(std::optional<CConnectionTarget> target);

    /// "ferrodyn1660": the catalogue's data source name.
    const std::string& GetDataSourceName() const { return m_dataSourceName; }

    /// Test and diagnostics hook (see CatalogueEvent); an empty one removes it.
    void SetTestHook(CatalogueHook hook);

    /// Lets the design lookups' remembered answers go: the next ones read the
    /// catalogue anew (for changes that another program made).
    void ForgetLookupAnswers() const;

    /// The design lookups of a thread read a catalogue table whole once it
    /// has been asked this many new questions in one write generation (a
    /// sweep over the catalogue), and answer the later ones from it with the
    /// same rows; 0 keeps to one statement per question. A table is read
    /// whole only after a question per 64 of its rows, and one of more than
    /// 6,000 rows never: its indexed statements cost less than reading it
    /// and filtering every row for each question.
    void SetWholeTableLookups(int questions);
    static constexpr int kDefaultWholeTableAfter = 8;

    /// The design lookups of a thread read ahead on their own: an AL/gap
    /// (or bobbin) question of a part of a family that a lookup listed
    /// (GetCoresForMaterial), not read ahead yet, reads the AL/gap rows in
    /// that material (or the bobbins) of the part and the listing's next
    /// parts together, each part's rows then answering its own question
    /// (catalogue/README.md). Off: one statement per part. Changes no
    /// answer.
    void SetReadAhead(bool on);

    /// Connects once and lets go. Throws 53 as an unsigned int when the
    /// catalogue cannot be reached; GetConnectionProblem then says why.
    void TestConnection() const;

    /// Why the last TestConnection failed, as the driver put it (never a
    /// connection string or a password); empty after a success.
    const std::string& GetConnectionProblem() const { return m_connectionProblem; }
    /// The status of the last TestConnection's failure (53, 71 when the
    /// server did not answer, ...); 0 after a success.
    int GetConnectionFailure() const { return m_connectionFailure; }

    /// The catalogue this controller connects to (the target set with
    /// SetConnectionTarget, else CatalogueConnectionTarget()). Throws
    /// CDbException (53) when there is none.
    CConnectionTarget GetConnectionTarget() const;

    /// Counts the records of the whole catalogue (every vendor's cores and
    /// materials, not the current vendor's lists). 0, or the status of the
    /// failure (53, 9, ...) with out unchanged.
    int CountRecords(SCatalogueCounts& out) const;

    /// Frees every cached record and publishes empty wire and insulation
    /// lists. Always 0.
    int FreeCaches();

    // --- Current selection and cached lists ------------------------------

    const std::string& GetCurrentVendor() const { return m_currentVendor; }
    const std::string& GetCurrentMaterial() const { return m_currentMaterial; }
    const std::string& GetCurrentFamily() const { return m_currentFamily; }
    const std::string& GetCurrentPartNumber() const { return m_currentPartNumber; }

    /// Sets the current insulation to the name of the first cached insulation
    /// (empty text when there is none) and returns it.
    const std::string& GetFirstInsulationName();

    /// Every vendor, in catalogue order, then vendors saved since.
    RecordList<CVendor>& GetVendors() { return m_vendors; }
    const RecordList<CVendor>& GetVendors() const { return m_vendors; }
    /// The cores of the current vendor (geometry, family, manufacturer only).
    RecordList<CCore>& GetCores() { return m_cores; }
    const RecordList<CCore>& GetCores() const { return m_cores; }
    /// The current vendor's materials mapped to the current family, with loss figures.
    RecordList<CMaterial>& GetFamilyMaterials() { return m_familyMaterials; }
    const RecordList<CMaterial>& GetFamilyMaterials() const { return m_familyMaterials; }
    /// Every material of the current vendor, with loss figures.
    RecordList<CMaterial>& GetVendorMaterials() { return m_vendorMaterials; }
    const RecordList<CMaterial>& GetVendorMaterials() const { return m_vendorMaterials; }
    /// Every insulation material with its distinct thicknesses (ascending).
    RecordList<CInsulation>& GetInsulations() { return m_insulations; }
    const RecordList<CInsulation>& GetInsulations() const { return m_insulations; }
    /// The bobbins of the current part number.
    RecordList<CBobbin>& GetBobbins() { return m_bobbins; }
    const RecordList<CBobbin>& GetBobbins() const { return m_bobbins; }
    /// Every wire, in gauge order, then wires saved since.
    RecordList<CWire>& GetWires() { return m_wires; }
    const RecordList<CWire>& GetWires() const { return m_wires; }
    /// Copies of the wire and insulation lists as the last load or write
    /// published them (a deleted insulation leaves the published list at
    /// once, the insulation list only at the next load). A snapshot taken
    /// stays unchanged; safe from any thread.
    std::shared_ptr<const WireList> PublishedWires() const { return m_published.Wires(); }
    std::shared_ptr<const InsulationList> PublishedInsulations() const { return m_published.Insulations(); }

    /// The AL/gap values of the current part in the current material, reloaded.
    CAlGapValues& GetCurrentAlGapValues();
    /// The AL/gap values as the last load or selection left them.
    const CAlGapValues& GetCachedAlGapValues() const { return m_alGapValues; }

    /// The cached core of the current part number (the last one matching);
    /// with no current part the first cached core. 1 when the list is empty or
    /// nothing matches (out unchanged), else 0.
    int GetCurrentCore(CCore& out) const;

    // --- Loaders of the cached lists (read the current selection) ---------

    CStatus LoadVendors();
    /// 17 when the wire table has no rows. Publishes the wires.
    CStatus LoadWires();
    /// 10 without a current vendor.
    CStatus LoadCores();
    /// 14 without a current part number. 0 also when it has no bobbins.
    CStatus LoadBobbins();
    /// 20 without a vendor, 11 without a family. Reports its failures.
    CStatus LoadFamilyMaterials();
    /// 20 without a vendor, 11 without a family. Reports its failures.
    CStatus LoadVendorMaterials();
    /// Publishes the insulations.
    CStatus LoadInsulations();
    /// Sets the current material from the current part number and vendor (a
    /// material the catalogue holds): 0 when found, 100 when the part has no
    /// material; 14 without a part.
    /// Reports its failures (not 100).
    CStatus LoadCurrentMaterialName();
    /// Sets the current part number from the current material, vendor and
    /// family: 0 when found, 100 when none; 22 without a material. Reports
    /// its failures (not 100).
    CStatus LoadCurrentPartNumber();

    // --- Loaders into the caller's record or list --------------------------

    /// Adds the loss rows of a material to figures (not emptied first) and
    /// sets its material name. 13 for an empty material name.
    CStatus LoadCoreLossFigures(const std::string& manufacturer, const std::string& materialName,
                                CCoreLossFigures& figures) const;
    /// Fills out with the AL values and gaps (ascending gap) of the part in
    /// the material, its part number and manufacturer; the material name is
    /// not touched. 0 also when there are none (lists emptied); 12 for an
    /// empty part number.
    CStatus GetAlGapValues(const std::string& material, const std::string& manufacturer,
                           const std::string& partNumber, CAlGapValues& out) const;
    /// Replaces out with the vendor's materials (no loss figures). 10 for an
    /// empty vendor.
    CStatus GetMaterialsOfVendor(const std::string& manufacturer, std::vector<CMaterial>& out) const;
    CStatus GetVendorNames(std::vector<std::string>& out) const;
    /// 10 for an empty vendor.
    CStatus GetFamilyNames(const std::string& manufacturer, std::vector<std::string>& out) const;
    /// The vendor's families that have a core made in a material the
    /// catalogue holds (out replaced); 10 for an empty vendor.
    CStatus GetFamiliesWithMaterial(const std::string& manufacturer, std::vector<std::string>& out) const;
    /// Distinct material names of a part: 10, 11, 12 for an empty vendor,
    /// family, part (out emptied first).
    CStatus GetMaterialNamesForPart(const std::string& manufacturer, const std::string& family,
                                    const std::string& partNumber, std::vector<std::string>& out) const;
    /// Part numbers mapped to the current material, vendor and family (out
    /// emptied first); 11 without a current material.
    CStatus GetPartNumbersForMaterial(std::vector<std::string>& out) const;
    /// 0 when the vendor makes a core of the family; 52 (reported) when not;
    /// 9 when the query fails; 53 (reported) without a connection.
    int CheckVendorFamily(const std::string& manufacturer, const std::string& family) const;

    // --- Whole cache and selection --------------------------------------------

    /// Loads every cached list and makes the first core made in a material
    /// of the preferred vendor "Magnetics" (any letter case, the catalogue's
    /// spelling) current, or else of the first vendor that has such a core;
    /// a core made in no material is never taken (NoteCoresWithoutMaterial
    /// names them). 0,
    /// or throws its failure code as an
    /// unsigned int: 54 vendors, 17 wires, 18 cores, 11/12 an empty family or
    /// part number, 19 bobbins, 21 materials, 78 materials held but no core
    /// made in one, 22 no material for the part, 23
    /// insulations, 24 AL/gap values; 70 or 71 instead when the catalogue
    /// was busy or its server went away on the way. Reports nothing itself.
    /// First removes engineering data that name no stored material.
    int LoadDatabase();
    /// Lines for the output window about what the last LoadDatabase found
    /// and mended (empty when nothing).
    const std::vector<std::string>& OpenNotes() const { return m_openNotes; }
    /// The line the last LoadDatabase found to tell of a catalogue older than
    /// the program's shipped data (CatalogueAgeNote), empty when none.
    const std::string& AgeNote() const { return m_ageNote; }
    /// Adds a line to OpenNotes that names the cores made in no material the
    /// catalogue holds (their count and the first few), none when every core
    /// has one. It asks after every core of every vendor, so LoadDatabase
    /// leaves it to its caller, but for a load that fails for want of such
    /// a core (78).
    int NoteCoresWithoutMaterial();

    /// The code behind the last failure of LoadDatabase or a selection: the
    /// failing step's own result (53, 9, 3, 4, ...), or 0 when the step failed
    /// because a list or field was empty.
    int GetLoadFailureCause() const { return m_loadFailureCause; }
    /// The status behind the last failure of LoadDatabase or a selection,
    /// with the table of a refused right (GetLoadFailureCause's code).
    const CStatus& GetLoadFailure() const { return m_loadFailureCause; }

    /// True for a LoadDatabase code that leaves a list or the selection the
    /// wizard needs empty, so that the program must run as if unconnected.
    static bool LeavesCatalogueUnusable(int status);

    /// A selection that fails on a read tells and raises that read's cause
    /// (GetLoadFailure: with a refused right's table), not the empty list.
    /// Makes vendor current and reloads its cores, the family, part,
    /// bobbins, materials and AL/gap values of its first core made in a
    /// material. Reports a failure and then
    /// throws it as an unsigned int (18, 11, 12, 19, 21, 22, 24).
    void SelectVendor(std::string vendor);
    /// Makes material current with its part, family, bobbins and AL/gap
    /// values. Reports a failure and throws it (14, 11, 19, 24).
    void SelectMaterial(std::string material);
    /// Makes family current with its materials, the first material's part,
    /// bobbins and AL/gap values. Reports a failure (11, 21, 12, 19, 24).
    void SelectFamily(std::string family);
    /// Makes the part current and reloads its bobbins and AL/gap values (an
    /// empty part loads nothing). Reports a failure (19, 24).
    void SelectPartNumber(std::string partNumber);

    // --- Writes (each one transaction; status 0 when done) -----------------------
    //
    // Common results: 58 the write failed (the driver's message went to the
    // SQL error handler) and nothing was written; 53 no connection; 70 the
    // catalogue is busy (locked by another program), 71 its server went away,
    // nothing written in either case; 57 a number that is not finite, AL and
    // gap lists of different lengths or an empty bobbin part number; 10, 11,
    // 12, 13 an empty vendor, family, part number, material or insulation
    // name (a name of blanks only is empty). Texts are stored, matched and
    // kept without the blanks at their end (StoredText), as reads give them.
    // A delete that matches no row deletes nothing and returns the kind's
    // "not found" code.

    /// 58 for a vendor name stored already. Appends a copy to the vendor list.
    CStatus SaveVendor(const CVendor& vendor);
    /// A new core writes its row and its part–material row. A stored one (same
    /// part number and vendor) first asks AskOverwrite: declined gives
    /// kStatusUserHandled with nothing written; a core another program added
    /// since the check gives kStatusKeyRace (72) with nothing written; Yes updates the row, sets the
    /// family on the part's material rows and adds the part–material row when
    /// missing. The cached entry of the same part and vendor moves to the end
    /// with the new values; a new core of the current vendor is appended.
    CStatus SaveCore(const CCore& core);
    /// SaveCore and SaveAlGapValues(alGap) in one transaction, with the
    /// overwrite question asked before either is written (alGap may be
    /// without pairs).
    CStatus SaveCore(const CCore& core, const CAlGapValues& alGap);
    /// The material row and one loss row per pair of its figures, stored under
    /// the material's name and vendor. Appends copies to both material lists
    /// when it is the current vendor's.
    CStatus SaveMaterial(const CMaterial& material);
    /// Engineering data of a name that no stored material has (left by an
    /// earlier version's delete) are never handed on: SaveMaterial clears
    /// them for the name it writes, and LoadDatabase removes them all; the
    /// lines telling what it found (OpenNotes).
    /// Appends a copy to the bobbin list.
    CStatus SaveBobbin(const CBobbin& bobbin);
    /// A new key (largest plus 1) with one thickness row per thickness.
    /// Appends a copy to the insulation list and publishes the list.
    CStatus SaveInsulation(const CInsulation& insulation);
    /// A wire of the same gauge and type (case counts) stored already:
    /// NotifyDuplicate and kStatusUserHandled. Appends a copy to the wire list
    /// and publishes the list.
    CStatus SaveWire(const CWire& wire);
    /// Stores each (AL, gap) pair: the row of the same part, vendor, material
    /// and gap gets the AL value, or a row is added. Nothing is stored, and
    /// the first faulty pair is named with its cause (79 to 84,
    /// CStatus::RefusedRow), when the pairs with the part's stored rows break
    /// the AL/gap rules (AlGapRules.h); 85 when no pair is given.
    CStatus SaveAlGapValues(const CAlGapValues& values);
    /// One loss row per pair, under the figures' material name and vendor.
    CStatus InsertCoreLossFigures(const CCoreLossFigures& figures);

    /// 28 when no such vendor. The vendor list is left to the caller.
    CStatus DeleteVendor(const CVendor& vendor);
    /// The core row and the part's material rows of its family; 27 when no
    /// such core. The core list is left to the caller.
    CStatus DeleteCore(const CCore& core);
    /// DeleteAlGapValues(alGap) (rows missing are no failure) and DeleteCore in
    /// one transaction.
    CStatus DeleteCore(const CCore& core, const CAlGapValues& alGap);
    /// The material row and every row that names it: its loss rows, its
    /// engineering data, its parts' material rows and their AL/gap rows (the
    /// core rows stay); 29 when no such material. Drops the first matching
    /// entry of each material list.
    CStatus DeleteMaterial(const CMaterial& material);
    /// The rows that name the vendor's material besides its own (parts and
    /// their AL/gap values), as DeleteMaterial would delete them, and the
    /// families of those parts.
    CStatus CountMaterialUses(const std::string& vendor, const std::string& name, SMaterialUses& out) const;
    /// The bobbin rows equal in all six values; 19 when none. The bobbin list
    /// is left to the caller.
    CStatus DeleteBobbin(const CBobbin& bobbin);
    /// The insulation of that name and breakdown strength with its thickness
    /// rows; 25 when none. The list is left to the caller; the published
    /// list no longer holds it.
    CStatus DeleteInsulation(const CInsulation& insulation);
    /// 56 when none. Drops the first matching entry of the wire list.
    CStatus DeleteWire(const CWire& wire);
    /// For each pair the rows of the part, vendor and gap (whatever their
    /// material); 24 when no row at all matched.
    CStatus DeleteAlGapValues(const CAlGapValues& values);
    /// The loss rows equal to each pair; 30 when no row at all matched.
    CStatus DeleteCoreLossFigures(const CCoreLossFigures& figures);

    // --- Lookups of the design side (no state changes unless noted) --------

    /// 0 when found, 100 when no such core; 10, 11, 13 empty vendor, family,
    /// material (the material takes no part in the match).
    CStatus GetCoreGeometry(const std::string& vendor, const std::string& family, const std::string& material,
                            const std::string& partNumber, CCoreGeometry& out) const;
    /// Smallest copper area (mm²) not below area: 8 when none; 10 empty type.
    CStatus FindWireByCopperArea(double area, const std::string& wireType, CWire& out) const;
    /// Largest bare diameter (mm) not above diameter: 55 when none.
    CStatus FindWireByMaxBareDiameter(double diameter, const std::string& wireType, CWire& out) const;
    /// The wire of that gauge (taken as unsigned 32 bits): 56 when none.
    CStatus FindWireByGauge(unsigned int gauge, const std::string& wireType, CWire& out) const;
    /// Every wire not thicker than diameter, thinnest first (out emptied
    /// first): 55 when none, else 100.
    CStatus FindWiresByMaxBareDiameter(double diameter, const std::string& wireType,
                                       std::vector<CWire>& out) const;
    /// Every wire of the type in gauge order, appended to out: 17 when none.
    CStatus GetWiresOfType(const std::string& wireType, std::vector<CWire>& out) const;
    /// The material with its loss figures (loaded also when the material row
    /// is missing): 29 when there is no such material; 13, 10 empty name,
    /// vendor; a read of the material or of its loss rows that fails gives
    /// its status.
    CStatus GetMaterial(const std::string& vendor, const std::string& name, CMaterial& out) const;
    /// Makes vendor, material and family the current selection (no list is
    /// reloaded), then finds the first core of the family, in ascending area
    /// product (mm⁴) not below areaProduct, whose part is made in the
    /// material: 0, or 31 when none. The engine's side-effect-free form is
    /// CDbCatalogueLookup.
    CStatus FindCoreByAreaProduct(const std::string& vendor, const std::string& family,
                                  const std::string& material, double areaProduct, CCoreGeometry& out);
    /// As FindCoreByAreaProduct with a strictly larger area product and the
    /// part numbers of the current material, vendor and family; changes
    /// nothing. 0, or 31 when none; 10, 11.
    CStatus FindNextLargerCore(const std::string& vendor, const std::string& family,
                               const std::string& material, double areaProduct, CCoreGeometry& out) const;
    /// Every core of the family made in the material, ascending area product
    /// (out emptied first): 31 when none; 10, 11, 13.
    CStatus GetCoresForMaterial(const std::string& vendor, const std::string& family,
                                const std::string& material, std::vector<CCoreGeometry>& out) const;
    /// The bobbins of a core part (out emptied first; 0 also when none); 12.
    CStatus GetBobbinsOfPart(const std::string& partNumber, std::vector<CBobbin>& out) const;
    /// The insulation with its distinct thicknesses, ascending: 25 when none
    /// (out unchanged); 13.
    CStatus GetInsulation(const std::string& name, CInsulation& out) const;
    /// The engineering data of a material (MaterialProperties.h): 0, or 29
    /// when the catalogue holds none for it, also when the catalogue was
    /// made before those tables (out unchanged); 13, 10. Each row is checked
    /// against the ranges the importer keeps: a material row that fails
    /// answers 29 with out holding its name, maker and leftOut only; a shape
    /// row that fails, or a catalogue without the shapes' table, leaves the
    /// material without a shape, said in leftOut. One statement per material
    /// until the lookups' answers are let go.
    CStatus GetMaterialProperties(const std::string& vendor, const std::string& name,
                                  CMaterialProperties& out) const;
    /// Every material of the kind by maker and name, without its temperature
    /// shape (out emptied first): 29 when none.
    CStatus GetMaterialsOfKind(EMaterialKind kind, std::vector<CMaterialProperties>& out) const;

private:
    friend class CDbCatalogueLookup;

    // The loss figures of a vendor's materials by material name.
    using LossFiguresByName = std::unordered_map<std::string, CCoreLossFigures>;

    CDbSession Connect() const;
    // The session of a design lookup: the calling thread's kept connection
    // and remembered answers (a connection of its own when a lookup of the
    // thread already uses them).
    CDbSession LookupSession() const;
    // LoadCoreLossFigures and GetAlGapValues, through the lookups' session
    // when forLookup (the design side) or a connection of their own.
    CStatus ReadCoreLossFigures(const std::string& manufacturer, const std::string& materialName,
                                CCoreLossFigures& figures, bool forLookup) const;
    CStatus ReadAlGapValues(const std::string& material, const std::string& manufacturer,
                            const std::string& partNumber, CAlGapValues& out, bool forLookup) const;
    // The lookup questions of one part, asked with its part number (and the
    // material and vendor for the AL/gap rows, in that order).
    static const std::string& AlGapQuestion(const CDbSession& s);
    static const std::string& AlGapQuestion(SqlDialect dialect);
    static const std::string& BobbinQuestion(const CDbSession& s);
    // Answers those questions (the AL/gap rows when alGaps, the bobbins
    // when bobbins) for several parts of a vendor in a material ahead, with
    // a statement per kind for every part not answered yet, each part's
    // rows remembered as the answer of its own question. Does nothing
    // outside a lookup session.
    static void ReadPartsTogether(CDbSession& s, const std::string& vendor, const std::string& material,
                                  const std::vector<std::string>& parts, bool alGaps, bool bobbins);
    // The same on the lookups' session, for the AL/gap rows and with
    // bobbins their bobbins; a failure is left to the questions themselves.
    void ReadPartsTogether(const std::string& vendor, const std::string& material,
                           const std::vector<std::string>& parts, bool bobbins) const;
    // The first bobbin of each part whose window the database holds for
    // greater than zero, with a statement per kPartsPerStatement parts (what
    // ICatalogueLookup::GetWindingBobbins asks; a database that orders a
    // text above every number may give a bobbin whose window is not a plain
    // number, for the caller to judge); a part read back unlike its bound
    // text is left out.
    CStatus GetWindingBobbins(const std::vector<std::string>& parts,
                              std::map<std::string, std::optional<CBobbin>>& out) const;
    // Before a part's question of kind that memory does not answer: reads
    // ahead the parts the lookup cache names (CLookupCache::PartsToReadAhead);
    // a failure is left to the question.
    static void ReadAhead(CDbSession& s, PartQuestion kind, const std::string& vendor,
                          const std::string& material, const std::string& part);
    void Report(const CStatus& status) const;
    void ResetLoadFailure() { m_loadFailureCause = 0; }
    int RemoveOrphanEngineeringData();
    // The load's first read: the origins of its AL/gap rows and the
    // catalogue's age (its stamp, whether it holds origins, its probe rows)
    // into m_ageNote, with a line in m_openNotes for the origin texts the
    // program does not know. A failure leaves both unread (the origins are
    // read at the first AL/gap read).
    void ReadCatalogueMarks();
    // What a read of the origins found: whether the catalogue holds them, and
    // the records whose text the program does not know, as a line names them.
    struct SOriginsRead
    {
        bool held = false;
        std::vector<std::string> unknown;
    };
    // The origins of the catalogue's AL/gap rows (AlGapOrigin), read whole at
    // a load and again at the first read after a write of AL/gap rows or a
    // data-source change, so that a part's rows cost no statement of their
    // own. Any thread; takes m_originsMutex.
    SOriginsRead ReadAlGapOrigins(CDbSession& s) const;
    // The origins of a part's rows (al and gaps in their order), as
    // StoredOrigin reads them.
    std::vector<EAlOrigin> OriginsOf(CDbSession& s, const std::string& part, const std::string& vendor,
                                     const std::string& material, const std::vector<double>& al,
                                     const std::vector<double>& gaps) const;
    // Lets go of the origins read; a read that began before keeps nothing.
    // A write calls it once it has ended (committed or not), so that no
    // origin read before its commit is served after it.
    void ForgetAlGapOrigins() const;
    // Runs a step of LoadDatabase or a selection: code when loader's result
    // is not 0 (its cause is kept).
    void Step(const CStatus& result, int code);
    // What a selection that ended with code tells and raises: the failed
    // read behind it (its cause and refused table) when a read failed, else
    // code.
    CStatus SelectionFailure(unsigned code) const;
    // The steps LoadDatabase and SelectVendor share: the current vendor's
    // cores, the family and part of its first core made in a material the
    // catalogue holds, its bobbins, both material lists and the part's
    // material; when no core of the vendor is made in one, 78 where the
    // vendor holds materials and 21 where it holds none.
    void LoadVendorSelection();
    // The current vendor's part numbers made in a material the catalogue
    // holds.
    CStatus LoadPartsWithMaterial(std::unordered_set<std::string>& out) const;
    // The number of the current vendor's materials.
    CStatus CountVendorMaterials(long long& out) const;
    // GetFamilyNames, or GetFamiliesWithMaterial when withMaterial.
    CStatus GetFamilies(const std::string& manufacturer, bool withMaterial,
                        std::vector<std::string>& out) const;
    // LoadVendorSelection of preferred, else of the first vendor in
    // catalogue order that has a core made in a material; a failed read
    // ends it. Throws preferred's code when no vendor has such a core, 78
    // when a vendor's cores are made in none of its materials.
    void LoadFirstVendorWithMaterial(const std::string& preferred);
    // LoadFamilyMaterials (familyOnly) or LoadVendorMaterials into list. The
    // current vendor's loss figures are read into loss when it holds none
    // yet, so that the two lists of one selection read them once.
    CStatus LoadMaterials(RecordList<CMaterial>& list, bool familyOnly,
                          std::optional<LossFiguresByName>& loss);
    void PublishWireList();
    void PublishInsulationList(const CInsulation* without = nullptr);
    CStatus FindCore(const std::string& vendor, const std::string& family, const std::string& material,
                     double areaProduct, bool strictlyLarger, CCoreGeometry& out) const;
    // The steps every save and delete shares (DbControllerWrite.cpp).
    template <typename Record, typename Check, typename Write, typename Keep>
    CStatus WriteRecord(const Record& given, SWriteSteps steps, Check&& check, Write&& write, Keep&& keep);
    CStatus SaveCoreImpl(const CCore& core, const CAlGapValues* alGap);
    CStatus DeleteCoreImpl(const CCore& core, const CAlGapValues* alGap);
    void KeepSavedCore(const CCore& core);

    std::string m_currentVendor;
    std::string m_currentMaterial;
    std::string m_currentFamily;
    std::string m_currentPartNumber;
    std::string m_currentInsulation;
    RecordList<CVendor> m_vendors;
    RecordList<CCore> m_cores;
    RecordList<CMaterial> m_familyMaterials;
    RecordList<CMaterial> m_vendorMaterials;
    RecordList<CInsulation> m_insulations;
    RecordList<CBobbin> m_bobbins;
    RecordList<CWire> m_wires;
    CRecordCache m_published;
    CAlGapValues m_alGapValues;
    CatalogueErrorCallback m_statusCallback;
    std::string m_dataSourceName;
    std::shared_ptr<ICatalogueQuestions> m_questions;
    std::optional<CConnectionTarget> m_target;
    CatalogueHook m_hook;
    CStatus m_loadFailureCause;
    std::vector<std::string> m_openNotes;
    std::string m_ageNote;
    mutable std::mutex m_originsMutex;
    mutable bool m_originsRead = false;
    mutable bool m_originsHeld = false; ///< the catalogue holds AlGapOrigin
    mutable std::map<std::string, std::map<double, SOriginMark>> m_origins; ///< by part, vendor, material
    /// Counts ForgetAlGapOrigins: a read begun before one keeps nothing.
    mutable std::uint64_t m_originsGeneration = 0;
    mutable std::string m_connectionProblem;
    mutable int m_connectionFailure = 0;
    // What the design lookups remember, and when they forget it.
    std::unique_ptr<CLookupCache> m_lookupCache;
};

} // namespace toroxa
