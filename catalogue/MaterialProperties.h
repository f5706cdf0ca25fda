#pragma once
// What the design engines need of a magnetic material beyond its catalogue
// row and loss curves: its kind (ferrite, powder, electrical steel, ...),
// its Curie temperature, a powder's permeability roll-off under DC bias and
// a ferrite's loss-versus-temperature shape. The catalogue keeps them in
// tables of their own beside Magmaterial (MaterialProperties and
// LossTemperatureShape, keyed by material name and maker), filled by the
// importer from the shipped data; a material entered by a user has none,
// and the engines then take stated defaults.
//
// The ranges below are the one rule for these figures: the importer refuses
// a source value outside them, and the catalogue's reader leaves out a stored
// row that holds one (a hand-edited file, a shared catalogue), so that a
// design never uses a figure the importer would not have written.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toroxa
{

/// The kind of a magnetic material, as far as the engines treat kinds apart.
enum class EMaterialKind
{
    Unknown,         ///< no kind recorded
    Ferrite,         ///< MnZn / NiZn ferrite
    Powder,          ///< distributed-gap powder (iron alloy powders)
    ElectricalSteel, ///< silicon-steel laminations
    Amorphous,       ///< amorphous metal ribbon
    Nanocrystalline, ///< nanocrystalline ribbon
};

/// The catalogue's text of a kind ("ferrite", "powder", "electrical steel",
/// "amorphous", "nanocrystalline"; "" for Unknown).
std::string_view MaterialKindText(EMaterialKind kind);
/// The kind of a catalogue text (letter case ignored); Unknown for any other.
EMaterialKind MaterialKindFromText(std::string_view text);

/// The maker's permeability roll-off under DC bias: µ(H)/µi = 0.01/(a + b·H^c), H in A/m.
struct SPermeabilityRollOff
{
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
};

/// One row of a ferrite's loss-versus-temperature shape: from a frequency on
/// (and, when fluxDensity is positive, at that peak flux density) the loss
/// minimum and the ratio of the loss at 25 °C to that at 100 °C.
struct SLossTemperatureRow
{
    double fromFrequency = 0.0; ///< Hz; 0 for a material's first range
    double fluxDensity = 0.0;   ///< T peak; 0: every flux density
    double lossMinimumC = 0.0;  ///< °C of the least loss
    double ratio25To100 = 0.0;  ///< loss at 25 °C over the loss at 100 °C
};

/// A figure of the engineering data and the range its values must lie in.
struct SEngineeringField
{
    std::string_view table;  ///< the catalogue table that holds it
    std::string_view column; ///< and its column there
    std::string_view what;   ///< in words, for lines and logs
    double low = 0.0;
    double high = 0.0;
    std::string_view unit; ///< "" for a plain ratio

    /// True when value lies from low to high (never for NaN).
    constexpr bool Holds(double value) const { return value >= low && value <= high; }
};

/// °C: from the ferrites near 100 °C to iron and its alloys.
inline constexpr SEngineeringField kCurieTemperatureField{
    "MaterialProperties", "CurieTemperature", "Curie temperature", 50.0, 1200.0, "°C"};
/// The roll-off's a: 0.01/a is the permeability without bias over µi, which
/// lies from half to twice the material's µi.
inline constexpr SEngineeringField kRollOffAField{
    "MaterialProperties", "RollOffA", "roll-off coefficient a", 0.005, 0.02, ""};
inline constexpr SEngineeringField kRollOffBField{
    "MaterialProperties", "RollOffB", "roll-off coefficient b", 0.0, 1.0, ""};
inline constexpr SEngineeringField kRollOffCField{
    "MaterialProperties", "RollOffC", "roll-off exponent c", 0.5, 5.0, ""};
inline constexpr SEngineeringField kShapeFrequencyField{
    "LossTemperatureShape", "Frequency", "frequency", 0.0, 1e9, "Hz"};
inline constexpr SEngineeringField kShapeFluxDensityField{
    "LossTemperatureShape", "FluxDensity", "flux density", 0.0, 2.0, "T"};
inline constexpr SEngineeringField kShapeLossMinimumField{
    "LossTemperatureShape", "LossMinimum", "temperature of the least loss", -200.0, 400.0, "°C"};
inline constexpr SEngineeringField kShapeRatioField{
    "LossTemperatureShape", "Ratio25To100", "ratio of the loss at 25 °C to that at 100 °C", 0.05, 20.0, ""};

/// Why a stored value of a field cannot be used, as a clause naming the
/// field and the value ("its Curie temperature (MaterialProperties.
/// CurieTemperature) is \"hot\", not a number from 50 to 1200 °C"); "" when text is one plain finite number
/// in the field's range, which value then holds. An empty text (NULL) is refused as "no value".
std::string RefusedValue(const SEngineeringField& field, std::string_view text, double& value);

/// Why a stored kind cannot be used ("its kind (MaterialProperties.Kind) is
/// \"potato\", not one of ferrite, ..."); "" when text names one, which kind
/// then holds.
std::string RefusedKind(std::string_view text, EMaterialKind& kind);

/// The engineering data of one material.
struct CMaterialProperties
{
    std::string name;
    std::string manufacturer;
    EMaterialKind kind = EMaterialKind::Unknown;
    double curieTemperature = 0.0; ///< °C, the maker's figure; 0 unknown
    std::optional<SPermeabilityRollOff> rollOff;
    /// Rows by rising frequency, then rising flux density; empty: the loss
    /// curves hold at every temperature.
    std::vector<SLossTemperatureRow> temperatureShape;
    /// What the catalogue holds of the material that its reader left out as
    /// unusable, each a sentence naming the field and the value (or the
    /// table the catalogue lacks); the engines write each as a line.
    std::vector<std::string> leftOut;
};

} // namespace toroxa
