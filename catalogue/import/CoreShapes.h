#pragma once
// Core shapes: reading them from the shapes file, finding them by name or
// alias, and the catalogue's geometry columns (window, centre leg, area
// product, surface area) derived from the effective parameters of
// CoreFamilies.h.

#include "catalogue/import/CoreFamilies.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace toroxa::import
{

class JsonValue;
struct ImportLog;

/// Reads one record of the shapes file (dimensions in metres there); also
/// returns its aliases. Throws ShapeError when name, family or dimensions are missing.
ShapeRecord ReadShapeRecord(const JsonValue& json, std::vector<std::string>& aliases);

/// Shapes by name and by alias.
class ShapeCatalogue
{
public:
    /// The first record of a name wins; a later one of the same name is
    /// logged and left out. An alias that is another shape's name, or that an
    /// earlier shape already claimed, is not used.
    void Add(ShapeRecord record, const std::vector<std::string>& aliases, ImportLog& log);
    /// The shape of that name, else the shape with that alias, else nullptr.
    const ShapeRecord* Find(std::string_view name) const;
    std::size_t Size() const { return m_shapes.size(); }

private:
    std::vector<ShapeRecord> m_shapes;
    std::map<std::string, std::size_t, std::less<>> m_byName;
    std::map<std::string, std::size_t, std::less<>> m_byAlias;
};

/// The catalogue's geometry columns of one shape.
struct CoreGeometry
{
    EffectiveParameters effective;
    double windowHeight = 0; ///< mm; E-type 2D, toroid outer diameter
    double windowWidth = 0;  ///< mm; E-type (E − F)/2, toroid inner diameter
    double lx = 0;           ///< mm; centre leg width, toroid height
    double ly = 0;           ///< mm; centre leg depth (round legs: diameter), toroid 0
    double areaProduct = 0;  ///< mm⁴
    double surfaceArea = 0;  ///< mm², outer envelope of the assembled set
};

/// Throws ShapeError as ComputeEffectiveParameters does.
CoreGeometry ComputeCoreGeometry(const ShapeRecord& shape);

/// The catalogue's family text of a source family key ("t" gives "TOROID",
/// "e" gives "EE", "p" gives "POT", ...); empty for a family without a method.
std::string CatalogueFamilyName(std::string_view sourceFamily);

/// The shape code the catalogue keeps with a family text: 2 "TOROID", 0 "EE",
/// "UU", "EI", "UI", 1 any other family.
int ShapeCodeOfFamily(std::string_view catalogueFamily);

} // namespace toroxa::import
