#include "engine/CoreModel.h"

#include "catalogue/StatusCodes.h"

#include "engine/DesignLimits.h"

#include "physics/AirGap.h"
#include "physics/Validate.h"
#include "physics/WindingLayout.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string_view>

namespace toroxa::engine
{
namespace
{

using physics::detail::IsPositive;

std::string Upper(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
    {
        if (c != ' ' && c != '-')
        {
            out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        }
    }
    return out;
}

SMaterialModel ResolveMaterial(const CCore& core, const ICatalogueLookup* catalogue, CDesignOutcome& outcome)
{
    CMaterial material = core.GetMaterial();
    const std::string vendor =
        material.GetManufacturer().empty() ? core.GetManufacturer() : material.GetManufacturer();
    const bool hasLoss = !material.GetCoreLossFigures().GetPoints().empty();
    if ((!IsPositive(material.GetBMax()) || !hasLoss) && catalogue != nullptr &&
        !material.GetName().empty() && !vendor.empty())
    {
        CMaterial found;
        RequireRead(catalogue->GetMaterial(vendor, material.GetName(), found),
                    "the material " + material.GetName() + " of " + vendor);
        if (!IsPositive(material.GetBMax()) && IsPositive(found.GetBMax()))
        {
            const CCoreLossFigures keep = material.GetCoreLossFigures();
            material = found;
            if (!keep.GetPoints().empty())
            {
                material.SetCoreLossFigures(keep);
            }
        }
        if (material.GetCoreLossFigures().GetPoints().empty())
        {
            material.SetCoreLossFigures(found.GetCoreLossFigures());
        }
    }
    if (!IsPositive(material.GetBMax()))
    {
        outcome.Warn(code::kMaterialNotFound);
    }
    SMaterialModel model = MaterialModelOf(material, vendor, catalogue);
    TellOfMaterialDefaults(model, outcome);
    return model;
}

// AL without gap of one core: the table's entry for no gap, else from µr.
// fromTable tells whether the value is the part's own.
double UngappedAl(const CCore& core, const SCoreModel& model, double singleAe, bool& fromTable)
{
    fromTable = true;
    const CAlGapValues& table = core.GetAlGapValues();
    const auto& al = table.ALValues();
    const auto& gaps = table.Gaps();
    for (std::size_t i = 0; i < al.size() && i < gaps.size(); ++i)
    {
        if (IsPositive(al[i]) && std::isfinite(gaps[i]) && physics::IsGapless(gaps[i]))
        {
            return al[i];
        }
    }
    if (gaps.empty() && al.size() == 1 && IsPositive(al.front()))
    {
        return al.front(); // a single AL value without gap data: the part's own AL
    }
    fromTable = false;
    if (model.material.permeability > 0.0)
    {
        return physics::AlFromGeometry(singleAe, model.le, model.material.permeability, 0.0).ValueOr(0.0);
    }
    return 0.0;
}

// What the part's rows with a gap ask of the gap model's fringing, worked on
// one core of the stack (the rows are one core's, as its ungapped AL). The
// rows a catalogue marks as a maker's or a user's are data; the gap model's
// own rows (of whatever version of it) ask nothing, and the gap is worked out
// with today's model. Rows read from no catalogue (a project file) carry no
// origin: those equal to today's model (physics::SetFringingScale) ask
// nothing, and any other counts as data.
physics::CFringingScale PublishedFringing(const CCore& core, const SCoreModel& model, double stack)
{
    const CCoreGeometry& g = core.geometry;
    const CAlGapValues& table = core.GetAlGapValues();
    const auto& al = table.ALValues();
    const auto& gaps = table.Gaps();
    std::vector<physics::SGapAl> rows;
    for (std::size_t i = 0; i < al.size() && i < gaps.size(); ++i)
    {
        if (table.OriginOf(i) != EAlOrigin::Computed)
        {
            rows.push_back({gaps[i], al[i]});
        }
    }
    const physics::SGappedSet set{model.alUngapped / stack, g.GetMinCrossSectionArea(), model.gapWindowHeight,
                                  model.roundLeg,
                                  physics::GappedLeg(g.GetCoreLx(), g.GetCoreLy(), model.roundLeg)};
    return physics::SetFringingScale(set, rows);
}

} // namespace

SMaterialModel MaterialModel(const CMaterial& material, const std::string& vendor,
                             const CMaterialProperties* properties)
{
    SMaterialModel model;
    model.name = material.GetName();
    model.vendor = vendor;
    model.bMax = std::isfinite(material.GetBMax()) ? material.GetBMax() : 0.0;
    model.br = IsPositive(material.GetBr()) ? material.GetBr() : 0.0;
    model.permeability = IsPositive(material.GetPermeability()) ? material.GetPermeability() : 0.0;
    model.lossPoints = material.GetCoreLossFigures().GetPoints();
    model.lossUnit = physics::LossUnitForVendor(vendor);
    model.curveTemperature = material.GetTemperature();
    model.curieTemperature = kUnknownCurieC;
    if (properties == nullptr)
    {
        return model;
    }
    model.hasProperties = true;
    model.kind = properties->kind;
    if (IsPositive(properties->curieTemperature))
    {
        model.curieTemperature = properties->curieTemperature;
    }
    if (properties->rollOff && model.permeability > 0.0)
    {
        model.powder = std::make_shared<const physics::SPowderMaterial>(physics::SPowderMaterial{
            model.permeability, properties->rollOff->a, properties->rollOff->b, properties->rollOff->c});
    }
    // A temperature of 0 °C or less stands for "not given": the curves are then taken as they are.
    if (IsPositive(model.curveTemperature) && model.powder == nullptr)
    {
        for (const SLossTemperatureRow& row : properties->temperatureShape)
        {
            model.temperatureShape.push_back(physics::SFerriteTemperatureShape{
                row.fromFrequency, row.lossMinimumC, row.ratio25To100, row.fluxDensity});
        }
    }
    return model;
}

SMaterialModel MaterialModelOf(const CMaterial& material, const std::string& vendor,
                               const ICatalogueLookup* catalogue)
{
    CMaterialProperties properties;
    CStatus status = status::kMaterialNotFound;
    if (catalogue != nullptr && !material.GetName().empty() && !vendor.empty())
    {
        status = catalogue->GetMaterialProperties(vendor, material.GetName(), properties);
    }
    // None held is no failure: the defaults hold. A read that failed is no
    // material without data: the step ends with its cause.
    RequireRead(status, "the engineering data of the material " + material.GetName() + " of " + vendor);
    SMaterialModel model = MaterialModel(material, vendor, status == 0 ? &properties : nullptr);
    // A material whose row was left out comes back as one without data, and why.
    model.leftOut = std::move(properties.leftOut);
    return model;
}

void TellOfMaterialDefaults(const SMaterialModel& material, CDesignOutcome& outcome)
{
    for (const std::string& line : material.leftOut)
    {
        outcome.Line(ELineKind::Info, line);
    }
    if (material.hasProperties || material.name.empty())
    {
        return;
    }
    const std::string subject =
        "the material " + material.name + (material.vendor.empty() ? "" : " of " + material.vendor);
    const std::string defaults =
        " (its kind, Curie temperature, loss against temperature, permeability under DC bias): its loss "
        "curves are taken at every core temperature, its permeability as constant under DC bias and its "
        "Curie temperature as " +
        PlainFigure(kUnknownCurieC) + " °C, which limits the design to " +
        PlainFigure(OperatingTemperatureLimitC(material)) + " °C";
    outcome.Line(ELineKind::Info, "the catalogue holds no " +
                                      std::string(material.leftOut.empty() ? "" : "usable ") +
                                      "engineering data for " + subject + defaults);
}

std::vector<physics::SLossCurve> LossCurves(const SMaterialModel& material)
{
    std::vector<physics::SLossCurve> curves;
    curves.reserve(material.lossPoints.size());
    for (const SCoreLossPoint& point : material.lossPoints)
    {
        curves.push_back(physics::SLossCurve{point.frequency, point.fluxDensities, point.losses});
    }
    return curves;
}

bool IsLaminated(const SCoreModel& model)
{
    if (model.toroid)
    {
        return false;
    }
    switch (model.material.kind)
    {
    case EMaterialKind::ElectricalSteel:
    case EMaterialKind::Amorphous:
    case EMaterialKind::Nanocrystalline:
        return true;
    case EMaterialKind::Unknown:
        return Upper(model.family) == kLaminationFamily;
    default:
        return false;
    }
}

physics::SurfaceKind Cooling(const SCoreModel& model)
{
    if (model.toroid)
    {
        return physics::SurfaceKind::WoundToroid;
    }
    return IsLaminated(model) ? physics::SurfaceKind::LaminatedSet : physics::SurfaceKind::CoreSet;
}

namespace
{

// The model of a core whose material resolve() gives, asked for once the
// geometry has been found usable.
template <class Resolve>
SCoreModel BuildMagneticModel(const CCore& core, unsigned int parallel, Resolve&& resolve)
{
    const CCoreGeometry& g = core.geometry;
    SCoreModel m;
    m.vendor = core.GetManufacturer();
    m.family = core.GetFamilyName();
    m.partNumber = g.GetManufacturerPartNumber();
    m.bobbinName = core.bobbin.GetBobbinPartNumber();
    m.toroid = core.IsToroid() || Upper(m.family) == "TOROID";
    m.roundLeg = !m.toroid && IsRoundLegFamily(m.family);
    m.parallel = parallel < 1 ? 1U : parallel;
    const double n = static_cast<double>(m.parallel);

    if (!IsPositive(g.GetMinCrossSectionArea()) || !IsPositive(g.GetMagneticPathLength()) ||
        !IsPositive(g.GetWindowHeight()) || !IsPositive(g.GetWindowWidth()))
    {
        Fail(code::kInvalidData, "the part " + m.partNumber + " lacks its dimensions (Ae " +
                                     PlainFigure(g.GetMinCrossSectionArea()) + " mm², le " +
                                     PlainFigure(g.GetMagneticPathLength()) + " mm, window " +
                                     PlainFigure(g.GetWindowHeight()) + " × " +
                                     PlainFigure(g.GetWindowWidth()) +
                                     " mm): enter them in the catalogue or choose another part");
    }
    m.ae = g.GetMinCrossSectionArea() * n;
    m.le = g.GetMagneticPathLength();
    // A catalogue row without volume still has Ae·le as its effective volume.
    m.ve = (IsPositive(g.GetCoreVolume()) ? g.GetCoreVolume() : g.GetMinCrossSectionArea() * m.le) * n;
    m.mass = IsPositive(g.GetCoreWeight()) ? g.GetCoreWeight() * n : 0.0;
    m.gapWindowHeight = g.GetWindowHeight();
    if (m.toroid)
    {
        m.outerDiameter = g.GetWindowHeight();
        m.innerDiameter = g.GetWindowWidth();
        m.height = (IsPositive(g.GetCoreLx()) ? g.GetCoreLx() : 0.0) * n;
        if (!(m.innerDiameter < m.outerDiameter) || !IsPositive(m.height))
        {
            Fail(code::kInvalidData,
                 "the toroid " + m.partNumber + " has an inner diameter of " + PlainFigure(m.innerDiameter) +
                     " mm, an outer one of " + PlainFigure(m.outerDiameter) + " mm and a height of " +
                     PlainFigure(m.height) +
                     " mm: correct its dimensions in the catalogue or choose another part");
        }
        m.areaProduct = std::numbers::pi / 4.0 * m.innerDiameter * m.innerDiameter * m.ae;
        m.meanTurn = physics::MeanTurnLengthOnToroid(m.outerDiameter, m.innerDiameter, m.height, 0.0,
                                                     m.innerDiameter / 2.0)
                         .ValueOr(0.0);
        // Fringing has no meaning on a toroid (no gap); G is its radial wall.
        m.gapWindowHeight = (m.outerDiameter - m.innerDiameter) / 2.0;
    }
    else
    {
        m.areaProduct = g.GetWindowHeight() * g.GetWindowWidth() * m.ae;
        // The centre leg the gap is ground into, the stack's legs side by side.
        const double lx = g.GetCoreLx(), ly = g.GetCoreLy();
        const physics::SGappedLeg gapped = physics::GappedLeg(lx, ly, m.roundLeg, m.parallel);
        m.gapArea = gapped.areaMm2;
        m.gapLegDiameter = gapped.postDiameterMm;
        if (IsPositive(lx))
        {
            const physics::SCentreLeg leg{lx, (IsPositive(ly) ? ly : lx) * n, m.roundLeg && m.parallel == 1};
            m.meanTurn = physics::MeanTurnLengthOnLeg(leg, 0.0, g.GetWindowWidth()).ValueOr(0.0);
        }
    }
    const double oneSurface = g.GetSurfaceArea();
    if (IsPositive(oneSurface))
    {
        m.surfaceArea = oneSurface * std::pow(n, 2.0 / 3.0);
    }
    else
    {
        // No surface area in the catalogue: a cube of twice the core volume
        // (core plus window) stands in for the assembled set.
        m.surfaceArea = 6.0 * std::pow(2.0 * m.ve, 2.0 / 3.0);
    }
    m.material = resolve();
    m.alUngapped = UngappedAl(core, m, g.GetMinCrossSectionArea(), m.alFromTable) * n;
    if (!m.toroid && m.material.powder == nullptr)
    {
        m.fringingScale = PublishedFringing(core, m, n);
    }
    if (m.material.lossUnit == physics::LossDensityUnit::WattPerKg && m.mass <= 0.0)
    {
        // Loss data per kg need a mass: take the volume with ferrite's density.
        constexpr double kFerriteDensityGPerMm3 = 4.8e-3;
        m.mass = m.ve * kFerriteDensityGPerMm3;
    }
    return m;
}

} // namespace

SCoreModel MagneticModel(const CCore& core, unsigned int parallel, const ICatalogueLookup* catalogue,
                         CDesignOutcome& outcome)
{
    return BuildMagneticModel(core, parallel, [&] { return ResolveMaterial(core, catalogue, outcome); });
}

SCoreModel MagneticModel(const CCore& core, unsigned int parallel, const SMaterialModel& material)
{
    return BuildMagneticModel(core, parallel, [&] { return material; });
}

void AddWindingWindow(SCoreModel& model, const CCore& core, double bobbinWallMm,
                      const ICatalogueLookup* catalogue, CDesignOutcome& outcome)
{
    if (model.toroid)
    {
        model.hasWindow = true;
        return;
    }
    CBobbin bobbin = core.bobbin;
    const bool usable = IsPositive(bobbin.GetWindowWidth()) && IsPositive(bobbin.GetWindowHeight());
    const bool noDimensions = bobbin.GetWindowWidth() == 0.0 && bobbin.GetWindowHeight() == 0.0;
    if (!usable && noDimensions && catalogue != nullptr && !model.partNumber.empty())
    {
        // The catalogue's first bobbin of the part, when it has one.
        std::vector<CBobbin> bobbins;
        RequireRead(catalogue->GetBobbinsOfPart(model.partNumber, bobbins),
                    "the bobbins of the part " + model.partNumber);
        for (const CBobbin& b : bobbins)
        {
            if (HasWindingWindow(b))
            {
                bobbin = b;
                model.bobbinName = b.GetBobbinPartNumber();
                break;
            }
        }
    }
    if (!(IsPositive(bobbin.GetWindowWidth()) && IsPositive(bobbin.GetWindowHeight())))
    {
        if (!noDimensions)
        {
            // A bobbin with broken dimensions is not replaced silently.
            Fail(code::kInvalidBobbin,
                 "the bobbin " + bobbin.GetBobbinPartNumber() + " has a window of " +
                     PlainFigure(bobbin.GetWindowHeight()) + " × " + PlainFigure(bobbin.GetWindowWidth()) +
                     " mm: correct its dimensions in the catalogue, or clear them to wind "
                     "on a bobbin derived from the core");
        }
        CCore copy = core;
        copy.DeriveBobbin(IsPositive(bobbinWallMm) ? bobbinWallMm : 0.0);
        bobbin = copy.bobbin;
        model.bobbinDerived = true;
        model.bobbinName = bobbin.GetBobbinPartNumber();
        outcome.Warn(code::kBobbinDerived);
        if (!IsPositive(bobbin.GetWindowWidth()) || !IsPositive(bobbin.GetWindowHeight()))
        {
            Fail(code::kInvalidBobbin, "the window of " + model.partNumber +
                                           " leaves no room for a bobbin of " + PlainFigure(bobbinWallMm) +
                                           " mm walls: enter a thinner bobbin wall or the part's bobbin");
        }
    }
    const CCoreGeometry& g = core.geometry;
    model.windowLength = bobbin.GetWindowHeight();
    model.windowBuild = bobbin.GetWindowWidth();
    model.legLx = IsPositive(bobbin.GetBobbinLx()) ? bobbin.GetBobbinLx() : g.GetCoreLx();
    model.legLy = IsPositive(bobbin.GetBobbinLy()) ? bobbin.GetBobbinLy() : g.GetCoreLy();
    if (model.roundLeg)
    {
        // A round post is as deep as it is wide: a core row's Ly below its Lx
        // carries the post's hole (see the gapped area), not a depth.
        model.legLy = IsPositive(model.legLy) ? std::max(model.legLy, g.GetCoreLx()) : model.legLx;
    }
    if (!IsPositive(model.legLx) || !IsPositive(model.legLy))
    {
        Fail(code::kInvalidBobbin,
             "the centre leg of " + model.partNumber + " measures " + PlainFigure(model.legLx) + " × " +
                 PlainFigure(model.legLy) +
                 " mm: enter the part's or its bobbin's leg dimensions in the catalogue");
    }
    if (model.parallel > 1)
    {
        const double depth = model.roundLeg ? std::max(g.GetCoreLx(), g.GetCoreLy()) : g.GetCoreLy();
        model.legLy += static_cast<double>(model.parallel - 1) * (IsPositive(depth) ? depth : 0.0);
    }
    model.hasWindow = true;
}

double WindowArea(const SCoreModel& model)
{
    if (model.toroid)
    {
        return std::numbers::pi / 4.0 * model.innerDiameter * model.innerDiameter;
    }
    return model.windowLength * model.windowBuild;
}

physics::Result<double> CoreLossOfStack(const SCoreModel& model, double lossDensity)
{
    return physics::CoreLossWatts(lossDensity, model.material.lossUnit, model.ve, model.mass);
}

} // namespace toroxa::engine
