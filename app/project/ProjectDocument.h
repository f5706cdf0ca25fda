#pragma once
// The project document without its windows: the five design slots of an
// open project (slot 0 the wizard's design, slots 1 to 4 modified copies),
// the default design, the design-template texts, the modified flag and the
// wizard state of this project. It creates and deletes designs, writes
// their subcircuit models into its own model folder, reads and writes the
// ".frx" file and builds the project's model library. A wx document wraps
// one of these; nothing here opens a window.

#include "app/project/DesignTemplates.h"
#include "app/project/ProjectFile.h"
#include "ports/WizardTypes.h"
#include "results/models/ModelFolder.h"
#include "results/models/SubcircuitWriter.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace toroxa
{

/// How a file operation ended.
enum class ProjectStatus
{
    Ok,
    NothingToSave,    ///< slot 0 holds no design
    InvalidName,      ///< the project name cannot name designs and models
    WriteFailed,      ///< the file could not be written; the old file is whole
    ReadFailed,       ///< the file could not be read
    UnexpectedFormat, ///< the file is not a project file this program writes
    CatalogueNeeded,  ///< message 1017: an unfinished project needs the catalogue
    SaveAsNeeded,     ///< the file was written by a newer version: it is kept, a save takes a new name
};

struct SProjectOutcome
{
    ProjectStatus status = ProjectStatus::Ok;
    std::string detail;                  ///< the reason, when status is not Ok
    std::vector<std::string> errorLines; ///< for the output window (models, library, template values)
    std::vector<std::string> noteLines;  ///< information lines for the output window
    /// An open: the WARNING and INFO lines the designs read were made with
    /// (CMagComponent::GetDesignLines), design by design, for the output
    /// window before the other lines.
    std::vector<std::string> designLines;
    bool libraryWritten = false;         ///< then show messages 1096 and 1097
    /// The file's version text when a later version of the program wrote it
    /// and its records read as this version's (an open asks first: see
    /// ConfirmOpenAsThisVersion); empty otherwise.
    std::string newerVersion;
    /// The furthest step the file's project reached (a file read whole):
    /// an open at the results step goes straight to the results.
    int reachedStep = 0;

    bool Ok() const { return status == ProjectStatus::Ok; }
};

class IMessagePort;

/// A file's name as a message shows it: whole, its control characters,
/// characters that print as nothing and bytes that are not UTF-8 as \xNN.
std::string ShownFileName(const std::filesystem::path& path);
/// The question put before a project file that a later version of the
/// program wrote is opened: it names the file, the file's version and the
/// version this program reads and writes, and what opening it means.
std::string NewerVersionQuestion(const std::filesystem::path& path, const std::string& fileVersion);
/// Asks the question above through the message port when check (the
/// outcome of CheckOpenable) is of such a file: true when the user opens it
/// read as this version's (Yes), false on No. True without a question for
/// any other file.
bool ConfirmOpenAsThisVersion(const std::filesystem::path& path, const SProjectOutcome& check,
                              IMessagePort& messages);

class CProjectDocument
{
public:
    static constexpr int kSlotCount = kMaxDesigns;

    CProjectDocument();
    ~CProjectDocument();
    CProjectDocument(const CProjectDocument&) = delete;
    CProjectDocument& operator=(const CProjectDocument&) = delete;

    // --- design slots (owned) -------------------------------------------
    /// The component of slot 0..4, or null.
    CMagComponent* GetComponent(int slot) const;
    CManufactureReport* GetReport(int slot) const;
    /// Puts a design into a slot, replacing (and deleting) what it held.
    void SetDesign(int slot, std::unique_ptr<CMagComponent> component,
                   std::unique_ptr<CManufactureReport> report);
    /// Deletes the design of a slot.
    void ClearDesign(int slot);
    /// The number of leading slots that hold a component.
    int GetDesignCount() const;

    /// The default design index as set (any value).
    int GetDefaultDesign() const { return m_defaultDesign; }
    void SetDefaultDesign(int index) { m_defaultDesign = index; }
    /// The index in use: one outside 0..4 or naming an empty slot is 0.
    int GetNormalisedDefaultDesign() const;

    SWizardState& GetWizardState() { return m_wizard; }
    const SWizardState& GetWizardState() const { return m_wizard; }
    TemplateProperties& GetTemplateValues() { return m_templateValues; }
    const TemplateProperties& GetTemplateValues() const { return m_templateValues; }

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified) { m_modified = modified; }
    void SetLeavingStepFlag() { m_leavingStep = true; }
    void ClearLeavingStepFlag() { m_leavingStep = false; }
    bool GetLeavingStepFlag() const { return m_leavingStep; }

    /// True while the document is a project file of a later version, opened
    /// read as this version's: Save goes to Save As, so the newer file is
    /// never replaced by this version's without the user naming it.
    bool SaveAsDue() const { return !m_newerVersion.empty(); }

    /// The project file of the document; empty until saved or opened.
    const std::filesystem::path& GetPathName() const { return m_path; }
    void SetPathName(const std::filesystem::path& path);
    /// The file title (the file name without ".frx") and the window title
    /// ("<design type>-<file title>", empty while slot 0 is empty).
    const std::string& GetFileTitle() const { return m_fileTitle; }
    const std::string& GetTitle() const { return m_title; }

    // --- document operations --------------------------------------------
    /// A new project: the reached step is 0 and no design exists.
    bool OnNewDocument();
    /// "Power Transformer", "Forward Transformer-Single", "Forward
    /// Transformer-Double", "Flyback Transformer", "DC Inductor" by the
    /// wizard's design kind; empty while slot 0 is empty.
    std::string GetDesignTypeName() const;
    /// Replaces slot 0 by a new component and report of the wizard's kind
    /// (nothing for a kind outside 0..4); slots 1..4 stay.
    void CreateDesignObjects();
    /// Deletes the modified copies (slots 1..4).
    void DeleteDesignCopies();
    /// Sets the titles from a file title: a title holding ".frx" (exact
    /// case) and longer than 4 characters loses its last 4 characters.
    void SetTitle(const std::string& title);

    // --- models -------------------------------------------------------------
    /// Writes the model file of every design (slots 0, 1, ... up to the
    /// first empty one) with the writer of slot 0's kind. Returns one line
    /// per design whose model could not be written.
    std::vector<std::string> WriteSubcircuitFiles();
    /// Writes the model file of one design with the writer of slot 0's kind
    /// (step 5's Next, a new modified copy).
    SModelWriteResult WriteSubcircuitFile(int slot);
    /// The document's model folder (made on first use); null with the reason
    /// in error when no private folder can be had. The model view reads the
    /// files through it.
    const CModelFolder* GetModelFolder(std::string& error);
    /// The model file of a slot's design (empty when the slot is empty or no folder exists).
    std::filesystem::path GetModelFilePath(int slot);
    /// Tests: the date stamped into models and the environment that locates the model folder.
    void SetModelClock(ModelClock clock) { m_clock = std::move(clock); }
    void SetModelEnvironment(EnvironmentLookup environment) { m_environment = std::move(environment); }

    // --- templates ----------------------------------------------------------
    /// Folders searched for template files (default: DefaultTemplateFolders()).
    void SetTemplateFolders(std::vector<std::filesystem::path> folders)
    {
        m_templateFolders = std::move(folders);
    }
    /// Reads the template of the wizard's kind into the template texts and
    /// slot 0's component (a new design); returns lines for values that
    /// could not be used.
    std::vector<std::string> LoadTemplateDefaults();

    // --- files ----------------------------------------------------------------
    /// Reads a project file. Nothing of the document changes unless it
    /// succeeds; then the designs, default design and wizard state are the
    /// file's, the models are written and the template of the kind gives
    /// the template texts (the values of new designs); the designs keep
    /// their saved values, and a note line names where the template's
    /// differ from the first design's.
    /// A project before the results step needs catalogueConnected. When a
    /// save of the project was cut short (see DoSave), its library is built
    /// again from the designs as read, and a note says so. A file of a later
    /// version (the outcome's newerVersion) is opened read as this version's;
    /// the document keeps that (SaveAsDue) until it is saved under a name the
    /// user chose.
    SProjectOutcome OnOpenDocument(const std::filesystem::path& path, bool catalogueConnected);
    /// Whether OnOpenDocument would accept the file, without touching any
    /// document: File Open asks this before it closes the open project, so
    /// a design template or any other foreign file never costs the user the
    /// project on screen. The outcome's detail says why a file is refused.
    static SProjectOutcome CheckOpenable(const std::filesystem::path& path, bool catalogueConnected);
    /// Writes the project file atomically: a failed write leaves the old
    /// file whole. NothingToSave when slot 0 is empty.
    SProjectOutcome OnSaveDocument(const std::filesystem::path& path);
    /// The save after the window steps (validating the step, asking for a
    /// name and question 1018): with pathSupplied and no changes nothing is
    /// written; otherwise the designs are named after the project (base,
    /// base_Modified1, ...), the file is written, the modified flag cleared,
    /// with replace the document takes the path, and at the results step the
    /// model library is built. A save to the path of a project file that a
    /// later version wrote (SaveAsDue, pathSupplied) writes nothing and ends
    /// SaveAsNeeded; a save with a path the user chose (not pathSupplied,
    /// replace) ends SaveAsDue. The project file and the library are both
    /// written out and flushed before either replaces its old file; then
    /// the project's rename, then the library's, each over the old file, so
    /// that a whole library lies beside the project at every moment. A save
    /// killed between the two renames leaves the old library beside the new
    /// project, and its unused temporary file beside them: the next open of
    /// the project sees it and builds the library again. When the library
    /// cannot be written, the old one is removed and the outcome says so.
    SProjectOutcome DoSave(const std::filesystem::path& path, bool replace, bool pathSupplied);
    /// Builds the model library beside the project file: every design's
    /// model in slot order, then the default design's model again under
    /// "<base>_Default". No design is renamed.
    SProjectOutcome WriteModelLibrary();

    /// A name chosen by the user as a project path: ".frx" is appended
    /// unless the name ends in it (any case).
    static std::filesystem::path ProjectPathForChosenName(const std::string& chosen);
    /// The project's model library: the project path with its final
    /// extension replaced by ".lib".
    static std::filesystem::path LibraryPathFor(const std::filesystem::path& projectPath);
    /// True when saving to projectPath would replace an existing library
    /// (the question 1018 is then due).
    bool LibraryQuestionDue(const std::filesystem::path& projectPath) const;

private:
    std::vector<std::filesystem::path> TemplateFolders() const;
    CModelFolder* ModelFolder(std::string& error);
    /// The bytes of the project file; WriteFailed when they cannot be made.
    SProjectOutcome ProjectFileBytes(std::string& bytes) const;
    /// The text of the model library for the current path (see WriteModelLibrary).
    SProjectOutcome ModelLibraryText(std::string& text);
    /// Writes the project file and its library one right after the other,
    /// both prepared first (see DoSave).
    SProjectOutcome WriteProjectAndLibrary(const std::filesystem::path& path);
    void NameDesigns(const std::string& base, const std::string& folder);
    /// At the results step, after a save of the project's library was cut
    /// short: writes the library from the designs, with a line to outcome.
    void RebuildCutShortLibrary(SProjectOutcome& outcome);

    std::array<SDesignSlot, kSlotCount> m_slots;
    int m_defaultDesign = 0;
    TemplateProperties m_templateValues;
    SWizardState m_wizard;
    bool m_modified = false;
    bool m_leavingStep = false;
    std::string m_defaultName = "Untitled";
    std::string m_fileTitle;
    std::string m_title;
    std::filesystem::path m_path;
    std::string m_newerVersion; ///< see SaveAsDue

    std::unique_ptr<CModelFolder> m_modelFolder;
    ModelClock m_clock;
    EnvironmentLookup m_environment;
    std::vector<std::filesystem::path> m_templateFolders;
};

} // namespace toroxa
