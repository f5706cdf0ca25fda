#include "catalogue/import/Laminations.h"

#include "catalogue/import/CoreShapes.h"
#include "catalogue/import/DataTable.h"
#include "catalogue/import/Importer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

namespace toroxa::import
{

namespace
{

// The ranges that make sense for fully processed electrical steel sheet.
const std::vector<ColumnSpec> kSteelColumns = {
    ColumnSpec::Name("grade"),
    ColumnSpec::Number("thickness", 0.05, 2, "mm"),
    ColumnSpec::Number("p10_50", 0.05, 50, "W/kg"),
    ColumnSpec::Number("p15_50", 0.05, 100, "W/kg"),
    ColumnSpec::Number("p15_60", 0.05, 150, "W/kg"),
    ColumnSpec::Number("j2500", 0.5, 2.5, "T"),
    ColumnSpec::Number("j5000", 0.5, 2.5, "T"),
    ColumnSpec::Number("density", 6, 9, "kg/dm³"),
    ColumnSpec::Number("stacking", 0.5, 1),
    ColumnSpec::Number("mua", 100, 100000),
};

const std::vector<ColumnSpec> kSizeColumns = {
    ColumnSpec::Name("designation"),
    ColumnSpec::Number("tongue_mm", 1, 500, "mm"),
    ColumnSpec::Number("stack_mm", 1, 1000, "mm"),
};

// Typical losses of electrical steel up to the kilohertz range.
const std::vector<ColumnSpec> kLossColumns = {
    ColumnSpec::Name("grade"),
    ColumnSpec::Number("frequency_hz", 60, 100000, "Hz"),
    ColumnSpec::Number("polarisation_t", 0.01, 2.5, "T"),
    ColumnSpec::Number("loss_w_per_kg", 0.001, 10000, "W/kg"),
};

/// "EI 48/16", the stack in mm without needless decimals.
std::string PartNumber(const LaminationSize& size)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << size.designation << '/' << size.stack;
    return out.str();
}

/// A grade's coercivity (A/m) and remanence (T) from a published static
/// hysteresis loop; a grade not listed has none published and keeps Br = Hc = 0.
struct LoopFigures
{
    const char* grade;
    double hc;
    double br;
};

constexpr LoopFigures kPublishedLoops[] = {
    // The static hysteresis envelope measured on a 25 cm Epstein frame (DIN EN 60404-2),
    // Modelica Standard Library, Magnetic.FluxTubes.Material.HysteresisTableData.M400_50A:
    // B = 0 at H = -40.7 and 39.6 A/m on the falling and rising branch, B = 1.084 T at H = 0.
    {"M400-50A", 40.2, 1.084},
};

} // namespace

bool ReadSteelGrades(std::istream& in, const std::string& fileName, std::vector<SteelGrade>& grades,
                     ImportLog& log)
{
    DataTable table(fileName, kSteelColumns);
    table.Read(in, log);
    table.RefuseRepeatedKeys({"grade"}, "grade", log);
    for (const TableRow& row : table.Rows())
    {
        const auto v = [&](std::string_view column) { return table.Number(row, column); };
        SteelGrade grade{table.Text(row, "grade"),
                         v("thickness"),
                         v("p10_50"),
                         v("p15_50"),
                         v("p15_60"),
                         v("j2500"),
                         v("j5000"),
                         v("density"),
                         v("stacking"),
                         v("mua")};
        // The loss must rise with flux and frequency, the polarisation with the field.
        if (!(grade.loss15 > grade.loss10) || !(grade.loss15At60 > grade.loss15))
            table.Refuse(row,
                         "the loss does not rise with flux density and frequency (p10_50 < p15_50 < p15_60)",
                         log);
        else if (!(grade.j5000 >= grade.j2500))
            table.Refuse(row, "the polarisation falls with the field (j5000 below j2500)", log);
        else
            grades.push_back(std::move(grade));
    }
    return table.Whole();
}

bool ReadLaminationSizes(std::istream& in, const std::string& fileName, std::vector<LaminationSize>& sizes,
                         ImportLog& log)
{
    DataTable table(fileName, kSizeColumns);
    table.Read(in, log);
    table.RefuseRepeatedKeys({"designation", "stack_mm"}, "size and stack", log);
    for (const TableRow& row : table.Rows())
        sizes.push_back(LaminationSize{table.Text(row, "designation"), table.Number(row, "tongue_mm"),
                                       table.Number(row, "stack_mm")});
    return table.Whole();
}

bool ReadSteelLosses(std::istream& in, const std::string& fileName, std::vector<SteelLossPoint>& points,
                     ImportLog& log)
{
    DataTable table(fileName, kLossColumns);
    table.Read(in, log);
    table.RefuseRepeatedKeys({"grade", "frequency_hz", "polarisation_t"}, "loss of", log);
    for (const TableRow& row : table.Rows())
    {
        const double frequency = table.Number(row, "frequency_hz");
        if (!(frequency > 60.0))
            table.Refuse(row, "a typical loss at 60 Hz or below, where the standard's maxima hold", log);
        else
            points.push_back(SteelLossPoint{table.Text(row, "grade"), frequency,
                                            table.Number(row, "polarisation_t"),
                                            table.Number(row, "loss_w_per_kg")});
    }
    return table.Whole();
}

std::vector<CoreLossPoint> SteelLossCurves(const std::string& grade,
                                           const std::vector<SteelLossPoint>& points, ImportLog& log)
{
    std::map<double, std::map<double, double>> byFrequency; // f -> (J -> loss), both ascending
    for (const SteelLossPoint& p : points)
    {
        if (p.grade == grade)
            byFrequency[p.frequency][p.polarisation] = p.loss;
    }
    std::vector<CoreLossPoint> curves;
    for (const auto& [frequency, losses] : byFrequency)
    {
        CoreLossPoint curve;
        curve.frequency = frequency;
        for (const auto& [polarisation, loss] : losses)
        {
            curve.fluxDensity.push_back(polarisation);
            curve.lossDensity.push_back(loss);
        }
        const bool rising = std::adjacent_find(curve.lossDensity.begin(), curve.lossDensity.end(),
                                               std::greater_equal<>()) == curve.lossDensity.end();
        bool aboveTheCurveBelow = true;
        if (!curves.empty())
        {
            const CoreLossPoint& below = curves.back();
            for (std::size_t i = 0; i < below.fluxDensity.size(); ++i)
            {
                const auto same = losses.find(below.fluxDensity[i]);
                aboveTheCurveBelow =
                    aboveTheCurveBelow && (same == losses.end() || same->second > below.lossDensity[i]);
            }
        }
        if (curve.fluxDensity.size() < 2 || !rising || !aboveTheCurveBelow)
        {
            std::ostringstream subject;
            subject.imbue(std::locale::classic());
            subject << grade << " at " << frequency << " Hz";
            log.Add(
                LogKind::Rejected, subject.str(),
                "typical loss curve of fewer than two points, not rising with the polarisation or not above "
                "the curve below it");
            continue;
        }
        curves.push_back(std::move(curve));
    }
    return curves;
}

MaterialRow SteelMaterial(const SteelGrade& grade, std::vector<CoreLossPoint> typicalCurves)
{
    MaterialRow row;
    row.name = grade.name;
    row.manufacturer = kLaminationVendor;
    row.bmax = grade.j5000;
    for (const LoopFigures& loop : kPublishedLoops)
    {
        if (grade.name == loop.grade)
        {
            row.br = loop.br;
            row.hc = loop.hc;
        }
    }
    row.temperature = 25;
    row.frequency = 50;
    row.permeability = grade.amplitudePermeability;
    row.density = grade.density * 1000.0; // kg/dm³ to kg/m³
    row.lossModel = "standard maxima";
    row.lossUnit = "W/kg";
    row.lossTemperature = 25;
    row.kind = EMaterialKind::ElectricalSteel;
    row.curieTemperature = kSteelCurieTemperature;
    // P = P1.5·(B/1.5)^β through the standard's two guaranteed points.
    const double beta = std::log(grade.loss15 / grade.loss10) / std::log(1.5);
    constexpr double kFlux[] = {0.3, 0.5, 0.7, 0.9, 1.0, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6};
    for (const double frequency : {50.0, 60.0})
    {
        const double scale = frequency == 50.0 ? 1.0 : grade.loss15At60 / grade.loss15;
        CoreLossPoint point;
        point.frequency = frequency;
        for (const double b : kFlux)
        {
            if (b > grade.j5000)
                break;
            point.fluxDensity.push_back(b);
            point.lossDensity.push_back(scale * grade.loss15 * std::pow(b / 1.5, beta));
        }
        row.lossPoints.push_back(std::move(point));
    }
    // Above 60 Hz the makers' typical figures: the standard guarantees none there.
    for (CoreLossPoint& curve : typicalCurves)
    {
        if (curve.frequency > 60.0)
            row.lossPoints.push_back(std::move(curve));
    }
    return row;
}

CoreRow LaminationCore(const LaminationSize& size, double stackingFactor, double densityKgPerM3)
{
    const double a = size.tongue;
    // The E + I set is magnetically the pair of E halves with half the
    // window height each: A = 3a, B = 1.25a, D = 0.75a, E = 2a, F = a.
    ShapeRecord shape;
    shape.name = PartNumber(size);
    shape.family = "e";
    shape.dimensions = {{"A", 3 * a},    {"B", 1.25 * a}, {"C", size.stack},
                        {"D", 0.75 * a}, {"E", 2 * a},    {"F", a}};
    const CoreGeometry g = ComputeCoreGeometry(shape);
    CoreRow row;
    row.familyName = kLaminationFamily;
    row.manufacturer = kLaminationVendor;
    row.shapeCode = ShapeCodeOfFamily(row.familyName);
    row.partNumber = shape.name;
    // Every section's area scales with the iron in the stack: le stays,
    // Ae and Ve take the stacking factor.
    row.magneticPathLength = g.effective.le;
    row.minCrossSectionArea = g.effective.ae * stackingFactor;
    row.coreVolume = g.effective.ve * stackingFactor;
    row.coreWeight = row.coreVolume * 1e-9 * densityKgPerM3 * 1000; // mm³ to m³, kg to g
    row.windowHeight = g.windowHeight;
    row.windowWidth = g.windowWidth;
    row.lx = g.lx;
    row.ly = g.ly;
    row.areaProduct = g.windowHeight * g.windowWidth * row.minCrossSectionArea;
    // The outline of the stacked E + I: 3a wide, 2.5a high, the stack deep.
    row.surfaceArea = 2 * (3 * a * 2.5 * a + 3 * a * size.stack + 2.5 * a * size.stack);
    row.shapeFamily = "ei";
    return row;
}

namespace
{

// One material per grade, its loss curves from the typical data where they
// reach above 60 Hz, and a log line on what its curves and loop come from.
void AddSteelMaterials(const std::vector<SteelGrade>& grades, const std::vector<SteelLossPoint>& typical,
                       ImportResult& result)
{
    for (const SteelGrade& grade : grades)
    {
        std::vector<CoreLossPoint> curves = SteelLossCurves(grade.name, typical, result.log);
        std::ostringstream note;
        note.imbue(std::locale::classic());
        if (curves.empty())
            note << "loss curves at 50 and 60 Hz only (no typical data above); beyond them the engines "
                    "extrapolate";
        else
            note << "typical loss curves at " << curves.front().frequency << " to " << curves.back().frequency
                 << " Hz from " << kLaminationLossesFile;
        result.log.Add(LogKind::Note, grade.name, note.str());
        result.materials.push_back(SteelMaterial(grade, std::move(curves)));
        if (result.materials.back().hc > 0)
            result.log.Add(LogKind::Note, grade.name,
                           "Br and Hc from a published hysteresis loop of the grade");
        else
            result.log.Add(LogKind::Defaulted, grade.name,
                           "no published coercivity or remanence: Br = Hc = 0");
    }
    for (const SteelLossPoint& p : typical)
    {
        if (std::none_of(grades.begin(), grades.end(),
                         [&](const SteelGrade& g) { return g.name == p.grade; }))
        {
            result.log.Add(LogKind::Skipped, p.grade,
                           std::string("typical loss in ") + kLaminationLossesFile + " for a grade not in " +
                               kLaminationSteelsFile);
            break;
        }
    }
}

// One core row per stack serving every grade: the lowest stacking factor and
// the first grade's density give its area and weight; each grade from
// firstMaterial on gets the part and its ungapped AL.
void AddLaminationStacks(const std::vector<LaminationSize>& stacks, const std::vector<SteelGrade>& grades,
                         std::size_t firstMaterial, ImportResult& result)
{
    const auto lowest =
        std::min_element(grades.begin(), grades.end(),
                         [](const auto& x, const auto& y) { return x.stackingFactor < y.stackingFactor; });
    for (const LaminationSize& size : stacks)
    {
        CoreRow core;
        try
        {
            core = LaminationCore(size, lowest->stackingFactor, grades.front().density * 1000.0);
        }
        catch (const ShapeError& error)
        {
            result.log.Add(LogKind::Skipped, size.designation, error.what());
            continue;
        }
        core.weightMaterial = grades.front().name;
        for (std::size_t i = firstMaterial; i < result.materials.size(); ++i)
        {
            const MaterialRow& material = result.materials[i];
            result.partMaterials.push_back(
                PartMaterialRow{core.partNumber, material.name, core.manufacturer, core.familyName});
            result.alGaps.push_back(
                AlGapRow{core.partNumber,
                         AlValue(core.magneticPathLength, core.minCrossSectionArea, material.permeability, 0),
                         0,
                         core.manufacturer,
                         material.name,
                         EAlOrigin::Computed,
                         {}});
        }
        result.cores.push_back(std::move(core));
    }
}

} // namespace

bool AddLaminations(const std::filesystem::path& dataFolder, ImportResult& result)
{
    std::ifstream steels(dataFolder / kLaminationSteelsFile);
    std::ifstream sizes(dataFolder / kLaminationSizesFile);
    if (!steels || !sizes)
    {
        result.log.Add(LogKind::Skipped, kLaminationVendor,
                       std::string("cannot read ") + (steels ? kLaminationSizesFile : kLaminationSteelsFile) +
                           "; no laminations");
        return false;
    }
    std::vector<SteelGrade> grades;
    std::vector<LaminationSize> stacks;
    bool whole = ReadSteelGrades(steels, kLaminationSteelsFile, grades, result.log);
    whole = ReadLaminationSizes(sizes, kLaminationSizesFile, stacks, result.log) && whole;
    if (grades.empty() || stacks.empty())
    {
        result.log.Add(LogKind::Rejected, kLaminationVendor,
                       std::string("no ") + (grades.empty() ? "steel grade" : "lamination size") +
                           " could be read; no laminations");
        return false;
    }
    std::vector<SteelLossPoint> typical;
    if (std::ifstream losses(dataFolder / kLaminationLossesFile); losses)
        whole = ReadSteelLosses(losses, kLaminationLossesFile, typical, result.log) && whole;
    else
        result.log.Add(LogKind::Skipped, kLaminationVendor,
                       std::string("cannot read ") + kLaminationLossesFile +
                           "; steel loss curves at 50/60 Hz only");
    const std::size_t firstMaterial = result.materials.size();
    AddSteelMaterials(grades, typical, result);
    AddLaminationStacks(stacks, grades, firstMaterial, result);
    result.log.Add(LogKind::Note, kLaminationVendor,
                   std::to_string(stacks.size()) + " EI stacks in " + std::to_string(grades.size()) +
                       " steel grades from " + kLaminationSizesFile + " and " + kLaminationSteelsFile);
    return whole;
}

} // namespace toroxa::import
