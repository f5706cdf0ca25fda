// The controller object: instance, settings, accessors and the pieces every
// operation shares. Loading and selecting, writing and the design lookups
// live in DbControllerLoad.cpp, DbControllerWrite.cpp and
// DbControllerLookup.cpp.

#include "catalogue/DbControllerInterface.h"

#include "catalogue/DbControllerSession.h"
#include "catalogue/StatusCodes.h"

namespace toroxa
{

CDbControllerInterface* CDbControllerInterface::GetInstance()
{
    // Never destroyed: screens and records may reach it until the process ends.
    static CDbControllerInterface* const instance = new CDbControllerInterface();
    return instance;
}

CDbControllerInterface::CDbControllerInterface()
    : m_dataSourceName(CatalogueDataSourceName()), m_lookupCache(std::make_unique<CLookupCache>())
{
}

CDbControllerInterface::~CDbControllerInterface() = default;

CatalogueErrorCallback CDbControllerInterface::SetErrorCallback(CatalogueErrorCallback callback)
{
    CatalogueErrorCallback previous = std::move(m_statusCallback);
    m_statusCallback = std::move(callback);
    return previous;
}

void CDbControllerInterface::SetQuestions(std::shared_ptr<ICatalogueQuestions> questions)
{
    m_questions = std::move(questions);
}

void CDbControllerInterface::SetConnectionTarget(std::optional<CConnectionTarget> target)
{
    m_target = std::move(target);
    m_lookupCache->ChangeDataSource();
    ForgetAlGapOrigins();
}

void CDbControllerInterface::SetTestHook(CatalogueHook hook)
{
    m_hook = std::move(hook);
}

CConnectionTarget CDbControllerInterface::GetConnectionTarget() const
{
    return m_target ? *m_target : CatalogueConnectionTarget();
}

CDbSession CDbControllerInterface::Connect() const
{
    return CDbSession(GetConnectionTarget(), m_hook, m_lookupCache.get());
}

CDbSession CDbControllerInterface::LookupSession() const
{
    CLookupChannel* channel = m_lookupCache->Borrow();
    if (!channel)
        return Connect();
    return CDbSession(*channel, GetConnectionTarget(), m_hook, *m_lookupCache);
}

void CDbControllerInterface::ForgetLookupAnswers() const
{
    m_lookupCache->Forget();
}

void CDbControllerInterface::SetWholeTableLookups(int questions)
{
    m_lookupCache->SetWholeTableAfter(questions);
}
static_assert(CDbControllerInterface::kDefaultWholeTableAfter == CLookupCache::kDefaultWholeTableAfter);

void CDbControllerInterface::SetReadAhead(bool on)
{
    m_lookupCache->SetReadAhead(on);
}

void CDbControllerInterface::TestConnection() const
{
    m_connectionProblem.clear();
    m_connectionFailure = 0;
    const int status = Guarded(
        [&]
        {
            try
            {
                CDbSession session = Connect();
            }
            catch (const CDbException& failure)
            {
                // The driver's own words; without any, what the wrapper knows
                // (which never holds a connection string).
                m_connectionProblem = failure.DriverText();
                if (m_connectionProblem.empty())
                {
                    const std::string what = failure.what();
                    const auto colon = what.find(": ");
                    m_connectionProblem = colon == std::string::npos ? what : what.substr(colon + 2);
                }
                throw;
            }
            return 0;
        });
    if (status != 0)
    {
        m_connectionFailure = status;
        if (m_connectionProblem.empty())
            m_connectionProblem = StatusText(status);
        throw static_cast<unsigned>(kStatusConnectFailed);
    }
}

void CDbControllerInterface::Report(const CStatus& status) const
{
    if (status != 0 && m_statusCallback)
        m_statusCallback(status);
}

int CDbControllerInterface::FreeCaches()
{
    ForgetLookupAnswers();
    m_vendors.clear();
    m_cores.clear();
    m_familyMaterials.clear();
    m_vendorMaterials.clear();
    m_insulations.clear();
    m_bobbins.clear();
    m_wires.clear();
    PublishWireList();
    PublishInsulationList();
    return 0;
}

const std::string& CDbControllerInterface::GetFirstInsulationName()
{
    m_currentInsulation = m_insulations.empty() ? std::string() : m_insulations.front()->GetMaterialName();
    return m_currentInsulation;
}

CAlGapValues& CDbControllerInterface::GetCurrentAlGapValues()
{
    GetAlGapValues(m_currentMaterial, m_currentVendor, m_currentPartNumber, m_alGapValues);
    return m_alGapValues;
}

int CDbControllerInterface::GetCurrentCore(CCore& out) const
{
    if (m_cores.empty())
        return 1;
    if (m_currentPartNumber.empty())
    {
        out = *m_cores.front();
        return 0;
    }
    const CCore* found = nullptr;
    for (const auto& core : m_cores)
        if (core->geometry.GetManufacturerPartNumber() == m_currentPartNumber)
            found = core.get();
    if (!found)
        return 1;
    out = *found;
    return 0;
}

void CDbControllerInterface::PublishWireList()
{
    WireList wires;
    wires.reserve(m_wires.size());
    for (const auto& wire : m_wires)
        wires.push_back(*wire);
    m_published.PublishWires(std::move(wires));
}

void CDbControllerInterface::PublishInsulationList(const CInsulation* without)
{
    InsulationList insulations;
    insulations.reserve(m_insulations.size());
    bool dropped = false;
    for (const auto& insulation : m_insulations)
    {
        if (without && !dropped && insulation->GetMaterialName() == without->GetMaterialName())
        {
            dropped = true;
            continue;
        }
        insulations.push_back(*insulation);
    }
    m_published.PublishInsulations(std::move(insulations));
}

} // namespace toroxa
