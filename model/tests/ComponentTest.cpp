#include "model/DesignKinds.h"
#include "model/InductorComponent.h"
#include "model/TransformerComponent.h"
#include "model/tests/DriverFixture.h"

#include <gtest/gtest.h>

namespace toroxa
{
namespace
{

using test::MakeCore;
using test::MakeInsulation;
using test::MakeTransformer;
using test::MakeWinding;

TEST(Component, TransformerDefaults)
{
    const CTransformerComponent c;
    EXPECT_EQ(c.GetKind(), 0);
    EXPECT_EQ(c.Power, 100.0);
    EXPECT_EQ(c.DutyCycle, 50.0);
    EXPECT_EQ(c.NumSecondaries, 1);
    EXPECT_EQ(c.GetNumSecondaries(), 1); // the user's count, although the list is empty
    EXPECT_TRUE(c.GetSecondaryWindings().empty());
    EXPECT_EQ(c.GetFrequency(), 50000.0);
    EXPECT_EQ(c.GetName(), "Untitled");
    EXPECT_EQ(c.GetWidth(), 0.005);
    EXPECT_EQ(c.GetResistivityOfWire(), 0.089);
    EXPECT_EQ(c.GetBobbinThickness(), 1.0);
    EXPECT_EQ(c.GetNoParallelCores(), 1);
    EXPECT_EQ(c.GetKadj(), 0.95);
    EXPECT_EQ(c.GetStrandFactor(), 0.95);
    EXPECT_EQ(c.PrimarytoSecondarySeparation, 1.0);
    EXPECT_EQ(c.ReservedValue1, 0.000001);
    EXPECT_TRUE(c.VerticalOrNosplitLayoutStack.empty());
    EXPECT_TRUE(c.NumberofVerticalPrimarySections.empty());
    EXPECT_TRUE(c.NumberofVerticalSecondarySections.empty());
    EXPECT_FALSE(c.IsDefaultModel());
    EXPECT_FALSE(c.IsCoreSelected());
    EXPECT_EQ(c.GetVoltageIsolation(), 1.0);
}

TEST(Component, InductorDefaultsAndEfficiency)
{
    const CInductorComponent inductor;
    EXPECT_EQ(inductor.GetKind(), 4);
    EXPECT_EQ(inductor.Inductance, 0.000001);
    EXPECT_EQ(inductor.GetIsolationValue(), 1.0);
    EXPECT_EQ(inductor.GetNumSecondaries(), 0);
    EXPECT_EQ(inductor.GetEfficiency(), 1.0);
    CTransformerComponent transformer;
    transformer.Efficiency = 90.0;
    EXPECT_EQ(transformer.GetEfficiency(), 90.0);
}

TEST(Component, SetCoreTakesShapeCodeFromFamily)
{
    const struct
    {
        const char* family;
        int shape;
    } cases[] = {{"TOROID", 2}, {"PQ", 1}, {"toroid", 0}, {"EE", 0}};
    for (const auto& row : cases)
    {
        CCore core = MakeCore(row.family);
        core.SetShapeCodeRaw(7);
        core.bobbin.SetShapeCodeRaw(7);
        CInductorComponent c;
        c.SetCore(core);
        EXPECT_EQ(c.GetCore().ShapeCode(), row.shape) << row.family;
        EXPECT_EQ(c.GetCore().bobbin.GetShapeCodeRaw(), row.shape) << row.family;
        EXPECT_EQ(c.GetCore().geometry.GetManufacturerPartNumber(), "E42");
    }
}

TEST(Component, ClearResultsByKind)
{
    const struct
    {
        int kind;
        bool clearsOperatingAndGap;
        bool clearsAcFlux;
    } cases[] = {{0, false, false}, {1, false, true}, {2, false, true}, {3, true, true}, {4, true, true}};
    for (const auto& row : cases)
    {
        std::unique_ptr<CMagComponent> c;
        if (row.kind == 4)
            c = std::make_unique<CInductorComponent>();
        else
            c = std::make_unique<CTransformerComponent>();
        c->SetKind(row.kind);
        c->SetOperatingFluxDensity(0.2);
        c->SetGap(0.5);
        c->ACFluxDensity = 0.1;
        c->FringingFactor = 1.1;
        c->MaxB = 0.3;
        c->CoreLoss = 2.0;
        c->DesignStatus = 32;
        c->SetCurrentDensity(4.0);
        c->ClearResults();
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(c->GetOperatingFluxDensity(), row.clearsOperatingAndGap ? 0.0 : 0.2);
        EXPECT_EQ(c->GetGap(), row.clearsOperatingAndGap ? 0.0 : 0.5);
        EXPECT_EQ(c->FringingFactor, row.clearsOperatingAndGap ? 0.0 : 1.1);
        EXPECT_EQ(c->ACFluxDensity, row.clearsAcFlux ? 0.0 : 0.1);
        EXPECT_EQ(c->MaxB, 0.3);
        EXPECT_EQ(c->CoreLoss, 0.0);
        EXPECT_EQ(c->DesignStatus, 0);
        EXPECT_EQ(c->GetCurrentDensity(), 4.0);
    }
}

TEST(Component, ResetDesignKeepsInputsOnly)
{
    CTransformerComponent c = MakeTransformer(1, 2);
    c.SetDefaultModel(true);
    c.SetCoreSelected(true);
    c.SetWireType(MULTISTRAND);
    c.GetCore().bobbin.SetBobbinPartNumber("B42");
    c.GetCore().GetAlGapValues().AddPair(2500.0, 0.1);
    c.SetGap(0.3);
    c.SetOperatingFluxDensity(0.2);
    c.CoreLoss = 1.5;
    c.AchievedEfficiency = 93.0;
    c.GetSecondaryWindings()[1].SetLoss(0.7);

    c.ResetDesign(3);

    EXPECT_EQ(c.Power, 100.0);
    EXPECT_EQ(c.Efficiency, 95.0);
    EXPECT_EQ(c.Regulation, 5.0);
    EXPECT_EQ(c.DutyCycle, 45.0);
    EXPECT_EQ(c.GetKind(), 1);
    EXPECT_TRUE(c.IsDefaultModel());
    EXPECT_FALSE(c.IsCoreSelected());
    EXPECT_EQ(c.GetWireType(), SINGLE_WIRE);
    EXPECT_EQ(c.GetCore().GetFamilyName(), "EE");
    EXPECT_EQ(c.GetCore().GetMaterial().GetName(), "N87");
    EXPECT_EQ(c.GetCore().geometry.GetManufacturerPartNumber(), "E42");
    EXPECT_TRUE(c.GetCore().bobbin.GetBobbinPartNumber().empty());
    EXPECT_TRUE(c.GetCore().GetAlGapValues().ALValues().empty());
    EXPECT_EQ(c.GetGap(), 0.0);
    EXPECT_EQ(c.GetOperatingFluxDensity(), 0.0);
    EXPECT_EQ(c.CoreLoss, 0.0);
    EXPECT_EQ(c.AchievedEfficiency, 0.0);
    ASSERT_EQ(c.GetSecondaryWindings().size(), 2U);
    EXPECT_EQ(c.GetSecondaryWindings()[1].GetWindingName(), "S1");
    EXPECT_EQ(c.GetSecondaryWindings()[1].specifiedVoltage, 24.0);
    EXPECT_EQ(c.GetSecondaryWindings()[1].GetLoss(), 0.0);
    EXPECT_EQ(c.GetInsulation().GetMaterialName(), "Kapton");
    EXPECT_EQ(c.GetInsulation().GetBreakdownStrength(), 0.0);
}

// A change on step 2 or 3 (reset to step index 1 or 2) keeps the flux density step 4 set with its
// core; a change of the core itself (step index 3) drops it with the results. The flux density is
// the operating one of the power and forward kinds and the peak of the flyback and inductor.
TEST(Component, AResetBeforeTheCoreStepKeepsItsFluxDensity)
{
    for (const int kind : {0, 1, 3, 4})
        for (const int step : {1, 2, 3})
        {
            SCOPED_TRACE(std::to_string(kind) + " reset to " + std::to_string(step));
            std::unique_ptr<CMagComponent> c = MakeDesign(kind).component;
            SetDesignFluxDensity(*c, 0.93);
            c->ResetDesign(step);
            EXPECT_EQ(DesignFluxDensity(*c), step < 3 ? 0.93 : 0.0);
        }
}

TEST(Component, ResetKeepsNoInsulationDistancesClearKeepsThem)
{
    for (bool reset : {true, false})
    {
        CTransformerComponent c = MakeTransformer(0, 1, true);
        c.TotalCuLoss = 3.0;
        c.AchievedRegulation = 4.0;
        c.DesignStatus = 32;
        if (reset)
            c.ResetWindingResults();
        else
            c.ClearWindingResults();
        const double expected = reset ? 0.0 : 2.0;
        for (const CWinding* w : {&c.GetPrimaryWinding(), &c.GetResetWinding(), &c.GetSecondaryWindings()[0]})
        {
            EXPECT_EQ(w->endInsulation, expected);
            EXPECT_EQ(w->GetInterlayerInsulation(), reset ? 0.0 : 0.05);
            EXPECT_EQ(w->GetTurns(), w == &c.GetSecondaryWindings()[0] ? 6 : 50);
        }
        EXPECT_EQ(c.TotalCuLoss, 0.0);
        EXPECT_EQ(c.AchievedRegulation, 0.0);
        EXPECT_EQ(c.DesignStatus, 32);
    }
}

TEST(Component, CopiesAreDeepAndIndependent)
{
    CTransformerComponent source = MakeTransformer(0, 2);
    source.VerticalOrNosplitLayoutStack = {"P0", "S0", "S1"};

    CTransformerComponent copy(source);
    copy.GetSecondaryWindings()[0].SetInsulation(MakeInsulation("Nomex", 300.0));
    copy.GetPrimaryWinding().SetTurns(99);
    copy.GetSecondaryWindings().push_back(MakeWinding("S2", 48.0, 24));
    copy.VerticalOrNosplitLayoutStack.push_back("S2");
    EXPECT_EQ(source.GetSecondaryWindings()[0].GetInsulation().GetMaterialName(), "Kapton");
    EXPECT_EQ(source.GetPrimaryWinding().GetTurns(), 50);
    EXPECT_EQ(source.GetSecondaryWindings().size(), 2U);
    EXPECT_EQ(source.VerticalOrNosplitLayoutStack.size(), 3U);

    std::unique_ptr<CMagComponent> clone = std::make_unique<CInductorComponent>();
    source.Clone(clone);
    auto* cloned = dynamic_cast<CTransformerComponent*>(clone.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(*cloned, source);
    cloned->VerticalOrNosplitLayoutStack.clear();
    cloned->GetSecondaryWindings()[1].SetLoss(5.0);
    EXPECT_EQ(source.VerticalOrNosplitLayoutStack.size(), 3U);
    EXPECT_EQ(source.GetSecondaryWindings()[1].GetLoss(), 0.0);

    // A clone into the pointer that holds the source itself.
    cloned->Clone(clone);
    ASSERT_NE(dynamic_cast<CTransformerComponent*>(clone.get()), nullptr);
    EXPECT_EQ(dynamic_cast<CTransformerComponent&>(*clone).GetSecondaryWindings()[1].GetLoss(), 5.0);
}

TEST(Component, CopyInputsFromGivesInputCopiesOfWindings)
{
    CInductorComponent source = test::MakeInductor();
    source.Windings[0].SetLoss(1.0);
    source.Windings[0].SetBuildup(2.0);
    source.SetGap(0.4);
    source.SetDefaultModel(true);
    CInductorComponent target;
    target.CopyInputsFrom(source);
    ASSERT_EQ(target.Windings.size(), 1U);
    EXPECT_EQ(target.Windings[0].GetWindingName(), "Winding0");
    EXPECT_EQ(target.Windings[0].specifiedVoltage, 12.0);
    EXPECT_EQ(target.Windings[0].GetLoss(), 0.0);
    EXPECT_EQ(target.Windings[0].GetBuildup(), 0.0);
    EXPECT_EQ(target.GetGap(), 0.0);
    EXPECT_TRUE(target.IsDefaultModel());
    EXPECT_EQ(target.DCCurrent, 2.0);
    EXPECT_EQ(target.GetCurrentDensity(), 4.0);
}

} // namespace
} // namespace toroxa
