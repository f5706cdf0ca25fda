#pragma once
// Manufacture reports: what a design engine returns. The base holds the core
// and bobbin names, flux densities, losses, totals, the design status and
// the list of per-winding result records; the transformer and inductor
// reports add their own values. Reports are values: copies are deep.
//
// Per-winding records are addressed by position. Transformer: record 0 the
// primary ("P0"), then one per secondary in list order ("S0", "S1", ...),
// then the reset winding ("RESET") when the component has one. Inductor:
// record i is winding i ("Winding0" for the single winding).

#include "catalogue/CatalogueLookup.h"
#include "catalogue/WireRecords.h"
#include "model/ComponentVisitor.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace toroxa
{

/// The results of one winding.
class CWindingParameter
{
public:
    bool operator==(const CWindingParameter&) const = default;

    double getWindingVoltage() const { return m_windingVoltage; } // V
    void setWindingVoltage(double v) { m_windingVoltage = v; }
    const std::string& getWindingName() const { return m_windingName; }
    void setWindingName(const std::string& v) { m_windingName = v; }
    double getACCurrent() const { return m_acCurrent; } // A, peak
    void setACCurrent(double v) { m_acCurrent = v; }
    double getDCCurremt() const { return m_dcCurrent; } // A, RMS
    void setDCCurremt(double v) { m_dcCurrent = v; }
    double getVoltage() const { return m_voltage; } // V, resistive drop
    void setVoltage(double v) { m_voltage = v; }
    unsigned int getTurns() const { return m_turns; }
    void setTurns(unsigned int v) { m_turns = v; }
    const std::vector<int>& getTurnsperlayer() const { return m_turnsPerLayer; } // first layer first
    void setTurnsperlayer(std::vector<int> v) { m_turnsPerLayer = std::move(v); }
    double getInterlayerInsulation() const { return m_interlayerInsulation; } // mm
    void setInterlayerInsulation(double v) { m_interlayerInsulation = v; }
    unsigned int getNumberoflayers() const { return m_numberOfLayers; }
    void setNumberoflayers(unsigned int v) { m_numberOfLayers = v; }
    double getBuildup() const { return m_buildup; } // mm
    void setBuildup(double v) { m_buildup = v; }
    double getLength() const { return m_length; }
    void setLength(double v) { m_length = v; }
    double getResistance() const { return m_resistance; } // ohm
    void setResistance(double v) { m_resistance = v; }
    double getLoss() const { return m_loss; } // W
    void setLoss(double v) { m_loss = v; }
    double getEndInsulation() const { return m_endInsulation; } // mm
    void setEndInsulation(double v) { m_endInsulation = v; }
    double getFoilHeight() const { return m_foilHeight; } // mm (thickness)
    void setFoilHeight(double v) { m_foilHeight = v; }
    double getFoilWidth() const { return m_foilWidth; } // mm
    void setFoilWidth(double v) { m_foilWidth = v; }
    unsigned int getWireGauge() const { return m_wireGauge; }
    void setWireGauge(unsigned int v) { m_wireGauge = v; }
    STANDARD getWireStandard() const { return m_wireStandard; }
    void setWireStandard(STANDARD v) { m_wireStandard = v; }
    WIRE getWireType() const { return m_wireType; }
    void setWireType(WIRE v) { m_wireType = v; }
    unsigned int getNumberofStrands() const { return m_numberOfStrands; }
    void setNumberofStrands(unsigned int v) { m_numberOfStrands = v; }
    double getInductance() const { return m_inductance; } // H
    void setInductance(double v) { m_inductance = v; }
    /// An inductor's winding: H without current, where getInductance is the
    /// value at full load (a powder core's DC-bias roll-off lies between);
    /// 0 when unknown (a transformer's winding, a report read from a project
    /// file, which does not store it).
    double getNoLoadInductance() const { return m_noLoadInductance; }
    void setNoLoadInductance(double v) { m_noLoadInductance = v; }
    double getWindtoWindInsu() const { return m_windToWindInsulation; }
    void setWindtoWindInsu(double v) { m_windToWindInsulation = v; }
    double getResistivity() const { return m_resistivity; }
    void setResistivity(double v) { m_resistivity = v; }
    double getCap() const { return m_cap; } // F
    void setCap(double v) { m_cap = v; }
    double getLeakageInductance() const { return m_leakageInductance; } // H
    void setLeakageInductance(double v) { m_leakageInductance = v; }
    /// Winding flag word (WindingFlag bits of catalogue/WireRecords.h).
    unsigned int getflag() const { return m_flag; }
    void setflag(unsigned int v) { m_flag = v; }

private:
    double m_windingVoltage = 0.0;
    std::string m_windingName = " ";
    double m_acCurrent = 0.0;
    double m_dcCurrent = 0.0;
    double m_voltage = 0.0;
    unsigned int m_turns = 0;
    std::vector<int> m_turnsPerLayer;
    double m_interlayerInsulation = 0.0;
    unsigned int m_numberOfLayers = 0;
    double m_buildup = 0.0;
    double m_length = 0.0;
    double m_resistance = 0.0;
    double m_loss = 0.0;
    double m_endInsulation = 0.0;
    double m_foilHeight = 0.0;
    double m_foilWidth = 0.0;
    unsigned int m_wireGauge = 0;
    STANDARD m_wireStandard = AWG;
    WIRE m_wireType = SINGLE_WIRE;
    unsigned int m_numberOfStrands = 0;
    double m_inductance = 0.0;
    double m_noLoadInductance = 0.0;
    double m_windToWindInsulation = 0.0;
    double m_resistivity = 0.0;
    double m_cap = 0.0;
    double m_leakageInductance = 0.0;
    unsigned int m_flag = 0;
};

// The element types of the two reports' lists carry exactly these members.
using CTransformerWindingParameter = CWindingParameter;
using CInductorWindingParameter = CWindingParameter;
using WindingDetails = std::vector<CWindingParameter>;

/// Percentage points by which an achieved efficiency or regulation may miss
/// the one asked before the design misses it (rounding of the report's
/// figures).
inline constexpr double kAskedFigureTolerance = 0.05;

class CManufactureReport
{
public:
    virtual ~CManufactureReport() = default;
    bool operator==(const CManufactureReport&) const = default;

    const std::string& getInsulationMaterialName() const { return m_insulationMaterialName; }
    void setInsulationMaterialName(const std::string& v) { m_insulationMaterialName = v; }
    const std::string& getVendorName() const { return m_vendorName; }
    void setVendorName(const std::string& v) { m_vendorName = v; }
    const std::string& getPartNumber() const { return m_partNumber; }
    void setPartNumber(const std::string& v) { m_partNumber = v; }
    const std::string& getFamilyName() const { return m_familyName; }
    void setFamilyName(const std::string& v) { m_familyName = v; }
    const std::string& getCorematerialName() const { return m_corematerialName; }
    void setCorematerialName(const std::string& v) { m_corematerialName = v; }
    const std::string& getBobbinName() const { return m_bobbinName; }
    void setBobbinName(const std::string& v) { m_bobbinName = v; }
    double getGap() const { return m_gap; } // mm
    void setGap(double v) { m_gap = v; }
    double getOperatingB() const { return m_operatingB; } // T
    void setOperatingB(double v) { m_operatingB = v; }
    double getMaxB() const { return m_maxB; } // T
    void setMaxB(double v) { m_maxB = v; }
    double getACFluxDensity() const { return m_acFluxDensity; } // T
    void setACFluxDensity(double v) { m_acFluxDensity = v; }
    double getCurrentDensity() const { return m_currentDensity; } // A/mm²
    void setCurrentDensity(double v) { m_currentDensity = v; }
    double getFrequency() const { return m_frequency; } // Hz
    void setFrequency(double v) { m_frequency = v; }
    double getCoreLoss() const { return m_coreLoss; } // W
    void setCoreLoss(double v) { m_coreLoss = v; }
    double getTotalCuLoss() const { return m_totalCuLoss; } // W
    void setTotalCuLoss(double v) { m_totalCuLoss = v; }
    double getTotalBuildUp() const { return m_totalBuildUp; } // mm
    void setTotalBuildUp(double v) { m_totalBuildUp = v; }
    double getTotalLength() const { return m_totalLength; }
    void setTotalLength(double v) { m_totalLength = v; }
    double getTotalResistance() const { return m_totalResistance; } // ohm
    void setTotalResistance(double v) { m_totalResistance = v; }
    double getUtilisationFactor() const { return m_utilisationFactor; } // %
    void setUtilisationFactor(double v) { m_utilisationFactor = v; }
    unsigned int getNoParallelCores() const { return m_noParallelCores; }
    void setNoParallelCores(unsigned int v) { m_noParallelCores = v; }
    /// The last status code of the engine step: 0 success, else an ERROR code.
    unsigned int getDesignStatus() const { return m_designStatus; }
    void setDesignStatus(unsigned int v) { m_designStatus = v; }
    double getTempRise() const { return m_tempRise; } // °C
    void setTempRise(double v) { m_tempRise = v; }
    double getSkinDepth() const { return m_skinDepth; } // mm
    void setSkinDepth(double v) { m_skinDepth = v; }
    /// True when the final design was built and its one fault (design error
    /// 50) is an efficiency or regulation asked on step 2 that it misses by
    /// more than kAskedFigureTolerance, or an output asked on step 3 that its
    /// turns (the design's or those given) put outside what was asked.
    bool getMissesOnlyAskedFigures() const { return m_missesOnlyAskedFigures; }
    void setMissesOnlyAskedFigures(bool v) { m_missesOnlyAskedFigures = v; }

    /// The per-winding records in the order of the header comment; null when
    /// the report holds no list (a new or reset report).
    WindingDetails* getWindingDetails() { return m_windingDetails ? &*m_windingDetails : nullptr; }
    const WindingDetails* getWindingDetails() const
    {
        return m_windingDetails ? &*m_windingDetails : nullptr;
    }
    /// Installs a list (replacing any list the report held).
    void setWindingDetails(WindingDetails details) { m_windingDetails = std::move(details); }
    /// Drops the list: getWindingDetails() then yields null.
    void clearWindingDetails() { m_windingDetails.reset(); }

    /// Back to the constructor values: texts " ", numbers 0, one parallel
    /// core, design status 0, no winding list.
    virtual void resetValues();
    /// Stores a new report of the same kind, equal to this one, in out.
    virtual void clone(std::unique_ptr<CManufactureReport>& out) const = 0;
    /// Calls the visitor's overload for this report's kind (see Visit).
    virtual void Accept(IReportVisitor& visitor) = 0;
    virtual void Accept(IConstReportVisitor& visitor) const = 0;

protected:
    CManufactureReport() = default;
    CManufactureReport(const CManufactureReport&) = default;
    CManufactureReport& operator=(const CManufactureReport&) = default;

private:
    std::string m_insulationMaterialName = " ";
    std::string m_vendorName = " ";
    std::string m_partNumber = " ";
    std::string m_familyName = " ";
    std::string m_corematerialName = " ";
    std::string m_bobbinName = " ";
    double m_gap = 0.0;
    double m_operatingB = 0.0;
    double m_maxB = 0.0;
    double m_acFluxDensity = 0.0;
    double m_currentDensity = 0.0;
    double m_frequency = 0.0;
    double m_coreLoss = 0.0;
    double m_totalCuLoss = 0.0;
    double m_totalBuildUp = 0.0;
    double m_totalLength = 0.0;
    double m_totalResistance = 0.0;
    double m_utilisationFactor = 0.0;
    unsigned int m_noParallelCores = 1;
    unsigned int m_designStatus = 0;
    double m_tempRise = 0.0;
    double m_skinDepth = 0.0;
    bool m_missesOnlyAskedFigures = false;
    std::optional<WindingDetails> m_windingDetails;
};

/// Report of the transformer kinds 0 to 3.
class CTransformerManufactureReport : public CManufactureReport
{
public:
    CTransformerManufactureReport() = default;
    CTransformerManufactureReport(const CTransformerManufactureReport&) = default;
    CTransformerManufactureReport& operator=(const CTransformerManufactureReport&) = default;
    ~CTransformerManufactureReport() override = default;
    bool operator==(const CTransformerManufactureReport&) const = default;

    double getPower() const { return m_power; } // W
    void setPower(double v) { m_power = v; }
    double getEff() const { return m_eff; } // %
    void setEff(double v) { m_eff = v; }
    double getRegulation() const { return m_regulation; } // %, achieved full-load drop
    void setRegulation(double v) { m_regulation = v; }
    double getFringingFluxFactor() const { return m_fringingFluxFactor; }
    void setFringingFluxFactor(double v) { m_fringingFluxFactor = v; }

    void resetValues() override;
    void clone(std::unique_ptr<CManufactureReport>& out) const override;
    void Accept(IReportVisitor& visitor) override { visitor.Visit(*this); }
    void Accept(IConstReportVisitor& visitor) const override { visitor.Visit(*this); }

private:
    double m_power = 0.0;
    double m_eff = 0.0;
    double m_regulation = 0.0;
    double m_fringingFluxFactor = 0.0;
};

/// Report of the DC inductor (kind 4).
class InductorManufactureReport : public CManufactureReport
{
public:
    InductorManufactureReport() = default;
    InductorManufactureReport(const InductorManufactureReport&) = default;
    InductorManufactureReport& operator=(const InductorManufactureReport&) = default;
    ~InductorManufactureReport() override = default;
    bool operator==(const InductorManufactureReport&) const = default;

    double getFringingCoef() const { return m_fringingCoef; }
    void setFringingCoef(double v) { m_fringingCoef = v; }

    void resetValues() override;
    void clone(std::unique_ptr<CManufactureReport>& out) const override;
    void Accept(IReportVisitor& visitor) override { visitor.Visit(*this); }
    void Accept(IConstReportVisitor& visitor) const override { visitor.Visit(*this); }

private:
    double m_fringingCoef = 0.0;
};

} // namespace toroxa
