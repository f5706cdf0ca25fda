#include "catalogue/import/Importer.h"
#include "catalogue/import/Materials.h"
#include "catalogue/import/tests/PublishedLossCheck.h"
#include "testing/accuracy/StatedAccuracy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace toroxa::import
{
namespace
{

/// Every material source of the data folder by "maker name".
const std::map<std::string, MaterialSource>& Sources()
{
    static const std::map<std::string, MaterialSource> sources = []
    {
        std::map<std::string, MaterialSource> all;
        ImportLog log;
        const std::filesystem::path folder = TOROXA_CATALOGUE_DATA_DIR;
        for (const auto& [file, powder] : {std::pair{kFerritesFile, false}, std::pair{kPowdersFile, true}})
        {
            const bool isPowder = powder;
            ReadNdjsonFile(folder / file, log,
                           [&](const JsonValue& json, std::size_t)
                           {
                               MaterialSource s = ReadMaterialSource(json, isPowder);
                               all.emplace(s.manufacturer + " " + s.name, std::move(s));
                           });
        }
        return all;
    }();
    return sources;
}

const MaterialSource& Source(const std::string& key)
{
    return Sources().at(key);
}

bool Logged(const ImportLog& log, LogKind kind, const std::string& subjectPart, const std::string& reasonPart)
{
    return std::any_of(log.lines.begin(), log.lines.end(),
                       [&](const LogLine& line)
                       {
                           return line.kind == kind && line.subject.find(subjectPart) != std::string::npos &&
                                  line.reason.find(reasonPart) != std::string::npos;
                       });
}

const CoreLossPoint* PointAt(const MaterialRow& row, double frequency)
{
    for (const CoreLossPoint& p : row.lossPoints)
    {
        if (p.frequency == frequency)
            return &p;
    }
    return nullptr;
}

double LossAt(const MaterialRow& row, double frequency, double flux)
{
    const CoreLossPoint* p = PointAt(row, frequency);
    if (!p)
        return std::nan("");
    for (std::size_t i = 0; i < p->fluxDensity.size(); ++i)
    {
        if (std::fabs(p->fluxDensity[i] - flux) < 1e-12)
            return p->lossDensity[i];
    }
    return std::nan("");
}

TEST(LossCheckpoint, SteinmetzFerriteAgainstDataSheet)
{
    // TDK N87 data sheet: Pv = 375 kW/m³ at 100 kHz, 200 mT, 100 °C (typical).
    // The source's Steinmetz fit deviates from the data-sheet curves by up to
    // about 10 %; tolerance 15 %.
    ImportLog log;
    const auto n87 = BuildMaterial(Source("TDK N87"), log);
    ASSERT_TRUE(n87);
    EXPECT_EQ(n87->lossUnit, "W/kg");
    const double wPerKg = LossAt(*n87, 100e3, 0.2);
    EXPECT_NEAR(wPerKg * n87->density / 375e3, 1.0, 0.15);
    // TDK N97 data sheet: Pv = 300 kW/m³ at the same point.
    const auto n97 = BuildMaterial(Source("TDK N97"), log);
    ASSERT_TRUE(n97);
    EXPECT_NEAR(LossAt(*n97, 100e3, 0.2) * n97->density / 300e3, 1.0, 0.15);
}

TEST(LossCheckpoint, PowderFitUnitsAndRanking)
{
    // The maker's powder-core fit is published as PL = a·B^b·f^c in mW/cm³
    // with B in T and f in kHz; the source stores a in SI (W/m³, Hz). At
    // 100 kHz, 100 mT the catalogue keeps mW/cm³ = (W/m³)/1000.
    ImportLog log;
    const MaterialSource& source = Source("Magnetics Kool M\xC2\xB5 60");
    const auto kool = BuildMaterial(source, log);
    ASSERT_TRUE(kool);
    EXPECT_EQ(kool->lossUnit, "mW/cm3");
    const JsonValue& fit = source.volumetricLosses.Find("default")->AsArray()[0];
    const double a = *fit.NumberAt("a"), b = *fit.NumberAt("b"), c = *fit.NumberAt("c");
    const double catalogueA = a * std::pow(1000.0, c) / 1000; // mW/cm³ with f in kHz
    EXPECT_NEAR(LossAt(*kool, 100e3, 0.1), catalogueA * std::pow(0.1, b) * std::pow(100.0, c), 1e-9);
    // The maker ranks its 60µ powders MPP < Kool Mµ < High Flux < XFlux in loss.
    const char* ranked[] = {"Magnetics MPP 60", "Magnetics Kool M\xC2\xB5 60", "Magnetics High Flux 60",
                            "Magnetics XFlux 60"};
    double previous = 0;
    for (const char* key : ranked)
    {
        SCOPED_TRACE(key);
        const auto row = BuildMaterial(Source(key), log);
        ASSERT_TRUE(row);
        const double loss = LossAt(*row, 100e3, 0.1);
        EXPECT_GT(loss, previous);
        previous = loss;
    }
}

MaterialSource Synthetic(const std::string& ranges)
{
    const JsonValue json = ParseJson(
        R"({"name": "X1", "manufacturerInfo": {"name": "Maker"}, "density": 4800,
            "permeability": {"initial": [{"temperature": 20, "value": 2000, "frequency": 10000},
                                         {"temperature": 30, "value": 2200, "frequency": 10000}]},
            "saturation": [{"magneticFluxDensity": 0.5, "temperature": 25}, {"magneticFluxDensity": 0.4, "temperature": 100}],
            "remanence": [{"magneticFluxDensity": 0.1, "temperature": 25}, {"magneticFluxDensity": 0.08, "temperature": 100}],
            "coerciveForce": [{"magneticField": 15, "temperature": 25}, {"magneticField": 10, "temperature": 100}],
            "recommendations": {"minimumFrequency": 25000, "maximumFrequency": 300000},
            "volumetricLosses": {"default": [{"method": "steinmetz", "ranges": )" +
        ranges + R"(}], "E/ER/U": [{"method": "magnetics", "a": 1, "b": 2, "c": 1.5}]}})");
    return ReadMaterialSource(json, false);
}

TEST(Materials, NegativeTemperatureFactorRejectsTheMaterial)
{
    // 1 - 0.05·T + 0.0001·T² is negative from about 22 °C to 478 °C.
    ImportLog log;
    const auto row =
        BuildMaterial(Synthetic(R"([{"k": 1, "alpha": 1.5, "beta": 2.5, "ct0": 1, "ct1": 0.05, "ct2": 0.0001,
                       "minimumFrequency": 1, "maximumFrequency": 1e9}])"),
                      log);
    EXPECT_FALSE(row);
    EXPECT_TRUE(Logged(log, LogKind::Rejected, "Maker X1 loss range", "temperature factor"));
    EXPECT_TRUE(Logged(log, LogKind::Rejected, "Maker X1", "material left out"));
}

TEST(Materials, SyntheticMaterialRowFollowsTheRules)
{
    ImportLog log;
    const auto row =
        BuildMaterial(Synthetic(R"([{"k": 2, "alpha": 1.4, "beta": 2.6, "ct0": 2, "ct1": 0.03, "ct2": 0.00015,
                       "minimumFrequency": 1, "maximumFrequency": 2e5}])"),
                      log);
    ASSERT_TRUE(row);
    EXPECT_DOUBLE_EQ(row->temperature, 100); // all three given at 100 °C
    EXPECT_DOUBLE_EQ(row->bmax, 0.4);
    EXPECT_DOUBLE_EQ(row->br, 0.08);
    EXPECT_DOUBLE_EQ(row->hc, 10);
    EXPECT_DOUBLE_EQ(row->permeability, 2100); // between 20 and 30 °C
    EXPECT_DOUBLE_EQ(row->frequency, 10000);
    // 25 to 200 kHz: the fit ends there although the maker recommends up to 300 kHz.
    ASSERT_EQ(row->lossPoints.size(), 5u); // 25, 50, 100, 150, 200 kHz
    EXPECT_DOUBLE_EQ(row->lossPoints.back().frequency, 200e3);
    EXPECT_TRUE(Logged(log, LogKind::Note, "Maker X1 loss data", "300 kHz"));
    // Flux densities below 0.8 · 0.4 T, at most 0.3 T.
    EXPECT_DOUBLE_EQ(row->lossPoints[0].fluxDensity.back(), 0.3);
    // W/kg: Pv(100 °C)/density.
    const double pv = 2 * std::pow(25e3, 1.4) * std::pow(0.1, 2.6) * (2 - 0.03 * 100 + 0.00015 * 100 * 100);
    EXPECT_NEAR(LossAt(*row, 25e3, 0.1), pv / 4800, 1e-12 * pv);
    // The shape-specific fit is not taken.
    EXPECT_TRUE(Logged(log, LogKind::Skipped, "\"E/ER/U\"", "shape-specific"));
}

TEST(KnownFaults, N88DropsItsNegativeRange)
{
    ImportLog log;
    const auto row = BuildMaterial(Source("TDK N88"), log);
    ASSERT_TRUE(row);
    EXPECT_TRUE(Logged(log, LogKind::Rejected, "TDK N88 loss range 150 kHz to 1000 kHz", "range dropped"));
    for (const CoreLossPoint& p : row->lossPoints)
        EXPECT_LE(p.frequency, 150e3);
    EXPECT_EQ(row->lossPoints.size(), 4u); // 25, 50, 100, 150 kHz
}

TEST(KnownFaults, Pc95HasNoLossPoints)
{
    ImportLog log;
    const auto row = BuildMaterial(Source("TDK PC95"), log);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->lossPoints.empty());
    EXPECT_TRUE(Logged(log, LogKind::Skipped, "TDK PC95 loss data", "without loss points"));
}

TEST(KnownFaults, PointsOnlyInsideFittedRanges)
{
    for (const char* key : {"TDK PC200", "Ferroxcube 3F46"})
    {
        SCOPED_TRACE(key);
        ImportLog log;
        const auto row = BuildMaterial(Source(key), log);
        ASSERT_TRUE(row);
        ASSERT_FALSE(row->lossPoints.empty());
        for (const CoreLossPoint& p : row->lossPoints)
            EXPECT_GE(p.frequency, 150e3);
    }
    // Fair-Rite 77 is fitted from 25 to 400 kHz although recommended to 1 MHz.
    ImportLog log;
    const auto fr77 = BuildMaterial(Source("Fair-Rite 77"), log);
    ASSERT_TRUE(fr77);
    EXPECT_DOUBLE_EQ(fr77->lossPoints.back().frequency, 300e3);
    EXPECT_TRUE(Logged(log, LogKind::Note, "Fair-Rite 77 loss data", "no fitted range at 500 kHz"));
}

TEST(KnownFaults, ThreeF3DropsTheRangeThatMissesItsDataSheet)
{
    // At 100 kHz both the range ending at 100.001 kHz and the one starting at
    // 100 kHz apply, 2.59 times apart. The lower one gives 221 kW/m³ at 100 kHz,
    // 100 mT, 100 °C where the maker's data sheet gives about 80: it is dropped,
    // and the range from 100 kHz (85.5 kW/m³ there) serves; below 100 kHz the
    // material has no points (the engine extends the curves in log-log).
    ImportLog log;
    const MaterialSource& source = Source("Ferroxcube 3F3");
    const auto row = BuildMaterial(source, log);
    ASSERT_TRUE(row);
    std::string reason;
    const LossModel model = ChooseLossModel(source, log, reason);
    ASSERT_EQ(model.kind, LossModelKind::Steinmetz);
    ASSERT_EQ(model.ranges.size(), 2U);
    EXPECT_DOUBLE_EQ(model.ranges.front().minFrequency, 100e3);
    EXPECT_NEAR(LossAt(*row, 100e3, 0.1) * source.density, 85.5e3, 0.5e3);
    EXPECT_DOUBLE_EQ(row->lossPoints.front().frequency, 100e3);
    EXPECT_TRUE(
        Logged(log, LogKind::Rejected, "Ferroxcube 3F3 loss range",
               "gives 221.4 kW/m3 at 100 kHz, 100 mT, 100 degC where the maker's data sheet gives 80"));
}

/// The shipped loss density (W/m3) at a published figure's point: the catalogue point at the
/// curves' temperature (log-f interpolation between neighbouring curves for a frequency the
/// catalogue does not hold), else the importer's model at the figure's temperature (and at a
/// flux density between the catalogue's).
double ShippedLoss(const PublishedLoss& p, const MaterialRow& row, const MaterialSource& source)
{
    const bool onTheFluxGrid = std::any_of(std::begin(kLossFluxDensities), std::end(kLossFluxDensities),
                                           [&](double b) { return std::fabs(b - p.flux) < 1e-12; });
    if (p.temperature != row.lossTemperature || !onTheFluxGrid)
    {
        ImportLog log;
        std::string reason;
        return ChooseLossModel(source, log, reason).Loss(p.frequency, p.flux, p.temperature);
    }
    const double exact = LossAt(row, p.frequency, p.flux);
    if (!std::isnan(exact))
        return exact * row.density;
    const CoreLossPoint* below = nullptr;
    const CoreLossPoint* above = nullptr;
    for (const CoreLossPoint& point : row.lossPoints)
    {
        if (point.frequency < p.frequency)
            below = &point;
        else if (!above)
            above = &point;
    }
    if (!below || !above)
        return std::nan("");
    const double low = LossAt(row, below->frequency, p.flux);
    const double high = LossAt(row, above->frequency, p.flux);
    const double slope = std::log(high / low) / std::log(above->frequency / below->frequency);
    return low * std::pow(p.frequency / below->frequency, slope) * row.density;
}

TEST(PublishedFigures, EveryShippedFerriteAgainstItsMaker)
{
    // Each published figure (source in the table) against what the catalogue ships: a typical
    // value within 25 % either way; a guaranteed maximum not exceeded by more than 5 % and
    // not undercut by half (typical values run about 70 to 80 % of the maxima). The figures
    // at 25 degC are checked on the fit's temperature factor, the engines' own factors (flat
    // for N95 and 3C95) in the engine's temperature tests.
    test::SPublishedWorst worst;
    for (const PublishedLoss& p : PublishedLosses())
    {
        const std::string key = std::string(p.maker) + " " + p.material;
        SCOPED_TRACE(key + " at " + std::to_string(p.frequency / 1000) + " kHz, " +
                     std::to_string(p.flux * 1000) + " mT, " + std::to_string(p.temperature) + " degC (" +
                     p.source + ")");
        ImportLog log;
        const MaterialSource& source = Source(key);
        const auto row = BuildMaterial(source, log);
        ASSERT_TRUE(row);
        const double ratio = ShippedLoss(p, *row, source) / p.lossDensity;
        test::JudgePublishedRatio(p, ratio, worst);
    }
    EXPECT_TRUE(toroxa::test::IsTheStatedWorstError("Ferrite loss, typical figures", worst.typical));
    EXPECT_TRUE(toroxa::test::IsTheStatedWorstError("Ferrite loss, above guaranteed maxima", worst.maximum));
}

TEST(PublishedFigures, N87FollowsItsDataSheetCurves)
{
    // TDK's N87 data sheet draws 51.7 kW/m3 at 100 kHz, 100 mT, 100 degC (its Pv(T) curve; its
    // Pv(f) and Pv(B) curves read 50 and 53), where its table gives 80; the table's 57 and
    // 375 kW/m3 at 25 kHz and 100 kHz, 200 mT lie on the same curves within 2 %. The catalogue
    // follows the curves: the fit below 150 kHz is brought onto them at 25, 50, 100 and 200 mT
    // (Pv(T) curves at 100 degC: 1.371, 7.313 and 51.7 kW/m3), where it was raised by 1.45 at
    // 100 mT onto the table's 80 and held there below (25 mT: 1.9 kW/m3 against the curve's 1.37).
    ImportLog log;
    const auto row = BuildMaterial(Source("TDK N87"), log);
    ASSERT_TRUE(row);
    EXPECT_TRUE(Logged(log, LogKind::Note, "TDK N87 loss range 0.001 kHz to 150 kHz", "refitted"));
    for (const auto& [flux, curve] :
         {std::pair{0.025, 1.371e3}, std::pair{0.05, 7.313e3}, std::pair{0.1, 51.7e3}})
        EXPECT_NEAR(LossAt(*row, 100e3, flux) * row->density / curve, 1.0, 0.01) << flux;
    // A range within 25 % of its figures is used as fitted, and the log says it was checked.
    ImportLog n97Log;
    ASSERT_TRUE(BuildMaterial(Source("TDK N97"), n97Log));
    EXPECT_TRUE(Logged(n97Log, LogKind::Note, "TDK N97 loss range 0.001 kHz to 150 kHz", "used as fitted"));
}

TEST(PublishedFigures, N27IsBroughtOntoItsFiguresAtBothFluxDensities)
{
    // The material data's N27 fit below 150 kHz meets the data sheet's 150 kW/m3 at 25 kHz,
    // 200 mT, 100 degC (157) but gives 4.19 kW/m3 at 125 kHz, 19 mT, 90 degC where a measured
    // N27 ring (MagNet) gives 1.15: 3.6 times, too shallow a fall towards low flux. With figures at two flux
    // densities the range is corrected in B rather than dropped, so N27 keeps its curves from 25 kHz.
    ImportLog log;
    const MaterialSource& source = Source("TDK N27");
    const auto row = BuildMaterial(source, log);
    ASSERT_TRUE(row);
    EXPECT_TRUE(Logged(log, LogKind::Note, "TDK N27 loss range 0.001 kHz to 150 kHz", "refitted"));
    EXPECT_FALSE(Logged(log, LogKind::Rejected, "TDK N27 loss range", "range dropped"));
    ASSERT_FALSE(row->lossPoints.empty());
    EXPECT_DOUBLE_EQ(row->lossPoints.front().frequency, 25e3);
    std::string reason;
    const LossModel model = ChooseLossModel(source, log, reason);
    ASSERT_EQ(model.kind, LossModelKind::Steinmetz);
    EXPECT_NEAR(model.Loss(125e3, 0.019, 90) / 1.15e3, 1.0, 0.01);
    EXPECT_NEAR(model.Loss(25e3, 0.2, 100) / 150e3, 1.0, 0.01);
}

TEST(PublishedFigures, TransformerTemplatesStartOnACheckedPowerFerrite)
{
    // Step 4 opens on the template's vendor and family and their first material, by name or
    // in catalogue order (the data source's order). For the transformer templates that
    // material must have typical published figures that its shipped fit was checked against.
    const std::filesystem::path templates =
        std::filesystem::path(TOROXA_CATALOGUE_DATA_DIR) / "../../Templates";
    const ImportResult result = RunImport(TOROXA_CATALOGUE_DATA_DIR);
    for (const char* name : {"POWERTRANSFORMER.frt", "FORWARDTRANSFORMER.frt", "FLYBACKTRANSFORMER.frt"})
    {
        SCOPED_TRACE(name);
        std::ifstream in(templates / name);
        ASSERT_TRUE(in) << (templates / name);
        std::string line, vendor, family;
        while (std::getline(in, line))
        {
            if (line.rfind("VENDOR=", 0) == 0)
                vendor = line.substr(7);
            if (line.rfind("FAMILY=", 0) == 0)
                family = line.substr(7);
        }
        std::vector<std::string> byName;
        for (const PartMaterialRow& row : result.partMaterials)
            if (row.manufacturer == vendor && row.familyName == family)
                byName.push_back(row.materialName);
        ASSERT_FALSE(byName.empty()) << vendor << " " << family;
        std::sort(byName.begin(), byName.end());
        std::string inCatalogueOrder;
        for (const MaterialRow& material : result.materials)
            if (inCatalogueOrder.empty() && material.manufacturer == vendor &&
                std::find(byName.begin(), byName.end(), material.name) != byName.end())
                inCatalogueOrder = material.name;
        for (const std::string& first : {byName.front(), inCatalogueOrder})
        {
            const bool checked = std::any_of(PublishedLosses().begin(), PublishedLosses().end(),
                                             [&](const PublishedLoss& p) {
                                                 return p.maker == vendor && p.material == first &&
                                                        p.kind == PublishedLoss::Kind::Typical;
                                             });
            EXPECT_TRUE(checked) << vendor << " " << family << " opens on " << first;
        }
    }
}

TEST(LossPoints, CoverTheWholeFittedRange)
{
    // The maker's recommended window no longer limits the points: 3C94 (recommended from
    // 100 kHz) and 3C95 (from 200 kHz) have curves down to 25 kHz, 3C90 (to 200 kHz) up to
    // 1 MHz, all inside their fits (1 Hz to 1 GHz in three ranges).
    struct Case
    {
        const char* key;
        double lowest;
        double highest;
    };
    for (const Case& c : {Case{"Ferroxcube 3C94", 25e3, 1e6}, Case{"Ferroxcube 3C95", 25e3, 1e6},
                          Case{"Ferroxcube 3C90", 25e3, 1e6}})
    {
        SCOPED_TRACE(c.key);
        ImportLog log;
        const auto row = BuildMaterial(Source(c.key), log);
        ASSERT_TRUE(row);
        ASSERT_FALSE(row->lossPoints.empty());
        EXPECT_DOUBLE_EQ(row->lossPoints.front().frequency, c.lowest);
        EXPECT_DOUBLE_EQ(row->lossPoints.back().frequency, c.highest);
        EXPECT_TRUE(
            Logged(log, LogKind::Note, std::string(c.key) + " loss data", "outside the maker's recommended"));
        // Flux densities up to 0.3 T, below 0.8 Bsat at 100 degC.
        for (const CoreLossPoint& p : row->lossPoints)
            EXPECT_LT(p.fluxDensity.back(), 0.8 * row->bmax);
    }
    // A range dropped in the middle ends the curves there: N88 keeps 25 to 150 kHz and not
    // the 1 MHz point of its top range, which the engines would join across the gap.
    ImportLog log;
    const auto n88 = BuildMaterial(Source("TDK N88"), log);
    ASSERT_TRUE(n88);
    EXPECT_DOUBLE_EQ(n88->lossPoints.back().frequency, 150e3);
    EXPECT_TRUE(Logged(log, LogKind::Note, "TDK N88 loss data", "no points at 1000 kHz"));
}

TEST(LossCheckpoint, ShippedFerritesBelowTheMakersCoreSetMaxima)
{
    // Core data sheets guarantee a set's loss: the shipped point times the set's Ve must
    // stay below it, and above half of it (typical values run about 70 % of the maxima).
    struct SetMaximum
    {
        const char* key;
        double frequency; // Hz, at 200 mT and 100 degC
        double watts;     // maximum per set
        double veMm3;
        const char* source;
    };
    const SetMaximum maxima[] = {
        {"TDK N27", 25e3, 1.48, 7630, "TDK ETD 34/17/11 (B66361) data sheet, October 2022"},
        {"TDK N87", 100e3, 4.00, 7630, "TDK ETD 34/17/11 (B66361) data sheet, October 2022"},
        {"TDK N97", 100e3, 3.40, 7630, "TDK ETD 34/17/11 (B66361) data sheet, October 2022"},
        {"TDK N95", 100e3, 3.70, 7630, "TDK ETD 34/17/11 (B66361) data sheet, October 2022"},
        {"TDK N87", 100e3, 2.30, 4310, "EPCOS RM 10 (B65813) data sheet, February 2016"},
        {"TDK N97", 100e3, 2.00, 4310, "EPCOS RM 10 (B65813) data sheet, February 2016"},
        {"TDK N87", 100e3, 1.20, 2430, "Siemens Matsushita RM 8 (B65811) data sheet, 08/01"},
        {"TDK N97", 100e3, 1.00, 2430, "Siemens Matsushita RM 8 (B65811) data sheet, 08/01"},
    };
    for (const SetMaximum& m : maxima)
    {
        SCOPED_TRACE(std::string(m.key) + ", " + m.source);
        ImportLog log;
        const auto row = BuildMaterial(Source(m.key), log);
        ASSERT_TRUE(row);
        ASSERT_DOUBLE_EQ(row->lossTemperature, 100);
        const double watts = LossAt(*row, m.frequency, 0.2) * row->density * m.veMm3 * 1e-9;
        EXPECT_LT(watts, m.watts);
        EXPECT_GT(watts, 0.5 * m.watts);
    }
}

TEST(LossPoints, NoJumpBetweenNeighbouringCurves)
{
    // One continuous model per material: between two neighbouring curves the loss rises at
    // no steeper a frequency exponent than the material's fitted ranges have (plus the fade
    // of a handover between ranges), and at no shallower. Before, N27 jumped 12 times from
    // 100 to 200 kHz at 25 mT (the corrected range below 150 kHz, the uncorrected one above)
    // and 3C90 10 times.
    for (const auto& [key, source] : Sources())
    {
        if (source.powder)
            continue;
        ImportLog log;
        const auto row = BuildMaterial(source, log);
        std::string reason;
        const LossModel model = ChooseLossModel(source, log, reason);
        if (!row || model.kind != LossModelKind::Steinmetz)
            continue;
        SCOPED_TRACE(key);
        double steepest = 0;
        double shallowest = HUGE_VAL;
        for (const SteinmetzRange& r : model.ranges)
        {
            steepest = std::max(steepest, r.alpha);
            shallowest = std::min(shallowest, r.alpha);
        }
        for (std::size_t i = 1; i < row->lossPoints.size(); ++i)
        {
            const CoreLossPoint& low = row->lossPoints[i - 1];
            const CoreLossPoint& high = row->lossPoints[i];
            for (std::size_t j = 0; j < low.fluxDensity.size(); ++j)
            {
                const double exponent = std::log(high.lossDensity[j] / low.lossDensity[j]) /
                                        std::log(high.frequency / low.frequency);
                EXPECT_LE(exponent, steepest + kHandoverFade + 1e-9)
                    << low.frequency << " to " << high.frequency << " Hz at " << low.fluxDensity[j] << " T";
                EXPECT_GE(exponent, shallowest - kHandoverFade - 1e-9)
                    << low.frequency << " to " << high.frequency << " Hz at " << low.fluxDensity[j] << " T";
            }
        }
    }
}

TEST(KnownFaults, FairRite95RemanenceAboveSaturation)
{
    ImportLog log;
    const auto row = BuildMaterial(Source("Fair-Rite 95"), log);
    ASSERT_TRUE(row);
    EXPECT_TRUE(Logged(log, LogKind::Rejected, "Fair-Rite 95 at 100 degC", "above saturation"));
    EXPECT_DOUBLE_EQ(row->temperature, 25);
    EXPECT_LE(row->br, row->bmax);
    EXPECT_DOUBLE_EQ(row->bmax, 0.5);
    // Its one catalogue temperature is then 25 degC, and the engines read that as the
    // temperature of the curves: the points are taken at 25 degC too, not at 100.
    EXPECT_DOUBLE_EQ(row->lossTemperature, 25);
    EXPECT_TRUE(Logged(log, LogKind::Note, "Fair-Rite 95 loss data", "points at 25 degC"));
    std::string reason;
    const LossModel model = ChooseLossModel(Source("Fair-Rite 95"), log, reason);
    ASSERT_EQ(model.kind, LossModelKind::Steinmetz);
    for (const double f : {100e3, 500e3})
    {
        const double at25 = model.Loss(f, 0.1, 25);
        ASSERT_GT(at25, 0);
        EXPECT_NEAR(LossAt(*row, f, 0.1) * row->density / at25, 1.0, 1e-9) << f;
    }
    // The fit's 25 and 100 degC values differ, so the choice matters (at 500 kHz the range
    // continued from the one below, which is flat in temperature, differs no longer).
    EXPECT_GT(std::fabs(model.Loss(100e3, 0.1, 100) / model.Loss(100e3, 0.1, 25) - 1.0), 0.005);
}

TEST(Materials, PowdersWithoutRemanence)
{
    ImportLog log;
    const auto row = BuildMaterial(Source("Magnetics MPP 125"), log);
    ASSERT_TRUE(row);
    EXPECT_DOUBLE_EQ(row->br, 0);
    EXPECT_DOUBLE_EQ(row->hc, 0);
    EXPECT_DOUBLE_EQ(row->bmax, 0.8);
    EXPECT_DOUBLE_EQ(row->permeability, 125);
    EXPECT_DOUBLE_EQ(row->lossTemperature, 25);
    // Up to 0.5 T, below 0.8 · 0.8 T.
    EXPECT_DOUBLE_EQ(row->lossPoints.front().fluxDensity.back(), 0.5);
    EXPECT_TRUE(Logged(log, LogKind::Defaulted, "Magnetics MPP 125", "Br = Hc = 0"));
}

TEST(Materials, PermeabilityNear25)
{
    using P = PermeabilityPoint;
    EXPECT_DOUBLE_EQ(PermeabilityNear25({P{2208, 20.0, {}}, P{2409, 30.0, {}}})->value, 2308.5);
    EXPECT_DOUBLE_EQ(PermeabilityNear25({P{1000, 25.0, 1e4}, P{900, 100.0, {}}})->value, 1000);
    EXPECT_DOUBLE_EQ(*PermeabilityNear25({P{1000, 25.0, 1e4}})->frequency, 1e4);
    EXPECT_DOUBLE_EQ(PermeabilityNear25({P{800, 40.0, {}}, P{700, 60.0, {}}})->value, 800);
    EXPECT_DOUBLE_EQ(PermeabilityNear25({P{60, {}, {}}})->value, 60);
    EXPECT_FALSE(PermeabilityNear25({}));
}

TEST(LossModel, RangeSelectionPrefersTheLowerRangeAtASharedBound)
{
    LossModel m;
    m.kind = LossModelKind::Steinmetz;
    m.ranges = {SteinmetzRange{1, 1, 2, 1, 0, 0, 1, 150e3, {}},
                SteinmetzRange{2, 1, 2, 1, 0, 0, 150e3, 1e6, {}}};
    EXPECT_EQ(m.RangeFor(100e3), 0);
    EXPECT_EQ(m.RangeFor(150e3), 0);
    EXPECT_EQ(m.RangeFor(200e3), 1);
    EXPECT_EQ(m.RangeFor(2e6), -1);
    EXPECT_FALSE(m.Covers(2e6));
    EXPECT_EQ(m.RangesContaining(150e3).size(), 2u);
}

TEST(LossModel, AnUpperRangeTakesOverFromTheOneBelow)
{
    // Two ranges ten times apart at their shared 150 kHz (the lower one corrected, the upper
    // one not, as N27's were): the upper one starts at the lower one's value and reaches its
    // own level by a frequency exponent of kHandoverFade; a range after a gap starts afresh.
    LossModel m;
    m.kind = LossModelKind::Steinmetz;
    m.ranges = {SteinmetzRange{1, 1.5, 2.5, 1, 0, 0, 1, 150e3, {}},
                SteinmetzRange{10, 1.5, 2.5, 1, 0, 0, 150e3, 1e6, {}},
                SteinmetzRange{1, 1.5, 2.5, 1, 0, 0, 2e6, 1e9, {}}};
    const auto own = [&](std::size_t i, double f) { return SteinmetzLoss(m.ranges[i], f, 0.1, 100); };
    EXPECT_DOUBLE_EQ(m.Loss(150e3, 0.1, 100), own(0, 150e3));
    EXPECT_NEAR(m.Loss(150e3 * 1.0001, 0.1, 100) / own(0, 150e3 * 1.0001), 1.0, 1e-3);
    const double f = 300e3; // an octave on: ln 10 - 0.5 ln 2 of the ratio left
    EXPECT_NEAR(std::log(own(1, f) / m.Loss(f, 0.1, 100)), std::log(10.0) - kHandoverFade * std::log(2.0),
                1e-9);
    // At its top, 6.7 times the handover, a ratio of 10 / 6.7^0.5 is still left.
    EXPECT_DOUBLE_EQ(m.Loss(1e6, 0.1, 100),
                     own(1, 1e6) / std::exp(std::log(10.0) - kHandoverFade * std::log(1e6 / 150e3)));
    EXPECT_DOUBLE_EQ(m.Loss(3e6, 0.1, 100), own(2, 3e6)); // after the gap from 1 to 2 MHz
}

TEST(MeasuredFigures, ShippedFerritesAgainstMagNet)
{
    // Not a gate on the makers' figures (those are checked above and win where the two
    // disagree): the error each material's fit shows against a measured ring between and
    // below those figures, stated per material in the engines' accuracy table (the engine's
    // own path in LossPathTest).
    std::map<std::string, double> worst; // either way: max(ratio, 1/ratio) - 1
    for (const MeasuredLoss& p : MeasuredLosses())
    {
        SCOPED_TRACE(std::string(p.material) + " at " + std::to_string(p.frequency / 1000) + " kHz, " +
                     std::to_string(p.flux * 1000) + " mT, " + std::to_string(p.temperature) + " degC");
        ImportLog log;
        std::string reason;
        const LossModel model = ChooseLossModel(Source(std::string(p.maker) + " " + p.material), log, reason);
        ASSERT_TRUE(model.Covers(p.frequency));
        const double ratio = model.Loss(p.frequency, p.flux, p.temperature) / p.lossDensity;
        double& w = worst[p.material];
        w = std::max({w, ratio - 1, 1 / ratio - 1});
    }
    ASSERT_EQ(worst.size(), 5U);
    for (const auto& [name, error] : worst)
        EXPECT_TRUE(toroxa::test::IsTheStatedWorstError("Ferrite loss against MagNet, " + name, error));
}

} // namespace
} // namespace toroxa::import
