#pragma once
// Step 5 of the wizard: the bobbin of the chosen core part, the wire
// standard and wire type, and the winding list with the wire of every
// winding in one of three layouts (single wire, multistrand, foil).
//
// Cell edits are checked against the step's own copy of design 0 and never
// write design 0; the store writes the bobbin and the cells. A change of the
// wire standard or type reruns the winding proposal. Next runs the final
// design on a copy of design 0 (until the results were reached), makes its
// report design 0's report, copies the results into design 0, writes design
// 0's model file and opens the results.
//
// The winding list itself is CWindingList (WindingList.h); the proposal and
// the final design run through CWindingRedesign (WindingRedesign.h).

#include "catalogue/CoreRecords.h"
#include "wizard/steps/StepPresenter.h"
#include "wizard/steps/WindingList.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace toroxa
{

class CTransformerComponent;

class CBobbinStepPresenter : public CStepPresenter
{
public:
    static constexpr int kCorePartField = 10001;
    static constexpr int kWidthField = 10020;
    static constexpr int kHeightField = 10021;
    static constexpr int kLxField = 10022;
    static constexpr int kLyField = 10023;
    static constexpr int kBobbinCombo = 10067;
    static constexpr unsigned kHelpTopic = 107;
    static constexpr int kStepIndex = 4;

    using CellEditor = WindingCellEditor;
    using SRow = CWindingList::SRow;

    /// Runs the winding-split wizard over a copy of design 0; true when it
    /// ended with Finish and wrote its layout into the copy.
    using SplitOpener = std::function<bool(CTransformerComponent& split)>;

    explicit CBobbinStepPresenter(const SShellPorts& ports);
    ~CBobbinStepPresenter() override;

    // ---- What the page shows ----------------------------------------------
    /// The bobbin part numbers, sorted.
    const std::vector<std::string>& Bobbins() const { return m_bobbinList; }
    /// The part number the combo selects (the current bobbin's).
    std::string SelectedBobbin() const { return m_bobbin.GetBobbinPartNumber(); }
    const CBobbin& CurrentBobbin() const { return m_bobbin; }
    /// 0 single wire, 1 multistrand, 2 foil.
    int ShownWireType() const { return m_list.WireType(); }
    /// The checked wire type radio (-1: none).
    int CheckedWireType() const { return m_checkedWireType; }
    /// The checked standard radio: 0 AWG, 1 SWG, -1 none (foil).
    int CheckedStandard() const { return m_checkedStandard; }
    bool IsStandardEnabled() const { return m_list.WireType() != 2; }
    bool IsFoilEnabled() const { return m_foilEnabled; }
    bool IsToroid() const { return m_toroid; }
    bool IsNextEnabled() const { return m_nextEnabled; }
    /// The winding list's column titles and rows of the shown layout.
    const std::vector<std::string>& Columns() const { return m_list.Columns(); }
    const std::vector<SRow>& Rows() const { return m_list.Rows(); }
    /// The gauges the gauge cells offer (the catalogue's, by standard).
    const std::vector<std::string>& GaugeChoices() const { return m_list.GaugeChoices(); }
    CellEditor EditorFor(int column) const { return m_list.EditorFor(column, m_connected); }
    /// The winding layout's description ("Normal Layout" until the split
    /// wizard wrote one) and the winding position list it fills.
    const std::string& LayoutText() const { return m_layoutText; }
    const std::vector<std::string>& WindingPositions() const { return m_positions; }
    bool IsLayoutShown() const { return m_layoutShown; }
    /// "Split Windings..." applies to a transformer's windings only.
    bool IsSplitEnabled() const;
    /// The step's own copy of design 0 (null before the fill).
    const CMagComponent* Snapshot() const { return m_snapshot.get(); }

    /// The catalogue changed (a data-entry dialog closed): its bobbins and
    /// gauges are read again and the chosen bobbin found again by key; what
    /// the page holds and has not stored stays.
    void Reselect();

    // ---- The user's actions -----------------------------------------------
    void OnSelectBobbin(const std::string& partNumber);
    void OnSelectStandard(int standard);
    void OnSelectWireType(int type);
    /// The in-place editor of a winding cell closed with text.
    void OnCellChanged(int row, int column, const std::string& text);
    /// Next: store, the final design while the results were not reached,
    /// then the results.
    void OnNext();
    /// Back: store (its failure has told the user) and step 4 all the same.
    void OnBack();
    /// "Split Windings...": the split wizard over a copy of design 0. A
    /// finished split that differs from design 0's is taken; once the
    /// results were reached the user is asked first, and Yes lowers the
    /// reached step so that Next designs with it.
    void OnSplitWindings();
    void SetSplitOpener(SplitOpener opener) { m_splitOpener = std::move(opener); }

    /// The final design of design 0 with its report, results and model
    /// file; the reached step becomes 5. A design that ends with a status of
    /// the error class is shown in a box with the engines' reasons.
    void RunFinalDesign();

protected:
    void LoadValues() override;
    bool StoreValues() override;

private:
    CMagComponent* Design0() const;
    int ReachedStep() const;
    void SetReachedStep(int step);
    bool Connected() const;
    void FillBobbins(CMagComponent& component);
    void ShowSplit(const CMagComponent& component);
    void ShowBobbinSizes();
    void ApplyTemplateWireStandard(CMagComponent& component);
    void FillGaugeList(int standard);
    void SetupWindingList(int type);
    void SetWireTypeRadios(int type);
    void RaiseWindingMessages();
    bool RedesignWindings(int type, std::unique_ptr<CMagComponent> before = nullptr);
    void RenewSnapshot();
    void InvalidateResults();

    std::unique_ptr<CMagComponent> m_snapshot;
    CBobbin m_bobbin;
    bool m_hasBobbin = false;
    std::vector<CBobbin> m_catalogueBobbins;
    std::vector<std::string> m_bobbinList;
    CWindingList m_list;
    std::vector<std::string> m_positions;
    std::string m_layoutText = "Normal Layout";
    std::string m_family;
    SplitOpener m_splitOpener;
    int m_checkedWireType = 0;
    int m_checkedStandard = 0;
    bool m_foilEnabled = true;
    bool m_toroid = false;
    bool m_nextEnabled = true;
    bool m_connected = false;
    bool m_busy = false;
    bool m_layoutShown = false;
};

} // namespace toroxa
