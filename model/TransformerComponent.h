#pragma once
// A transformer of design kind 0 (power), 1 (forward, single switch),
// 2 (forward, double switch) or 3 (flyback).

#include "model/MagComponent.h"

#include <string>
#include <vector>

namespace toroxa
{

class CTransformerComponent : public CMagComponent
{
public:
    CTransformerComponent() = default;
    CTransformerComponent(const CTransformerComponent&) = default;
    CTransformerComponent& operator=(const CTransformerComponent&) = default;
    ~CTransformerComponent() override = default;
    bool operator==(const CTransformerComponent&) const = default;

    CWinding& GetPrimaryWinding() { return m_primaryWinding; }
    const CWinding& GetPrimaryWinding() const { return m_primaryWinding; }
    /// The reset winding; in use when ResetWindingPresent is set.
    CWinding& GetResetWinding() { return m_resetWinding; }
    const CWinding& GetResetWinding() const { return m_resetWinding; }
    void SetResetWinding(const CWinding& winding) { m_resetWinding = winding; }
    /// The secondaries in order (owned by value).
    std::vector<CWinding>& GetSecondaryWindings() { return m_secondaryWindings; }
    const std::vector<CWinding>& GetSecondaryWindings() const { return m_secondaryWindings; }
    /// The transformer's own state word (carried by the project file only).
    int GetTransformerStateWord() const { return m_transformerStateWord; }
    void SetTransformerStateWord(int v) { m_transformerStateWord = v; }

    /// Gives each winding (primary, reset, secondaries) a copy of the
    /// insulation; the component's own insulation is not changed.
    void SetInsulationAllWindings(const CInsulation& insulation);
    /// Sets the end insulation (mm) of every winding.
    void SetEndInsulationAllWindings(double value);
    /// Removes every secondary.
    void DeleteWindingVector() { m_secondaryWindings.clear(); }
    /// Full copy of another transformer, windings included. Returns this.
    CTransformerComponent& CopyFrom(const CTransformerComponent& other);
    /// Copies the inputs of another transformer; the windings become input
    /// copies (CWinding::CopyInputs) with their results at the defaults.
    CTransformerComponent& CopyInputsFrom(const CTransformerComponent& other);

    void ClearResults() override;
    void Clone(std::unique_ptr<CMagComponent>& out) const override;
    void ResetWindingResults() override;
    void ClearWindingResults() override;
    int GetNumSecondaries() const override { return NumSecondaries; }
    double GetEfficiency() const override { return Efficiency; }
    void ResetDesign(int step) override;
    void Accept(IComponentVisitor& visitor) override { visitor.Visit(*this); }
    void Accept(IConstComponentVisitor& visitor) const override { visitor.Visit(*this); }

    double Power = 100.0;             // W
    double Efficiency = 0.0;          // %, set by the wizard
    double Regulation = 0.0;          // %, full-load voltage drop, set by the wizard
    bool ResetWindingPresent = false; //
    bool BiFiller = false;            //
    int NumSecondaries = 1;           // the user's count, not the list length
    double DutyCycle = 50.0;          // %
    double ReservedValue1 = 0.000001; // carried only
    int ReservedValue2 = 0;           // carried only
    WAVEFORMTYPE WaveformType = SINE_WAVEFORM;
    LAYOUTTYPE WindingLayoutType = NO_SPLIT;
    /// Reserved for a horizontal split layout; nothing fills it.
    std::vector<std::vector<std::string>> HorozontalSplitLayoutStack;
    /// Winding names in stacking order ("P0", "S0", ..., "RESET").
    std::vector<std::string> VerticalOrNosplitLayoutStack;
    std::vector<int> NumberofVerticalSecondarySections;
    std::vector<int> NumberofVerticalPrimarySections;
    std::vector<double> PercentageofHorizontalSplitofPrimary;
    std::vector<double> PercentageofHorizontalSplitofSecondary;
    double PrimarytoSecondarySeparation = 1.0; // mm

private:
    // The fields step 1 of CopyFrom and CopyInputsFrom share.
    void CopyTransformerInputs(const CTransformerComponent& other);

    int m_transformerStateWord = 0;
    CWinding m_primaryWinding;
    CWinding m_resetWinding;
    std::vector<CWinding> m_secondaryWindings;
};

} // namespace toroxa
