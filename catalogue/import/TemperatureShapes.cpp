#include "catalogue/import/TemperatureShapes.h"

#include "catalogue/import/DataTable.h"

#include <algorithm>
#include <fstream>
#include <tuple>

namespace toroxa::import
{

bool AddTemperatureShapes(const std::filesystem::path& dataFolder, ImportResult& result)
{
    std::ifstream in(dataFolder / kTemperatureShapesFile);
    if (!in)
    {
        result.log.Add(LogKind::Rejected, kTemperatureShapesFile,
                       "cannot be read; the ferrites' loss is taken at their curves' temperature");
        return false;
    }
    return AddTemperatureShapes(in, kTemperatureShapesFile, result);
}

bool AddTemperatureShapes(std::istream& in, const std::string& fileName, ImportResult& result)
{
    // The catalogue's reader checks its rows against the same ranges.
    const auto number = [](std::string_view column, const SEngineeringField& field, std::string_view unit)
    { return ColumnSpec::Number(column, field.low, field.high, unit); };
    DataTable table(fileName, {ColumnSpec::Name("maker"), ColumnSpec::Name("material"),
                               number("from_hz", kShapeFrequencyField, "Hz"),
                               number("flux_density_t", kShapeFluxDensityField, "T"),
                               number("loss_minimum_c", kShapeLossMinimumField, "degC"),
                               number("ratio_25_100", kShapeRatioField, {}), ColumnSpec::Text("source")});
    table.Read(in, result.log);
    table.RefuseRepeatedKeys({"maker", "material", "from_hz", "flux_density_t"}, "temperature shape of",
                             result.log);
    for (const TableRow& row : table.Rows())
    {
        const std::string& maker = table.Text(row, "maker");
        const std::string& name = table.Text(row, "material");
        const auto material =
            std::find_if(result.materials.begin(), result.materials.end(),
                         [&](const MaterialRow& m) { return m.manufacturer == maker && m.name == name; });
        if (material == result.materials.end())
        {
            table.Refuse(row,
                         "a temperature shape for " + maker + " " + name + ", which the import does not hold",
                         result.log);
            continue;
        }
        material->temperatureShape.push_back(
            SLossTemperatureRow{table.Number(row, "from_hz"), table.Number(row, "flux_density_t"),
                                table.Number(row, "loss_minimum_c"), table.Number(row, "ratio_25_100")});
    }
    for (MaterialRow& material : result.materials)
        std::stable_sort(
            material.temperatureShape.begin(), material.temperatureShape.end(),
            [](const SLossTemperatureRow& a, const SLossTemperatureRow& b)
            { return std::tie(a.fromFrequency, a.fluxDensity) < std::tie(b.fromFrequency, b.fluxDensity); });
    return table.Whole();
}

} // namespace toroxa::import
