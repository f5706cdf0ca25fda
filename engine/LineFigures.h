#pragma once
// Figures as the engines' output lines print them: never in e-notation. A
// figure that "%g" would print with an exponent is written out, and a
// figure with its unit goes in the program's engineering notation, the
// scale the results grid gives it (catalogue/DoubleEx.h) with the unit's SI
// prefix ("84.6 µH", "683.01 mH").

#include <string>
#include <string_view>
#include <utility>

namespace toroxa::engine
{

/// value with the given significant digits, as "%.*g" prints it but written
/// out where that would take an exponent ("12345", "0.0000846").
std::string Significant(double value, int digits);

/// value in engineering notation with the unit: the mantissa of the scale
/// the results grid shows it in (1 to 999), to the given significant
/// digits, and the scale's SI prefix before the unit ("84.6 µH").
std::string Engineering(double value, int digits, std::string_view unit);

/// value and its unit as lines print a figure in its usual range ("0.2 T"),
/// in engineering notation where "%g" would take an exponent ("5.89 µT").
std::string InUnit(double value, int digits, std::string_view unit);

/// Two figures a line sets against each other (a gap and its bound): with
/// at least the given significant digits, and as many more as it takes to
/// tell them apart when they differ ("3.580" and "3.575", not "3.58" twice).
std::pair<std::string, std::string> DistinctFigures(double a, double b, int digits);

/// value rounded up to the given significant digits, and to more where that
/// is needed to print it above below ("at least 14.4 mm" where the part's
/// own 14.3 mm falls short; below's text is printed at the same digits).
std::string RoundedUpAbove(double value, double below, int digits);

} // namespace toroxa::engine
