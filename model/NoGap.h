#pragma once
// The gap a design stores when its core has none. The engines write it into
// their reports, the design copies it from there, and the results grid and
// the model files show such a gap as 0.

namespace toroxa
{

/// The gap length (mm) that stands for "no gap".
inline constexpr double kNoGapMm = 1e-9;

/// True when a stored gap is the "no gap" mark (exactly; a gap that only
/// lies close to it is a gap).
constexpr bool IsNoGap(double gapMm) noexcept
{
    return gapMm == kNoGapMm;
}

} // namespace toroxa
