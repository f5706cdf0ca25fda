#pragma once
// The two entry forms of the catalogue: AL and gap values of a core part,
// and core-loss data of a material. They only collect values and save them:
// no browsing, no New, Reset or Delete.

#include "dataentry/editors/EditorPorts.h"

#include "catalogue/AlGapRules.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace toroxa
{

/// The lists of an entry form; material lists begin with a title row.
class IEntryFormView
{
public:
    virtual ~IEntryFormView() = default;
    virtual void SetChoices(int list, const std::vector<std::string>& entries) = 0;
    /// The rows of a multi-column list (row 0 the titles).
    virtual void SetRows(int list, const std::vector<std::vector<std::string>>& rows) = 0;
    virtual int GetSelection(int list) const = 0;
    virtual void SetSelection(int list, int index) = 0;
    virtual void EnableList(int list, bool enable) = 0;
};

/// The lists of the AL/gap form.
enum AlGapList : int
{
    kAlGapVendor,
    kAlGapFamily,
    kAlGapMaterial,
    kAlGapCorePart,
};

class IAlGapView : public IEntryFormView
{
public:
    /// The value list's rows: AL text, gap text.
    virtual std::vector<std::array<std::string, 2>> GetPairRows() const = 0;
    /// Appends a row of two empty cells.
    virtual void AppendPairRow() = 0;
};

class CAlGapPresenter
{
public:
    CAlGapPresenter(IAlGapView& view, IMessagePort& messages, IPartCatalogue& catalogue);

    void Initialise();
    void OnSelchangeVendor();
    void OnSelchangeFamily();
    void OnSelchangeMaterial();
    void OnDblclkValueList() { m_view.AppendPairRow(); }
    void OnSave();
    /// 0, 1002 (shown) or ResourceString::FillRequired. A row whose texts
    /// are no numbers, or that breaks the AL/gap rules with the other rows
    /// typed and the part's stored ones (AlGapRules.h), is refused, naming
    /// the row and its cause.
    int ValidateEntries();

    std::string Selected(int list) const;

private:
    void SetList(int list, std::vector<std::string> entries);
    // The part numbers of the controller's current material, vendor and
    // family into the core-part list.
    void FillCoreParts();
    // The families of the controller's current vendor, chosen (or the
    // controller's current family, else the first) selected.
    void FillFamilies(const std::string& chosen);
    // The materials of the controller's current family, chosen (else the
    // first) selected.
    void FillMaterials(const std::string& chosen);
    void ShowFamily(const std::string& material);
    // The rows typed whose texts are numbers (a row typed again once), with
    // their rows in the form; the lines of the others go to faults.
    struct STyped
    {
        std::vector<SAlGapRow> rows;
        std::vector<std::size_t> formRows;
    };
    STyped TypedRows(std::string& faults) const;
    // The part's rows the catalogue holds that designs follow (none when they cannot be read:
    // the catalogue judges them again as it saves).
    std::vector<SAlGapRow> StoredRows() const;
    // The window height of the part's core among the vendor's cores (none where the list lacks it).
    std::optional<double> WindowHeight() const;
    // Asks, where neither the rows typed nor the stored ones give the AL
    // without gap, whether to save the rows with a gap all the same, telling
    // what a design does with each; true when not asked or the user says Yes.
    bool ConfirmWithoutUngapped(const STyped& typed);

    IAlGapView& m_view;
    IMessagePort& m_messages;
    IPartCatalogue& m_catalogue;
    std::array<std::vector<std::string>, 4> m_entries;
};

/// The lists of the core-loss form.
enum CoreLossList : int
{
    kLossManufacturer,
    kLossMaterial,
};

class ICoreLossView : public IEntryFormView, public ILossGridView
{
};

class CCoreLossPresenter
{
public:
    CCoreLossPresenter(ICoreLossView& view, IMessagePort& messages, IPartCatalogue& catalogue);

    void Initialise();
    void OnSelchangeManufacturer();
    void OnSelchangeMaterial();
    void OnSave();
    /// 0, 1002 (shown) or ResourceString::FillRequired. Rows repeating an earlier
    /// row are blanked.
    int ValidateGrid();

    std::string Selected(int list) const;

private:
    void FillMaterialCombo();

    ICoreLossView& m_view;
    IMessagePort& m_messages;
    IPartCatalogue& m_catalogue;
    std::vector<std::string> m_manufacturers;
    std::vector<std::string> m_materials; // entry 0 the title row
};

} // namespace toroxa
