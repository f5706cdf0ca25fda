#pragma once
// A core shape's dimension letters and the IEC 60205 effective parameters
// of the assembled set, one method per core family.

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace toroxa::import
{

/// A shape whose dimensions cannot give a geometry (unknown family, missing
/// letter, non-physical result).
class ShapeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// One core shape as the source describes it.
struct ShapeRecord
{
    std::string name;    ///< designation, e.g. "ETD 34/17/11"
    std::string family;  ///< the source's family key: "t", "e", "etd", "pq", ...
    std::string subtype; ///< the source's family subtype ("1" to "4"), may be empty
    /// Dimension letters in mm (the angle "alpha" in degrees); each is the
    /// nominal value, else the mean of minimum and maximum, else the one bound given.
    std::map<std::string, double, std::less<>> dimensions;
};

/// The dimension of a letter; throws ShapeError when the shape lacks it.
double Dimension(const ShapeRecord& shape, std::string_view letter);
/// The dimension of a letter, or fallback when the shape lacks it or it is 0.
double DimensionOr(const ShapeRecord& shape, std::string_view letter, double fallback);

/// Core constants and effective parameters of IEC 60205:
/// C1 = Σ l/A (mm⁻¹), C2 = Σ l/A² (mm⁻³), le = C1²/C2, Ae = C1/C2, Ve = le·Ae.
struct EffectiveParameters
{
    double c1 = 0;
    double c2 = 0;
    double le = 0; ///< mm
    double ae = 0; ///< mm²
    double ve = 0; ///< mm³
};

/// Effective parameters of a two-piece set (a ring for toroids) from the
/// shape's dimensions. Throws ShapeError for a family without a method or a
/// missing dimension.
EffectiveParameters ComputeEffectiveParameters(const ShapeRecord& shape);

/// Distance between the legs of a U-core with round legs, mm (E, else from
/// A, the legs and H).
double UrLegDistance(const ShapeRecord& shape);

} // namespace toroxa::import
