// The redesign after result edits: which passes the edits call for, the
// precedence among edits that depend on each other, and the passes.
// The redesign works on a private copy of the shown component; neither the
// shown nor the edited component changes.

#include "model/DesignEngineDriver.h"

#include "util/TextCompare.h"

#include <algorithm>
#include <exception>

namespace toroxa
{
namespace
{

constexpr unsigned int kNoWireForArea = 8;
constexpr unsigned int kEndInsulationTooLarge = 16;
constexpr unsigned int kWindingDoesNotFit = 32;
constexpr unsigned int kFluxAboveBMax = 46;
constexpr unsigned int kUnexpectedError = 4;
constexpr unsigned int kInsulationOverBoth = 59;
constexpr unsigned int kGapOverFlux = 60;
constexpr unsigned int kGaugeOverCurrentDensity = 61;
constexpr unsigned int kStrandsOverCurrentDensity = 62;
constexpr unsigned int kWireOverCurrentDensity = 63;
constexpr unsigned int kInsulationOverInterlayer = 64;
constexpr unsigned int kInsulationOverEnd = 65;

bool IsToroid(const CMagComponent& c)
{
    return EqualsIgnoringCase(c.GetCore().GetFamilyName(), "TOROID");
}

// Calls fn(work winding, edited winding) for every winding pair the copy
// steps visit. Transformer: primary, reset winding (always), then the
// secondaries both components hold.
template <class Fn>
void ForEachWindingPair(CTransformerComponent& work, const CTransformerComponent& edited, Fn fn)
{
    fn(work.GetPrimaryWinding(), edited.GetPrimaryWinding());
    fn(work.GetResetWinding(), edited.GetResetWinding());
    auto& mine = work.GetSecondaryWindings();
    const auto& theirs = edited.GetSecondaryWindings();
    for (std::size_t i = 0; i < mine.size() && i < theirs.size(); ++i)
        fn(mine[i], theirs[i]);
}

template <class Fn> void ForEachWindingPair(CInductorComponent& work, const CInductorComponent& edited, Fn fn)
{
    for (std::size_t i = 0; i < work.Windings.size() && i < edited.Windings.size(); ++i)
        fn(work.Windings[i], edited.Windings[i]);
}

// The kind-specific steps the redesign uses.
struct STransformerSteps
{
    using Component = CTransformerComponent;
    using Report = CTransformerManufactureReport;
    static constexpr bool kHasSeparation = true;

    static void Final(CDesignEngineDriver& d, Component& c, Report& r) { d.TransformerFinalStep(c, r); }
    static void FinalForCurrentDensity(CDesignEngineDriver& d, Component& c, Report& r)
    {
        d.TransformerFinalStepForCurrentDensity(c, r);
    }
    static void FinalForInsulation(CDesignEngineDriver& d, Component& c, Report& r)
    {
        d.TransformerFinalStepForInsulation(c, r);
    }
    static void Electrical(CDesignEngineDriver& d, Component& c, Report& r)
    {
        d.CalcTransformerElectricalWinding(c, r);
    }
    static void CopyResults(CDesignEngineDriver& d, const Report& r, Component& c, int mode)
    {
        d.CopyTransformerResults(r, c, mode);
    }
    static void Restore(const Component& c, Report& r)
    {
        CDesignEngineDriver::RestoreTransformerReport(c, r);
    }
};

struct SInductorSteps
{
    using Component = CInductorComponent;
    using Report = InductorManufactureReport;
    static constexpr bool kHasSeparation = false;

    static void Final(CDesignEngineDriver& d, Component& c, Report& r) { d.InductorFinalStep(c, r); }
    static void FinalForCurrentDensity(CDesignEngineDriver& d, Component& c, Report& r)
    {
        d.InductorFinalStepForCurrentDensity(c, r);
    }
    static void FinalForInsulation(CDesignEngineDriver& d, Component& c, Report& r)
    {
        d.InductorFinalStepForInsulation(c, r);
    }
    static void Electrical(CDesignEngineDriver& d, Component& c, Report& r)
    {
        d.CalcInductorElectricalWinding(c, r);
    }
    static void CopyResults(CDesignEngineDriver& d, const Report& r, Component& c, int mode)
    {
        d.CopyInductorResults(r, c, mode);
    }
    static void Restore(const Component& c, Report& r) { CDesignEngineDriver::RestoreInductorReport(c, r); }
};

// The electrical calculation, its results into the component, then the
// final step.
template <class Steps>
void ElectricalAndFinal(CDesignEngineDriver& d, typename Steps::Component& c, typename Steps::Report& r)
{
    Steps::Electrical(d, c, r);
    Steps::CopyResults(d, r, c, kCopyElectrical);
    Steps::Final(d, c, r);
}

// The operating-flux pass: stops with 46 above the material's BMax.
template <class Steps>
void FluxPass(CDesignEngineDriver& d, typename Steps::Component& c, typename Steps::Report& r)
{
    if (c.GetOperatingFluxDensity() > c.GetCore().GetMaterial().GetBMax())
    {
        d.ReportStatus(kFluxAboveBMax);
        return;
    }
    ElectricalAndFinal<Steps>(d, c, r);
}

// The gap pass: the engine works the flux densities and fringing out anew.
template <class Steps>
void GapPass(CDesignEngineDriver& d, typename Steps::Component& c, typename Steps::Report& r)
{
    c.SetOperatingFluxDensity(0.0);
    c.FringingFactor = 0.0;
    c.ACFluxDensity = 0.0;
    ElectricalAndFinal<Steps>(d, c, r);
}

template <class Steps> class CRedesign
{
public:
    using Component = typename Steps::Component;
    using Report = typename Steps::Report;

    CRedesign(CDesignEngineDriver& driver, const Component& reference, const Component& edited,
              Report& report)
        : m_driver(driver), m_work(reference), m_edited(edited), m_report(report)
    {
    }

    void Run(std::uint16_t flags)
    {
        try
        {
            if ((flags & (kEditOperatingFluxDensity | kEditGap)) != 0 && !FluxAndGap(flags))
                return;
            if ((flags & (kEditCurrentDensity | kEditWireGauge | kEditStrands)) != 0 && !Wire(flags))
                return;
            if ((flags & (kEditInsulationMaterial | kEditEndInsulation | kEditInterlayerInsulation)) != 0 &&
                !Insulation(flags))
                return;
            if constexpr (Steps::kHasSeparation)
                if ((flags & kEditSeparation) != 0)
                {
                    m_work.PrimarytoSecondarySeparation = m_edited.PrimarytoSecondarySeparation;
                    Steps::Final(m_driver, m_work, m_report);
                    CloseCheck(kCopyWindingBuild);
                }
        }
        catch (unsigned int code)
        {
            m_driver.ReportStatus(code);
        }
        catch (const std::exception&)
        {
            m_driver.ReportStatus(kUnexpectedError);
        }
    }

private:
    // Each group returns false when the redesign stops.
    bool FluxAndGap(std::uint16_t flags)
    {
        if ((flags & kEditGap) != 0)
        {
            if ((flags & kEditOperatingFluxDensity) != 0)
                m_driver.ReportStatus(kGapOverFlux);
            m_work.SetGap(m_edited.GetGap());
            GapPass<Steps>(m_driver, m_work, m_report);
        }
        else
        {
            m_work.SetOperatingFluxDensity(m_edited.GetOperatingFluxDensity());
            FluxPass<Steps>(m_driver, m_work, m_report);
        }
        CloseCheck(kCopyAll);
        return true;
    }

    bool Wire(std::uint16_t flags)
    {
        const bool density = (flags & kEditCurrentDensity) != 0;
        const bool gauge = (flags & kEditWireGauge) != 0;
        const bool strands = (flags & kEditStrands) != 0;
        if (density && !gauge && !strands)
        {
            m_work.SetCurrentDensity(m_edited.GetCurrentDensity());
            Steps::FinalForCurrentDensity(m_driver, m_work, m_report);
            if (m_report.getDesignStatus() == kNoWireForArea)
                return StopWithEdited();
            CloseCheck(kCopyWindingBuild);
            return true;
        }
        // A wire edit wins over a current density edit, which is discarded.
        if (density)
            m_driver.ReportStatus(gauge && strands ? kWireOverCurrentDensity
                                  : gauge          ? kGaugeOverCurrentDensity
                                                   : kStrandsOverCurrentDensity);
        ForEachWindingPair(m_work, m_edited,
                           [&](CWinding& mine, const CWinding& theirs)
                           {
                               if (gauge)
                               {
                                   const int ownStrands = mine.GetWire().GetStrands();
                                   mine.SetWire(theirs.GetWire());
                                   if (!strands)
                                       mine.GetWire().SetStrands(ownStrands);
                               }
                               else
                               {
                                   mine.GetWire().SetStrands(theirs.GetWire().GetStrands());
                               }
                           });
        Steps::Final(m_driver, m_work, m_report);
        CloseCheck(kCopyWindingBuild);
        return true;
    }

    bool Insulation(std::uint16_t flags)
    {
        const bool material = (flags & kEditInsulationMaterial) != 0;
        const bool end = (flags & kEditEndInsulation) != 0;
        const bool interlayer = (flags & kEditInterlayerInsulation) != 0;
        if (material)
        {
            // A material edit wins: the engine chooses both distances anew.
            if (end && interlayer)
                m_driver.ReportStatus(kInsulationOverBoth);
            else if (end)
                m_driver.ReportStatus(kInsulationOverEnd);
            else if (interlayer)
                m_driver.ReportStatus(kInsulationOverInterlayer);
            m_work.SetInsulation(m_edited.GetInsulation());
            ForEachWindingPair(m_work, m_edited,
                               [](CWinding& mine, const CWinding& theirs)
                               { mine.SetInsulation(theirs.GetInsulation()); });
            Steps::FinalForInsulation(m_driver, m_work, m_report);
            CloseCheck(kCopyWindingBuild);
            return true;
        }
        ForEachWindingPair(m_work, m_edited,
                           [&](CWinding& mine, const CWinding& theirs)
                           {
                               if (end)
                                   mine.endInsulation = theirs.endInsulation;
                               if (interlayer)
                                   mine.SetInterlayerInsulation(theirs.GetInterlayerInsulation());
                           });
        Steps::Final(m_driver, m_work, m_report);
        if (end && m_report.getDesignStatus() == kEndInsulationTooLarge)
            return StopWithEdited();
        CloseCheck(kCopyWindingBuild);
        return true;
    }

    // After a pass: a toroid whose winding does not fit keeps no winding
    // results; otherwise the report's results go into the work copy.
    void CloseCheck(int mode)
    {
        if (IsToroid(m_work) && m_report.getDesignStatus() == kWindingDoesNotFit)
        {
            m_work.ClearWindingResults();
            m_report.resetValues();
            Steps::Restore(m_work, m_report);
            m_report.setDesignStatus(kWindingDoesNotFit);
            return;
        }
        Steps::CopyResults(m_driver, m_report, m_work, mode);
    }

    bool StopWithEdited()
    {
        Steps::Restore(m_edited, m_report);
        return false;
    }

    CDesignEngineDriver& m_driver;
    Component m_work; // deep copy of the shown component
    const Component& m_edited;
    Report& m_report;
};

} // namespace

void CDesignEngineDriver::RedesignTransformer(const CTransformerComponent& reference,
                                              const CTransformerComponent& edited,
                                              CTransformerManufactureReport& report, std::uint16_t flags)
{
    CRedesign<STransformerSteps>(*this, reference, edited, report).Run(flags);
}

void CDesignEngineDriver::RedesignInductor(const CInductorComponent& reference,
                                           const CInductorComponent& edited,
                                           InductorManufactureReport& report, std::uint16_t flags)
{
    CRedesign<SInductorSteps>(*this, reference, edited, report).Run(flags);
}

void CDesignEngineDriver::RunTransformerSteps(CTransformerComponent& c, CTransformerManufactureReport& report)
{
    FluxPass<STransformerSteps>(*this, c, report);
}

void CDesignEngineDriver::RunInductorSteps(CInductorComponent& c, InductorManufactureReport& report)
{
    FluxPass<SInductorSteps>(*this, c, report);
}

void CDesignEngineDriver::RerunTransformerSteps(CTransformerComponent& c,
                                                CTransformerManufactureReport& report)
{
    GapPass<STransformerSteps>(*this, c, report);
}

void CDesignEngineDriver::RerunInductorSteps(CInductorComponent& c, InductorManufactureReport& report)
{
    GapPass<SInductorSteps>(*this, c, report);
}

} // namespace toroxa
