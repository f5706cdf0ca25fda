#pragma once
// The in-memory design of one magnetic component: the inputs the wizard
// collects, the chosen core and insulation, and the results copied from the
// design engines. CMagComponent is the abstract base of the transformer
// (design kinds 0 to 3) and the inductor (kind 4).
//
// Components are values: the windings are held by value, copies are deep
// and independent of their source, and the design engines never write into
// a component (they write into a manufacture report, and core proposal
// into the core the driver hands over).

#include "catalogue/CatalogueLookup.h"
#include "catalogue/CoreRecords.h"
#include "catalogue/WireRecords.h"
#include "model/ComponentVisitor.h"
#include "model/DesignTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace toroxa
{

/// The most cores a design stacks in parallel (NoParallelCores). The sets
/// stand side by side along the depth of the centre leg, wound as one on a
/// bobbin around all their legs (engine/CoreModel.h): eight sets make a leg
/// eight times as deep as one set's, whose turns are nearly all the two long
/// sides. A design that needs more is built on a larger family, whose area
/// product grows with the fourth power of its size and its volume with the
/// third, where n stacked sets give n times both.
inline constexpr int kMostParallelCores = 8;

/// "a design stacks at most 8 cores in parallel": why a larger count of
/// parallel cores is not taken.
std::string MostParallelCoresText();

class CMagComponent;

/// A design's count of parallel cores outside 1 to kMostParallelCores, named
/// with the bound and what becomes of the design: a transformer is not
/// designed again on it, an inductor is designed on one core whatever it
/// holds; empty for a count within the bound. Only a project file holds
/// such a count (a template's is held to the bound and no step sets one):
/// the file's open names it, and every engine call on a transformer that
/// holds it ends with it (status 50).
std::string ParallelCoresFault(const CMagComponent& design);

class CMagComponent
{
public:
    virtual ~CMagComponent() = default;

    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    double GetCurrentDensity() const { return m_currentDensity; } // A/mm²
    void SetCurrentDensity(double v) { m_currentDensity = v; }
    double GetFrequency() const { return m_frequency; } // Hz
    void SetFrequency(double v) { m_frequency = v; }
    double GetWidth() const { return m_width; }
    void SetWidth(double v) { m_width = v; }
    double GetResistivityOfWire() const { return m_resistivityOfWire; }
    void SetResistivityOfWire(double v) { m_resistivityOfWire = v; }
    /// The flux density the design's turns give (T), a result like MaxB:
    /// the amplitude of a power transformer, the swing of a forward, the peak
    /// of a flyback or inductor. The engines' requests read it where no flux
    /// density is asked (a redesign, the gap pass with 0).
    double GetOperatingFluxDensity() const { return m_operatingFluxDensity; }
    void SetOperatingFluxDensity(double v) { m_operatingFluxDensity = v; }
    /// The flux density asked on step 4 (T), typed or proposed with the core:
    /// the operating one of the power and forward transformers, the most the
    /// core may reach of the flyback and the inductor. The design's input,
    /// which the proposals design the turns for; their whole turns reach at
    /// most it, and what they reach goes into OperatingFluxDensity and MaxB.
    /// 0: none asked.
    double GetAskedFluxDensity() const { return m_askedFluxDensity; }
    void SetAskedFluxDensity(double v) { m_askedFluxDensity = v; }
    double GetGap() const { return m_gap; } // mm; 1e-9 stands for no gap
    void SetGap(double v) { m_gap = v; }
    double GetVoltageIsolation() const { return m_voltageIsolation; } // mm
    void SetVoltageIsolation(double v) { m_voltageIsolation = v; }
    STANDARD GetWireStandard() const { return m_wireStandard; }
    void SetWireStandard(STANDARD v) { m_wireStandard = v; }
    WIRE GetWireType() const { return m_wireType; }
    void SetWireType(WIRE v) { m_wireType = v; }
    double GetKadj() const { return m_kadj; }
    void SetKadj(double v) { m_kadj = v; }
    double GetUtilFactor() const { return m_utilFactor; }
    void SetUtilFactor(double v) { m_utilFactor = v; }
    double GetStrandFactor() const { return m_strandFactor; }
    void SetStrandFactor(double v) { m_strandFactor = v; }
    int GetStateWord() const { return m_stateWord; }
    void SetStateWord(int v) { m_stateWord = v; }
    bool IsCoreSelected() const { return m_coreSelected; }
    void SetCoreSelected(bool v) { m_coreSelected = v; }
    bool IsDefaultModel() const { return m_defaultModel; }
    void SetDefaultModel(bool v) { m_defaultModel = v; }
    double GetBobbinThickness() const { return BobbinThickness; }
    int GetNoParallelCores() const { return NoParallelCores; }
    const std::string& GetName() const { return m_name; }
    void SetName(std::string v) { m_name = std::move(v); }
    const std::string& GetLibraryPath() const { return m_libraryPath; }
    void SetLibraryPath(std::string v) { m_libraryPath = std::move(v); }
    /// The WARNING, ERROR and INFO lines the output window showed for the design
    /// when it was made, in their order ("WARNING: ..."); a result, cleared
    /// with the others and kept in the project file.
    const std::vector<std::string>& GetDesignLines() const { return m_designLines; }
    void SetDesignLines(std::vector<std::string> lines) { m_designLines = std::move(lines); }
    /// The lines the output window showed of the core proposal that chose
    /// the design's core (the engines' INFO and WARNING lines), kept with
    /// that core: the design's lines begin with them while it holds the
    /// part proposed (ProposalLines), and with none once another part or
    /// material is chosen. Not a result: ClearResults keeps them.
    void SetProposalLines(std::vector<std::string> lines);
    std::vector<std::string> ProposalLines() const;

    /// The chosen core, embedded in the component.
    CCore& GetCore() { return m_core; }
    const CCore& GetCore() const { return m_core; }
    /// Copies the core, then sets the shape code of the core and of its
    /// bobbin from the family name: "TOROID" 2, "PQ" 1, any other 0 (exact,
    /// case-sensitive comparison).
    void SetCore(const CCore& core);
    /// The chosen insulation material, embedded in the component.
    CInsulation& GetInsulation() { return m_insulation; }
    const CInsulation& GetInsulation() const { return m_insulation; }
    void SetInsulation(const CInsulation& insulation) { m_insulation = insulation; }

    /// Base part of a full copy: every field of this class except
    /// DefaultModel (the kinds copy it). Returns this component.
    CMagComponent& CopyFrom(const CMagComponent& other);
    /// Copies the base inputs only: kind, state word, current density,
    /// frequency, resistivity, name, library folder, wire standard, width,
    /// utilisation factor, Kadj, strand factor, wire type, bobbin thickness,
    /// parallel cores, the core's selection and the insulation's name.
    virtual CMagComponent& CopyInputs(const CMagComponent& other);
    /// Zeroes the results of the component's kind; inputs, MaxB,
    /// ReservedResult2 and the windings keep their values.
    virtual void ClearResults() = 0;
    /// Stores a new full copy of this component in out, replacing what out held.
    virtual void Clone(std::unique_ptr<CMagComponent>& out) const = 0;
    /// Resets every winding's results (insulation distances to 0) and the
    /// winding totals of the component.
    virtual void ResetWindingResults() = 0;
    /// As ResetWindingResults, but the windings keep their insulation distances.
    virtual void ClearWindingResults() = 0;
    /// The number of secondaries entered by the user (inductor: 0).
    virtual int GetNumSecondaries() const = 0;
    /// Transformer: efficiency input in percent; inductor: 1.0.
    virtual double GetEfficiency() const = 0;
    /// Rebuilds the component from its inputs alone, then sets the wire type
    /// to single wire and clears the core-selected mark. step is the furthest
    /// step index that stays reached: below 3 (a change before the core
    /// step) the core step's flux density is kept with its core and
    /// utilisation factor.
    virtual void ResetDesign(int step) = 0;
    /// Calls the visitor's overload for this component's kind (see Visit).
    virtual void Accept(IComponentVisitor& visitor) = 0;
    virtual void Accept(IConstComponentVisitor& visitor) const = 0;

    bool operator==(const CMagComponent&) const = default;

    // Results and the two template values, read and written directly by the
    // driver, the wizard, the results grid and the project files.
    int DesignStatus = 0;            // last status code of a design step
    double MaxB = 0.0;               // T, the peak flux density the turns give
    double ACFluxDensity = 0.0;      // T
    double BobbinThickness = 1.0;    // mm, wall thickness for derived bobbins
    int NoParallelCores = 1;         // 1 to kMostParallelCores
    double CoreLoss = 0.0;           // W
    double SkinDepth = 0.0;          // mm
    double TotalCuLoss = 0.0;        // W
    double TotalBuildUp = 0.0;       // mm
    double TotalResistance = 0.0;    // ohm
    double FringingFactor = 0.0;     // transformer fringing flux factor, inductor fringing coefficient
    double ReservedResult1 = 0.0;    // carried only
    double AchievedEfficiency = 0.0; // %
    double AchievedRegulation = 0.0; // %
    double UtilisationFactor = 0.0;  // window utilisation result
    double ReservedResult2 = 0.0;    // carried only
    double TempRise = 0.0;           // °C

protected:
    CMagComponent() = default;
    CMagComponent(const CMagComponent&) = default;
    CMagComponent& operator=(const CMagComponent&) = default;

    // Zeroes the results that ClearResults clears for every kind.
    void ClearCommonResults();
    // Zeroes the results that both winding-result operations clear.
    void ClearWindingTotals();

private:
    int m_kind = 0;
    int m_stateWord = 0; // carried only
    double m_frequency = 50000.0;
    double m_currentDensity = 0.0; // set by the wizard before any design step
    std::string m_name = "Untitled";
    std::string m_libraryPath;
    std::vector<std::string> m_designLines;
    std::vector<std::string> m_proposalLines;
    std::string m_proposedCore; ///< the part and material the proposal lines are of
    CCore m_core;
    CInsulation m_insulation;
    STANDARD m_wireStandard = AWG;
    double m_width = 0.005;
    double m_resistivityOfWire = 0.089;
    double m_operatingFluxDensity = 0.0;
    double m_askedFluxDensity = 0.0;
    double m_voltageIsolation = 1.0; // mm
    double m_utilFactor = 0.0;       // set by the wizard before any design step
    double m_kadj = 0.95;
    double m_strandFactor = 0.95;
    double m_gap = 0.0;
    WIRE m_wireType = SINGLE_WIRE;
    bool m_coreSelected = false;
    bool m_defaultModel = false;
};

} // namespace toroxa
