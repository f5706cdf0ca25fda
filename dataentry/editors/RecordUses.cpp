#include "dataentry/editors/RecordUses.h"

#include "util/TextCompare.h"
#include "util/TextHelpers.h"

#include <algorithm>

namespace toroxa
{
namespace
{

constexpr int kSlots = 5;

std::string SlotName(int slot)
{
    return slot == 0 ? "the design" : "copy " + std::to_string(slot);
}

std::string Joined(const std::vector<std::string>& items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return text;
}

} // namespace

SRecordUses CDocumentRecordUsers::MaterialUsers(const std::string& vendor, const std::string& name,
                                                const std::vector<std::string>& families) const
{
    SRecordUses uses;
    for (const std::string& family : families)
        for (const std::string& file : m_document.TemplatesNamingFamily(vendor, family))
            if (std::find(uses.templates.begin(), uses.templates.end(), file) == uses.templates.end())
                uses.templates.push_back(file);
    if (!m_document.HasDocument())
        return uses;
    for (int slot = 0; slot < kSlots; ++slot)
        if (const CMagComponent* design = m_document.GetComponent(slot))
        {
            const CCore& core = design->GetCore();
            if (core.GetMaterial().GetName() == name && core.GetManufacturer() == vendor)
                uses.designs.push_back(SlotName(slot));
        }
    return uses;
}

SRecordUses CDocumentRecordUsers::InsulationUsers(const std::string& name) const
{
    SRecordUses uses;
    uses.templates = m_document.TemplatesNamingInsulation(name);
    if (!m_document.HasDocument())
        return uses;
    for (int slot = 0; slot < kSlots; ++slot)
        if (const CMagComponent* design = m_document.GetComponent(slot))
            if (EqualsIgnoringCase(design->GetInsulation().GetMaterialName(), name))
                uses.designs.push_back(SlotName(slot));
    return uses;
}

std::string DeleteInUseQuestion(const std::string& shownName, const SRecordUses& uses, bool material)
{
    std::vector<std::string> users;
    if (uses.parts > 0)
        users.push_back(CountText(uses.parts, "catalogue part", "catalogue parts") +
                        (uses.alGapRows > 0
                             ? " (with " + CountText(uses.alGapRows, "AL/gap value", "AL/gap values") + ")"
                             : std::string()));
    else if (uses.alGapRows > 0)
        users.push_back(CountText(uses.alGapRows, "AL/gap value", "AL/gap values"));
    if (!uses.templates.empty())
        users.push_back(
            CountText(static_cast<long long>(uses.templates.size()), "design template", "design templates") +
            " (" + Joined(uses.templates) + ")");
    if (!uses.designs.empty())
        users.push_back("the open project (" + Joined(uses.designs) + ")");
    std::string text = shownName + " is used by " + Joined(users) + ".\n";
    if (uses.parts > 0 || uses.alGapRows > 0)
        text += "Deleting it also deletes those parts' rows for " + shownName +
                " and their AL/gap values; the parts stay, with their other materials.\n";
    if (material)
    {
        // A template names a vendor and family, not a material: its new
        // designs open on what of the family remains.
        if (!uses.templates.empty())
            text += "New designs from those templates will then open on their family's other materials, or, "
                    "where it has none left, on what the catalogue still holds (the core step says so).\n";
        if (!uses.designs.empty())
            text += "The project's designs will then ask for another material before they go on.\n";
    }
    else if (!uses.templates.empty() || !uses.designs.empty())
        text += std::string(uses.templates.empty() ? "The project's designs"
                                                   : "New designs and the project's designs") +
                " will then ask for another insulation material before they go on.\n";
    return text + "Do you want to delete " + shownName + "?";
}

} // namespace toroxa
