#include "results/grid/ModelView.h"

#include "catalogue/StatusCodes.h"
#include "util/TextCompare.h"

#include <fstream>
#include <optional>

namespace toroxa
{
namespace
{

std::optional<std::string> ReadWhole(const std::filesystem::path& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text;
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (in.bad())
        return std::nullopt;
    return text;
}

void OutputMessage(IResultsDocument& document, AppMessage::Id number, const std::string& parameter)
{
    const std::string line = document.Messages().Text(number, parameter);
    document.OutputError(line.empty() ? parameter : line);
}

std::string StatusWarning(unsigned int status)
{
    std::string text = "Warning: the last design step of this design did not succeed (status " +
                       std::to_string(status) + ")";
    const std::string_view description = StatusText(static_cast<int>(status));
    if (!description.empty())
        text += ": " + std::string(description);
    // A status text ends its own sentence.
    return text + (text.ends_with('.') ? "" : ".") + " The model may not describe a working component.";
}

} // namespace

std::vector<std::string> CModelViewModel::SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

bool CModelViewModel::FilesAreEqual(const std::filesystem::path& a, const std::filesystem::path& b)
{
    const auto first = ReadWhole(a);
    const auto second = ReadWhole(b);
    return first && second && !first->empty() && !second->empty() && EqualsIgnoringCase(*first, *second);
}

void CModelViewModel::SelectModel(IResultsDocument& document)
{
    m_hasComponent = document.GetComponent(m_designIndex) != nullptr;
    RefreshModelText(document);
}

void CModelViewModel::RefreshModelText(IResultsDocument& document)
{
    m_lines.clear();
    const CMagComponent* component = m_hasComponent ? document.GetComponent(m_designIndex) : nullptr;
    if (!component)
        return;
    m_libraryFolder = component->GetLibraryPath();
    m_modelName = component->GetName();
    m_defaultCheck = m_designIndex == document.GetDefaultDesign();
    const CManufactureReport* report = document.GetReport(m_designIndex);
    const unsigned int status =
        report ? report->getDesignStatus() : static_cast<unsigned int>(component->DesignStatus);
    m_warning = status != 0 ? StatusWarning(status) : std::string();

    std::string error;
    const CModelFolder* folder = document.GetModelFolder(error);
    if (!folder)
    {
        document.OutputError(error);
        return;
    }
    const std::filesystem::path modelPath = folder->ModelFilePath(m_modelName);
    // The model library the design is written to; a design without a
    // library folder has only its temporary model file.
    const std::filesystem::path libraryPath = m_libraryFolder.empty()
                                                  ? modelPath
                                                  : std::filesystem::path(m_libraryFolder) / (m_modelName + ".lib");
    if (!folder->ModelFileExists(m_modelName))
        OutputMessage(document, AppMessage::ModelMissing, modelPath.string());
    const std::optional<std::string> text = folder->ReadModelFile(m_modelName, error);
    if (!text)
    {
        // Named by the library the user knows, whichever file was tried.
        OutputMessage(document, AppMessage::ModelUnreadable, libraryPath.string());
        return;
    }
    // The project's own copy in the library folder is shown when it holds
    // the same model.
    std::string shown = *text;
    if (!m_libraryFolder.empty() && FilesAreEqual(modelPath, libraryPath))
        if (const auto library = ReadWhole(libraryPath))
            shown = *library;
    m_lines = SplitLines(shown);
}

void CModelViewModel::OnDefaultModel(IResultsDocument& document, bool checked)
{
    document.SetModifiedFlag();
    document.SetDefaultDesign(checked ? m_designIndex : 0);
    m_defaultCheck = checked;
}

std::vector<std::string> CModelViewModel::PrintLines() const
{
    std::vector<std::string> lines;
    lines.push_back("Simtra Model Name: " + m_modelName);
    lines.push_back("Simtra Model .lib: " + m_libraryFolder);
    lines.push_back(std::string("Default Model: ") + (m_defaultCheck ? "yes" : "no"));
    if (!m_warning.empty())
        lines.push_back(m_warning);
    lines.emplace_back();
    lines.insert(lines.end(), m_lines.begin(), m_lines.end());
    return lines;
}

} // namespace toroxa
