#include "catalogue/import/Importer.h"

#include "catalogue/CatalogueAge.h"

#include "catalogue/DoubleEx.h"

#include "catalogue/import/Accessories.h"
#include "catalogue/import/CoreShapes.h"
#include "catalogue/import/DataTable.h"
#include "catalogue/import/Json.h"
#include "catalogue/import/Laminations.h"
#include "catalogue/import/Materials.h"
#include "catalogue/import/PublishedAl.h"
#include "catalogue/import/PublishedEffective.h"
#include "catalogue/import/PublishedGappedAl.h"
#include "catalogue/import/TemperatureShapes.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <utility>

namespace toroxa::import
{

namespace
{

using MakerAndName = std::pair<std::string, std::string>;

struct StockPart
{
    std::string material;
    double gap = 0; ///< mm
};

/// The stock parts of one maker and one shape: they become one core row.
struct CoreGroup
{
    std::string maker;
    const ShapeRecord* shape = nullptr;
    std::vector<StockPart> parts;
};

/// A name given as a text or as an object with a "name" member.
std::optional<std::string> NameOf(const JsonValue* value)
{
    if (!value)
        return std::nullopt;
    if (value->IsString())
        return value->AsString();
    return value->StringAt("name");
}

/// The air gap (mm) a stock part's gapping puts in the magnetic path: the
/// gaps of the centre column add up; the outer columns carry the flux in
/// parallel, so their mean adds once. Residual gaps (the few micrometres of
/// two ground faces) are not counted, so a part with residual gaps only is
/// ungapped. Without coordinates every non-residual gap is taken as a
/// centre-column gap, which is how the source lists ground centre legs.
double GapOfStockPart(const JsonValue* gapping)
{
    if (!gapping || !gapping->IsArray())
        return 0;
    double centre = 0;
    std::map<long long, double> outer; // by column position
    for (const JsonValue& gap : gapping->AsArray())
    {
        if (gap.StringAt("type").value_or("") == "residual")
            continue;
        const auto length = gap.NumberAt("length");
        if (!length || !(*length > 0))
            continue;
        const double mm = *length * 1000;
        const JsonValue* position = gap.Find("coordinates");
        if (position && position->IsArray() && !position->AsArray().empty() &&
            position->AsArray()[0].IsNumber())
        {
            const auto& xyz = position->AsArray();
            const double x = xyz[0].AsNumber();
            const double z = xyz.size() > 2 && xyz[2].IsNumber() ? xyz[2].AsNumber() : 0;
            if (std::fabs(x) > 1e-9 || std::fabs(z) > 1e-9)
            {
                outer[std::llround(x * 1e6) * 1000003LL + std::llround(z * 1e6)] += mm;
                continue;
            }
        }
        centre += mm;
    }
    double outerMean = 0;
    for (const auto& [column, sum] : outer)
        outerMean += sum / static_cast<double>(outer.size());
    return std::round((centre + outerMean) * 1e6) / 1e6;
}

class Importer
{
public:
    explicit Importer(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    ImportResult Run()
    {
        ReadShapes();
        ReadMaterials();
        ReadStock();
        if (!m_publishedAl.Read(m_folder / kPublishedAlFile, Log()))
            m_result.allSourcesRead = false;
        if (!m_publishedEffective.Read(m_folder / kPublishedEffectiveFile, Log()))
            m_result.allSourcesRead = false;
        if (!m_publishedGappedAl.Read(m_folder / kPublishedGappedAlFile, Log()))
            m_result.allSourcesRead = false;
        BuildCores();
        m_publishedAl.LogUnused(Log());
        m_publishedGappedAl.LogUnused(Log());
        if (!m_publishedEffective.RefuseUnused(Log()) || m_publishedEffective.FarOff())
            m_result.allSourcesRead = false;
        Log().Add(LogKind::Note, "ungapped AL",
                  std::to_string(m_publishedSets) + " sets at the maker's published value (" +
                      kPublishedAlFile + "), " + std::to_string(m_residualGapSets) +
                      " two-piece ferrite sets from µi with the residual gap, " +
                      std::to_string(m_plainSets) + " toroids and powder sets from µi");
        Log().Add(LogKind::Note, "gapped AL",
                  std::to_string(m_publishedGappedAl.RowsGiven()) +
                      " rows from the makers' gapped AL tables (" + kPublishedGappedAlFile + "), " +
                      std::to_string(m_publishedGappedAl.RowsReplaced()) +
                      " of them in place of rows the gap model gave; the parts' other gapped rows follow "
                      "those tables, every "
                      "other gapped row from the gap model");
        if (!AddLaminations(m_folder, m_result))
            m_result.allSourcesRead = false;
        if (!AddTemperatureShapes(m_folder, m_result))
            m_result.allSourcesRead = false;
        BuildVendors();
        ReadBobbins();
        ReadInsulations();
        if (!ReadWireTable(m_folder / kWireTableFile, m_result.wires, m_result.log))
            m_result.allSourcesRead = false;
        return std::move(m_result);
    }

private:
    ImportLog& Log() { return m_result.log; }

    /// True when every name of a record can be stored as a catalogue name
    /// (see NameFault); else the record is refused with a log line at where
    /// and the import is not whole.
    bool NamesStorable(const std::string& where,
                       std::initializer_list<std::pair<const char*, const std::string*>> names)
    {
        for (const auto& [what, name] : names)
        {
            if (const auto fault = NameFault(*name))
            {
                Log().Add(LogKind::Rejected, where,
                          std::string(what) + " \"" + VisibleText(*name) + "\" " + *fault +
                              "; record left out");
                m_result.allSourcesRead = false;
                return false;
            }
        }
        return true;
    }

    /// A record whose source cannot be read as one (no name, no maker, a
    /// dimension that is no number): refused, as a malformed line is, and the
    /// import is not whole.
    void Unreadable(const std::string& where, const std::string& reason)
    {
        Log().Add(LogKind::Rejected, where, reason + "; record left out");
        m_result.allSourcesRead = false;
    }

    void ReadFile(const char* file, const std::function<void(const JsonValue&, const std::string&)>& onRecord)
    {
        const std::string name = std::filesystem::path(file).filename().string();
        const bool ok = ReadNdjsonFile(m_folder / file, Log(),
                                       [&](const JsonValue& json, std::size_t line)
                                       { onRecord(json, name + ":" + std::to_string(line)); });
        if (!ok)
            m_result.allSourcesRead = false;
    }

    void ReadShapes()
    {
        ReadFile(kShapesFile,
                 [this](const JsonValue& json, const std::string& where)
                 {
                     try
                     {
                         std::vector<std::string> aliases;
                         ShapeRecord shape = ReadShapeRecord(json, aliases);
                         if (NamesStorable(where, {{"shape name", &shape.name}}))
                             m_shapes.Add(std::move(shape), aliases, Log());
                     }
                     catch (const ShapeError& error)
                     {
                         Unreadable(where, error.what());
                     }
                 });
    }

    /// True when a material's figures lie where a soft magnetic material's
    /// can (a figure the source leaves out is judged later); else the record
    /// is refused with a log line at where and the import is not whole.
    bool MaterialValuesInRange(const MaterialSource& source, const std::string& where)
    {
        struct SRange
        {
            const char* what;
            double min;
            double max;
            const char* unit;
        };
        std::vector<std::pair<SRange, double>> figures;
        if (source.density != 0)
            figures.push_back({{"density", 1000, 25000, "kg/m³"}, source.density});
        for (const PermeabilityPoint& point : source.permeability)
            figures.push_back({{"initial permeability", 1, 1e6, ""}, point.value});
        for (const TemperaturePoint& point : source.saturation)
            figures.push_back({{"saturation", 0.01, 5, "T"}, point.value});
        for (const TemperaturePoint& point : source.remanence)
            figures.push_back({{"remanence", 0, 5, "T"}, point.value});
        for (const TemperaturePoint& point : source.coerciveForce)
            figures.push_back({{"coercive force", 0, 1e6, "A/m"}, point.value});
        // The engineering data: the ranges the catalogue's reader checks too.
        const auto engineering = [&](const SEngineeringField& field, double value) {
            figures.push_back({{field.what.data(), field.low, field.high, field.unit.data()}, value});
        };
        if (source.curieTemperature)
            engineering(kCurieTemperatureField, *source.curieTemperature);
        if (source.powder && source.rollOff)
        {
            engineering(kRollOffAField, source.rollOff->a);
            engineering(kRollOffBField, source.rollOff->b);
            engineering(kRollOffCField, source.rollOff->c);
        }
        for (const auto& [range, value] : figures)
        {
            if (value >= range.min && value <= range.max)
                continue;
            Log().Add(LogKind::Rejected, where,
                      std::string(range.what) + " " + FormatGeneral(value) + " is outside " +
                          FormatGeneral(range.min) + " to " + FormatGeneral(range.max) +
                          (*range.unit ? std::string(" ") + range.unit : std::string()) +
                          "; record left out");
            m_result.allSourcesRead = false;
            return false;
        }
        return true;
    }

    void ReadMaterials()
    {
        for (const auto& [file, powder] : {std::pair{kFerritesFile, false}, std::pair{kPowdersFile, true}})
        {
            ReadFile(file,
                     [this, isPowder = powder](const JsonValue& json, const std::string& where)
                     {
                         MaterialSource source;
                         try
                         {
                             source = ReadMaterialSource(json, isPowder);
                         }
                         catch (const MaterialError& error)
                         {
                             Unreadable(where, error.what());
                             return;
                         }
                         if (!NamesStorable(
                                 where, {{"maker", &source.manufacturer}, {"material name", &source.name}}) ||
                             !MaterialValuesInRange(source, where))
                             return;
                         const MakerAndName key{source.manufacturer, source.name};
                         if (m_materialIndex.count(key) != 0 || m_rejectedMaterials.count(key) != 0)
                         {
                             Log().Add(LogKind::Skipped, where,
                                       "a second record of " + key.first + " " + key.second);
                             return;
                         }
                         auto row = BuildMaterial(source, Log());
                         if (!row)
                         {
                             m_rejectedMaterials.insert(key);
                             return;
                         }
                         m_materialIndex.emplace(key, m_result.materials.size());
                         m_result.materials.push_back(std::move(*row));
                     });
        }
    }

    void ReadStock()
    {
        ReadFile(kStockFile,
                 [&](const JsonValue& json, const std::string& where)
                 {
                     const JsonValue* info = json.Find("manufacturerInfo");
                     const JsonValue* description = json.Find("functionalDescription");
                     const auto maker = info ? info->StringAt("name") : std::nullopt;
                     const auto shapeName = description ? NameOf(description->Find("shape")) : std::nullopt;
                     const auto material = description ? NameOf(description->Find("material")) : std::nullopt;
                     if (!maker || maker->empty() || !shapeName || !material || material->empty())
                     {
                         Unreadable(where, "stock part without maker, shape or material");
                         return;
                     }
                     if (!NamesStorable(where, {{"maker", &*maker}, {"material name", &*material}}))
                         return;
                     const double stacks = description->NumberAt("numberStacks").value_or(1);
                     if (stacks != 1)
                     {
                         Log().Add(LogKind::Skipped, where,
                                   "stacked set of " + std::to_string(stacks) + " cores");
                         return;
                     }
                     AddStockPart(*maker, *shapeName,
                                  StockPart{*material, GapOfStockPart(description->Find("gapping"))});
                 });
        ReadMakerParts();
        for (const auto& [name, count] : m_unknownShapes)
            Log().Add(LogKind::Skipped, name,
                      "shape not in the shapes file; " + std::to_string(count) + " stock part(s) left out");
    }

    /// Adds a stock part to the core group of its maker and shape.
    void AddStockPart(const std::string& maker, const std::string& shapeName, StockPart part)
    {
        const ShapeRecord* shape = m_shapes.Find(shapeName);
        if (!shape)
        {
            ++m_unknownShapes[maker + " " + shapeName];
            return;
        }
        auto [it, added] = m_groupIndex.emplace(maker + '\n' + shape->name, m_groups.size());
        if (added)
            m_groups.push_back(CoreGroup{maker, shape, {}});
        m_groups[it->second].parts.push_back(std::move(part));
    }

    /// The ungapped sets of the data folder's own part list (makers' parts the stock list lacks).
    void ReadMakerParts()
    {
        std::ifstream in(m_folder / kMakerPartsFile);
        if (!in)
        {
            Log().Add(LogKind::Skipped, kMakerPartsFile, "cannot be read");
            m_result.allSourcesRead = false;
            return;
        }
        DataTable table(kMakerPartsFile,
                        {ColumnSpec::Name("maker"), ColumnSpec::Name("shape"), ColumnSpec::Name("material"),
                         ColumnSpec::Name("part_number"), ColumnSpec::Name("source")});
        table.Read(in, Log());
        table.RefuseRepeatedKeys({"maker", "shape", "material"}, "part of", Log());
        if (!table.Whole())
            m_result.allSourcesRead = false;
        for (const TableRow& row : table.Rows())
            AddStockPart(table.Text(row, "maker"), table.Text(row, "shape"),
                         StockPart{table.Text(row, "material"), 0});
    }

    const MaterialRow* FindMaterial(const std::string& maker, const std::string& name) const
    {
        const auto it = m_materialIndex.find(MakerAndName{maker, name});
        return it == m_materialIndex.end() ? nullptr : &m_result.materials[it->second];
    }

    void BuildCores()
    {
        std::map<MakerAndName, std::size_t> missing; // stock parts per absent material
        for (const CoreGroup& group : m_groups)
        {
            const std::string subject = group.maker + " " + group.shape->name;
            CoreGeometry geometry;
            try
            {
                geometry = ComputeCoreGeometry(*group.shape);
            }
            catch (const ShapeError& error)
            {
                Log().Add(LogKind::Skipped, subject, std::string(error.what()) + "; core left out");
                continue;
            }
            // Materials in order of first appearance, with their part counts and gaps.
            std::vector<std::string> order;
            std::map<std::string, std::size_t> count;
            std::map<std::string, std::set<double>> gaps;
            for (const StockPart& part : group.parts)
            {
                if (count[part.material]++ == 0)
                    order.push_back(part.material);
                gaps[part.material].insert(part.gap);
            }
            std::vector<const MaterialRow*> materials;
            std::string absentList;
            for (const std::string& name : order)
            {
                if (const MaterialRow* material = FindMaterial(group.maker, name))
                    materials.push_back(material);
                else
                {
                    missing[MakerAndName{group.maker, name}] += count[name];
                    absentList += (absentList.empty() ? "" : ", ") + name;
                }
            }
            if (materials.empty())
            {
                Log().Add(LogKind::Skipped, subject,
                          "none of its materials (" + absentList + ") is in the catalogue; core left out");
                continue;
            }
            const MaterialRow* heaviest = materials.front();
            for (const MaterialRow* material : materials)
            {
                if (count[material->name] > count[heaviest->name])
                    heaviest = material;
            }
            // The maker's published le, Ae and Ve where they differ from the outline's.
            m_publishedEffective.Apply(group.maker, group.shape->name, geometry, Log());
            AddCore(group, geometry, *heaviest);
            const CoreRow& core = m_result.cores.back();
            const std::size_t firstRow = m_result.alGaps.size();
            for (const MaterialRow* material : materials)
            {
                m_result.partMaterials.push_back(
                    PartMaterialRow{core.partNumber, material->name, core.manufacturer, core.familyName});
                std::set<double> partGaps = gaps[material->name];
                partGaps.insert(0); // the ungapped set is always listed
                // The set's own share of the magnetic length: the maker's
                // ungapped AL, else µi with the residual gap of two halves.
                const auto published = m_publishedAl.Find(group.maker, group.shape->name, material->name);
                const bool residualGap =
                    IsTwoPieceFamily(group.shape->family) && material->kind != EMaterialKind::Powder;
                (published ? m_publishedSets : residualGap ? m_residualGapSets : m_plainSets) += 1;
                const double coreLength =
                    CoreReluctanceLength(core.magneticPathLength, core.minCrossSectionArea,
                                         material->permeability, residualGap, published);
                for (const double gap : partGaps)
                {
                    m_result.alGaps.push_back(AlGapRow{core.partNumber, GappedAlOfCore(core, coreLength, gap),
                                                       gap, core.manufacturer, material->name,
                                                       EAlOrigin::Computed, GapModelSource()});
                }
            }
            // The makers' gapped AL tables in place of the model where they have the part.
            if (!m_publishedGappedAl.Apply(core, m_result.alGaps, firstRow, Log()))
                m_result.allSourcesRead = false;
        }
        for (const auto& [key, parts] : missing)
        {
            const bool rejected = m_rejectedMaterials.count(key) != 0;
            Log().Add(LogKind::Skipped, key.first + " " + key.second,
                      std::string(rejected ? "material rejected (see its line)"
                                           : "material not in the material extracts") +
                          "; " + std::to_string(parts) + " stock part(s) not mapped to it");
        }
    }

    void AddCore(const CoreGroup& group, const CoreGeometry& g, const MaterialRow& weightMaterial)
    {
        CoreRow row;
        row.familyName = CatalogueFamilyName(group.shape->family);
        row.manufacturer = group.maker;
        row.shapeCode = ShapeCodeOfFamily(row.familyName);
        row.partNumber = group.shape->name;
        row.coreVolume = g.effective.ve;
        row.magneticPathLength = g.effective.le;
        row.minCrossSectionArea = g.effective.ae;
        row.coreWeight = g.effective.ve * 1e-9 * weightMaterial.density * 1000; // mm³ to m³, kg to g
        row.windowHeight = g.windowHeight;
        row.windowWidth = g.windowWidth;
        row.lx = g.lx;
        row.ly = g.ly;
        row.areaProduct = g.areaProduct;
        row.surfaceArea = g.surfaceArea;
        row.shapeFamily = group.shape->family;
        row.weightMaterial = weightMaterial.name;
        m_result.cores.push_back(std::move(row));
    }

    void BuildVendors()
    {
        std::set<std::string> makers;
        for (const CoreRow& core : m_result.cores)
            makers.insert(core.manufacturer);
        for (const MaterialRow& material : m_result.materials)
            makers.insert(material.manufacturer);
        for (const std::string& maker : makers)
            m_result.vendors.push_back(VendorRow{maker});
    }

    void ReadBobbins()
    {
        std::set<std::string> names;
        ReadFile(
            kBobbinsFile,
            [&](const JsonValue& json, const std::string& where)
            {
                auto row = ReadBobbin(json, m_shapes, Log());
                if (!row || !NamesStorable(where, {{"bobbin name", &row->bobbinPartNumber}}))
                    return;
                if (!names.insert(row->bobbinPartNumber).second)
                {
                    // Variants of one former share a name: the variant tells them apart.
                    const JsonValue* description = json.Find("functionalDescription");
                    const std::string variant =
                        description ? description->StringAt("familySubtype").value_or("") : "";
                    const std::string distinct = row->bobbinPartNumber + " (" + variant + ")";
                    if (variant.empty() || !names.insert(distinct).second)
                    {
                        Log().Add(LogKind::Skipped, where, "a second bobbin named " + row->bobbinPartNumber);
                        return;
                    }
                    Log().Add(LogKind::Note, where,
                              "a second bobbin named " + row->bobbinPartNumber + "; stored as " + distinct);
                    row->bobbinPartNumber = distinct;
                }
                m_result.bobbins.push_back(std::move(*row));
            });
    }

    void ReadInsulations()
    {
        std::set<std::string> names;
        ReadFile(kInsulationsFile,
                 [&](const JsonValue& json, const std::string& where)
                 {
                     auto row = ReadInsulation(json, Log());
                     if (!row || !NamesStorable(where, {{"insulation name", &row->name}}))
                         return;
                     if (!names.insert(row->name).second)
                     {
                         Log().Add(LogKind::Skipped, where, "a second insulation named " + row->name);
                         return;
                     }
                     m_result.insulations.push_back(std::move(*row));
                 });
    }

    std::filesystem::path m_folder;
    ImportResult m_result;
    ShapeCatalogue m_shapes;
    std::vector<CoreGroup> m_groups;
    std::map<std::string, std::size_t> m_groupIndex;    ///< by maker and shape name
    std::map<std::string, std::size_t> m_unknownShapes; ///< stock parts per unknown maker and shape
    std::map<MakerAndName, std::size_t> m_materialIndex;
    std::set<MakerAndName> m_rejectedMaterials;
    PublishedAlTable m_publishedAl;
    PublishedEffectiveTable m_publishedEffective;
    PublishedGappedAlTable m_publishedGappedAl;
    std::size_t m_publishedSets = 0;
    std::size_t m_residualGapSets = 0;
    std::size_t m_plainSets = 0;
};

} // namespace

double AlValue(double le, double ae, double permeability, double gap)
{
    const double reluctanceLength = le * 1e-3 / permeability + gap * 1e-3; // m
    return kMu0 * ae * 1e-6 / reluctanceLength * 1e9;
}

ImportResult RunImport(const std::filesystem::path& dataFolder)
{
    return Importer(dataFolder).Run();
}

} // namespace toroxa::import
