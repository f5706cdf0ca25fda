#include "engine/physics/PowderRollOff.h"

#include "engine/physics/NameKey.h"
#include "engine/physics/PhysicsConstants.h"
#include "engine/physics/Validate.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace toroxa::physics
{

using detail::CeilTolerant;
using detail::Checked;
using detail::IsNonNegative;
using detail::IsPositive;
using detail::NameKey;

namespace
{

// Transcribed from the shipped material data (OpenMagnetics MAS,
// data/core_materials.ndjson, Apache-2.0): permeability.initial.value and
// modifiers.default.magneticFieldDcBiasFactor {a, b, c}, method "magnetics".
constexpr std::array kPowderMaterials = {
    SPowderMaterial{"Magnetics", "Kool Mµ 14", 14.0, 0.01, 6.111809037543461e-12, 2.034326862},
    SPowderMaterial{"Magnetics", "Kool Mµ 26", 26.0, 0.01, 1.8367793571795752e-10, 1.818949624018169},
    SPowderMaterial{"Magnetics", "Kool Mµ 40", 40.0, 0.01, 1.256394774462745e-09, 1.703915585105366},
    SPowderMaterial{"Magnetics", "Kool Mµ 60", 60.0, 0.01, 6.371745710213364e-10, 1.855283246313657},
    SPowderMaterial{"Magnetics", "Kool Mµ 75", 75.0, 0.01, 1.3549289330615991e-09, 1.818949624018169},
    SPowderMaterial{"Magnetics", "Kool Mµ 90", 90.0, 0.01, 2.0332507842887594e-09, 1.818949624018169},
    SPowderMaterial{"Magnetics", "Kool Mµ 125", 125.0, 0.01, 1.714718921570743e-08, 1.636135798202503},
    SPowderMaterial{"Magnetics", "Kool Mµ MAX 19", 19.0, 0.01, 3.049596873959372e-12, 2.11074536326397},
    SPowderMaterial{"Magnetics", "Kool Mµ MAX 26", 26.0, 0.01, 2.214252076831389e-12, 2.2053376776478872},
    SPowderMaterial{"Magnetics", "Kool Mµ MAX 40", 40.0, 0.01, 3.947841760440473e-11, 2},
    SPowderMaterial{"Magnetics", "Kool Mµ MAX 60", 60.0, 0.01, 9.344004166723014e-11, 2},
    SPowderMaterial{"Magnetics", "Kool Mµ Hƒ 26", 26.0, 0.01, 2.211205904479635e-12, 2.212916454292226},
    SPowderMaterial{"Magnetics", "Kool Mµ Hƒ 40", 40.0, 0.01, 9.652841495703377e-12, 2.169203306986408},
    SPowderMaterial{"Magnetics", "Kool Mµ Hƒ 60", 60.0, 0.01, 3.620138410576533e-11, 2.130834392274758},
    SPowderMaterial{"Magnetics", "Kool Mµ Ultra 26", 26.0, 0.01, 7.200939711867299e-12, 2.11},
    SPowderMaterial{"Magnetics", "Kool Mµ Ultra 40", 40.0, 0.01, 1.1071587274945972e-10, 1.92},
    SPowderMaterial{"Magnetics", "Kool Mµ Ultra 60", 60.0, 0.01, 1.0966227112334651e-10, 2},
    SPowderMaterial{"Magnetics", "XFlux 19", 19.0, 0.01, 2.802885974068592e-13, 2.235518590379107},
    SPowderMaterial{"Magnetics", "XFlux 26", 26.0, 0.01, 4.377305933098937e-15, 2.7138308977134473},
    SPowderMaterial{"Magnetics", "XFlux 40", 40.0, 0.01, 6.062037569857403e-13, 2.358499169678752},
    SPowderMaterial{"Magnetics", "XFlux 60", 60.0, 0.01, 1.610347253854835e-13, 2.612552871704276},
    SPowderMaterial{"Magnetics", "XFlux 75", 75.0, 0.01, 2.088982063375867e-13, 2.649401393277942},
    SPowderMaterial{"Magnetics", "XFlux 90", 90.0, 0.01, 1.924746359539198e-12, 2.477225251693333},
    SPowderMaterial{"Magnetics", "XFlux Ultra 26", 26.0, 0.01, 5.840788038525676e-14, 2.454083767038844},
    SPowderMaterial{"Magnetics", "XFlux Ultra 60", 60.0, 0.01, 1.999452320738283e-14, 2.814945287884365},
    SPowderMaterial{"Magnetics", "High Flux 14", 14.0, 0.01, 3.797235881415799e-14, 2.441},
    SPowderMaterial{"Magnetics", "High Flux 26", 26.0, 0.01, 1.029006563707211e-13, 2.426},
    SPowderMaterial{"Magnetics", "High Flux 60", 60.0, 0.01, 2.839653013895906e-12, 2.290504771041697},
    SPowderMaterial{"Magnetics", "High Flux 125", 125.0, 0.01, 2.889483124066913e-12, 2.465366663033853},
    SPowderMaterial{"Magnetics", "High Flux 160", 160.0, 0.01, 2.158444732742545e-12, 2.571991393701863},
    SPowderMaterial{"Magnetics", "Edge 26", 26.0, 0.01, 3.1203443492853356e-17, 3.192126405849248},
    SPowderMaterial{"Magnetics", "Edge 60", 60.0, 0.01, 1.5087506282227952e-15, 3.043619851825779},
    SPowderMaterial{"Magnetics", "Edge 125", 125.0, 0.01, 3.896401866153875e-16, 3.419022582702909},
    SPowderMaterial{"Magnetics", "MPP 14", 14.0, 0.01, 1.278261007374622e-13, 2.384588614675588},
    SPowderMaterial{"Magnetics", "MPP 26", 26.0, 0.01, 1.886226392216258e-13, 2.505116265239042},
    SPowderMaterial{"Magnetics", "MPP 60", 60.0, 0.01, 2.730030858775994e-12, 2.435964999551126},
    SPowderMaterial{"Magnetics", "MPP 125", 125.0, 0.01, 6.656360924587128e-12, 2.51757308069497},
    SPowderMaterial{"Magnetics", "MPP 160", 160.0, 0.01, 1.862775618997169e-11, 2.477225251693333},
    SPowderMaterial{"Magnetics", "MPP 173", 173.0, 0.01, 1.083565525794973e-11, 2.5633835280555033},
    SPowderMaterial{"Magnetics", "MPP 200", 200.0, 0.01, 2.926242591541335e-11, 2.477225251693333},
    SPowderMaterial{"Magnetics", "MPP 300", 300.0, 0.01, 1.182558598641585e-10, 2.429772769915485},
    SPowderMaterial{"Magnetics", "MPP 550", 550.0, 0.01, 3.151682047603683e-07, 1.709511291351454},
};

} // namespace

std::span<const SPowderMaterial> PowderMaterials() noexcept
{
    return kPowderMaterials;
}

const SPowderMaterial* FindPowderMaterial(std::string_view maker, std::string_view name) noexcept
{
    try
    {
        const std::string makerKey = NameKey(maker);
        const std::string nameKey = NameKey(name);
        if (nameKey.empty())
        {
            return nullptr;
        }
        // The table's own keys, made once (the engine asks for every design).
        static const std::vector<std::pair<std::string, std::string>> keys = []
        {
            std::vector<std::pair<std::string, std::string>> made;
            for (const auto& material : kPowderMaterials)
                made.emplace_back(NameKey(material.maker), NameKey(material.name));
            return made;
        }();
        for (std::size_t i = 0; i < keys.size(); ++i)
        {
            if (keys[i].first == makerKey && keys[i].second == nameKey)
            {
                return &kPowderMaterials[i];
            }
        }
    }
    catch (...)
    {
        // Only an allocation can fail here; treat it as "not a powder".
    }
    return nullptr;
}

Result<double> MagnetisingField(int turns, double current, double pathLengthMm) noexcept
{
    if (turns < 0 || !IsNonNegative(current) || !IsPositive(pathLengthMm))
    {
        return PhysicsFault::InvalidInput;
    }
    // Ampère's law along the mean path: H = N·I/le.
    return Checked(turns * current / (pathLengthMm * 1e-3));
}

Result<double> PermeabilityFraction(const SPowderMaterial& material, double fieldAPerM) noexcept
{
    if (!IsNonNegative(fieldAPerM))
    {
        return PhysicsFault::InvalidInput;
    }
    // Magnetics, powder core catalogue: %µ = 1/(a + b·H^c), here as a fraction with H in A/m.
    const double denominator = material.a + material.b * std::pow(fieldAPerM, material.c);
    const double fraction = 0.01 / denominator;
    if (!std::isfinite(fraction) || !(fraction > 0.0))
    {
        return PhysicsFault::InvalidInput;
    }
    return fraction;
}

Result<double> PowderInductance(const SPowderMaterial& material, int turns, double current,
                                double alNanohenry, double pathLengthMm) noexcept
{
    if (!IsPositive(alNanohenry))
    {
        return PhysicsFault::InvalidInput;
    }
    const auto field = MagnetisingField(turns, current, pathLengthMm);
    if (!field)
    {
        return field.Fault();
    }
    const auto fraction = PermeabilityFraction(material, field.Value());
    if (!fraction)
    {
        return fraction.Fault();
    }
    const double n = turns;
    return Checked(alNanohenry * 1e-9 * n * n * fraction.Value());
}

Result<SPowderTurns> PowderTurnsForInductance(const SPowderMaterial& material, double inductanceH,
                                              double current, double alNanohenry,
                                              double pathLengthMm) noexcept
{
    if (!IsPositive(inductanceH) || !IsNonNegative(current) || !IsPositive(alNanohenry) ||
        !IsPositive(pathLengthMm))
    {
        return PhysicsFault::InvalidInput;
    }
    const double start = CeilTolerant(std::sqrt(inductanceH / (alNanohenry * 1e-9)));
    if (!std::isfinite(start) || start > kMaxTurns)
    {
        return PhysicsFault::Unreachable;
    }
    double previous = 0.0;
    for (int n = start < 1.0 ? 1 : static_cast<int>(start); n <= kMaxTurns; ++n)
    {
        const auto l = PowderInductance(material, n, current, alNanohenry, pathLengthMm);
        if (!l)
        {
            return l.Fault();
        }
        if (l.Value() >= inductanceH)
        {
            const double h = n * current / (pathLengthMm * 1e-3);
            return SPowderTurns{n, l.Value(), PermeabilityFraction(material, h).ValueOr(0.0)};
        }
        if (l.Value() < previous)
        {
            // Past the maximum of L(N): more turns only bias the core harder.
            return PhysicsFault::Unreachable;
        }
        previous = l.Value();
    }
    return PhysicsFault::Unreachable;
}

} // namespace toroxa::physics
