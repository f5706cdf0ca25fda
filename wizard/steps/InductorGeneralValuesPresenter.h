#pragma once
// Step 2 of a DC inductor: the insulation material, the inductance and the
// current density of design 0. The first showing proposes the project
// template's insulation and current density; once the step was stored, the
// design's own values are shown.

#include "wizard/steps/StepPresenter.h"

#include <string>
#include <vector>

namespace toroxa
{

class CMagComponent;

class CInductorGeneralValuesPresenter : public CStepPresenter
{
public:
    static constexpr int kInsulationField = 10066;
    static constexpr int kInductanceField = 10074;
    static constexpr int kCurrentDensityField = 10084;
    static constexpr unsigned kHelpTopic = 116;

    /// One insulation of the list: name, breakdown (V/mm), thicknesses (mm).
    using Row = std::vector<std::string>;

    explicit CInductorGeneralValuesPresenter(const SShellPorts& ports);

    /// The column titles the list shows above the insulations.
    static const Row& TitleRow();
    /// The insulations the list offers, below its title row.
    const std::vector<Row>& Rows() const { return m_rows; }

    /// A row of the list was chosen: 0 is the title row, 1 the first
    /// insulation.
    void OnSelectInsulation(int row);
    /// The catalogue's insulations changed: the list is read again and a
    /// choice that is no longer listed is cleared; typed texts stay.
    void OnCatalogueChanged();
    /// The list row the chosen insulation is in (-1 for none).
    int SelectedRow() const;
    /// Why no material is selected when the design's or the template's is
    /// not in the catalogue (empty otherwise, and once one is chosen).
    const std::string& InsulationNote() const { return m_insulationNote; }

protected:
    void LoadValues() override;
    bool StoreValues() override;

private:
    void LoadRows(const CMagComponent& component);
    /// The name of the first row that begins with the text (any case), or "".
    std::string RowStartingWith(const std::string& text) const;
    bool IsFirstVisit(const CMagComponent& component) const;
    /// False when the user kept the earlier value (the field shows it again).
    bool SettleChange(int control, bool changed, const std::string& storedText);
    /// The value to write: the typed one, or the design's own when the field
    /// still shows the design's value unedited.
    double ValueToWrite(int control, double stored) const;

    std::vector<Row> m_rows;
    std::string m_insulationNote;
    std::vector<int> m_fromDesign;
};

} // namespace toroxa
