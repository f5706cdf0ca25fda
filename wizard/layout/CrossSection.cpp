#include "wizard/layout/CrossSection.h"

#include "model/InductorComponent.h"
#include "model/ManufactureReport.h"
#include "model/TransformerComponent.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace toroxa::layout
{

namespace
{
constexpr const char* kTipCore = "  Transformer Core   ";
constexpr const char* kTipArea = "  Area   ";
constexpr const char* kTipBobbin = " Bobbin   ";
constexpr const char* kTipBuildUp = "   Build Up Area   ";
constexpr const char* kTipPrimary = " Primary Winding ";
constexpr const char* kTipSecondary = " Secondary Winding ";
constexpr const char* kTipPrimaryIns = " Primary Insulation   ";
constexpr const char* kTipSecondaryIns = " Secondary Insulation ";
constexpr const char* kTipSeparation = " Insulation b/w Primary and Secondary ";
constexpr const char* kTipMultiple = " Insulation b/w Multiple Windings   ";
constexpr int kWindingGap = 200; // µm between two windings other than primary/secondary

int Trunc(double v)
{
    return static_cast<int>(v);
}

std::string WindingName(int secondary)
{
    return secondary < 0 ? std::string("P0") : "S" + std::to_string(secondary);
}

// The winding named by a layout-stack entry: "S1" and "S1 0" both name S1.
std::string StackName(const std::string& entry)
{
    return entry.substr(0, entry.find(' '));
}

// The drawing order: the component's layout stack when it names every
// winding (entries of one winding's sections count once); otherwise the
// primary first and the secondaries in order.
std::vector<int> DrawingOrder(const std::vector<std::string>& stack, const std::vector<SWindingDrawInfo>& records)
{
    std::vector<int> order;
    std::set<std::string> seen;
    for (const std::string& entry : stack)
    {
        const std::string name = StackName(entry);
        if (!seen.insert(name).second)
        {
            continue;
        }
        const auto it = std::find_if(records.begin(), records.end(),
                                     [&](const SWindingDrawInfo& r) { return r.name == name; });
        if (it == records.end())
        {
            order.clear();
            break;
        }
        order.push_back(static_cast<int>(it - records.begin()));
    }
    if (order.size() != records.size())
    {
        order.clear();
        for (std::size_t i = 0; i < records.size(); ++i)
        {
            order.push_back(static_cast<int>(i));
        }
    }
    return order;
}

// An interleaved layout: the layout stack holds the sections of some
// winding apart from each other ("P0 0", "S0 0", "P0 1", "S0 1"). Each run
// of one winding's sections in the stack is then drawn as a winding of its
// own, in the stack's order, with its share of the turns (the first sections
// take what does not divide evenly); sections next to each other in the
// stack lie side by side. Empty when the stack interleaves nothing or does
// not name every winding.
std::vector<SWindingDrawInfo> InterleavedSections(const std::vector<std::string>& stack,
                                                  const std::vector<SWindingDrawInfo>& records)
{
    struct SRun
    {
        std::size_t record;
        int sections;
    };
    std::vector<SRun> runs;
    std::vector<int> total(records.size(), 0);
    for (const std::string& entry : stack)
    {
        const std::string name = StackName(entry);
        const auto it = std::find_if(records.begin(), records.end(),
                                     [&](const SWindingDrawInfo& r) { return r.name == name; });
        if (it == records.end())
        {
            return {};
        }
        const auto record = static_cast<std::size_t>(it - records.begin());
        if (!runs.empty() && runs.back().record == record)
        {
            ++runs.back().sections;
        }
        else
        {
            runs.push_back({record, 1});
        }
        ++total[record];
    }
    if (runs.size() <= records.size() || std::find(total.begin(), total.end(), 0) != total.end())
    {
        return {};
    }
    std::vector<SWindingDrawInfo> sections;
    std::vector<int> laid(records.size(), 0); // sections laid so far, by winding
    for (const SRun& run : runs)
    {
        SWindingDrawInfo rec = records[run.record];
        const int n = total[run.record];
        int turns = 0;
        for (int k = 0; k < run.sections; ++k, ++laid[run.record])
        {
            turns += rec.turns / n + (laid[run.record] < rec.turns % n ? 1 : 0);
        }
        rec.turns = turns;
        rec.sections = run.sections;
        if (rec.wireType == FOIL)
        {
            rec.layers = std::max(1, turns);
        }
        else if (rec.turnsPerLayer > 0)
        {
            rec.turnsPerLayer = std::min(rec.turnsPerLayer, std::max(1, turns));
            rec.layers = std::max(1, (turns + rec.turnsPerLayer - 1) / rec.turnsPerLayer);
        }
        sections.push_back(rec);
    }
    return sections;
}

int Sections(const std::vector<int>& counts, std::size_t index)
{
    return index < counts.size() ? std::max(1, counts[index]) : 1;
}

void AddTip(SCrossSection& picture, const SRect& logical, const char* text)
{
    picture.tips.push_back({picture.mapping.ToDevice(logical), text});
}

// The picture's mapping: isotropic, the window's height along x and its
// width along y, a tenth larger than the window (the core round it),
// centred in the client area; the core fills the rest of the client area.
SRect MapECore(SMapping& map, int H, int W, int clientWidth, int clientHeight)
{
    const int extentX = Trunc(1.1 * H);
    const int extentY = Trunc(1.1 * W);
    map = FitToClient({-extentX / 2, extentY / 2, extentX - extentX / 2, -(extentY - extentY / 2)}, true,
                      clientWidth, clientHeight, 0);
    return {Trunc(-map.originX / map.scale), Trunc(map.originY / map.scale),
            Trunc((clientWidth - map.originX) / map.scale), Trunc(-(clientHeight - map.originY) / map.scale)};
}

// The windings' records in the component's order (primary first), with the
// layout stack that orders them in the drawing.
std::vector<SWindingDrawInfo> ECoreWindingRecords(SCrossSection& picture, const CMagComponent& component,
                                                  const CManufactureReport& report,
                                                  std::vector<std::string>& stack)
{
    CLayoutRoutines& shapes = picture.shapes;
    std::vector<SWindingDrawInfo> records;
    const WindingDetails* details = report.getWindingDetails();
    const CTransformerComponent* transformer = AsTransformer(&component);
    const CInductorComponent* inductor = AsInductor(&component);
    if (picture.inductor && inductor != nullptr && !inductor->Windings.empty())
    {
        const CWinding& w = inductor->Windings.front();
        SWindingDrawInfo rec;
        rec.name = "P0";
        rec.diameter = Trunc(w.GetWire().GetBareDiameter() * 1000);
        rec.turns = w.GetTurns();
        rec.wireType = static_cast<WIRE>(w.wireKind);
        const int width = picture.buildUp.right - picture.buildUp.left;
        if (rec.diameter > 0 && width > 0)
        {
            rec.turnsPerLayer = std::min(width / rec.diameter, rec.turns);
            // Enough layers for every turn (whole layers, rounded up).
            rec.layers = rec.turnsPerLayer > 0 ? (rec.turns + rec.turnsPerLayer - 1) / rec.turnsPerLayer : 1;
            rec.layers = std::max(rec.layers, 1);
        }
        records.push_back(rec);
        shapes.endInsulation = 1200;
        shapes.firstRingSpacing = 0;
    }
    else if (transformer != nullptr)
    {
        const bool vertical = transformer->WindingLayoutType == VERTICAL_SPLIT;
        auto record = [&](const CWinding& w, std::size_t position, int secondary) {
            SWindingDrawInfo rec;
            rec.name = WindingName(secondary);
            rec.diameter = Trunc(w.GetWire().GetBareDiameter() * 1000);
            rec.turns = w.GetTurns();
            rec.wireType = static_cast<WIRE>(w.wireKind);
            rec.colour = static_cast<int>(position);
            if (details != nullptr && position < details->size())
            {
                const CWindingParameter& p = (*details)[position];
                rec.insulation = p.getInterlayerInsulation() * 1000;
                rec.turnsPerLayer = p.getTurnsperlayer().empty() ? 0 : p.getTurnsperlayer().front();
                rec.layers = std::max(1, static_cast<int>(p.getNumberoflayers()));
                rec.wireType = p.getWireType();
                if (rec.wireType == FOIL)
                {
                    // A foil is one turn a layer, as thick as the foil.
                    if (p.getFoilHeight() > 0.0)
                    {
                        rec.diameter = Trunc(p.getFoilHeight() * 1000);
                    }
                    rec.foilWidth = Trunc(p.getFoilWidth() * 1000);
                    rec.turnsPerLayer = 1;
                    rec.layers = std::max(1, rec.turns);
                }
            }
            if (vertical)
            {
                rec.sections = secondary < 0 ? Sections(transformer->NumberofVerticalPrimarySections, 0)
                                             : Sections(transformer->NumberofVerticalSecondarySections,
                                                        static_cast<std::size_t>(secondary));
            }
            return rec;
        };
        records.push_back(record(transformer->GetPrimaryWinding(), 0, -1));
        const auto& secondaries = transformer->GetSecondaryWindings();
        for (std::size_t i = 0; i < secondaries.size(); ++i)
        {
            records.push_back(record(secondaries[i], i + 1, static_cast<int>(i)));
        }
        shapes.endInsulation = details != nullptr && !details->empty() ? details->front().getEndInsulation() * 1000 : 0;
        shapes.firstRingSpacing = records.front().insulation;
        stack = transformer->VerticalOrNosplitLayoutStack;
    }
    return records;
}

// The figures of a transformer winding's layout, for the debug output.
void DebugWinding(const SWindingDrawInfo& rec, const CLayoutRoutines::DebugSink& debug)
{
    debug("ino_of_splits: " + std::to_string(rec.sections));
    debug("iSplit_thickness: 1000");
    debug("iSecTurnsPerLayer " + std::to_string(rec.turnsPerLayer));
    debug("iSecTurnsDia: " + std::to_string(rec.diameter));
    debug("dSecInterLayer: " + std::to_string(Trunc(rec.insulation)));
    debug("iSecNumLayers: " + std::to_string(rec.layers));
}

// The insulation lines between the layers of winding i, laid from r.
void AddLayerInsulation(SCrossSection& picture, std::size_t i, const SRect& r)
{
    CLayoutRoutines& shapes = picture.shapes;
    const SWindingDrawInfo& rec = picture.windings[i];
    const std::size_t segmentsBefore = shapes.insulationSegments.size();
    shapes.LayoutInsulationLines(r, rec.sections, rec.turnsPerLayer, rec.diameter, rec.insulation,
                                 rec.layers);
    const bool primary = rec.name == "P0";
    for (std::size_t k = segmentsBefore; k + 1 < shapes.insulationSegments.size(); k += 2)
    {
        picture.lines.push_back({shapes.insulationSegments[k], shapes.insulationSegments[k + 1],
                                 picture.inductor ? 1 : Trunc(rec.insulation),
                                 primary ? SLine::PrimaryInsulation : SLine::Insulation,
                                 static_cast<int>(i)});
    }
}

// The turns of a wire winding (a foil has none drawn): its full layers, then
// the last; r.bottom goes to where they end. An inductor's stranded wire is
// drawn in bundles.
void LayWindingTurns(SCrossSection& picture, const SWindingDrawInfo& rec, SRect& r)
{
    if (rec.wireType == FOIL)
    {
        // One copper strip a turn, layer above layer, as wide as the foil
        // and never wider than the build-up area between its end insulation.
        const int room = Trunc(r.right - r.left - 2 * picture.shapes.endInsulation);
        const int width = rec.foilWidth > 0 ? std::min(rec.foilWidth, room) : room;
        const int left = r.left + (r.right - r.left - width) / 2;
        const int winding = picture.shapes.currentWinding;
        const SLine::Kind kind = rec.name == "P0" ? SLine::PrimaryInsulation : SLine::Insulation;
        int y = r.bottom;
        for (int layer = 0; layer < rec.layers; ++layer)
        {
            picture.foilStrips.push_back({{left, y + rec.diameter, left + width, y}, winding});
            if (layer + 1 < rec.layers)
            {
                // The insulation between two turns, as wide as the foil.
                const int ym = Trunc(y + rec.diameter + rec.insulation * 0.5);
                picture.lines.push_back(
                    {{left, ym}, {left + width, ym}, Trunc(rec.insulation), kind, winding});
                y = Trunc(y + rec.diameter + rec.insulation);
            }
        }
        r.bottom = y;
        return;
    }
    CLayoutRoutines& shapes = picture.shapes;
    const int d = rec.diameter;
    const int p = rec.turnsPerLayer;
    const int s = rec.sections;
    const bool bundles = rec.wireType == MULTISTRAND && picture.inductor;
    auto layout = [&](const SRect& area, int layers, int count)
    {
        if (bundles)
        {
            shapes.LayoutBundleLayers(area, s, p, d, rec.insulation, layers, count);
        }
        else
        {
            shapes.LayoutTurnLayers(area, s, p, d, rec.insulation, layers, count);
        }
    };
    layout(r, rec.layers, p);
    const int last = rec.turns % p == 0 ? p : rec.turns % p;
    r.bottom = shapes.lastLayout.bottom;
    layout(r, 2, last);
}

// Above winding i when another follows: the separation between the primary
// and its neighbours (with its tip), else the gap between windings (with a
// tip); r.bottom goes to where the next winding starts.
void StepToNextWinding(SCrossSection& picture, std::size_t i, double separation, SRect& r,
                       std::vector<STip>& separationTips)
{
    CLayoutRoutines& shapes = picture.shapes;
    const SWindingDrawInfo& rec = picture.windings[i];
    const int d = rec.diameter;
    if (i + 1 < picture.windings.size())
    {
        const int p = rec.turnsPerLayer;
        const int s = rec.sections;
        shapes.ComputeMoveOffset(r, s, p, d);
        // Between a primary section and a secondary one lies the separation.
        const bool primaryHere = rec.name == "P0";
        const bool primaryNext = picture.windings[i + 1].name == "P0";
        if (picture.primaryIndex >= 0 && primaryHere != primaryNext)
        {
            const int y = Trunc(r.bottom + d + separation * 0.5);
            const int x1 = Trunc(r.left + shapes.endInsulation);
            const int x2 = Trunc(r.right - shapes.endInsulation);
            picture.lines.push_back({{x1, y}, {x2, y}, Trunc(separation), SLine::Separation, -1});
            separationTips.push_back(
                {picture.mapping.ToDevice(SRect{x1, Trunc(r.bottom + d + separation), x2, r.bottom + d}),
                 kTipSeparation});
            r.bottom = Trunc(r.bottom + d + separation);
            return;
        }
        const int y = Trunc(r.bottom + d + 100);
        const int x1 = Trunc(r.left + shapes.endInsulation + shapes.moveOffset);
        const int x2 = Trunc(r.right - shapes.endInsulation - shapes.moveOffset);
        picture.lines.push_back({{x1, y}, {x2, y}, kWindingGap, SLine::Gap, -1});
        separationTips.push_back(
            {picture.mapping.ToDevice(SRect{x1, y + 100, x1 + p * d + 1000 * (s - 1), y - 100}),
             kTipMultiple});
    }
    r.bottom = Trunc(r.bottom + d + kWindingGap);
}

// The windings, layer by layer from the bottom of the build-up area, with the
// insulation lines between them; the tips of the separations in hit-test
// order.
std::vector<STip> LayECoreWindings(SCrossSection& picture, double separation,
                                   const CLayoutRoutines::DebugSink& debug)
{
    SRect r = picture.buildUp;
    std::vector<STip> separationTips;
    for (std::size_t i = 0; i < picture.windings.size(); ++i)
    {
        SWindingDrawInfo& rec = picture.windings[i];
        // A winding without wire size or turns per layer cannot be laid out:
        // it is left out rather than divided by.
        rec.drawn = rec.diameter > 0 && rec.turnsPerLayer > 0 && rec.turns > 0;
        if (!rec.drawn)
        {
            continue;
        }
        picture.shapes.currentWinding = static_cast<int>(i);
        if (debug && !picture.inductor)
        {
            DebugWinding(rec, debug);
        }
        if (rec.wireType != FOIL)
        {
            AddLayerInsulation(picture, i, r);
        }
        LayWindingTurns(picture, rec, r);
        StepToNextWinding(picture, i, separation, r, separationTips);
    }

    return separationTips;
}

// The tips of the windings' insulation and bands, then of the build-up area,
// bobbin, window and core, in hit-test order after the separations'.
void AddECoreTips(SCrossSection& picture, std::vector<STip> separationTips)
{
    const SMapping& map = picture.mapping;
    const CLayoutRoutines& shapes = picture.shapes;
    picture.tips = separationTips;
    const auto primary = [&](int position)
    {
        return position >= 0 && static_cast<std::size_t>(position) < picture.windings.size() &&
               picture.windings[static_cast<std::size_t>(position)].name == "P0";
    };
    for (const SWindingRect& tip : shapes.insulationTips)
    {
        AddTip(picture, tip.rect, primary(tip.winding) ? kTipPrimaryIns : kTipSecondaryIns);
    }
    for (const SWindingRect& band : shapes.windingBands)
    {
        AddTip(picture, band.rect, picture.inductor || primary(band.winding) ? kTipPrimary : kTipSecondary);
    }
    for (const SWindingRect& strip : picture.foilStrips)
    {
        AddTip(picture, strip.rect, primary(strip.winding) ? kTipPrimary : kTipSecondary);
    }
    const SRect buildUp = map.ToDevice(picture.buildUp);
    picture.tips.push_back({buildUp, kTipBuildUp});
    picture.tips.push_back({SubtractRect(map.ToDevice(picture.bobbin), buildUp), kTipBobbin});
    picture.tips.push_back({map.ToDevice(picture.area), kTipArea});
    picture.tips.push_back({SubtractRect(map.ToDevice(picture.core), map.ToDevice(picture.area)), kTipCore});
}

void BuildECore(SCrossSection& picture, const CMagComponent& component, const CManufactureReport& report,
                int clientWidth, int clientHeight, const CLayoutRoutines::DebugSink& debug)
{
    const CCore& core = component.GetCore();
    const int H = Trunc(core.geometry.GetWindowHeight() * 1000);
    const int W = Trunc(core.geometry.GetWindowWidth() * 1000);
    int Hb = Trunc(core.bobbin.GetWindowHeight() * 1000);
    int Wb = Trunc(core.bobbin.GetWindowWidth() * 1000);
    if (Hb <= 0 || Wb <= 0 || Hb > H || Wb > W)
    {
        Hb = H; // no usable bobbin: the windings fill the window
        Wb = W;
    }
    CLayoutRoutines& shapes = picture.shapes;
    shapes.debug = debug;

    const SRect client = MapECore(picture.mapping, H, W, clientWidth, clientHeight);

    // The core round the window, the window itself, the bobbin inside it and
    // the build-up area inside the bobbin, each drawn to scale.
    picture.core = client;
    picture.area = {-H / 2, W / 2, H - H / 2, -(W - W / 2)};
    picture.bobbin = picture.area;
    const int wallX = (H - Hb) / 2;
    const int wallY = (W - Wb) / 2;
    picture.buildUp = {picture.area.left + wallX, picture.area.top - wallY, picture.area.right - wallX,
                       picture.area.bottom + wallY};
    if (debug && !picture.inductor)
    {
        debug("CoreWt : " + std::to_string(W));
        debug("BobbinWt : " + std::to_string(Wb));
        debug("CoreHt : " + std::to_string(H));
        debug("BobbinHt : " + std::to_string(Hb));
    }

    std::vector<std::string> stack;
    const std::vector<SWindingDrawInfo> records = ECoreWindingRecords(picture, component, report, stack);
    const CTransformerComponent* transformer = AsTransformer(&component);
    const double separation =
        picture.inductor || transformer == nullptr ? 0.0 : transformer->PrimarytoSecondarySeparation * 1000;
    shapes.windingSeparation = separation;

    picture.windings = InterleavedSections(stack, records);
    if (picture.windings.empty())
    {
        for (int index : DrawingOrder(stack, records))
        {
            picture.windings.push_back(records[static_cast<std::size_t>(index)]);
        }
    }
    for (std::size_t i = picture.windings.size(); i-- > 0;)
    {
        if (picture.windings[i].name == "P0")
        {
            picture.primaryIndex = static_cast<int>(i);
        }
    }

    AddECoreTips(picture, LayECoreWindings(picture, separation, debug));
}

// The diameter a toroid's turn is drawn with, mm: a bundle's own diameter as
// the design laid it (the layers' build less the insulation between them,
// per layer), else the wire's bare diameter.
double ToroidTurnDiameter(const CWinding& w)
{
    const int layers = w.GetNumberOfLayers();
    if (w.wireKind == MULTISTRAND && layers > 0 && w.GetBuildup() > 0.0)
    {
        const double insulation = std::max(0.0, w.GetInterlayerInsulation());
        const double bundle = (w.GetBuildup() - (layers - 1) * insulation) / layers;
        if (bundle > 0.0)
        {
            return bundle;
        }
    }
    return w.GetWire().GetBareDiameter();
}

void BuildToroid(SCrossSection& picture, const CMagComponent& component, int clientWidth, int clientHeight)
{
    const CTransformerComponent* transformer = AsTransformer(&component);
    const CCore& core = component.GetCore();
    CLayoutRoutines& shapes = picture.shapes;
    // Everything in tenths of a millimetre: the outer and inner diameters
    // are the window height and width of a toroid.
    shapes.coreRadius = Trunc(core.geometry.GetWindowHeight() * 5);
    shapes.ringWidth = Trunc((core.geometry.GetWindowHeight() - core.geometry.GetWindowWidth()) * 5);
    shapes.centreX = shapes.coreRadius;
    shapes.centreY = shapes.coreRadius;
    shapes.firstRingSpacing = 3;
    shapes.laterRingSpacing = 2;
    shapes.windingSeparation = transformer != nullptr ? transformer->PrimarytoSecondarySeparation * 10 : 0.0;

    auto add = [&](const CWinding& w, int secondary) {
        SWindingDrawInfo rec;
        rec.name = WindingName(secondary);
        rec.diameter = Trunc(ToroidTurnDiameter(w) * 10);
        rec.turns = w.GetTurns();
        rec.wireType = static_cast<WIRE>(w.wireKind);
        rec.drawn = rec.diameter / 2 > 0 && rec.turns > 0;
        rec.colour = static_cast<int>(picture.windings.size());
        picture.windings.push_back(rec);
        shapes.slots.push_back({rec.turns, rec.diameter, rec.wireType});
    };
    Visit(
        component,
        [&](const CTransformerComponent& t)
        {
            add(t.GetPrimaryWinding(), -1);
            const auto& secondaries = t.GetSecondaryWindings();
            for (std::size_t i = 0; i < secondaries.size(); ++i)
                add(secondaries[i], static_cast<int>(i));
        },
        [&](const CInductorComponent& l)
        {
            if (!l.Windings.empty())
                add(l.Windings.front(), -1);
        });
    picture.primaryIndex = 0;
    shapes.LayoutToroidTurns();

    // The ring whole, centred, its outline clear of the edges.
    picture.mapping = FitToClient(shapes.outerCircle, false, clientWidth, clientHeight, kDrawingMargin);
}
} // namespace

SMapping FitToClient(const SRect& extent, bool yUp, int clientWidth, int clientHeight, int margin)
{
    SMapping map;
    map.yUp = yUp;
    const double width = std::abs(extent.right - extent.left);
    const double height = std::abs(extent.top - extent.bottom);
    // A client area too small for the margins keeps a tenth of each side.
    const int m = std::max(0, std::min({margin, clientWidth / 10, clientHeight / 10}));
    const double usableWidth = std::max(1, clientWidth - 2 * m);
    const double usableHeight = std::max(1, clientHeight - 2 * m);
    if (width > 0.0 && height > 0.0)
    {
        map.scale = std::min(usableWidth / width, usableHeight / height);
    }
    else if (width > 0.0 || height > 0.0)
    {
        map.scale = width > 0.0 ? usableWidth / width : usableHeight / height;
    }
    // The extent's centre on the client area's centre.
    const double centreX = (extent.left + extent.right) / 2.0;
    const double centreY = (extent.top + extent.bottom) / 2.0;
    const int shiftY = static_cast<int>(std::lround(centreY * map.scale));
    map.originX = clientWidth / 2 - static_cast<int>(std::lround(centreX * map.scale));
    map.originY = yUp ? clientHeight / 2 + shiftY : clientHeight / 2 - shiftY;
    return map;
}

SPoint SMapping::ToDevice(SPoint p) const
{
    const int x = originX + static_cast<int>(p.x * scale);
    const int y = yUp ? originY - static_cast<int>(p.y * scale) : originY + static_cast<int>(p.y * scale);
    return {x, y};
}

SRect SMapping::ToDevice(const SRect& r) const
{
    const SPoint a = ToDevice(SPoint{r.left, r.top});
    const SPoint b = ToDevice(SPoint{r.right, r.bottom});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

SRect SubtractRect(const SRect& x, const SRect& y)
{
    SRect out = x;
    if (y.left <= x.left && y.right >= x.right)
    {
        if (y.top <= x.top && y.bottom > x.top && y.bottom < x.bottom)
        {
            out.top = y.bottom;
        }
        else if (y.bottom >= x.bottom && y.top < x.bottom && y.top > x.top)
        {
            out.bottom = y.top;
        }
    }
    else if (y.top <= x.top && y.bottom >= x.bottom)
    {
        if (y.left <= x.left && y.right > x.left && y.right < x.right)
        {
            out.left = y.right;
        }
        else if (y.right >= x.right && y.left < x.right && y.left > x.left)
        {
            out.right = y.left;
        }
    }
    return out;
}

int HitTip(const std::vector<STip>& tips, int x, int y)
{
    for (std::size_t i = 0; i < tips.size(); ++i)
    {
        const SRect& r = tips[i].rect;
        if (r.left < x && x < r.right && r.top < y && y < r.bottom)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

SCrossSection BuildCrossSection(const CMagComponent* component, const CManufactureReport* report, bool inductorKind,
                                int clientWidth, int clientHeight, const CLayoutRoutines::DebugSink& debug)
{
    SCrossSection picture;
    picture.inductor = inductorKind;
    if (component == nullptr || report == nullptr || clientWidth <= 0 || clientHeight <= 0)
    {
        return picture;
    }
    const CCore& core = component->GetCore();
    if (core.geometry.GetWindowHeight() <= 0 || core.geometry.GetWindowWidth() <= 0)
    {
        return picture;
    }
    if (core.GetFamilyName() == "TOROID")
    {
        if (core.geometry.GetWindowWidth() >= core.geometry.GetWindowHeight())
        {
            return picture; // no ring between the edges
        }
        picture.kind = PictureKind::Toroid;
        BuildToroid(picture, *component, clientWidth, clientHeight);
        return picture;
    }
    picture.kind = PictureKind::ECore;
    BuildECore(picture, *component, *report, clientWidth, clientHeight, debug);
    return picture;
}

} // namespace toroxa::layout
