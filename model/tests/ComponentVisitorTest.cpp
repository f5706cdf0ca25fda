#include "model/ComponentVisitor.h"
#include "model/InductorComponent.h"
#include "model/ManufactureReport.h"
#include "model/TransformerComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace toroxa
{
namespace
{

// The overload Visit picks follows the object's class, not its kind number:
// a transformer whose kind was set to the inductor's is still a transformer.
TEST(ComponentVisitor, VisitPicksTheOverloadOfTheObjectsClass)
{
    CTransformerComponent transformer;
    transformer.SetKind(kDcInductor);
    CInductorComponent inductor;
    inductor.SetKind(0);

    const auto name = [](const CMagComponent& c)
    {
        return Visit(
            c, [](const CTransformerComponent&) { return std::string("transformer"); },
            [](const CInductorComponent&) { return std::string("inductor"); });
    };
    EXPECT_EQ(name(transformer), "transformer");
    EXPECT_EQ(name(inductor), "inductor");

    CTransformerManufactureReport transformerReport;
    const CManufactureReport& report = transformerReport;
    EXPECT_EQ(Visit(
                  report, [](const CTransformerManufactureReport&) { return 1; },
                  [](const InductorManufactureReport&) { return 2; }),
              1);
}

TEST(ComponentVisitor, VisitWritesThroughAMutableObjectAndJoinsGenericOverloads)
{
    std::unique_ptr<CMagComponent> transformer = std::make_unique<CTransformerComponent>();
    std::unique_ptr<CMagComponent> inductor = std::make_unique<CInductorComponent>();
    for (CMagComponent* c : {transformer.get(), inductor.get()})
        Visit(
            *c, [](CTransformerComponent& t) { t.Power = 250.0; },
            [](CInductorComponent& l) { l.DCCurrent = 3.0; });
    EXPECT_EQ(AsTransformer(transformer.get())->Power, 250.0);
    EXPECT_EQ(AsInductor(inductor.get())->DCCurrent, 3.0);

    // A generic lambda serves both kinds; a specific overload wins over it.
    const auto windings = [](const CMagComponent& c)
    {
        return Visit(
            c, [](const auto& any) { return any.GetNumSecondaries(); },
            [](const CInductorComponent& l) { return static_cast<int>(l.Windings.size()) + 100; });
    };
    EXPECT_EQ(windings(*transformer), 1);
    EXPECT_EQ(windings(*inductor), 100);
}

TEST(ComponentVisitor, AsTransformerAndAsInductorGiveTheKindOrNull)
{
    CTransformerComponent transformer;
    CInductorComponent inductor;
    CMagComponent* t = &transformer;
    const CMagComponent* l = &inductor;
    EXPECT_EQ(AsTransformer(t), &transformer);
    EXPECT_EQ(AsInductor(t), nullptr);
    EXPECT_EQ(AsTransformer(l), nullptr);
    EXPECT_EQ(AsInductor(l), &inductor);
    EXPECT_EQ(AsTransformer(static_cast<CMagComponent*>(nullptr)), nullptr);
    EXPECT_EQ(AsInductor(static_cast<const CMagComponent*>(nullptr)), nullptr);

    InductorManufactureReport inductorReport;
    CManufactureReport* report = &inductorReport;
    EXPECT_EQ(AsTransformer(report), nullptr);
    EXPECT_EQ(AsInductor(report), &inductorReport);
}

} // namespace
} // namespace toroxa
