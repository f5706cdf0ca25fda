// The winding list of step 5 on its own, on components built by hand: the
// rows of each kind and layout, the reading of typed cells, the write into
// the wires and the engine's warnings.

#include "wizard/steps/WindingList.h"

#include "model/InductorComponent.h"
#include "model/TransformerComponent.h"
#include "ports/NumberField.h"

#include <gtest/gtest.h>

namespace toroxa
{
namespace
{

using Outcome = CWindingList::CellOutcome;
using Refusal = CWindingList::CellRefusal;

CWinding WindingOfGauge(int gauge)
{
    CWinding winding;
    winding.GetWire().SetGaugeOnly(gauge);
    winding.GetWire().SetStrands(3);
    winding.GetWire().SetFoilHeight(0.2);
    winding.GetWire().SetFoilWidth(5.0);
    return winding;
}

/// A forward transformer: primary, two secondaries and the reset winding.
CTransformerComponent Forward()
{
    CTransformerComponent t;
    t.SetKind(kForwardSingleSwitch);
    t.GetPrimaryWinding() = WindingOfGauge(20);
    t.GetSecondaryWindings() = {WindingOfGauge(22), WindingOfGauge(24)};
    t.SetResetWinding(WindingOfGauge(26));
    t.ResetWindingPresent = true;
    return t;
}

CInductorComponent Inductor()
{
    CInductorComponent i;
    i.SetKind(kDcInductor);
    i.Windings = {WindingOfGauge(20), WindingOfGauge(22)};
    return i;
}

std::vector<std::string> Names(const CWindingList& list)
{
    std::vector<std::string> names;
    for (const auto& row : list.Rows())
        names.push_back(row.name);
    return names;
}

TEST(WindingListTest, RowsAndColumnsOfEachKindAndLayout)
{
    const CTransformerComponent forward = Forward();
    const CInductorComponent inductor = Inductor();
    CWindingList list;
    list.Show(forward, SINGLE_WIRE);
    EXPECT_EQ(list.Columns(), (std::vector<std::string>{"Winding Name", "Gauge"}));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"P0", "S0", "S1", "Reset"}));
    EXPECT_EQ(list.Rows()[3].cells, std::vector<std::string>{"26"});

    list.Show(forward, MULTISTRAND);
    EXPECT_EQ(list.Rows()[1].cells, (std::vector<std::string>{"22", "3"}));

    list.Show(forward, FOIL);
    EXPECT_EQ(list.Columns(), (std::vector<std::string>{"Winding Name", "Thickness", "Width"}));
    EXPECT_EQ(list.Rows()[0].cells, (std::vector<std::string>{"200m", "5"}));

    // An inductor lists its first winding only, unless in foil.
    list.Show(inductor, MULTISTRAND);
    EXPECT_EQ(Names(list), std::vector<std::string>{"Winding0"});
    list.Show(inductor, FOIL);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Winding0", "Winding1"}));

    // A type outside the three keeps the rows it had.
    list.Show(forward, 7);
    EXPECT_EQ(list.WireType(), 7);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Winding0", "Winding1"}));
}

TEST(WindingListTest, TypedCellsAgainstTheShownWire)
{
    std::vector<CWire> wires(4);
    wires[0].SetGaugeOnly(22);
    wires[1].SetGaugeOnly(20);
    wires[2].SetGaugeOnly(22);
    wires[3].SetGaugeOnly(30);
    wires[3].SetWireType("swg");

    struct SCase
    {
        WIRE layout;
        int column;
        std::string text;
        Outcome outcome;
        Refusal refusal;
        std::string reason = {}; ///< the number reader's, for a refused number
        int strands = 0;         ///< a changed strand count
    };
    using F = NumberFault;
    const std::vector<SCase> cases{
        {SINGLE_WIRE, 1, "22", Outcome::Changed, {}},
        {SINGLE_WIRE, 1, " 22 ", Outcome::Changed, {}},
        {SINGLE_WIRE, 1, "20", Outcome::Unchanged, {}},
        {SINGLE_WIRE, 1, "30", Outcome::Refused, Refusal::GaugeNotOffered},
        {SINGLE_WIRE, 2, "22", Outcome::Ignored, {}},
        // A strand count is a whole number, never cut at its first
        // character that is no digit.
        {MULTISTRAND, 2, "12", Outcome::Changed, {}, {}, 12},
        {MULTISTRAND, 2, "1e3", Outcome::Changed, {}, {}, 1000},
        {MULTISTRAND, 2, "3", Outcome::Unchanged, {}},
        {MULTISTRAND, 2, "3.0", Outcome::Unchanged, {}},
        {MULTISTRAND, 2, "12abc", Outcome::Refused, Refusal::BadStrands, NumberFaultText(F::UnknownText)},
        {MULTISTRAND, 2, "2,5", Outcome::Refused, Refusal::BadStrands, NumberFaultText(F::Comma)},
        {MULTISTRAND, 2, "1.5", Outcome::Refused, Refusal::BadStrands, NumberFaultText(F::NotWhole)},
        {MULTISTRAND, 2, "1 000", Outcome::Refused, Refusal::BadStrands, NumberFaultText(F::UnknownText)},
        {MULTISTRAND, 2, "2k", Outcome::Refused, Refusal::BadStrands, NumberFaultText(F::Scaled)},
        {MULTISTRAND, 2, "99999999999", Outcome::Refused, Refusal::BadStrands, NumberFaultText(F::TooLarge)},
        {MULTISTRAND, 2, "inf", Outcome::Refused, Refusal::BadStrands, NumberFaultText(F::TooLarge)},
        {MULTISTRAND, 2, "+-5", Outcome::Refused, Refusal::BadStrands, NumberFaultText(F::TwoSigns)},
        {MULTISTRAND, 2, "0", Outcome::Refused, Refusal::BadStrands},
        {MULTISTRAND, 2, " x1", Outcome::Refused, Refusal::BadStrands},
        {MULTISTRAND, 2, "123456789", Outcome::Refused, Refusal::BadStrands, NumberFaultText(F::TooLarge)},
        {FOIL, 1, "0.1", Outcome::Changed, {}},
        {FOIL, 1, "0", Outcome::Refused, Refusal::BadFoilThickness},
        {FOIL, 1, "2q", Outcome::Refused, Refusal::BadFoilThickness, NumberFaultText(F::UnknownText)},
        {FOIL, 2, "0", Outcome::Changed, {}},
        {FOIL, 2, "-1", Outcome::Refused, Refusal::BadFoilWidth},
    };
    const CTransformerComponent shown = Forward();
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.layout) + " '" + c.text + "'");
        CWindingList list;
        list.Show(shown, c.layout);
        list.OfferGauges(wires, AWG);
        ASSERT_EQ(list.GaugeChoices(), (std::vector<std::string>{"20", "22"}));
        const CWindingList::SCellEdit edit = list.ReadCell(shown, 0, c.column, c.text, {});
        EXPECT_EQ(edit.outcome, c.outcome);
        EXPECT_EQ(edit.changed != nullptr, c.outcome == Outcome::Changed);
        if (c.outcome == Outcome::Refused)
        {
            EXPECT_EQ(edit.refusal, c.refusal);
            EXPECT_EQ(edit.reason, c.reason);
        }
        if (c.strands != 0 && edit.changed)
        {
            const CWire& wire =
                static_cast<CTransformerComponent&>(*edit.changed).GetPrimaryWinding().GetWire();
            EXPECT_EQ(wire.GetStrands(), c.strands);
            EXPECT_EQ(edit.newText, std::to_string(c.strands));
        }
        if (c.outcome != Outcome::Ignored)
        {
            EXPECT_EQ(edit.oldText, list.Rows()[0].cells[static_cast<std::size_t>(c.column - 1)]);
        }
    }

    // A change lands in the copy only, the strands of the wire kept.
    CWindingList list;
    list.Show(shown, MULTISTRAND);
    list.OfferGauges(wires, AWG);
    CWindingList::SCellEdit edit = list.ReadCell(shown, 1, 1, "20", {});
    ASSERT_EQ(edit.outcome, Outcome::Changed);
    const CWire& changed =
        static_cast<CTransformerComponent&>(*edit.changed).GetSecondaryWindings()[0].GetWire();
    EXPECT_EQ(changed.GetGauge(), 20);
    EXPECT_EQ(changed.GetStrands(), 3);
    EXPECT_EQ(shown.GetSecondaryWindings()[0].GetWire().GetGauge(), 22);
    EXPECT_EQ(list.ReadCell(shown, 4, 1, "20", {}).outcome, Outcome::Ignored);
}

TEST(WindingListTest, WriteIntoSetsTheLayoutAndEveryListedWire)
{
    CTransformerComponent design = Forward();
    design.SetWireStandard(SWG);
    CWindingList list;
    list.Show(design, MULTISTRAND);
    list.SetCell(0, 1, "30");
    list.SetCell(3, 2, "7");
    list.WriteInto(design, {});
    EXPECT_EQ(design.GetWireType(), MULTISTRAND);
    EXPECT_EQ(design.GetPrimaryWinding().wireKind, MULTISTRAND);
    EXPECT_EQ(design.GetPrimaryWinding().GetWire().GetGauge(), 30);
    EXPECT_EQ(design.GetResetWinding().GetWire().GetStrands(), 7);
    for (CWinding* w : WindingsInRowOrder(design))
        EXPECT_EQ(w->GetWire().GetWireType(), "SWG");

    list.Show(design, FOIL);
    list.SetCell(1, 1, "0.5");
    list.WriteInto(design, {});
    EXPECT_EQ(design.GetWireType(), FOIL);
    EXPECT_DOUBLE_EQ(design.GetSecondaryWindings()[0].GetWire().GetFoilHeight(), 0.5);
}

TEST(WindingListTest, EngineWarningsOnePerWindingAndNoneForFoil)
{
    CTransformerComponent design = Forward();
    design.GetPrimaryWinding().flags = kFlagPrimaryNoLayout;
    design.GetSecondaryWindings()[0].flags = kFlagNoWireLargeEnough | kFlagSkinDepthExceeded;
    design.GetSecondaryWindings()[1].flags = kFlagNoWireLargeEnough;
    CWindingList list;
    list.Show(design, SINGLE_WIRE);
    const auto warnings = list.Warnings(design);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0].kind, CWindingList::WarningKind::PrimaryNoLayout);
    EXPECT_TRUE(warnings[0].holdsNext);
    EXPECT_EQ(warnings[1].kind, CWindingList::WarningKind::SkinDepthExceeded);
    EXPECT_EQ(warnings[1].winding, "S0");
    EXPECT_FALSE(warnings[1].holdsNext);
    EXPECT_EQ(warnings[2].kind, CWindingList::WarningKind::NoWireLargeEnough);
    EXPECT_EQ(warnings[2].winding, "S1");

    // Only the single-wire layout holds Next for a winding without a wire.
    list.Show(design, MULTISTRAND);
    EXPECT_EQ(list.Warnings(design).size(), 1u);
    list.Show(design, FOIL);
    EXPECT_TRUE(list.Warnings(design).empty());
}

} // namespace
} // namespace toroxa
