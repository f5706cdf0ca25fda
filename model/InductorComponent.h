#pragma once
// A DC inductor (design kind 4).

#include "model/MagComponent.h"

#include <vector>

namespace toroxa
{

class CInductorComponent : public CMagComponent
{
public:
    CInductorComponent() { SetKind(kDcInductor); }
    CInductorComponent(const CInductorComponent&) = default;
    CInductorComponent& operator=(const CInductorComponent&) = default;
    ~CInductorComponent() override = default;
    bool operator==(const CInductorComponent&) const = default;

    double GetIsolationValue() const { return IsolationValue; }
    void SetIsolationValue(double v) { IsolationValue = v; }

    /// Gives each winding a copy of the insulation.
    void SetInsulationAllWindings(const CInsulation& insulation);
    /// Sets the end insulation (mm) of every winding.
    void SetEndInsulationAllWindings(double value);
    /// Removes every winding.
    void DeleteWindings() { Windings.clear(); }
    /// Full copy of another inductor, windings included. Returns this.
    CInductorComponent& CopyFrom(const CInductorComponent& other);
    /// Copies the inputs of another inductor; the windings become input copies.
    CInductorComponent& CopyInputsFrom(const CInductorComponent& other);

    void ClearResults() override;
    void Clone(std::unique_ptr<CMagComponent>& out) const override;
    void ResetWindingResults() override;
    void ClearWindingResults() override;
    int GetNumSecondaries() const override { return 0; }
    double GetEfficiency() const override { return 1.0; }
    void ResetDesign(int step) override;
    void Accept(IComponentVisitor& visitor) override { visitor.Visit(*this); }
    void Accept(IConstComponentVisitor& visitor) const override { visitor.Visit(*this); }

    double DCCurrent = 0.0;         // A
    double ACCurrent = 0.0;         // A
    double Inductance = 0.000001;   // H
    double IsolationValue = 1.0;    // mm, "Voltage Isolation (mm)" of the results grid
    std::vector<CWinding> Windings; // the first is the inductor's winding
};

} // namespace toroxa
