#include "engine/LineFigures.h"

#include "catalogue/DoubleEx.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace toroxa::engine
{
namespace
{

// The most significant digits a line asks of a figure.
constexpr int kMostDigits = 15;

// The SI prefix of each scale doubleEx chooses (its "u" is the micro sign).
struct SPrefix
{
    double scale;
    const char* prefix;
};
constexpr std::array<SPrefix, 9> kPrefixes = {{{1e-15, "f"},
                                               {1e-12, "p"},
                                               {1e-9, "n"},
                                               {1e-6, "µ"},
                                               {1e-3, "m"},
                                               {1.0, ""},
                                               {1e3, "k"},
                                               {1e6, "M"},
                                               {1e9, "G"}}};

// The decimal exponent of a finite value other than zero (1234: 3).
int ExponentOf(double value)
{
    return static_cast<int>(std::floor(std::log10(std::abs(value))));
}

// value to the given significant digits, as "%g" drops trailing zeros.
std::string Rounded(double value, int digits)
{
    char text[400];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

// value with the given significant digits, trailing zeros kept ("3.580").
std::string Kept(double value, int digits)
{
    if (!std::isfinite(value) || value == 0.0)
    {
        return Significant(value, digits);
    }
    const int decimals = std::max(0, digits - 1 - ExponentOf(value));
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

} // namespace

std::string Significant(double value, int digits)
{
    std::string text = Rounded(value, digits);
    if (text.find('e') == std::string::npos)
    {
        return text;
    }
    // Rounded first, so that 99999.7 to 4 digits is "100000".
    const double rounded = std::strtod(text.c_str(), nullptr);
    const int exponent = ExponentOf(rounded);
    char written[400];
    if (exponent >= 0)
    {
        std::snprintf(written, sizeof written, "%.0f", rounded);
        return written;
    }
    std::snprintf(written, sizeof written, "%.*f", digits - 1 - exponent, rounded);
    text = written;
    while (text.back() == '0')
    {
        text.pop_back();
    }
    if (text.back() == '.')
    {
        text.pop_back();
    }
    return text;
}

std::string Engineering(double value, int digits, std::string_view unit)
{
    if (!std::isfinite(value))
    {
        return Significant(value, digits) + " " + std::string(unit);
    }
    // Rounded before the scale is chosen: 999.996 µ shows as 1 m, not 1000 µ.
    const double rounded = std::strtod(Rounded(value, digits).c_str(), nullptr);
    const doubleEx scaled(rounded, digits);
    for (const SPrefix& p : kPrefixes)
    {
        if (scaled.Scale() == p.scale)
        {
            return Significant(scaled.Mantissa(), digits) + " " + p.prefix + std::string(unit);
        }
    }
    return Significant(rounded, digits) + " " + std::string(unit);
}

std::string InUnit(double value, int digits, std::string_view unit)
{
    if (Rounded(value, digits).find('e') != std::string::npos)
    {
        return Engineering(value, digits, unit);
    }
    return Rounded(value, digits) + " " + std::string(unit);
}

std::pair<std::string, std::string> DistinctFigures(double a, double b, int digits)
{
    for (int d = digits; d < kMostDigits; ++d)
    {
        if (Rounded(a, d) != Rounded(b, d) || a == b)
        {
            return d == digits ? std::pair{Significant(a, d), Significant(b, d)}
                               : std::pair{Kept(a, d), Kept(b, d)};
        }
    }
    return {Significant(a, kMostDigits), Significant(b, kMostDigits)};
}

std::string RoundedUpAbove(double value, double below, int digits)
{
    if (!std::isfinite(value) || !(value > 0.0))
    {
        return Significant(value, digits);
    }
    for (int d = digits; d < kMostDigits; ++d)
    {
        const double step = std::pow(10.0, ExponentOf(value) - d + 1);
        // The relative slack keeps a value on a step (14.3 exactly) on it.
        const double up = std::ceil(value / step * (1.0 - 1e-12)) * step;
        const std::string text = d == digits ? Significant(up, d) : Kept(up, d);
        if (std::strtod(text.c_str(), nullptr) > std::strtod(Significant(below, d).c_str(), nullptr))
        {
            return text;
        }
    }
    return Significant(value, kMostDigits);
}

} // namespace toroxa::engine
