#include "dataentry/editors/EntryFormPresenters.h"

#include "dataentry/editors/RecordEditorPresenter.h"

#include "catalogue/AlGapRules.h"
#include "catalogue/StatusCodes.h"
#include "catalogue/StorableText.h"
#include "ports/NumberField.h"
#include "util/TextCompare.h"

#include <algorithm>
#include <utility>

namespace toroxa
{
namespace
{

std::vector<std::string> VendorNames(IEditorCatalogue& catalogue)
{
    std::vector<std::string> names;
    for (const auto& vendor : catalogue.GetVendors())
        if (!ContainsIgnoringCase(names, vendor->GetVendorName()))
            names.push_back(vendor->GetVendorName());
    return SortedEntries(names);
}

// The title row and one row per material, by name; names receives the first
// column.
std::vector<std::vector<std::string>> MaterialRows(std::vector<const CMaterial*> materials,
                                                   std::vector<std::string>& names)
{
    std::stable_sort(materials.begin(), materials.end(),
                     [](const CMaterial* a, const CMaterial* b) { return LessIgnoringCase(a->GetName(), b->GetName()); });
    std::vector<std::vector<std::string>> rows = {MaterialTitleRow()};
    names.assign(1, MaterialTitleRow().front());
    for (const CMaterial* material : materials)
    {
        rows.push_back(MaterialRow(*material));
        names.push_back(material->GetName());
    }
    return rows;
}

// The rows of the materials of the controller's current vendor and family.
std::vector<std::vector<std::string>> FamilyMaterialRows(IPartCatalogue& catalogue,
                                                         std::vector<std::string>& names)
{
    std::vector<const CMaterial*> materials;
    for (const auto& material : catalogue.GetFamilyMaterials())
        materials.push_back(material.get());
    return MaterialRows(std::move(materials), names);
}

// The index of entry in entries (letter case counts), else fallback.
int IndexOr(const std::vector<std::string>& entries, const std::string& entry, int fallback)
{
    const auto found = std::find(entries.begin(), entries.end(), entry);
    return found == entries.end() || entry.empty() ? fallback : static_cast<int>(found - entries.begin());
}

// Row 0 of a material list holds the titles: choosing it chooses the first
// material, or nothing when there is none.
void SkipTitleRow(IEntryFormView& view, int list, std::size_t rows)
{
    if (view.GetSelection(list) == 0)
        view.SetSelection(list, rows > 1 ? 1 : -1);
}

std::string SelectedEntry(const IEntryFormView& view, int list, const std::vector<std::string>& entries,
                          bool titleRow)
{
    const int index = view.GetSelection(list);
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size() || (titleRow && index == 0))
        return {};
    return entries[static_cast<std::size_t>(index)];
}

bool NotNumber(const std::string& text)
{
    return text.empty() || !IsNumber(text);
}

// A row of the form named as the list shows it, counted from 1.
std::string FormRow(std::size_t row)
{
    return "row " + std::to_string(row + 1);
}

} // namespace

// --- AL and gap values ----------------------------------------------------

CAlGapPresenter::CAlGapPresenter(IAlGapView& view, IMessagePort& messages, IPartCatalogue& catalogue)
    : m_view(view), m_messages(messages), m_catalogue(catalogue)
{
}

std::string CAlGapPresenter::Selected(int list) const
{
    return SelectedEntry(m_view, list, m_entries.at(static_cast<std::size_t>(list)), list == kAlGapMaterial);
}

void CAlGapPresenter::SetList(int list, std::vector<std::string> entries)
{
    m_entries.at(static_cast<std::size_t>(list)) = SortedEntries(std::move(entries));
    m_view.SetChoices(list, m_entries.at(static_cast<std::size_t>(list)));
}

// The form opens on the vendors alone: the families, materials and parts
// follow the vendor chosen, never a choice another screen left in the
// catalogue.
void CAlGapPresenter::Initialise()
{
    m_view.EnableList(kAlGapCorePart, false);
    SetList(kAlGapVendor, VendorNames(m_catalogue));
    m_view.SetSelection(kAlGapVendor, -1);
    SetList(kAlGapFamily, {});
    m_view.SetSelection(kAlGapFamily, -1);
    m_view.SetRows(kAlGapMaterial, MaterialRows({}, m_entries[kAlGapMaterial]));
    m_view.SetSelection(kAlGapMaterial, -1);
    SetList(kAlGapCorePart, {});
}

void CAlGapPresenter::FillFamilies(const std::string& chosen)
{
    std::vector<std::string> families;
    for (const auto& core : m_catalogue.GetCores())
        if (!ContainsIgnoringCase(families, core->GetFamilyName()))
            families.push_back(core->GetFamilyName());
    SetList(kAlGapFamily, families);
    const std::string current = chosen.empty() ? m_catalogue.GetCurrentFamily() : chosen;
    m_view.SetSelection(kAlGapFamily, IndexOr(m_entries[kAlGapFamily], current, families.empty() ? -1 : 0));
}

void CAlGapPresenter::FillMaterials(const std::string& chosen)
{
    m_view.SetRows(kAlGapMaterial, FamilyMaterialRows(m_catalogue, m_entries[kAlGapMaterial]));
    const std::size_t rows = m_entries[kAlGapMaterial].size();
    m_view.SetSelection(kAlGapMaterial, IndexOr(m_entries[kAlGapMaterial], chosen, rows > 1 ? 1 : -1));
    if (!chosen.empty() && Selected(kAlGapMaterial) != chosen)
        m_view.SetSelection(kAlGapMaterial, rows > 1 ? 1 : -1);
}

void CAlGapPresenter::FillCoreParts()
{
    std::vector<std::string> parts;
    if (const CStatus read = m_catalogue.GetPartNumbersForMaterial(parts); read != kStatusOk)
    {
        // Part of a list is no list: no part is offered to save AL values for.
        parts.clear();
        TellUnreadList(m_messages, "core parts of the material " + VisibleText(Selected(kAlGapMaterial)),
                       read, "No part is offered until they are read.");
    }
    SetList(kAlGapCorePart, parts);
}

// The lists follow the chosen vendor: its own families (the family chosen
// before when it has one, else its first), the materials of that family and
// their parts. A vendor without cores, a family without materials are told
// by the catalogue; nothing else is.
void CAlGapPresenter::OnSelchangeVendor()
{
    const std::string family = Selected(kAlGapFamily);
    const std::string material = Selected(kAlGapMaterial);
    m_view.EnableList(kAlGapCorePart, true);
    SetList(kAlGapCorePart, {});
    if (Selected(kAlGapVendor).empty() || m_catalogue.SelectVendor(Selected(kAlGapVendor)) != 0)
        return;
    FillFamilies(family);
    ShowFamily(material);
}

void CAlGapPresenter::OnSelchangeFamily()
{
    ShowFamily(Selected(kAlGapMaterial));
}

// The chosen family's materials (material when the family has it) and the
// parts of the chosen one.
void CAlGapPresenter::ShowFamily(const std::string& material)
{
    SetList(kAlGapCorePart, {});
    if (Selected(kAlGapVendor).empty() || Selected(kAlGapFamily).empty())
        return;
    m_catalogue.SelectFamily(Selected(kAlGapFamily));
    FillMaterials(material);
    if (!Selected(kAlGapMaterial).empty() && m_catalogue.SelectMaterial(Selected(kAlGapMaterial)) == 0)
        FillCoreParts();
}

void CAlGapPresenter::OnSelchangeMaterial()
{
    SkipTitleRow(m_view, kAlGapMaterial, m_entries[kAlGapMaterial].size());
    SetList(kAlGapCorePart, {});
    if (Selected(kAlGapVendor).empty() || Selected(kAlGapMaterial).empty())
        return;
    if (m_catalogue.SelectMaterial(Selected(kAlGapMaterial)) != 0)
        return;
    FillCoreParts();
}

CAlGapPresenter::STyped CAlGapPresenter::TypedRows(std::string& faults) const
{
    STyped typed;
    const auto rows = m_view.GetPairRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const std::string al = TrimLeft(rows[i][0]);
        const std::string gap = TrimLeft(rows[i][1]);
        if (al.empty() && gap.empty())
            continue;
        const std::string where = "\nRow " + std::to_string(i + 1) + ": ";
        if (NotNumber(al))
            faults += NotNumberLine(where + "Invalid Al Values", al);
        if (NotNumber(gap))
            faults += NotNumberLine(where + "Invalid Gap Values", gap);
        if (NotNumber(al) || NotNumber(gap))
            continue;
        // A row typed again is the same row.
        const SAlGapRow row{NumberValue(al), NumberValue(gap)};
        if (std::any_of(typed.rows.begin(), typed.rows.end(),
                        [&](const SAlGapRow& earlier)
                        { return earlier.al == row.al && earlier.gap == row.gap; }))
            continue;
        typed.rows.push_back(row);
        typed.formRows.push_back(i);
    }
    return typed;
}

std::vector<SAlGapRow> CAlGapPresenter::StoredRows() const
{
    CAlGapValues stored;
    std::vector<SAlGapRow> rows;
    if (m_catalogue.GetAlGapValues(Selected(kAlGapMaterial), Selected(kAlGapVendor), Selected(kAlGapCorePart),
                                   stored) == kStatusOk)
        rows = AlGapRowsFollowed(stored);
    return rows;
}

std::optional<double> CAlGapPresenter::WindowHeight() const
{
    for (const auto& core : m_catalogue.GetCores())
        if (core->geometry.GetManufacturerPartNumber() == Selected(kAlGapCorePart) &&
            core->GetManufacturer() == Selected(kAlGapVendor))
            return core->geometry.GetWindowHeight();
    return std::nullopt;
}

int CAlGapPresenter::ValidateEntries()
{
    for (int list : {kAlGapFamily, kAlGapMaterial, kAlGapVendor, kAlGapCorePart})
        if (TrimLeft(Selected(list)).empty())
            return ResourceString::FillRequired;
    std::string faults;
    const STyped typed = TypedRows(faults);
    // The rules every writer of the rows keeps, with the part's stored rows.
    const auto name = [&](std::size_t row) { return FormRow(typed.formRows.at(row)); };
    for (const SAlGapFault& fault : AlGapFaults(typed.rows, StoredRows(), std::nullopt, WindowHeight()))
    {
        std::string line = AlGapRefusal(fault, typed.rows, name) + ".";
        line.front() = 'R';
        faults += "\n" + line;
    }
    if (faults.empty())
        return 0;
    m_messages.Show(AppMessage::FaultyValues, 0, faults);
    return static_cast<int>(AppMessage::FaultyValues);
}

void CAlGapPresenter::OnSave()
{
    const int result = ValidateEntries();
    if (result == ResourceString::FillRequired)
        m_messages.ShowResourceError(static_cast<ResourceString::Id>(result));
    if (result != 0)
        return;
    CAlGapValues values;
    values.SetManufacturer(Selected(kAlGapVendor));
    values.SetMaterialName(Selected(kAlGapMaterial));
    values.SetManufacturerPartNumber(Selected(kAlGapCorePart));
    std::string unused;
    const STyped typed = TypedRows(unused);
    for (const SAlGapRow& row : typed.rows)
        values.AddPair(row.al, row.gap);
    if (!ConfirmWithoutUngapped(typed))
        return;
    // A save without rows is the catalogue's to refuse: it says that nothing
    // was stored.
    const CStatus status = m_catalogue.SaveAlGapValues(values);
    if (status == kStatusOk)
        m_messages.Show(AppMessage::AlGapSaved, 0);
    else
        ReportFailedWrite(m_messages, status, AppMessage::RecordNotSaved);
}

bool CAlGapPresenter::ConfirmWithoutUngapped(const STyped& typed)
{
    const auto withoutGap = [](const SAlGapRow& row) { return row.gap == 0.0; };
    if (typed.rows.empty() || std::any_of(typed.rows.begin(), typed.rows.end(), withoutGap))
        return true;
    const std::vector<SAlGapRow> stored = StoredRows();
    if (std::any_of(stored.begin(), stored.end(), withoutGap))
        return true;
    // What a design does with these rows (engine/CoreModel.cpp: UngappedAl,
    // PublishedFringing).
    std::string rows;
    for (std::size_t i = 0; i < typed.rows.size(); ++i)
        rows += (rows.empty() ? "" : ", ") + FormRow(typed.formRows[i]) + " (" + AlGapRowText(typed.rows[i]) +
                ")";
    const std::string question =
        "The catalogue holds no AL without gap (gap 0) of " + Selected(kAlGapCorePart) + " in " +
        Selected(kAlGapMaterial) +
        ", and none is typed. A design then works out the AL without gap from the "
        "material's permeability and the core's size, and from it the gap it needs; at the gap of each of "
        "these rows it gives the row's AL where that AL is below the AL it worked out, and leaves the row "
        "out where not: " +
        rows +
        ". Step 4 shows the AL of the row with the smallest gap as the part's AL."
        "\n\nSave the AL and gap values all the same?";
    return m_messages.ShowText(question, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// --- Core-loss data -------------------------------------------------------

CCoreLossPresenter::CCoreLossPresenter(ICoreLossView& view, IMessagePort& messages, IPartCatalogue& catalogue)
    : m_view(view), m_messages(messages), m_catalogue(catalogue)
{
}

std::string CCoreLossPresenter::Selected(int list) const
{
    return list == kLossManufacturer ? SelectedEntry(m_view, list, m_manufacturers, false)
                                     : SelectedEntry(m_view, list, m_materials, true);
}

void CCoreLossPresenter::Initialise()
{
    m_view.SetGridRowCount(100);
    m_view.SetColumnHeader(1, "Frequency");
    m_view.SetColumnHeader(2, "Coreloss");
    m_view.SetColumnHeader(3, "B Val");
    m_manufacturers = VendorNames(m_catalogue);
    m_view.SetChoices(kLossManufacturer, m_manufacturers);
    m_view.SetSelection(kLossManufacturer, IndexOr(m_manufacturers, m_catalogue.GetCurrentVendor(), -1));
    FillMaterialCombo();
}

// Every material of the chosen vendor, whatever family another dialog chose.
void CCoreLossPresenter::FillMaterialCombo()
{
    std::vector<CMaterial> materials;
    if (const std::string vendor = Selected(kLossManufacturer); !vendor.empty())
        if (const CStatus read = m_catalogue.GetMaterialsOfVendor(vendor, materials); read != kStatusOk)
        {
            // Part of a list is no list: no material is offered to add rows to.
            materials.clear();
            TellUnreadList(m_messages, "materials of " + VisibleText(vendor), read,
                           "No material is offered until they are read.");
        }
    std::vector<const CMaterial*> listed;
    for (const CMaterial& material : materials)
        listed.push_back(&material);
    m_view.SetRows(kLossMaterial, MaterialRows(std::move(listed), m_materials));
}

void CCoreLossPresenter::OnSelchangeManufacturer()
{
    FillMaterialCombo();
}

void CCoreLossPresenter::OnSelchangeMaterial()
{
    SkipTitleRow(m_view, kLossMaterial, m_materials.size());
}

int CCoreLossPresenter::ValidateGrid()
{
    if (TrimLeft(Selected(kLossManufacturer)).empty() || TrimLeft(Selected(kLossMaterial)).empty())
        return ResourceString::FillRequired;
    std::string faults;
    const int rows = m_view.GetGridRowCount();
    if (rows <= 0)
        faults += "\nNo Frequency to Add.";
    const auto rowTexts = [&](int row) {
        return std::array<std::string, 3>{TrimLeft(m_view.GetCell(row, 1)), TrimLeft(m_view.GetCell(row, 2)),
                                          TrimLeft(m_view.GetCell(row, 3))};
    };
    for (int row = 1; row <= rows; ++row)
    {
        const auto texts = rowTexts(row);
        const bool empty = texts[0].empty() && texts[1].empty() && texts[2].empty();
        // A row repeated further down is blanked there.
        for (int later = row + 1; !empty && later <= rows; ++later)
            if (rowTexts(later) == texts)
                for (int column = 1; column <= 3; ++column)
                    m_view.SetCell(later, column, " ");
        if (empty)
            continue;
        if (NotNumber(texts[0]))
            faults += NotNumberLine("\nInvalid Freq Values ", texts[0]);
        if (NotNumber(texts[1]))
            faults += NotNumberLine("\nInvalid CoreLoss Values ", texts[1]);
        if (NotNumber(texts[2]))
            faults += NotNumberLine("\nInvalid BVal Values ", texts[2]);
    }
    if (faults.empty())
        return 0;
    m_messages.Show(AppMessage::FaultyValues, 0, faults);
    return static_cast<int>(AppMessage::FaultyValues);
}

void CCoreLossPresenter::OnSave()
{
    const int result = ValidateGrid();
    if (result == ResourceString::FillRequired)
        m_messages.ShowResourceError(static_cast<ResourceString::Id>(result));
    if (result != 0)
        return;
    // Rows of one frequency text form a group; every group becomes a point
    // of one record, so that the rows are written together or not at all.
    CCoreLossFigures figures;
    figures.SetMaterialName(Selected(kLossMaterial));
    figures.SetManufacturer(Selected(kLossManufacturer));
    const int rows = m_view.GetGridRowCount();
    std::vector<std::string> grouped;
    for (int row = 1; row <= rows; ++row)
    {
        const std::string frequency = TrimLeft(m_view.GetCell(row, 1));
        if (std::find(grouped.begin(), grouped.end(), frequency) != grouped.end())
            continue;
        grouped.push_back(frequency);
        CCoreLossFigures group;
        const double value = NumberValue(frequency);
        for (int other = row; other <= rows; ++other)
        {
            const std::string loss = TrimLeft(m_view.GetCell(other, 2));
            const std::string flux = TrimLeft(m_view.GetCell(other, 3));
            if (TrimLeft(m_view.GetCell(other, 1)) == frequency && !frequency.empty() && !loss.empty()
                && !flux.empty())
                group.AddPoint(value, NumberValue(loss), NumberValue(flux));
        }
        for (const SCoreLossPoint& point : group.GetPoints())
            figures.GetPoints().push_back(point);
    }
    if (figures.GetPoints().empty())
        return;
    const CStatus status = m_catalogue.InsertCoreLossFigures(figures);
    if (status == kStatusOk)
        m_view.ClearGrid();
    else if (status == kStatusWriteFailed || CatalogueToldUser(status))
        m_messages.Show(status == kStatusWriteFailed ? AppMessage::WriteFailed : AppMessage::LossDataFailed,
                        0);
    else
        ReportFailedWrite(m_messages, status, AppMessage::RecordNotSaved);
}

} // namespace toroxa
