#include "results/models/SubcircuitWriter.h"

#include "model/ModelNames.h"

namespace toroxa
{

ModelClock LocalModelClock()
{
    return []
    {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return local;
    };
}

CSubcircuitWriter::CSubcircuitWriter(const CModelFolder& folder, ModelClock clock)
    : m_folder(folder), m_clock(clock ? std::move(clock) : LocalModelClock())
{
}

SModelWriteResult CSubcircuitWriter::Store(const CMagComponent& component, const SModelText& text) const
{
    SModelWriteResult result;
    const std::string& name = component.GetName();
    if (IsValidModelName(name))
        result.path = m_folder.ModelFilePath(name);
    if (!text.ok)
    {
        m_folder.RemoveModelFile(name);
        result.error = text.error;
        return result;
    }
    std::string error;
    if (!m_folder.WriteModelFile(name, text.text, error))
    {
        m_folder.RemoveModelFile(name);
        result.error = "The model file could not be written: " + error + ".";
        return result;
    }
    result.ok = true;
    return result;
}

SModelWriteResult CSubcircuitWriter::WritePowerSubcircuit(const CTransformerComponent& component) const
{
    return Store(component, PowerSubcircuitText(component, m_clock()));
}

SModelWriteResult CSubcircuitWriter::WriteForwardSubcircuit(const CTransformerComponent& component) const
{
    return Store(component, ForwardSubcircuitText(component, m_clock()));
}

SModelWriteResult CSubcircuitWriter::WriteFlybackSubcircuit(const CTransformerComponent& component) const
{
    return Store(component, FlybackSubcircuitText(component, m_clock()));
}

SModelWriteResult CSubcircuitWriter::WriteInductorSubcircuit(const CInductorComponent& component) const
{
    return Store(component, InductorSubcircuitText(component, m_clock()));
}

SModelWriteResult CSubcircuitWriter::WriteSubcircuit(int kind, const CMagComponent& component) const
{
    return Store(component, SubcircuitTextForKind(kind, component, m_clock()));
}

} // namespace toroxa
