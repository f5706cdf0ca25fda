#pragma once
// The shipped loss data as a design reads them: the importer's rows of the
// shipped catalogue, one cubic metre of a material as the engines see it, and
// the loss density CoreLoss and CoreLossAt give a sinusoidal flux there.

#include "catalogue/import/Importer.h"
#include "catalogue/import/Materials.h"
#include "engine/CoreModel.h"
#include "engine/DesignLosses.h"
#include "engine/EngineStatus.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace toroxa::import::path
{

inline const ImportResult& Shipped()
{
    static const ImportResult result = RunImport(TOROXA_CATALOGUE_DATA_DIR);
    return result;
}

inline const MaterialRow& Row(const std::string& maker, const std::string& name)
{
    const auto& materials = Shipped().materials;
    const auto found =
        std::find_if(materials.begin(), materials.end(),
                     [&](const MaterialRow& row) { return row.manufacturer == maker && row.name == name; });
    if (found == materials.end())
        throw std::runtime_error("no shipped material " + maker + " " + name);
    return *found;
}

/// The engineering data the catalogue writer stores for a shipped material.
inline CMaterialProperties PropertiesOf(const MaterialRow& row)
{
    CMaterialProperties p;
    p.name = row.name;
    p.manufacturer = row.manufacturer;
    p.kind = row.kind;
    p.curieTemperature = row.curieTemperature;
    p.rollOff = row.rollOff;
    p.temperatureShape = row.temperatureShape;
    return p;
}

/// One cubic metre of a shipped material as the engines see it: the core loss in W is the loss
/// density in W/m3.
inline engine::SCoreModel CubicMetreOf(const MaterialRow& row)
{
    CMaterial material;
    material.SetName(row.name);
    material.SetManufacturer(row.manufacturer);
    material.SetBMax(row.bmax);
    material.SetTemperature(row.temperature);
    for (const CoreLossPoint& p : row.lossPoints)
        material.GetCoreLossFigures().GetPoints().push_back(
            SCoreLossPoint{p.frequency, p.lossDensity, p.fluxDensity});
    engine::SCoreModel core;
    const CMaterialProperties properties = PropertiesOf(row);
    core.material = engine::MaterialModel(material, row.manufacturer, &properties);
    core.ve = 1e9;
    core.mass = row.density * 1e3;
    return core;
}

struct SPathLoss
{
    double lossDensity = 0; ///< W/m3 at the core temperature
    std::vector<std::string> lines;
};

/// The loss density a design gets for a sinusoidal flux: CoreLoss from the curves, then
/// CoreLossAt at the core's temperature, as ComputeLosses calls them.
inline SPathLoss EngineLoss(const MaterialRow& row, double frequency, double flux, double temperature)
{
    const engine::SCoreModel core = CubicMetreOf(row);
    engine::SElectricalDesign design;
    design.frequency = frequency;
    design.sineFlux = true;
    design.sinePeakB = flux;
    engine::CDesignOutcome outcome = engine::CDesignOutcome::Quiet();
    const double atCurves = engine::CoreLoss(design, core, outcome);
    return {engine::CoreLossAt(atCurves, design, core, temperature), outcome.Lines()};
}

} // namespace toroxa::import::path
