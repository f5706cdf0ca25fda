#pragma once
// Gapped magnetic circuit: fringing factor, inductance of a gapped core,
// the gap for an inductance (iterated, as the fringing factor depends on
// the gap), and the flux density and turns that a given gap gives.
//
// The core and its gap are reluctances in series: the core's le/(µ0·µr·Ae)
// and the gap's lg/(µ0·Ag·F), Ag the cross-section of the gapped leg (the
// centre leg's own area, which on a round post is the post's disc, often
// well below Ae, or its ring where the post has a hole) and F the fringing
// factor of the gap; with Ag = Ae this is McLyman's
// L = µ0·N²·Ae·F/(lg + le/µr) but for the core's share, which fringing
// leaves alone. F = 1 + (lg/√Ag)·ln(2G/lg) (McLyman, 4th ed., ch. 8), G the
// window height along the gapped leg, holds for gaps small beside the
// window; from a tenth of G on F comes from a reluctance model of the
// fringing field (Mühlethaler, Kolar, Ecklebe, "A novel approach for 3D air
// gap reluctance calculations", ICPE–ECCE Asia 2011), blended in linearly
// between G/10 and G/5 so that L(lg) stays continuous.

#include "physics/PhysicsResult.h"

#include <vector>

namespace toroxa::physics
{

/// A gap at or below this length (mm) counts as no gap: the designs' mark
/// for "no gap" (1e-9 mm) and any residue of rounding near it.
inline constexpr double kGapToleranceMm = 1e-6;

/// True when the physics treat a gap as none: at or below kGapToleranceMm,
/// or not a number.
constexpr bool IsGapless(double gapMm) noexcept
{
    return !(gapMm > kGapToleranceMm);
}

/// Gap share of the window height where the reluctance model starts to
/// take over, and where it has taken over completely.
inline constexpr double kLargeGapStart = 0.1;
inline constexpr double kLargeGapFull = 0.2;

/// McLyman's fringing factor F = 1 + (lg/√Ae)·ln(2G/lg), never below 1 (the
/// formula turns below 1 only for gaps longer than 2G). No gap gives 1.
Result<double> McLymanFringingFactor(double gapMm, double areaMm2, double windowHeightMm) noexcept;

/// Mühlethaler's fringing factor of a gap lg in the centre leg, halfway up
/// a window of height G. Across an edge of the leg the 2D permeance of the
/// fringing field is µ0·(1/π)·(1 + ln(π·h/(2·lg))) per unit edge length,
/// h = (G − lg)/2 the leg length on each side, beside µ0·w/lg per unit
/// depth through the gap itself. A rectangular leg (taken as the square of
/// its area A) fringes across both directions: F = (1 + e·lg/w)², e =
/// (2/π)·(1 + ln(π·h/(2·lg))), w = √A. A round post fringes along its
/// edges alone: F = 1 + 2·e·lg/D, D its diameter 2√(A/π) — squaring the
/// per-direction factor would count the corners of a square it has not. A
/// post with a hole (a pot core's), its outer diameter d given above the
/// disc of its area, fringes along the hole's edge too: D = d − di, the
/// disc of the ring's perimeter-to-area ratio, di from π/4·(d² − di²) = A.
/// A is the gapped leg's area (Ae when the leg's own is not known).
Result<double> ReluctanceFringingFactor(double gapMm, double areaMm2, double windowHeightMm, bool roundLeg,
                                        double legDiameterMm = 0.0) noexcept;

/// What a maker's AL-versus-gap table of a set asks of the fringing factor
/// beyond the model's: at each published gap the ratio of the factor the
/// published AL needs to the model's own, between those gaps interpolated in
/// ln lg, below the first and above the last held. Empty: 1 at every gap.
class CFringingScale
{
public:
    struct SPoint
    {
        double gapMm = 0.0; ///< a published gap
        double scale = 1.0; ///< F the table needs there over the model's F
    };

    CFringingScale() = default;
    /// Points in any order; two at one gap keep the first.
    explicit CFringingScale(std::vector<SPoint> points);

    double At(double gapMm) const noexcept;
    bool Empty() const noexcept { return m_points.empty(); }
    const std::vector<SPoint>& Points() const noexcept { return m_points; }

private:
    std::vector<SPoint> m_points; ///< by rising gap
};

/// The fringing factor the engines use: McLyman's up to G/10, the
/// reluctance model from G/5, linear in lg between. Gap, window height in
/// mm, the gapped leg's area in mm². A post with a hole takes McLyman's √A
/// of the disc D above, √(π/4)·(d − di) (legDiameterMm as above), times
/// the scale a maker's table gives at that gap (none: 1). No gap gives 1.
Result<double> FringingFactor(double gapMm, double areaMm2, double windowHeightMm, bool roundLeg = false,
                              double legDiameterMm = 0.0, const CFringingScale* scale = nullptr) noexcept;

/// Inductance in H of N turns on a core of effective area Ae (mm²), path
/// length le (mm) and relative permeability µr with a gap lg (mm) in the
/// path; G (mm) is the window height along the gapped leg; gapArea (mm²)
/// the gapped leg's cross-section (0: Ae); legDiameterMm a round post's
/// outer diameter, which tells a post with a hole (0: a solid post); scale
/// what a maker's table of the set asks of the fringing factor (none: the
/// model's). Every function below takes the same last four arguments.
Result<double> GappedInductance(int turns, double gapMm, double areaMm2, double pathLengthMm,
                                double relativePermeability, double windowHeightMm, bool roundLeg = false,
                                double gapAreaMm2 = 0.0, double legDiameterMm = 0.0,
                                const CFringingScale* scale = nullptr) noexcept;

struct SGap
{
    double gapMm = 0.0;          ///< gap length, mm
    double fringingFactor = 1.0; ///< F at that gap
    int iterations = 0;          ///< fixed-point steps taken
};

/// The gap that gives inductance L (H) with N turns: the fixed point of
/// lg = (µ0·N²·Ae/L − le/µr)·F(lg)·Ag/Ae from the gap without fringing.
/// Unreachable when the core without a gap already gives no more than L
/// (more turns are needed).
Result<SGap> GapForInductance(double inductanceH, int turns, double areaMm2, double pathLengthMm,
                              double relativePermeability, double windowHeightMm, bool roundLeg = false,
                              double gapAreaMm2 = 0.0, double legDiameterMm = 0.0,
                              const CFringingScale* scale = nullptr);

/// Turns that give at least inductance L (H) with a given gap (rounded up).
Result<int> TurnsForInductanceWithGap(double inductanceH, double gapMm, double areaMm2, double pathLengthMm,
                                      double relativePermeability, double windowHeightMm,
                                      bool roundLeg = false, double gapAreaMm2 = 0.0,
                                      double legDiameterMm = 0.0,
                                      const CFringingScale* scale = nullptr) noexcept;

/// Peak flux density in T in the core of N turns carrying current I (A):
/// B = µ0·N·I/(le/µr + lg·Ae/(Ag·F)).
Result<double> FluxDensityWithGap(int turns, double current, double gapMm, double areaMm2,
                                  double pathLengthMm, double relativePermeability, double windowHeightMm,
                                  bool roundLeg = false, double gapAreaMm2 = 0.0, double legDiameterMm = 0.0,
                                  const CFringingScale* scale = nullptr) noexcept;

/// AL in nH/turn² of a core with a gap, without fringing: AL = µ0·Ae/(le/µr
/// + lg). A gapless gap (IsGapless) gives the ungapped AL.
Result<double> AlFromGeometry(double areaMm2, double pathLengthMm, double relativePermeability,
                              double gapMm) noexcept;

/// The centre leg a gap is ground into, from its outline: a round post of
/// diameter lx gives its disc π/4·lx², or with a hole (ly < lx) its ring
/// π/4·lx·ly, and its diameter; any other leg lx × ly (0 when either is not
/// known: Ae stands in). Parallel cores stand side by side: n times the area,
/// and no single post's diameter.
struct SGappedLeg
{
    double areaMm2 = 0.0;        ///< the gapped leg's cross-section (0: not known)
    double postDiameterMm = 0.0; ///< a single round post's outer diameter (0: none)
};
SGappedLeg GappedLeg(double lxMm, double lyMm, bool roundLeg, unsigned int parallel = 1) noexcept;

/// AL in nH/turn² of a set whose ungapped AL is al0 (nH/turn²) with a gap lg
/// (mm) in its centre leg, by the gapped-core model above (the set's own
/// share µ0·Ae/AL0 in series with the fringed gap on the leg's area): what
/// GappedInductance gives one turn with µr = AL0·le/(µ0·Ae). A gapless gap
/// gives al0.
Result<double> GappedAl(double ungappedAlNh, double gapMm, double areaMm2, double windowHeightMm,
                        bool roundLeg, const SGappedLeg& leg, const CFringingScale* scale = nullptr) noexcept;

/// What a maker's AL at one gap asks of the fringing factor of a set whose
/// ungapped AL is al0 (nH/turn²), the set as GappedAl takes it: the gap's own
/// reluctance is 1/AL − 1/AL0 = lg/(µ0·Ag·F), so F = lg/(µ0·Ag·(1/AL −
/// 1/AL0)), over the model's F at that gap. Invalid input for no gap or an
/// AL that is not below al0.
Result<double> FringingScaleOf(double ungappedAlNh, double gapMm, double alNh, double areaMm2,
                               double windowHeightMm, bool roundLeg, const SGappedLeg& leg) noexcept;

/// A core set as the gapped-core model takes it: its ungapped AL, the area
/// and window height the model reads and the leg the gap is ground into.
struct SGappedSet
{
    double ungappedAlNh = 0.0;   ///< nH/turn²
    double areaMm2 = 0.0;        ///< Ae
    double windowHeightMm = 0.0; ///< G along the gapped leg
    bool roundLeg = false;
    SGappedLeg leg;
};

/// GappedAl of a set.
Result<double> GappedAl(const SGappedSet& set, double gapMm, const CFringingScale* scale = nullptr) noexcept;

/// A row's scale within this of 1 asks nothing of the model: the gap model's
/// own rows, stored to fewer digits than it works.
inline constexpr double kModelScaleTolerance = 1e-3;

/// One row of a set's AL-versus-gap table.
struct SGapAl
{
    double gapMm = 0.0; ///< total gap, mm
    double alNh = 0.0;  ///< AL at that gap, nH/turn²
};

/// What a set's AL-versus-gap rows ask of the fringing factor: the scale of
/// FringingScaleOf at each row; a row that is no gapped AL below al0 (no
/// gap, an AL not below al0) asks nothing and is left out.
CFringingScale FringingScaleOfRows(double ungappedAlNh, const std::vector<SGapAl>& rows, double areaMm2,
                                   double windowHeightMm, bool roundLeg, const SGappedLeg& leg);

/// The fringing scale a set's rows ask (FringingScaleOfRows), worked out in
/// this one place for the importer (a maker's table, the rows it gives a part)
/// and the designs (a part's rows): empty when no row asks more than
/// kModelScaleTolerance of the model, so that the model's own rows leave a
/// design on the model alone.
CFringingScale SetFringingScale(const SGappedSet& set, const std::vector<SGapAl>& rows);

} // namespace toroxa::physics
