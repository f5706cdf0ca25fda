#include "app/project/ProjectDocument.h"

#include "catalogue/StorableText.h"
#include "model/ModelNames.h"
#include "util/AtomicFile.h"
#include "util/TextCompare.h"

namespace toroxa
{

namespace
{

bool EndsWithFrx(const std::string& name)
{
    return name.size() >= 4 && EqualsIgnoringCase(std::string_view(name).substr(name.size() - 4), ".frx");
}

} // namespace

std::filesystem::path CProjectDocument::ProjectPathForChosenName(const std::string& chosen)
{
    return EndsWithFrx(chosen) ? std::filesystem::path(chosen) : std::filesystem::path(chosen + ".frx");
}

std::filesystem::path CProjectDocument::LibraryPathFor(const std::filesystem::path& projectPath)
{
    std::filesystem::path library = projectPath;
    library.replace_extension(".lib");
    return library;
}

bool CProjectDocument::LibraryQuestionDue(const std::filesystem::path& projectPath) const
{
    if (m_wizard.reachedStep < kResultsStep)
        return false;
    // Walked as the save walks it: a long folder path is no reason to
    // replace a library unasked.
    std::string error;
    const std::optional<SFileFacts> library = LookUpFile(LibraryPathFor(projectPath), error);
    return library && library->exists;
}

void CProjectDocument::NameDesigns(const std::string& base, const std::string& folder)
{
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        CMagComponent* component = GetComponent(slot);
        if (component == nullptr)
            continue;
        component->SetName(DesignModelName(base, slot));
        component->SetLibraryPath(folder);
    }
}

SProjectOutcome CProjectDocument::ProjectFileBytes(std::string& bytes) const
{
    SProjectOutcome outcome;
    if (GetComponent(0) == nullptr)
    {
        outcome.status = ProjectStatus::NothingToSave;
        outcome.detail = "The project holds no design to save.";
        return outcome;
    }
    std::vector<SDesignRef> designs;
    for (const SDesignSlot& slot : m_slots)
        designs.push_back({slot.component.get(), slot.report.get()});
    try
    {
        bytes = WriteProjectFile(m_wizard.useTemplate, m_wizard.reachedStep, m_wizard.designKind, designs,
                                 m_defaultDesign);
    }
    catch (const std::exception& e)
    {
        outcome.status = ProjectStatus::WriteFailed;
        outcome.detail = e.what();
    }
    return outcome;
}

SProjectOutcome CProjectDocument::OnSaveDocument(const std::filesystem::path& path)
{
    std::string bytes;
    SProjectOutcome outcome = ProjectFileBytes(bytes);
    if (!outcome.Ok())
        return outcome;
    std::string error;
    if (!WriteFileAtomically(path, bytes, error))
    {
        outcome.status = ProjectStatus::WriteFailed;
        outcome.detail = error;
    }
    return outcome;
}

SProjectOutcome CProjectDocument::WriteProjectAndLibrary(const std::filesystem::path& path)
{
    std::string bytes;
    SProjectOutcome outcome = ProjectFileBytes(bytes);
    if (!outcome.Ok())
        return outcome;
    const std::filesystem::path libraryPath = LibraryPathFor(path);
    // A file of the library's name that another user owns (in a shared
    // sticky folder, say) was never a library of this user's saves: no
    // line may call it that.
    std::string lookUpError;
    const std::optional<SFileFacts> existing = LookUpFile(libraryPath, lookUpError);
    const bool othersFile = existing && existing->exists && !existing->usersOwn;
    const std::string othersFileLine = "The file \"" + libraryPath.string() +
                                       "\" beside the project belongs to another user and is not this "
                                       "project's model library; it was left as it was";

    // The library of the designs as they are saved; its failure does not
    // stop the project from being saved. Another user's file is never
    // replaced, even where the kernel would let this user (root, or the
    // owner of the shared sticky folder): the library is not written then.
    SProjectOutcome library;
    std::string text;
    if (othersFile)
    {
        library.status = ProjectStatus::WriteFailed;
        library.detail = othersFileLine + "; the model library was not written.";
    }
    else
    {
        const std::filesystem::path saved = m_path;
        m_path = path;
        library = ModelLibraryText(text);
        m_path = saved;
    }
    std::string error;
    std::unique_ptr<CPreparedFile> newLibrary;
    if (library.Ok())
    {
        newLibrary = PrepareFileAtomically(libraryPath, text, error);
        if (!newLibrary)
        {
            library.status = ProjectStatus::WriteFailed;
            library.detail = "The model library was not written: " + error;
        }
    }
    const std::unique_ptr<CPreparedFile> newProject = PrepareFileAtomically(path, bytes, error);
    if (!newProject)
    {
        outcome.status = ProjectStatus::WriteFailed;
        outcome.detail = error;
        return outcome;
    }
    // Without a new library the old one must not stay beside the new
    // project: it goes out of the way first, under the name of a save cut
    // short, so that a kill before the project's rename leaves a trace the
    // next open rebuilds the library from.
    std::optional<SFileAside> oldLibrary;
    if (!newLibrary && !othersFile)
    {
        oldLibrary = MoveAside(libraryPath, error);
        if (!oldLibrary && !error.empty())
        {
            outcome.status = ProjectStatus::WriteFailed;
            outcome.detail = "The old model library could not be replaced: " + error;
            return outcome;
        }
    }
    if (!newProject->Commit(error))
    {
        outcome.status = ProjectStatus::WriteFailed;
        outcome.detail = error;
        if (oldLibrary && !PutBack(*oldLibrary))
            outcome.errorLines.push_back("The old model library is kept as \"" +
                                         (oldLibrary->folder / oldLibrary->temp).string() + "\".");
        return outcome;
    }
    // The new library takes the old one's place in one rename, so that a
    // library lies beside the project at every moment. A kill between the
    // two renames leaves the new library's temporary file too: the next
    // open sees the save was cut short and builds the library again.
    if (newLibrary && !newLibrary->Commit(error, CPreparedFile::Replace::UsersOwn))
    {
        library.status = ProjectStatus::WriteFailed;
        library.detail = "The model library was not written: " + error;
        const std::optional<SFileFacts> now = LookUpFile(libraryPath, lookUpError);
        if (now && now->exists && !now->usersOwn)
            library.errorLines.push_back(othersFileLine + "."); // made meanwhile
        else if (oldLibrary = MoveAside(libraryPath, error); !oldLibrary && !error.empty())
            library.errorLines.push_back("The model library beside the project is still the one of its "
                                         "previous save: " +
                                         error);
    }
    if (oldLibrary)
        Discard(*oldLibrary);
    outcome.libraryWritten = library.Ok();
    if (!library.Ok())
        outcome.errorLines.push_back(library.detail);
    for (std::string& line : library.errorLines)
        outcome.errorLines.push_back(std::move(line));
    return outcome;
}

SProjectOutcome CProjectDocument::DoSave(const std::filesystem::path& path, bool replace, bool pathSupplied)
{
    SProjectOutcome outcome;
    if (pathSupplied && !m_modified)
        return outcome;
    if (pathSupplied && SaveAsDue())
    {
        // This version's file holds less than the newer one: it is written
        // only under a name the user chooses.
        outcome.status = ProjectStatus::SaveAsNeeded;
        outcome.detail = ShownFileName(path) +
                         " was saved by a newer version of the program (project file version " +
                         VisibleText(m_newerVersion) +
                         ") and is kept as it is; use Save As to save the project as version " +
                         kProjectFileVersion + " under a name of your choice.";
        return outcome;
    }
    if (GetComponent(0) == nullptr)
    {
        outcome.status = ProjectStatus::NothingToSave;
        outcome.detail = "The project holds no design to save.";
        return outcome;
    }
    // The designs and their models are named after the project; what a model
    // name cannot hold (a blank, say) becomes "_" in them, the file keeps its
    // name. A hidden or overlong name is refused.
    const std::string stem = path.stem().string();
    const std::string base = ModelBaseName(stem);
    if (stem.empty() || stem.front() == '.' || !IsValidModelName(DesignModelName(base, kSlotCount - 1)) ||
        !IsValidModelName(DefaultModelName(base)))
    {
        // What the base cannot hold is replaced: only a leading "." or the
        // length is left to refuse.
        const std::size_t longest =
            kMaxModelNameBytes - (DesignModelName(base, kSlotCount - 1).size() - base.size());
        outcome.status = ProjectStatus::InvalidName;
        outcome.detail =
            "The project name \"" + VisibleText(stem) + "\" cannot name its designs: it " +
            (stem.empty() || stem.front() == '.' ? std::string("begins with \".\"")
                                                 : "is " + std::to_string(stem.size()) +
                                                       " bytes long, more than " + std::to_string(longest)) +
            ".";
        return outcome;
    }
    // Said once: when the designs first take a name that differs from the file's.
    const bool madeSafe = base != stem && GetComponent(0)->GetName() != base;
    m_defaultDesign = GetNormalisedDefaultDesign();
    std::filesystem::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    NameDesigns(base, folder.string());

    const bool withLibrary = m_wizard.reachedStep >= kResultsStep;
    outcome = withLibrary ? WriteProjectAndLibrary(path) : OnSaveDocument(path);
    if (!outcome.Ok())
        return outcome;
    if (madeSafe)
        outcome.noteLines.push_back("The designs of \"" + ShownFileName(path) +
                                    "\" and their models are named after \"" + base +
                                    "\": a model name holds no blanks, no control characters, only UTF-8 and "
                                    "none of the characters a netlist gives a meaning to.");
    m_modified = false;
    if (replace)
    {
        SetPathName(path);
        m_newerVersion.clear();
    }
    return outcome;
}

SProjectOutcome CProjectDocument::ModelLibraryText(std::string& text)
{
    SProjectOutcome outcome;
    const auto fail = [&outcome](std::string detail)
    {
        outcome.status = ProjectStatus::WriteFailed;
        outcome.detail = "The model library was not written: " + std::move(detail);
        return outcome;
    };
    if (GetComponent(0) == nullptr)
        return fail("the project holds no design.");
    if (m_path.empty())
        return fail("the project has no file yet.");
    const std::string base = ModelBaseName(m_path.stem().string());

    outcome.errorLines = WriteSubcircuitFiles();
    if (!outcome.errorLines.empty())
        return fail("a design's model could not be written.");
    std::string error;
    const CModelFolder* folder = ModelFolder(error);
    if (folder == nullptr)
        return fail(error);

    text.clear();
    for (int slot = 0; slot < kSlotCount && GetComponent(slot) != nullptr; ++slot)
    {
        const std::optional<std::string> model = folder->ReadModelFile(GetComponent(slot)->GetName(), error);
        if (!model)
            return fail(error);
        text += *model;
    }

    // The default design's model once more, under "<base>_Default", written
    // from a copy so that the design keeps its own name.
    std::unique_ptr<CMagComponent> copy;
    GetComponent(GetNormalisedDefaultDesign())->Clone(copy);
    copy->SetName(DefaultModelName(base));
    const CSubcircuitWriter writer(*folder, m_clock);
    const SModelWriteResult written = writer.WriteSubcircuit(GetComponent(0)->GetKind(), *copy);
    if (!written.ok)
        return fail(written.error);
    const std::optional<std::string> model = folder->ReadModelFile(copy->GetName(), error);
    if (!model)
        return fail(error);
    text += *model;
    return outcome;
}

void CProjectDocument::RebuildCutShortLibrary(SProjectOutcome& outcome)
{
    const std::filesystem::path libraryPath = LibraryPathFor(m_path);
    if (m_wizard.reachedStep < kResultsStep || !SaveWasCutShort(libraryPath))
        return;
    const SProjectOutcome library = WriteModelLibrary();
    for (const std::string& line : library.errorLines)
        outcome.errorLines.push_back(line);
    if (library.Ok())
        outcome.noteLines.push_back("The model library \"" + libraryPath.filename().string() +
                                    "\" was built again: the last save of the project was cut short.");
    else
        outcome.errorLines.push_back(library.detail);
}

SProjectOutcome CProjectDocument::WriteModelLibrary()
{
    std::string text;
    SProjectOutcome outcome = ModelLibraryText(text);
    std::string error;
    if (outcome.Ok() && !WriteFileAtomically(LibraryPathFor(m_path), text, error))
    {
        outcome.status = ProjectStatus::WriteFailed;
        outcome.detail = "The model library was not written: " + error;
    }
    return outcome;
}

} // namespace toroxa
