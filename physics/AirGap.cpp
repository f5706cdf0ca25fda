#include "physics/AirGap.h"

#include "physics/FixedPoint.h"
#include "physics/PhysicsConstants.h"
#include "physics/Validate.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace toroxa::physics
{

using detail::CeilTolerant;
using detail::Checked;
using detail::IsNonNegative;
using detail::IsPositive;

namespace
{

bool ValidCore(double areaMm2, double pathLengthMm, double relativePermeability,
               double windowHeightMm) noexcept
{
    return IsPositive(areaMm2) && IsPositive(pathLengthMm) && IsPositive(relativePermeability) &&
           IsPositive(windowHeightMm);
}

/// McLyman's F for a gap already known to be valid (not IsGapless), the
/// leg's √Ac given as its width w.
double McLyman(double gapMm, double widthMm, double windowHeightMm) noexcept
{
    // McLyman, 4th ed., ch. 8: F = 1 + (lg/√Ac)·ln(2G/lg).
    const double f = 1.0 + gapMm / widthMm * std::log(2.0 * windowHeightMm / gapMm);
    return f > 1.0 ? f : 1.0;
}

/// The diameter of the disc that stands for a round post in the fringing
/// terms, whose perimeter-to-area ratio 4/D the post has: its own diameter,
/// or for a post with a hole (its outer diameter d above the disc of its
/// area A) d − di, the hole's edge fringing too (π/4·(d² − di²) = A).
double PostDiameter(double areaMm2, double legDiameterMm) noexcept
{
    const double disc = 2.0 * std::sqrt(areaMm2 / std::numbers::pi);
    if (!(legDiameterMm > disc) || !std::isfinite(legDiameterMm))
    {
        return disc; // a solid post, or posts side by side taken as one disc
    }
    const double hole = std::sqrt(legDiameterMm * legDiameterMm - 4.0 * areaMm2 / std::numbers::pi);
    return legDiameterMm - hole;
}

/// McLyman's width √A of the gapped leg: a round post's that of its disc
/// above, √(π/4)·D, which is √A for a solid post.
double McLymanWidth(double areaMm2, bool roundLeg, double legDiameterMm) noexcept
{
    return roundLeg ? std::sqrt(std::numbers::pi / 4.0) * PostDiameter(areaMm2, legDiameterMm)
                    : std::sqrt(areaMm2);
}

/// Mühlethaler's F for a valid gap: area the gapped leg's.
double Muehlethaler(double gapMm, double areaMm2, double windowHeightMm, bool roundLeg,
                    double legDiameterMm) noexcept
{
    // Leg length beside the gap on each side; a gap taking the whole window
    // leaves the fringing term at its floor.
    const double h = std::max(0.5 * (windowHeightMm - gapMm), 0.0);
    // Mühlethaler et al. 2011, basic reluctance of a gap between two legs:
    // R' = 1/(µ0·[w/lg + (2/π)·(1 + ln(π·h/(2·lg)))]), per unit depth, the
    // fringing term shared by the leg's two edges.
    double edge = 0.0;
    if (h > 0.0)
    {
        edge = std::max(2.0 / std::numbers::pi * (1.0 + std::log(std::numbers::pi * h / (2.0 * gapMm))), 0.0);
    }
    if (roundLeg)
    {
        // Half the term per unit length of the post's edges, π·(d + di),
        // against the ring π/4·(d² − di²): F = 1 + 2·e·lg/D, D = d − di.
        return 1.0 + 2.0 * edge * gapMm / PostDiameter(areaMm2, legDiameterMm);
    }
    const double perDirection = 1.0 + edge * gapMm / std::sqrt(areaMm2);
    return perDirection * perDirection;
}

/// The model's F for a valid gap: McLyman's, the reluctance model, or a blend.
double ModelFringing(double gapMm, double areaMm2, double windowHeightMm, bool roundLeg,
                     double legDiameterMm) noexcept
{
    const double start = kLargeGapStart * windowHeightMm;
    const double full = kLargeGapFull * windowHeightMm;
    const double small = McLyman(gapMm, McLymanWidth(areaMm2, roundLeg, legDiameterMm), windowHeightMm);
    if (gapMm <= start)
    {
        return small;
    }
    const double large = Muehlethaler(gapMm, areaMm2, windowHeightMm, roundLeg, legDiameterMm);
    if (gapMm >= full)
    {
        return large;
    }
    const double w = (gapMm - start) / (full - start);
    return (1.0 - w) * small + w * large;
}

/// The engines' F for a valid gap: the model's, times what a maker's table
/// of the set asks of it there.
double Fringing(double gapMm, double areaMm2, double windowHeightMm, bool roundLeg, double legDiameterMm,
                const CFringingScale* scale) noexcept
{
    const double f = ModelFringing(gapMm, areaMm2, windowHeightMm, roundLeg, legDiameterMm);
    return scale != nullptr ? f * scale->At(gapMm) : f;
}

/// The gapped leg's area: its own when known, else Ae.
double GapArea(double areaMm2, double gapAreaMm2) noexcept
{
    return gapAreaMm2 > 0.0 && std::isfinite(gapAreaMm2) ? gapAreaMm2 : areaMm2;
}

/// Magnetic length of core and gap in series, referred to Ae, in mm:
/// le/µr + lg·(Ae/Ag)/F, so that L = µ0·N²·Ae/that.
double Reluctance(double gapMm, double areaMm2, double pathLengthMm, double relativePermeability,
                  double windowHeightMm, bool roundLeg, double gapAreaMm2, double legDiameterMm,
                  const CFringingScale* scale) noexcept
{
    const double core = pathLengthMm / relativePermeability;
    if (IsGapless(gapMm))
    {
        return core;
    }
    const double gapArea = GapArea(areaMm2, gapAreaMm2);
    return core + gapMm * (areaMm2 / gapArea) /
                      Fringing(gapMm, gapArea, windowHeightMm, roundLeg, legDiameterMm, scale);
}

} // namespace

Result<double> McLymanFringingFactor(double gapMm, double areaMm2, double windowHeightMm) noexcept
{
    if (!IsNonNegative(gapMm) || !IsPositive(areaMm2) || !IsPositive(windowHeightMm))
    {
        return PhysicsFault::InvalidInput;
    }
    return IsGapless(gapMm) ? 1.0 : McLyman(gapMm, std::sqrt(areaMm2), windowHeightMm);
}

Result<double> ReluctanceFringingFactor(double gapMm, double areaMm2, double windowHeightMm, bool roundLeg,
                                        double legDiameterMm) noexcept
{
    if (!IsNonNegative(gapMm) || !IsPositive(areaMm2) || !IsPositive(windowHeightMm))
    {
        return PhysicsFault::InvalidInput;
    }
    return IsGapless(gapMm) ? 1.0
                            : Checked(Muehlethaler(gapMm, areaMm2, windowHeightMm, roundLeg, legDiameterMm));
}

Result<double> FringingFactor(double gapMm, double areaMm2, double windowHeightMm, bool roundLeg,
                              double legDiameterMm, const CFringingScale* scale) noexcept
{
    if (!IsNonNegative(gapMm) || !IsPositive(areaMm2) || !IsPositive(windowHeightMm))
    {
        return PhysicsFault::InvalidInput;
    }
    return IsGapless(gapMm)
               ? 1.0
               : Checked(Fringing(gapMm, areaMm2, windowHeightMm, roundLeg, legDiameterMm, scale));
}

Result<double> GappedInductance(int turns, double gapMm, double areaMm2, double pathLengthMm,
                                double relativePermeability, double windowHeightMm, bool roundLeg,
                                double gapAreaMm2, double legDiameterMm, const CFringingScale* scale) noexcept
{
    if (turns < 0 || !IsNonNegative(gapMm) ||
        !ValidCore(areaMm2, pathLengthMm, relativePermeability, windowHeightMm))
    {
        return PhysicsFault::InvalidInput;
    }
    // Core and gap reluctances in series: L = µ0·N²·Ae/(le/µr + lg·Ae/(Ag·F)).
    const double n = turns;
    const double effectiveMm = Reluctance(gapMm, areaMm2, pathLengthMm, relativePermeability, windowHeightMm,
                                          roundLeg, gapAreaMm2, legDiameterMm, scale);
    return Checked(kMu0 * n * n * (areaMm2 * 1e-6) / (effectiveMm * 1e-3));
}

SGappedLeg GappedLeg(double lxMm, double lyMm, bool roundLeg, unsigned int parallel) noexcept
{
    const double n = parallel < 1 ? 1.0 : static_cast<double>(parallel);
    SGappedLeg leg;
    if (roundLeg && IsPositive(lxMm))
    {
        const double depth = IsPositive(lyMm) && lyMm < lxMm ? lyMm : lxMm;
        leg.areaMm2 = std::numbers::pi / 4.0 * lxMm * depth * n;
        leg.postDiameterMm = n == 1.0 ? lxMm : 0.0; // posts side by side: one disc of their area
    }
    else if (IsPositive(lxMm) && IsPositive(lyMm))
    {
        leg.areaMm2 = lxMm * lyMm * n;
    }
    return leg;
}

Result<double> GappedAl(double ungappedAlNh, double gapMm, double areaMm2, double windowHeightMm,
                        bool roundLeg, const SGappedLeg& leg, const CFringingScale* scale) noexcept
{
    if (!IsPositive(ungappedAlNh) || !IsNonNegative(gapMm) || !IsPositive(areaMm2) ||
        !IsPositive(windowHeightMm))
    {
        return PhysicsFault::InvalidInput;
    }
    // The set's own share of the magnetic length, le/µe = µ0·Ae/AL0 in mm
    // (µ0 in nH/mm), in series with the gap as GappedInductance takes it.
    const double coreMm = kMu0 * 1e6 * areaMm2 / ungappedAlNh;
    const double effectiveMm = Reluctance(gapMm, areaMm2, coreMm, 1.0, windowHeightMm, roundLeg, leg.areaMm2,
                                          leg.postDiameterMm, scale);
    return Checked(kMu0 * 1e6 * areaMm2 / effectiveMm);
}

Result<double> GappedAl(const SGappedSet& set, double gapMm, const CFringingScale* scale) noexcept
{
    return GappedAl(set.ungappedAlNh, gapMm, set.areaMm2, set.windowHeightMm, set.roundLeg, set.leg, scale);
}

Result<SGap> GapForInductance(double inductanceH, int turns, double areaMm2, double pathLengthMm,
                              double relativePermeability, double windowHeightMm, bool roundLeg,
                              double gapAreaMm2, double legDiameterMm, const CFringingScale* scale)
{
    if (!IsPositive(inductanceH) || turns < 1 ||
        !ValidCore(areaMm2, pathLengthMm, relativePermeability, windowHeightMm))
    {
        return PhysicsFault::InvalidInput;
    }
    const double n = turns;
    const double gapArea = GapArea(areaMm2, gapAreaMm2);
    // µ0·N²·Ae/L in mm; the gap's share of it, referred to the gap's area.
    const double permeanceLength = kMu0 * n * n * (areaMm2 * 1e-6) / inductanceH * 1e3;
    const double coreLength = pathLengthMm / relativePermeability;
    const double withoutFringing = (permeanceLength - coreLength) * gapArea / areaMm2;
    if (!std::isfinite(permeanceLength) || !std::isfinite(withoutFringing))
    {
        return PhysicsFault::InvalidInput;
    }
    if (IsGapless(withoutFringing))
    {
        return PhysicsFault::Unreachable;
    }
    const auto fringing = [&](double gap)
    { return Fringing(gap, gapArea, windowHeightMm, roundLeg, legDiameterMm, scale); };
    // Fixed point lg = (µ0·N²·Ae/L − le/µr)·(Ag/Ae)·F(lg) (McLyman's iteration of the gap with fringing).
    const auto next = [&](double gap) { return withoutFringing * fringing(gap); };
    const auto solved = SolveFixedPoint(next, withoutFringing, 1e-9 * withoutFringing, 500);
    if (solved && !IsGapless(solved.Value().value))
    {
        const double gap = solved.Value().value;
        return SGap{gap, fringing(gap), solved.Value().iterations};
    }
    // Fall back to bisection of lg/F(lg) − (µ0·N²·Ae/L − le/µr)·Ag/Ae between
    // the gap without fringing (≤ 0 there) and a gap long enough to be > 0.
    const auto residual = [&](double gap) { return gap / fringing(gap) - withoutFringing; };
    double low = withoutFringing;
    double high = 2.0 * withoutFringing;
    int steps = 0;
    while (residual(high) <= 0.0 && steps < 200)
    {
        high *= 2.0;
        ++steps;
    }
    if (residual(high) <= 0.0)
    {
        return PhysicsFault::NotConverged;
    }
    for (int i = 0; i < 200 && high - low > 1e-12 * high; ++i, ++steps)
    {
        const double mid = 0.5 * (low + high);
        (residual(mid) > 0.0 ? high : low) = mid;
    }
    const double gap = 0.5 * (low + high);
    return SGap{gap, fringing(gap), steps};
}

Result<int> TurnsForInductanceWithGap(double inductanceH, double gapMm, double areaMm2, double pathLengthMm,
                                      double relativePermeability, double windowHeightMm, bool roundLeg,
                                      double gapAreaMm2, double legDiameterMm,
                                      const CFringingScale* scale) noexcept
{
    if (!IsPositive(inductanceH) || !IsNonNegative(gapMm) ||
        !ValidCore(areaMm2, pathLengthMm, relativePermeability, windowHeightMm))
    {
        return PhysicsFault::InvalidInput;
    }
    // N = √(L·(le/µr + lg·Ae/(Ag·F))/(µ0·Ae)).
    const double effectiveMm = Reluctance(gapMm, areaMm2, pathLengthMm, relativePermeability, windowHeightMm,
                                          roundLeg, gapAreaMm2, legDiameterMm, scale);
    const double exact = std::sqrt(inductanceH * (effectiveMm * 1e-3) / (kMu0 * areaMm2 * 1e-6));
    const double rounded = CeilTolerant(exact);
    if (!std::isfinite(rounded) || rounded > kMaxTurns)
    {
        return PhysicsFault::Unreachable;
    }
    return rounded < 1.0 ? 1 : static_cast<int>(rounded);
}

Result<double> FluxDensityWithGap(int turns, double current, double gapMm, double areaMm2,
                                  double pathLengthMm, double relativePermeability, double windowHeightMm,
                                  bool roundLeg, double gapAreaMm2, double legDiameterMm,
                                  const CFringingScale* scale) noexcept
{
    if (turns < 0 || !IsNonNegative(current) || !IsNonNegative(gapMm) ||
        !ValidCore(areaMm2, pathLengthMm, relativePermeability, windowHeightMm))
    {
        return PhysicsFault::InvalidInput;
    }
    // The core's flux N·I/R over Ae: B = µ0·N·I/(le/µr + lg·Ae/(Ag·F)).
    const double effectiveMm = Reluctance(gapMm, areaMm2, pathLengthMm, relativePermeability, windowHeightMm,
                                          roundLeg, gapAreaMm2, legDiameterMm, scale);
    return Checked(kMu0 * turns * current / (effectiveMm * 1e-3));
}

Result<double> AlFromGeometry(double areaMm2, double pathLengthMm, double relativePermeability,
                              double gapMm) noexcept
{
    if (!IsPositive(areaMm2) || !IsPositive(pathLengthMm) || !IsPositive(relativePermeability) ||
        !IsNonNegative(gapMm))
    {
        return PhysicsFault::InvalidInput;
    }
    // Reluctance of core and gap in series: AL = µ0·Ae/(le/µr + lg), H/turn², × 1e9 for nH.
    const double lg = IsGapless(gapMm) ? 0.0 : gapMm;
    return Checked(kMu0 * (areaMm2 * 1e-6) / ((pathLengthMm / relativePermeability + lg) * 1e-3) * 1e9);
}

CFringingScale::CFringingScale(std::vector<SPoint> points) : m_points(std::move(points))
{
    std::stable_sort(m_points.begin(), m_points.end(),
                     [](const SPoint& a, const SPoint& b) { return a.gapMm < b.gapMm; });
    m_points.erase(std::unique(m_points.begin(), m_points.end(),
                               [](const SPoint& a, const SPoint& b) { return a.gapMm == b.gapMm; }),
                   m_points.end());
}

double CFringingScale::At(double gapMm) const noexcept
{
    if (m_points.empty())
    {
        return 1.0;
    }
    if (!(gapMm > m_points.front().gapMm))
    {
        return m_points.front().scale;
    }
    if (!(gapMm < m_points.back().gapMm))
    {
        return m_points.back().scale;
    }
    const auto above = std::upper_bound(m_points.begin(), m_points.end(), gapMm,
                                        [](double gap, const SPoint& p) { return gap < p.gapMm; });
    const SPoint& high = *above;
    const SPoint& low = *(above - 1);
    const double w = std::log(gapMm / low.gapMm) / std::log(high.gapMm / low.gapMm);
    return low.scale + w * (high.scale - low.scale);
}

Result<double> FringingScaleOf(double ungappedAlNh, double gapMm, double alNh, double areaMm2,
                               double windowHeightMm, bool roundLeg, const SGappedLeg& leg) noexcept
{
    if (!IsPositive(ungappedAlNh) || !IsPositive(alNh) || !(alNh < ungappedAlNh) || IsGapless(gapMm) ||
        !IsPositive(areaMm2) || !IsPositive(windowHeightMm))
    {
        return PhysicsFault::InvalidInput;
    }
    const double gapArea = GapArea(areaMm2, leg.areaMm2);
    // µ0 in nH/mm: the gap's reluctance in 1/nH is lg/(µ0·Ag·F).
    const double needed = gapMm / (kMu0 * 1e6 * gapArea * (1.0 / alNh - 1.0 / ungappedAlNh));
    return Checked(needed / ModelFringing(gapMm, gapArea, windowHeightMm, roundLeg, leg.postDiameterMm));
}

CFringingScale FringingScaleOfRows(double ungappedAlNh, const std::vector<SGapAl>& rows, double areaMm2,
                                   double windowHeightMm, bool roundLeg, const SGappedLeg& leg)
{
    std::vector<CFringingScale::SPoint> points;
    for (const SGapAl& row : rows)
    {
        const auto scale =
            FringingScaleOf(ungappedAlNh, row.gapMm, row.alNh, areaMm2, windowHeightMm, roundLeg, leg);
        if (scale && scale.Value() > 0.0)
        {
            points.push_back({row.gapMm, scale.Value()});
        }
    }
    return CFringingScale(std::move(points));
}

CFringingScale SetFringingScale(const SGappedSet& set, const std::vector<SGapAl>& rows)
{
    CFringingScale scale =
        FringingScaleOfRows(set.ungappedAlNh, rows, set.areaMm2, set.windowHeightMm, set.roundLeg, set.leg);
    const auto& points = scale.Points();
    const bool asksSomething = std::any_of(points.begin(), points.end(),
                                           [](const CFringingScale::SPoint& p)
                                           { return std::fabs(p.scale - 1.0) > kModelScaleTolerance; });
    return asksSomething ? scale : CFringingScale();
}

} // namespace toroxa::physics
