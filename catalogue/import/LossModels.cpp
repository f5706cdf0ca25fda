#include "catalogue/import/LossModels.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace toroxa::import
{

namespace
{

using Kind = PublishedLoss::Kind;

constexpr const char* kN87 = "TDK, SIFERRIT material N87 data sheet (2017), relative core losses";
constexpr const char* kN97 = "TDK, SIFERRIT material N97 data sheet (2017), relative core losses";
constexpr const char* kN27 = "TDK, SIFERRIT material N27 data sheet, relative core losses";
constexpr const char* kN27LowFlux =
    "MagNet database (Princeton), N27 ring measured at 125.85 kHz, 19.4 mT, 90 degC, sinusoidal: "
    "1149.97 W/m3 (TDK's data sheet gives nothing at small flux densities)";
constexpr const char* kPc47 = "TDK, PC47 material characteristics (ferrites for switching power supplies)";
constexpr const char* kEtd34 =
    "TDK, ETD 34/17/11 (B66361) data sheet, October 2022: set maximum / Ve 7630 mm3";
constexpr const char* kRm10 = "EPCOS, RM 10 (B65813) data sheet, February 2016: set maximum / Ve 4310 mm3";
constexpr const char* kRm8 = "Siemens Matsushita, RM 8 (B65811) data sheet, 08/01: set maximum / Ve 2430 mm3";
constexpr const char* kFxc3C90 =
    "Ferroxcube, Soft Ferrites and Accessories data handbook (2013), 3C90 specification";
constexpr const char* kFxc3C90Quoted =
    "Ferroxcube, 3C90 material specification, as quoted by Artek (ferritnuve.com), 'What do CF139, CF297 "
    "and CF199 mean?': at most 80 kW/m3";
constexpr const char* kFxc3C94 =
    "Ferroxcube, Soft Ferrites and Accessories data handbook (2013), 3C94 specification";
constexpr const char* kFxc3F3 =
    "Ferroxcube, Soft Ferrites and Accessories data handbook (2013), 3F3 specification";
constexpr const char* kRm7 = "EPCOS, RM 7 (B65819) data sheet, September 2006: set maximum / Ve 1310 mm3";
constexpr const char* kE65 =
    "TDK (EPCOS), E 65/32/27 (B66387) data sheet, April 2018: set maximum / Ve 78650 mm3";
constexpr const char* kFxcEtd29 =
    "Ferroxcube, ETD29/16/10 data sheet (2008 Sep 01), properties of core sets under power conditions: set "
    "maximum / Ve 5470 mm3";
constexpr const char* k3C90BelowHalf =
    "3C90's fit below 150 kHz gives 35 % of these two maxima and 79 % of the material's 450 kW/m3 "
    "maximum at 100 kHz, 200 mT: its flux exponent (3.03) is steeper, and its frequency exponent (1.53) "
    "steeper, than the maxima imply. A correction in B would need a typical figure at 200 mT and one "
    "below, which no stored source gives: kept, and stated as the known low side of 3C90";
constexpr const char* k3C94BelowHalf =
    "3C94 gives 49.95 % of the set's maximum at 100 kHz, 100 mT and 91 % of the maker's typical "
    "50 kW/m3 there: the typical figure itself is 55 % of the set's maximum";
constexpr const char* kPc200 =
    "TDK, SIFERRIT material PC200 (formerly N59) data sheet, May 2017, relative core losses";
constexpr const char* kCurvesN87 =
    "TDK N87 data-sheet curves Pv(T) at 100 kHz, digitised: upb-lea/materialdatabase, "
    "materialdatabase/data/datasheet_curves/N87/p_v_over_T_at_f_b.csv (the table's 80 kW/m3 is not followed)";
constexpr const char* kCurvesN95 =
    "TDK N95 data-sheet curves Pv(T) at 100 kHz, digitised: upb-lea/materialdatabase, "
    "materialdatabase/data/datasheet_curves/N95/p_v_over_T_at_f_b.csv";
constexpr const char* kCurvesN49 =
    "TDK N49 data-sheet curves, digitised: upb-lea/materialdatabase, materialdatabase/data/datasheet_curves/"
    "N49/p_v_over_T_at_f_b.csv (500 kHz) and p_v_over_f_at_b_T.csv (300 kHz)";
constexpr const char* kCurves3C95 =
    "Ferroxcube 3C95 data-sheet curves Pv(B) at 100 degC, digitised: upb-lea/materialdatabase, "
    "materialdatabase/data/datasheet_curves/3C95/p_v_over_b_at_f_T.csv";
constexpr const char* kRing3C92 =
    "3C92 ring measured in MagNet, sinusoidal, no bias: upb-lea/materialdatabase, "
    "materialdatabase/data/complex_permeability/MagNet/3C92.csv, Pv = pi f B^2 mu''/(mu0 |mu|^2)";
constexpr const char* kRing3F46 =
    "3F46 ring (probe 8P7) measured on a material test bench, sinusoidal, no bias: upb-lea/materialdatabase, "
    "materialdatabase/data/complex_permeability/LEA_MTB/3F46.csv, Pv = pi f B^2 mu''/(mu0 |mu|^2)";
constexpr const char* kMagF =
    "Magnetics, Ferrite Cores catalog (2021), material properties table, F material";

// Loss densities in W/m3 (kW/m3 x 1000); set maxima are the set's guaranteed loss over its Ve.
constexpr PublishedLoss kPublishedLosses[] = {
    {"TDK", "N87", 25e3, 0.2, 100, 57e3, Kind::Typical, kN87},
    {"TDK", "N87", 100e3, 0.025, 100, 1.371e3, Kind::Typical, kCurvesN87},
    {"TDK", "N87", 100e3, 0.05, 100, 7.313e3, Kind::Typical, kCurvesN87},
    {"TDK", "N87", 100e3, 0.1, 100, 51.7e3, Kind::Typical, kCurvesN87},
    {"TDK", "N87", 100e3, 0.2, 100, 375e3, Kind::Typical, kN87},
    {"TDK", "N87", 100e3, 0.2, 100, 4.00 / 7630e-9, Kind::Maximum, kEtd34},
    {"TDK", "N87", 100e3, 0.2, 100, 2.30 / 4310e-9, Kind::Maximum, kRm10},
    {"TDK", "N87", 100e3, 0.2, 100, 1.20 / 2430e-9, Kind::Maximum, kRm8},
    {"TDK", "N97", 100e3, 0.2, 100, 300e3, Kind::Typical, kN97},
    {"TDK", "N97", 100e3, 0.2, 100, 3.40 / 7630e-9, Kind::Maximum, kEtd34},
    {"TDK", "N97", 100e3, 0.2, 100, 2.00 / 4310e-9, Kind::Maximum, kRm10},
    {"TDK", "N97", 100e3, 0.2, 100, 1.00 / 2430e-9, Kind::Maximum, kRm8},
    {"TDK", "N95", 100e3, 0.2, 100, 3.70 / 7630e-9, Kind::Maximum, kEtd34},
    {"TDK", "N95", 100e3, 0.2, 25, 4.00 / 7630e-9, Kind::Maximum, kEtd34},
    {"TDK", "N27", 25e3, 0.2, 100, 150e3, Kind::Typical, kN27},
    {"TDK", "N27", 25e3, 0.2, 100, 1.48 / 7630e-9, Kind::Maximum, kEtd34},
    {"TDK", "N27", 125e3, 0.019, 90, 1.15e3, Kind::Typical, kN27LowFlux},
    {"TDK", "PC47", 100e3, 0.2, 100, 250e3, Kind::Typical, kPc47},
    {"TDK", "PC47", 100e3, 0.2, 25, 600e3, Kind::Typical, kPc47},
    {"Ferroxcube", "3C90", 100e3, 0.2, 100, 450e3, Kind::Maximum, kFxc3C90},
    {"Ferroxcube", "3C90", 100e3, 0.1, 100, 80e3, Kind::Maximum, kFxc3C90Quoted},
    {"Ferroxcube", "3C94", 25e3, 0.2, 100, 50e3, Kind::Typical, kFxc3C94},
    {"Ferroxcube", "3C94", 100e3, 0.1, 100, 50e3, Kind::Typical, kFxc3C94},
    {"Ferroxcube", "3C94", 100e3, 0.2, 100, 350e3, Kind::Maximum, kFxc3C94},
    {"Ferroxcube", "3F3", 100e3, 0.1, 100, 80e3, Kind::Typical, kFxc3F3},
    {"Ferroxcube", "3F3", 400e3, 0.05, 100, 150e3, Kind::Typical, kFxc3F3},
    {"TDK", "N41", 25e3, 0.2, 100, 0.36 / 2430e-9, Kind::Maximum, kRm8},
    {"TDK", "N49", 500e3, 0.05, 100, 0.37 / 2430e-9, Kind::Maximum, kRm8},
    {"TDK", "N49", 500e3, 0.05, 100, 0.75 / 4310e-9, Kind::Maximum, kRm10},
    {"TDK", "N49", 500e3, 0.05, 100, 0.22 / 1310e-9, Kind::Maximum, kRm7},
    {"TDK", "N87", 100e3, 0.2, 100, 0.77 / 1310e-9, Kind::Maximum, kRm7},
    {"TDK", "N97", 100e3, 0.2, 100, 0.58 / 1310e-9, Kind::Maximum, kRm7},
    {"TDK", "N27", 25e3, 0.2, 100, 14.6 / 78650e-9, Kind::Maximum, kE65},
    {"TDK", "N87", 100e3, 0.1, 100, 6.7 / 78650e-9, Kind::Maximum, kE65},
    {"TDK", "N97", 100e3, 0.1, 100, 6.3 / 78650e-9, Kind::Maximum, kE65},
    {"TDK", "N92", 100e3, 0.1, 100, 7.5 / 78650e-9, Kind::Maximum, kE65},
    {"TDK", "N95", 100e3, 0.1, 100, 6.5 / 78650e-9, Kind::Maximum, kE65},
    {"TDK", "N95", 100e3, 0.1, 25, 8.3 / 78650e-9, Kind::Maximum, kE65},
    {"Ferroxcube", "3C90", 25e3, 0.2, 100, 0.66 / 5470e-9, Kind::Maximum, kFxcEtd29, k3C90BelowHalf},
    {"Ferroxcube", "3C90", 100e3, 0.1, 100, 0.69 / 5470e-9, Kind::Maximum, kFxcEtd29, k3C90BelowHalf},
    {"Ferroxcube", "3C94", 100e3, 0.1, 100, 0.5 / 5470e-9, Kind::Maximum, kFxcEtd29, k3C94BelowHalf},
    {"Ferroxcube", "3C94", 100e3, 0.2, 100, 3.0 / 5470e-9, Kind::Maximum, kFxcEtd29},
    {"Ferroxcube", "3C95", 100e3, 0.2, 100, 3.06 / 5470e-9, Kind::Maximum, kFxcEtd29},
    {"Ferroxcube", "3C95", 100e3, 0.2, 25, 3.23 / 5470e-9, Kind::Maximum, kFxcEtd29},
    {"Ferroxcube", "3C96", 100e3, 0.1, 100, 0.37 / 5470e-9, Kind::Maximum, kFxcEtd29},
    {"Ferroxcube", "3C96", 100e3, 0.2, 100, 2.4 / 5470e-9, Kind::Maximum, kFxcEtd29},
    {"Ferroxcube", "3C96", 500e3, 0.05, 100, 2.0 / 5470e-9, Kind::Maximum, kFxcEtd29},
    {"Ferroxcube", "3F3", 100e3, 0.1, 100, 0.65 / 5470e-9, Kind::Maximum, kFxcEtd29},
    {"Ferroxcube", "3F3", 400e3, 0.05, 100, 1.1 / 5470e-9, Kind::Maximum, kFxcEtd29},
    {"Magnetics", "F", 100e3, 0.1, 100, 110e3, Kind::Typical, kMagF},
    {"TDK", "N95", 100e3, 0.025, 100, 1.498e3, Kind::Typical, kCurvesN95},
    {"TDK", "N95", 100e3, 0.05, 100, 8.298e3, Kind::Typical, kCurvesN95},
    {"TDK", "N95", 100e3, 0.1, 100, 50.38e3, Kind::Typical, kCurvesN95},
    {"TDK", "N49", 300e3, 0.05, 100, 37.94e3, Kind::Typical, kCurvesN49},
    {"TDK", "N49", 500e3, 0.025, 100, 13.48e3, Kind::Typical, kCurvesN49},
    {"TDK", "N49", 500e3, 0.05, 100, 82.86e3, Kind::Typical, kCurvesN49},
    {"TDK", "N49", 500e3, 0.1, 100, 784.1e3, Kind::Typical, kCurvesN49},
    {"Ferroxcube", "3C95", 100e3, 0.1, 100, 42.55e3, Kind::Typical, kCurves3C95},
    {"Ferroxcube", "3C95", 100e3, 0.2, 100, 311.2e3, Kind::Typical, kCurves3C95},
    {"Ferroxcube", "3C95", 200e3, 0.05, 100, 20.41e3, Kind::Typical, kCurves3C95},
    {"Ferroxcube", "3C95", 200e3, 0.1, 100, 148.7e3, Kind::Typical, kCurves3C95},
    {"Ferroxcube", "3C95", 400e3, 0.05, 100, 119.7e3, Kind::Typical, kCurves3C95},
    {"Ferroxcube", "3C95", 400e3, 0.1, 100, 642.4e3, Kind::Typical, kCurves3C95},
    {"Ferroxcube", "3C92", 99e3, 0.0247723, 90, 2.3297e3, Kind::Typical, kRing3C92},
    {"Ferroxcube", "3C92", 99e3, 0.049493, 90, 12.790e3, Kind::Typical, kRing3C92},
    {"Ferroxcube", "3C92", 99e3, 0.0970932, 90, 75.305e3, Kind::Typical, kRing3C92},
    {"Ferroxcube", "3F46", 195958, 0.0906839, 70.026, 410.62e3, Kind::Typical, kRing3F46},
    {"Ferroxcube", "3F46", 448667, 0.0506178, 70.058, 152.89e3, Kind::Typical, kRing3F46},
    {"Ferroxcube", "3F46", 979792, 0.0249117, 70.073, 68.880e3, Kind::Typical, kRing3F46},
    {"Ferroxcube", "3F46", 2.01405e6, 0.024743, 70.097, 392.11e3, Kind::Typical, kRing3F46},
    {"TDK", "PC200", 500e3, 0.05, 100, 60e3, Kind::Typical, kPc200},
    {"TDK", "PC200", 700e3, 0.05, 100, 100e3, Kind::Typical, kPc200},
    {"TDK", "PC200", 1e6, 0.05, 100, 180e3, Kind::Typical, kPc200},
    {"TDK", "PC200", 2e6, 0.03, 100, 200e3, Kind::Typical, kPc200},
    {"TDK", "PC200", 3e6, 0.01, 100, 60e3, Kind::Typical, kPc200},
    {"TDK", "PC200", 3e6, 0.03, 100, 800e3, Kind::Typical, kPc200},
};

// The MagNet core-loss database (Princeton Power Electronics Research Lab, mag-net.princeton.edu;
// H. Li et al., "How MagNet: machine learning framework for modeling power magnetic material
// characteristics", IEEE Trans. Power Electronics, 2023): every sinusoidal point without bias in
// the sample of it that OpenMagnetics MKF keeps for its tests (tests/testData/<material>_sample.csv,
// commit d424c32e), for the shipped ferrites it covers. One measured ring per material, at
// frequencies and flux densities mostly between the makers' figures.
constexpr MeasuredLoss kMagNetPoints[] = {
    {"Ferroxcube", "3C90", 354820, 0.0221, 25, 13578.7},
    {"Ferroxcube", "3C90", 50020, 0.0445, 25, 5805.03},
    {"Ferroxcube", "3C90", 63020, 0.0552, 50, 9481.76},
    {"Ferroxcube", "3C94", 50020, 0.0895, 25, 33052.6},
    {"Ferroxcube", "3C94", 99950, 0.0997, 25, 99542.8},
    {"Ferroxcube", "3C94", 125860, 0.1238, 25, 228689.8},
    {"Ferroxcube", "3C94", 141260, 0.1751, 25, 620219.3},
    {"Ferroxcube", "3C94", 158500, 0.11, 90, 119469.0},
    {"TDK", "N27", 158510, 0.0494, 50, 31504.9},
    {"TDK", "N27", 251170, 0.0496, 50, 70806.0},
    {"TDK", "N27", 125850, 0.0194, 90, 1149.97},
    {"TDK", "N27", 125860, 0.0618, 90, 23576.4},
    {"TDK", "N27", 63020, 0.1969, 90, 266588.8},
    {"TDK", "N49", 50020, 0.081, 25, 26069.1},
    {"TDK", "N49", 251170, 0.0781, 50, 108636.9},
    {"TDK", "N49", 316230, 0.0622, 70, 82545.4},
    {"TDK", "N49", 63020, 0.0628, 70, 15283.5},
    {"TDK", "N87", 281860, 0.0349, 25, 50161.4},
    {"TDK", "N87", 63020, 0.0704, 50, 26890.7},
    {"TDK", "N87", 251170, 0.0155, 70, 3482.15},
    {"TDK", "N87", 79470, 0.0249, 70, 1668.29},
    {"TDK", "N87", 99950, 0.1088, 70, 114734.6},
};

/// The published figure of a material at a point (W/m3); the table must hold it.
double Figure(const char* material, double frequency, double flux)
{
    for (const PublishedLoss& p : kPublishedLosses)
        if (std::string_view(p.material) == material && p.frequency == frequency && p.flux == flux)
            return p.lossDensity;
    return std::nan("");
}

/// The Steinmetz range through two figures for a given flux exponent, flat in temperature
/// (the figures' temperature is the curves').
SteinmetzRange RangeThrough(double f0, double b0, double p0, double f1, double b1, double p1, double beta)
{
    SteinmetzRange r;
    r.beta = beta;
    r.alpha = std::log(p1 / p0 * std::pow(b0 / b1, beta)) / std::log(f1 / f0);
    r.k = p0 / (std::pow(f0, r.alpha) * std::pow(b0, beta));
    r.minFrequency = f0;
    r.maxFrequency = f1;
    return r;
}

std::vector<MakerRange> BuildMakerRanges()
{
    std::vector<MakerRange> ranges;
    // PC200: the flux exponent of its two 3 MHz figures (10 and 30 mT), the frequency exponent
    // from one figure to the next (500 kHz to 1 MHz at 50 mT, on to 2 MHz at 30 mT and 3 MHz).
    const double beta = std::log(Figure("PC200", 3e6, 0.03) / Figure("PC200", 3e6, 0.01)) / std::log(3.0);
    ranges.push_back(
        {"TDK", "PC200",
         RangeThrough(500e3, 0.05, Figure("PC200", 500e3, 0.05), 1e6, 0.05, Figure("PC200", 1e6, 0.05), beta),
         kPc200});
    ranges.push_back(
        {"TDK", "PC200",
         RangeThrough(1e6, 0.05, Figure("PC200", 1e6, 0.05), 2e6, 0.03, Figure("PC200", 2e6, 0.03), beta),
         kPc200});
    ranges.push_back(
        {"TDK", "PC200",
         RangeThrough(2e6, 0.03, Figure("PC200", 2e6, 0.03), 3e6, 0.03, Figure("PC200", 3e6, 0.03), beta),
         kPc200});
    return ranges;
}

} // namespace

std::span<const PublishedLoss> PublishedLosses()
{
    return kPublishedLosses;
}

std::span<const MeasuredLoss> MeasuredLosses()
{
    return kMagNetPoints;
}

std::span<const MakerRange> MakerRanges()
{
    static const std::vector<MakerRange> ranges = BuildMakerRanges();
    return ranges;
}

double TemperatureFactor(const SteinmetzRange& r, double t)
{
    return r.ct0 - r.ct1 * t + r.ct2 * t * t;
}

double MinTemperatureFactor(const SteinmetzRange& r, double t0, double t1)
{
    double lowest = std::min(TemperatureFactor(r, t0), TemperatureFactor(r, t1));
    if (r.ct2 > 0)
    {
        const double vertex = r.ct1 / (2 * r.ct2);
        if (vertex > t0 && vertex < t1)
            lowest = std::min(lowest, TemperatureFactor(r, vertex));
    }
    return lowest;
}

double CorrectionFactor(const SteinmetzRange& r, double b)
{
    const auto& knots = r.correction;
    if (knots.empty() || !(b > 0))
        return 1;
    const double x = std::log(b);
    if (x <= knots.front().first)
        return std::exp(knots.front().second);
    if (x >= knots.back().first)
        return std::exp(knots.back().second);
    std::size_t i = 0;
    while (knots[i + 1].first < x)
        ++i;
    const auto& [x0, y0] = knots[i];
    const auto& [x1, y1] = knots[i + 1];
    return std::exp(y0 + (y1 - y0) * (x - x0) / (x1 - x0));
}

double SteinmetzLoss(const SteinmetzRange& r, double f, double b, double t)
{
    return r.k * std::pow(f, r.alpha) * std::pow(b, r.beta) * TemperatureFactor(r, t) *
           CorrectionFactor(r, b);
}

double PowderLoss(const PowderFit& fit, double f, double b)
{
    return fit.a * std::pow(b, fit.b) * std::pow(f, fit.c);
}

std::vector<int> LossModel::RangesContaining(double f) const
{
    std::vector<int> found;
    for (std::size_t i = 0; i < ranges.size(); ++i)
    {
        if (ranges[i].minFrequency <= f && f <= ranges[i].maxFrequency)
            found.push_back(static_cast<int>(i));
    }
    return found;
}

int LossModel::RangeFor(double f) const
{
    int best = -1;
    for (const int i : RangesContaining(f))
    {
        const auto index = static_cast<std::size_t>(i);
        if (best < 0 || ranges[index].minFrequency < ranges[static_cast<std::size_t>(best)].minFrequency)
            best = i;
    }
    return best;
}

bool LossModel::Covers(double f) const
{
    switch (kind)
    {
    case LossModelKind::Steinmetz:
        return RangeFor(f) >= 0;
    case LossModelKind::Magnetics:
        return true;
    case LossModelKind::None:
        break;
    }
    return false;
}

double LossModel::Loss(double f, double b, double t) const
{
    switch (kind)
    {
    case LossModelKind::Steinmetz:
    {
        const int i = RangeFor(f);
        if (i < 0)
            return std::nan("");
        return ContinuedLoss(static_cast<std::size_t>(i), f, b, t);
    }
    case LossModelKind::Magnetics:
        return PowderLoss(powder, f, b);
    case LossModelKind::None:
        break;
    }
    return std::nan("");
}

double LossModel::ContinuedLoss(std::size_t i, double f, double b, double t) const
{
    const SteinmetzRange& r = ranges[i];
    const double own = SteinmetzLoss(r, f, b, t);
    if (i == 0)
        return own;
    // The range below serves up to its top; a gap between the two leaves nothing to continue from.
    const double handover = ranges[i - 1].maxFrequency;
    if (handover < r.minFrequency || !(f > handover))
        return own;
    const double logRatio = std::log(ContinuedLoss(i - 1, handover, b, t) / SteinmetzLoss(r, handover, b, t));
    const double left = std::max(0.0, std::fabs(logRatio) - kHandoverFade * std::log(f / handover));
    return own * std::exp(std::copysign(left, logRatio));
}

std::string LossModel::Name() const
{
    switch (kind)
    {
    case LossModelKind::Steinmetz:
        return "steinmetz";
    case LossModelKind::Magnetics:
        return "magnetics";
    case LossModelKind::None:
        break;
    }
    return {};
}

} // namespace toroxa::import
