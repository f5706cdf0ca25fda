#include "app/core/FerrodynAppCore.h"

#include "catalogue/StatusCodes.h"

namespace toroxa
{

void CFerrodynAppCore::StartCatalogue(ICatalogueService& catalogue, const std::string& claimNote)
{
    m_claimNote = claimNote;
    m_startupMessages.clear();
    m_startupErrors.clear();
    m_unreachable.clear();

    const SCataloguePreparation prepared = catalogue.PrepareDefault();
    if (prepared.failed)
    {
        // Nothing to connect to: a connection test would only make an empty
        // catalogue where the shipped one belongs.
        m_catalogueConnected = false;
        if (!prepared.message.empty())
            m_unreachable.push_back(prepared.message);
        return;
    }
    if (!prepared.message.empty())
        m_startupMessages.push_back(prepared.message);

    try
    {
        catalogue.TestConnection();
    }
    catch (unsigned)
    {
        m_catalogueConnected = false;
        if (const std::string reason = catalogue.DescribeConnectionProblem(); !reason.empty())
            m_unreachable.push_back(reason);
        return;
    }
    catalogue.SetStatusCallback([](const CStatus& status) { ReportStatusMessage(status); });
    LoadCatalogue(catalogue, m_startupErrors);
}

void CFerrodynAppCore::LoadCatalogue(ICatalogueService& catalogue, std::vector<std::string>& errorLines)
{
    try
    {
        catalogue.LoadDatabase();
        m_catalogueFailed = false;
        if (const std::string summary = catalogue.LoadedSummary(); !summary.empty())
            m_startupMessages.push_back(summary);
    }
    catch (unsigned code)
    {
        // Every failure is told; one that leaves the wizard without its
        // lists also keeps File > New off until a reload succeeds.
        errorLines.push_back(StatusLineText(code));
        if (const std::string advice = catalogue.DescribeLoadProblem(); !advice.empty())
            errorLines.push_back(advice);
        if (catalogue.LeavesCatalogueUnusable(static_cast<int>(code)))
        {
            m_catalogueFailed = true;
            errorLines.push_back(m_messages.Text(AppMessage::EmptyTable));
        }
    }
}

void CFerrodynAppCore::ReportCatalogueStartup(IOutputSink& output)
{
    if (!m_claimNote.empty())
        output.OutputMessage(static_cast<int>(OutputKind::Error), m_claimNote);
    for (const std::string& line : m_startupMessages)
        output.OutputMessage(static_cast<int>(OutputKind::Info), line);
    if (!m_catalogueConnected)
    {
        output.OutputMessage(static_cast<int>(OutputKind::Info),
                             StatusLineText(static_cast<unsigned>(kStatusConnectFailed)));
        for (const std::string& line : m_unreachable)
            output.OutputMessage(static_cast<int>(OutputKind::Error), line);
        output.OutputMessage(static_cast<int>(OutputKind::Error), m_messages.Text(AppMessage::NotConnected));
    }
    for (const std::string& line : m_startupErrors)
        output.OutputMessage(static_cast<int>(OutputKind::Error), line);
    m_claimNote.clear();
    m_startupMessages.clear();
    m_startupErrors.clear();
    m_unreachable.clear();
}

void CFerrodynAppCore::InitializeCatalogue(ICatalogueService& catalogue, IOutputSink& output)
{
    if (!m_catalogueConnected)
        return;
    // A failed reload leaves the failed flag as it was (set).
    std::vector<std::string> errors;
    LoadCatalogue(catalogue, errors);
    for (const std::string& line : errors)
        output.OutputMessage(static_cast<int>(OutputKind::Error), line);
}

void CFerrodynAppCore::ExitCatalogue(ICatalogueService& catalogue)
{
    if (m_catalogueConnected)
        catalogue.FreeCaches();
}

} // namespace toroxa
