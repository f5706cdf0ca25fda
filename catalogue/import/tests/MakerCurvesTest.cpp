// The shipped ferrites' loss as a design reads it (the shipped catalogue's curves, the engines'
// interpolation and their temperature step) against the makers' data-sheet curves at 25 and
// 100 degC and against measured rings where no maker's curve is at hand. Every row is one point
// of the named file as it stands there: frequency, peak flux density, temperature and loss
// density (W/m3) of a digitised curve, or the complex permeability of a measured ring, whose
// loss density is Pv = pi f B^2 mu'' / (mu0 |mu|^2).

#include "catalogue/import/tests/ShippedLossPath.h"
#include "testing/accuracy/StatedAccuracy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>

namespace toroxa::import
{
namespace
{

// github.com/upb-lea/materialdatabase, materialdatabase/data/...: TDK's and Ferroxcube's data-sheet
// curves, digitised (datasheet_curves/<material>/), and rings measured with a sinusoidal flux and
// no bias (complex_permeability/MagNet: Princeton's MagNet; complex_permeability/LEA_MTB: a
// material test bench of Paderborn University's LEA).
constexpr const char* kCurvesF = "datasheet_curves/<material>/p_v_over_f_at_b_T.csv";
// Like the other file labels, this one names where each row was read, with <material> standing for
// the row's own material name.
constexpr const char* kCurvesB = "datasheet_curves/<material>/p_v_over_b_at_f_T.csv";
constexpr const char* kCurvesT = "datasheet_curves/<material>/p_v_over_T_at_f_b.csv";
constexpr const char* kRing3C92 = "complex_permeability/MagNet/3C92.csv";
constexpr const char* kRing3F4 = "complex_permeability/MagNet/3F4.csv";
// The probe named in brackets is part of the label only; the row data below carries no probe
// field.
constexpr const char* kRing3F46 = "complex_permeability/LEA_MTB/3F46.csv (probe 8P7)";

// One digitised data-sheet point. Its loss density is the published value itself, so the test
// compares it directly, with no conversion.
struct SCurvePoint
{
    // The material name is passed to the engine, keys the per-material worst error, and gives the
    // maker through MakerOf.
    const char* material;
    const char* file;
    double frequency;   // Hz
    double flux;        // T, peak
    // The Pv(T) rows keep the digitised temperature (for example 25.1803) unrounded, so the engine
    // is asked at exactly that temperature.
    double temperature; // degC
    double lossDensity; // W/m3
};

// N87, N95 and N49 from the point of their Pv(f) curve nearest each frequency (N87's 25 mT
// curves are labelled b = 25 in that file); 3C95, whose Pv(f) file is empty, from its Pv(T)
// curves at 25 and 100 degC and its Pv(B) curves at 100 degC.
constexpr SCurvePoint kCurvePoints[] = {
    {"N87", kCurvesF, 24534.5, 0.05, 25, 5095.29},
    {"N87", kCurvesF, 24898.1, 0.05, 100, 1206.17},
    {"N87", kCurvesF, 95682.1, 0.05, 25, 24073},
    {"N87", kCurvesF, 100738, 0.05, 100, 7538.38},
    {"N87", kCurvesF, 191051, 0.05, 25, 58113.5},
    {"N87", kCurvesF, 196757, 0.05, 100, 28077.6},
    {"N87", kCurvesF, 24715.6, 0.1, 25, 25458.5},
    {"N87", kCurvesF, 24898.1, 0.1, 100, 7538.38},
    {"N87", kCurvesF, 100000, 0.1, 25, 130812},
    {"N87", kCurvesF, 102986, 0.1, 100, 52692.6},
    {"N87", kCurvesF, 189651, 0.1, 25, 311399},
    {"N87", kCurvesF, 195315, 0.1, 100, 163626},
    {"N87", kCurvesF, 24354.6, 0.2, 25, 118609},
    {"N87", kCurvesF, 24354.6, 0.2, 100, 58113.5},
    {"N87", kCurvesF, 96388.6, 0.2, 25, 584396},
    {"N87", kCurvesF, 99267, 0.2, 100, 373505},
    {"N87", kCurvesF, 198210, 0.2, 25, 1.62258e+06},
    {"N87", kCurvesF, 196757, 0.2, 100, 1.11217e+06},
    {"N87", kCurvesF, 100000, 0.025, 25, 4368.58},
    {"N87", kCurvesF, 99267, 0.025, 100, 1293.56},
    {"N87", kCurvesF, 195315, 0.025, 25, 9972.06},
    {"N87", kCurvesF, 201147, 0.025, 100, 5541.42},
    {"N87", kCurvesF, 407590, 0.025, 25, 30536},
    {"N87", kCurvesF, 410600, 0.025, 100, 31402.4},
    {"N95", kCurvesF, 26076.2, 0.05, 25, 3391.12},
    {"N95", kCurvesF, 24310.1, 0.05, 100, 1263.52},
    {"N95", kCurvesF, 95061.2, 0.05, 25, 17224.5},
    {"N95", kCurvesF, 102765, 0.05, 100, 8828.98},
    {"N95", kCurvesF, 274309, 0.05, 25, 76310.8},
    {"N95", kCurvesF, 289687, 0.05, 100, 68613.8},
    {"N95", kCurvesF, 27538, 0.1, 25, 18027.5},
    {"N95", kCurvesF, 23934.2, 0.1, 100, 8059.95},
    {"N95", kCurvesF, 101176, 0.1, 25, 94391.7},
    {"N95", kCurvesF, 104379, 0.1, 100, 53811},
    {"N95", kCurvesF, 315612, 0.1, 25, 509476},
    {"N95", kCurvesF, 298858, 0.1, 100, 399561},
    {"N95", kCurvesF, 23564.1, 0.2, 25, 71812.6},
    {"N95", kCurvesF, 23934.2, 0.2, 100, 56319.6},
    {"N95", kCurvesF, 92144, 0.2, 25, 405676},
    {"N95", kCurvesF, 94323.4, 0.2, 100, 323024},
    {"N95", kCurvesF, 191678, 0.2, 25, 1.22945e+06},
    {"N95", kCurvesF, 194688, 0.2, 100, 1.10544e+06},
    {"N95", kCurvesF, 185796, 0.025, 25, 8308.55},
    {"N95", kCurvesF, 205603, 0.025, 100, 7470.52},
    {"N95", kCurvesF, 374631, 0.025, 25, 25956.6},
    {"N95", kCurvesF, 392562, 0.025, 100, 32106.7},
    {"N95", kCurvesF, 698766, 0.025, 25, 114997},
    {"N95", kCurvesF, 687960, 0.025, 100, 133859},
    {"N49", kCurvesF, 122278, 0.025, 25, 2607.86},
    {"N49", kCurvesF, 122278, 0.025, 100, 1825.86},
    {"N49", kCurvesF, 290975, 0.025, 25, 7801.93},
    {"N49", kCurvesF, 303339, 0.025, 100, 5683.12},
    {"N49", kCurvesF, 496344, 0.025, 25, 17002.2},
    {"N49", kCurvesF, 486124, 0.025, 100, 13230},
    {"N49", kCurvesF, 120594, 0.05, 25, 18896.3},
    {"N49", kCurvesF, 126593, 0.05, 100, 13764.5},
    {"N49", kCurvesF, 295039, 0.05, 25, 48890},
    {"N49", kCurvesF, 295039, 0.05, 100, 37051.6},
    {"N49", kCurvesF, 499799, 0.05, 25, 101062},
    {"N49", kCurvesF, 486124, 0.05, 100, 77608.3},
    {"N49", kCurvesF, 130154, 0.1, 25, 135124},
    {"N49", kCurvesF, 123129, 0.1, 100, 110847},
    {"N49", kCurvesF, 297092, 0.1, 25, 349605},
    {"N49", kCurvesF, 288964, 0.1, 100, 327272},
    {"N49", kCurvesF, 489507, 0.1, 25, 676512},
    {"N49", kCurvesF, 513858, 0.1, 100, 792652},
    {"N49", kCurvesF, 51743.5, 0.2, 25, 272040},
    {"N49", kCurvesF, 50678, 0.2, 100, 302346},
    {"N49", kCurvesF, 96591.7, 0.2, 25, 562341},
    {"N49", kCurvesF, 97940.8, 0.2, 100, 703845},
    {"N49", kCurvesF, 692407, 0.0125, 25, 4914.89},
    {"N49", kCurvesF, 697226, 0.0125, 100, 5608.58},
    {"3C95", kCurvesT, 100000, 0.1, 25.1803, 41915.7},
    {"3C95", kCurvesT, 100000, 0.1, 100.898, 31884},
    {"3C95", kCurvesT, 100000, 0.2, 24.8436, 287629},
    {"3C95", kCurvesT, 100000, 0.2, 100.477, 308302},
    {"3C95", kCurvesT, 200000, 0.1, 25.0061, 145202},
    {"3C95", kCurvesT, 200000, 0.1, 100.713, 133369},
    {"3C95", kCurvesT, 400000, 0.05, 24.9922, 99100.2},
    {"3C95", kCurvesT, 400000, 0.05, 100.584, 102979},
    {"3C95", kCurvesB, 100000, 0.201295, 100, 317514},
    {"3C95", kCurvesB, 200000, 0.0493291, 100, 19718.4},
    {"3C95", kCurvesB, 200000, 0.200883, 100, 1.08094e+06},
    {"3C95", kCurvesB, 400000, 0.0993176, 100, 634161},
};

// One measured-ring point. Its loss density has to be derived from the complex permeability before
// it can be compared.
struct SRingPoint
{
    const char* material;
    const char* file;
    double frequency;   // Hz
    double flux;        // T, peak
    // Ring temperatures of 90 and about 70 degC fall between the data-sheet curves' 25 and 100, so
    // the engine's temperature step is exercised off those two temperatures.
    double temperature; // degC
    // Relative permeabilities, without units. Only mu'' and |mu|^2 = mu'^2 + mu''^2 enter the loss
    // formula.
    double muReal, muImaginary;
};

// 3C92 and 3F4 come from MagNet, and 3F46 from the LEA bench. Frequencies and temperatures are
// kept as measured, for example 101200 Hz at 25.124 degC.
constexpr SRingPoint kRingPoints[] = {
    {"3C92", kRing3C92, 50000, 0.0259774, 25, 2238.05, 148.518},
    {"3C92", kRing3C92, 50000, 0.0246973, 90, 3915.55, 109.867},
    {"3C92", kRing3C92, 50000, 0.0523474, 25, 2872.42, 425.06},
    {"3C92", kRing3C92, 50000, 0.0497636, 90, 4290.75, 204.759},
    {"3C92", kRing3C92, 50000, 0.10175, 25, 3774.27, 966.733},
    {"3C92", kRing3C92, 50000, 0.0996881, 90, 4746.96, 417.724},
    {"3C92", kRing3C92, 99000, 0.0250956, 25, 2723.54, 302.422},
    {"3C92", kRing3C92, 99000, 0.0247723, 90, 4318.08, 287.276},
    {"3C92", kRing3C92, 99000, 0.0503231, 25, 3210.28, 646.107},
    {"3C92", kRing3C92, 99000, 0.049493, 90, 4628.91, 456.407},
    {"3C92", kRing3C92, 99000, 0.0981732, 25, 3865.02, 1278.42},
    {"3C92", kRing3C92, 99000, 0.0970932, 90, 4908.7, 798.253},
    {"3C92", kRing3C92, 199000, 0.0247952, 25, 2745.9, 463.52},
    {"3C92", kRing3C92, 199000, 0.0247871, 90, 4664.11, 940.436},
    {"3C92", kRing3C92, 199000, 0.0488625, 25, 3161.32, 1030.36},
    {"3C92", kRing3C92, 199000, 0.0485429, 90, 4855.23, 1438.33},
    {"3C92", kRing3C92, 199000, 0.0776726, 25, 3463.38, 1738.6},
    {"3C92", kRing3C92, 199000, 0.0768709, 90, 4872.06, 1951.92},
    {"3F4", kRing3F4, 99000, 0.0490178, 25, 806.101, 38.1799},
    {"3F4", kRing3F4, 99000, 0.0489931, 90, 915.817, 33.9232},
    {"3F4", kRing3F4, 99000, 0.0938236, 25, 868.224, 72.6669},
    {"3F4", kRing3F4, 99000, 0.0948298, 90, 979.5, 77.6009},
    {"3F4", kRing3F4, 199000, 0.0248125, 25, 774.202, 17.7389},
    {"3F4", kRing3F4, 199000, 0.0246897, 90, 890.35, 12.6704},
    {"3F4", kRing3F4, 199000, 0.0490045, 25, 810.913, 42.368},
    {"3F4", kRing3F4, 199000, 0.0489142, 90, 922.362, 37.7384},
    {"3F4", kRing3F4, 398000, 0.019559, 25, 782.873, 19.6172},
    {"3F4", kRing3F4, 398000, 0.019505, 90, 904.836, 16.6279},
    {"3F46", kRing3F46, 101200, 0.0513606, 25.124, 822.612, 18.3056},
    {"3F46", kRing3F46, 97760, 0.0505456, 69.976, 879.239, 26.9967},
    {"3F46", kRing3F46, 199070, 0.0995104, 25.074, 995.509, 96.1542},
    {"3F46", kRing3F46, 195958, 0.0906839, 70.026, 1029.01, 109.138},
    {"3F46", kRing3F46, 463090, 0.0503854, 25.114, 833.6, 27.8705},
    {"3F46", kRing3F46, 448667, 0.0506178, 70.058, 884.732, 41.7353},
    {"3F46", kRing3F46, 1.01696e+06, 0.0247098, 25.175, 781.812, 16.5376},
    {"3F46", kRing3F46, 979792, 0.0249117, 70.073, 843.914, 32.3181},
    {"3F46", kRing3F46, 1.92908e+06, 0.0250063, 25.183, 831.829, 49.9745},
    {"3F46", kRing3F46, 2.01405e+06, 0.024743, 70.097, 906.479, 105.949},
};

// Only the first letter decides the maker. For the tables' names this sends N87, N95 and N49 to
// TDK, and the digit-led 3C and 3F grades to Ferroxcube.
const char* MakerOf(const std::string& material)
{
    return material.starts_with('N') ? "TDK" : "Ferroxcube";
}

// Both tables feed one judge, so each material's stated error covers whichever kind of point it
// has. 3C95 has only data-sheet points, while 3C92, 3F4 and 3F46 have only rings.
TEST(MakerCurves, ShippedFerritesThroughTheEngineAtTwentyFiveAndHundredDegrees)
{
    // The map's operator[] inserts 0 for a new material, so a worst error never reads below zero,
    // even when every point lies exactly on its curve.
    std::map<std::string, double> worst;
    // The worst error per material, either way: max(shipped/published, published/shipped) - 1.
    const auto judge =
        [&](const char* material, double frequency, double flux, double temperature, double published)
    {
        // The ratio is the engine's loss density for the material's shipped row, divided by the
        // published one. Values above 1 mean the shipped loss is too high.
        const double ratio =
            path::EngineLoss(path::Row(MakerOf(material), material), frequency, flux, temperature)
                .lossDensity /
            published;
        double& w = worst[material];
        // Taking both ratio - 1 and 1/ratio - 1 makes the error symmetric. A ratio of 1.25 gives
        // max(0.25, -0.2) = 0.25, and 0.8 gives 1/0.8 - 1 = 0.25 as well.
        w = std::max({w, ratio - 1, 1 / ratio - 1});
    };
    // Data-sheet rows go in unchanged, at their own frequency, flux and temperature.
    for (const SCurvePoint& p : kCurvePoints)
        judge(p.material, p.frequency, p.flux, p.temperature, p.lossDensity);
    // This is 4 pi x 10^-7 H/m, which turns the relative permeabilities into the absolute ones
    // that the loss formula needs.
    constexpr double kMu0 = 4e-7 * std::numbers::pi;
    // The first 3C92 ring gives pi x 50000 x 0.0259774^2 x 148.518 = 15743, divided by 1.2566e-6 x
    // (2238.05^2 + 148.518^2) = 6.322, which is about 2490 W/m3.
    for (const SRingPoint& p : kRingPoints)
        judge(p.material, p.frequency, p.flux, p.temperature,
              std::numbers::pi * p.frequency * p.flux * p.flux * p.muImaginary /
                  (kMu0 * (p.muReal * p.muReal + p.muImaginary * p.muImaginary)));
    // The tables name seven distinct materials. A misspelt name would open an eighth entry, and a
    // lost table would leave fewer, so the count guards the keys before the errors are judged.
    ASSERT_EQ(worst.size(), 7U);
    // Each material's worst error is looked up under its own stated figure in the engine-path
    // column. The material's name is appended to the shared label to find it.
    for (const auto& [name, error] : worst)
        EXPECT_TRUE(toroxa::test::IsTheStatedWorstError("Ferrite loss against the maker's curves, " + name,
                                                        error, toroxa::test::kEnginePathColumn));
}

} // namespace
} // namespace toroxa::import
