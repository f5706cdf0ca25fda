// IEC 60205 effective parameters, one function per core family.
//
// Method (IEC 60205:2016, basic rules): the magnetic circuit of the assembled
// set is cut into sections of length l and cross-section A; C1 = Σ l/A and
// C2 = Σ l/A²; le = C1²/C2, Ae = C1/C2, Ve = le·Ae. A sharp corner takes the
// mean circular path between the centres of the two sections it joins and
// their mean area; radial flux in the back plates of round cores is
// integrated (terms in ln(r_outer/r_inner)). Dimensions are the letters of
// the shape drawings (IEC 63093 lettering; E-type letters per half set, so
// lengths along the legs are 2D for the set). All lengths in mm.
//
// Clause numbers are cited where they are certain (5.1 ring cores, 5.7 RM
// cores, 5.15 EC cores); for the other families the comment names the
// family's figure of clause 5.

#include "catalogue/import/CoreFamilies.h"

#include <cmath>
#include <numbers>

namespace toroxa::import
{

double Dimension(const ShapeRecord& shape, std::string_view letter)
{
    const auto it = shape.dimensions.find(letter);
    if (it == shape.dimensions.end())
        throw ShapeError(shape.name + ": dimension " + std::string(letter) + " missing");
    return it->second;
}

double DimensionOr(const ShapeRecord& shape, std::string_view letter, double fallback)
{
    const auto it = shape.dimensions.find(letter);
    if (it == shape.dimensions.end() || it->second == 0)
        return fallback;
    return it->second;
}

namespace
{

constexpr double kPi = std::numbers::pi;

/// Accumulates C1 and C2 and refuses non-physical sections.
class Constants
{
public:
    explicit Constants(const ShapeRecord& shape) : m_shape(shape) {}

    void Section(double length, double area)
    {
        if (!(length >= 0) || !(area > 0) || !std::isfinite(length) || !std::isfinite(area))
            throw ShapeError(m_shape.name + ": non-physical section (length " + std::to_string(length) +
                             " mm, area " + std::to_string(area) + " mm²)");
        m_c1 += length / area;
        m_c2 += length / (area * area);
    }

    /// A part integrated in closed form (radial flux in a back plate).
    void Terms(double c1, double c2)
    {
        if (!(c1 > 0) || !(c2 > 0) || !std::isfinite(c1) || !std::isfinite(c2))
            throw ShapeError(m_shape.name + ": non-physical back-plate term");
        m_c1 += c1;
        m_c2 += c2;
    }

    EffectiveParameters Result() const
    {
        EffectiveParameters p;
        p.c1 = m_c1;
        p.c2 = m_c2;
        p.le = m_c1 * m_c1 / m_c2;
        p.ae = m_c1 / m_c2;
        p.ve = p.le * p.ae;
        if (!(p.le > 0) || !(p.ae > 0) || !std::isfinite(p.ve))
            throw ShapeError(m_shape.name + ": non-physical effective parameters");
        return p;
    }

private:
    const ShapeRecord& m_shape;
    double m_c1 = 0;
    double m_c2 = 0;
};

// IEC 60205:2016, 5.1: ring core of rectangular cross-section, outer
// diameter A, inner diameter B, height C; the path is integrated over the
// radius: C1 = 2π / (h·ln(r2/r1)), C2 = 2π·(1/r1 − 1/r2) / (h²·ln³(r2/r1)).
EffectiveParameters Toroid(const ShapeRecord& s)
{
    const double r2 = Dimension(s, "A") / 2;
    const double r1 = Dimension(s, "B") / 2;
    const double h = Dimension(s, "C");
    if (!(r2 > r1) || !(r1 > 0) || !(h > 0))
        throw ShapeError(s.name + ": ring dimensions out of order");
    const double ln = std::log(r2 / r1);
    Constants k(s);
    k.Terms(2 * kPi / (h * ln), 2 * kPi * (1 / r1 - 1 / r2) / (h * h * ln * ln * ln));
    return k.Result();
}

// IEC 60205:2016, clause 5, pair of E-cores (also the planar E pairs):
// outer legs, yokes, centre leg of rectangular section and the two kinds of
// corner. h = B − D (yoke), p = (A − E)/2 (outer leg width), s = F/2.
EffectiveParameters ECore(const ShapeRecord& s)
{
    const double a = Dimension(s, "A"), b = Dimension(s, "B"), c = Dimension(s, "C");
    const double d = Dimension(s, "D"), e = Dimension(s, "E"), f = Dimension(s, "F");
    const double h = b - d, p = (a - e) / 2, half = f / 2;
    const double a1 = c * (a - e), a2 = 2 * c * h, a3 = c * f;
    Constants k(s);
    k.Section(2 * d, a1);
    k.Section(e - f, a2);
    k.Section(2 * d, a3);
    k.Section(kPi / 4 * (p + h), (a1 + a2) / 2);
    k.Section(kPi / 4 * (half + h), (a2 + a3) / 2);
    return k.Result();
}

// Area of one outer leg of a core whose winding space is a circle of
// diameter E cut from a block of width A and depth C (ETD, ER, EQ, EC): the
// block beyond the leg's inner chord less the circular segment. G, when
// given, is the opening between the legs' flat faces; otherwise the circle
// meets the leg at the block faces (chord at depth C).
double RoundWindowOuterLegArea(const ShapeRecord& s)
{
    const double a = Dimension(s, "A"), c = Dimension(s, "C"), e = Dimension(s, "E");
    const double g = DimensionOr(s, "G", 0);
    const double r = e / 2;
    double theta = 0;
    double chord = 0;
    if (g > 0 && g / 2 < r)
    {
        chord = g / 2;
        theta = std::acos(chord / r);
    }
    else
    {
        if (c >= e)
            throw ShapeError(s.name + ": depth C not below window diameter E");
        theta = std::asin(c / e);
        chord = r * std::cos(theta);
    }
    const double segment = r * r / 2 * (2 * theta - std::sin(2 * theta));
    return c * (a / 2 - chord) - segment;
}

// IEC 60205:2016, clause 5, pairs of ETD-, ER- and EQ-cores (and planar ER
// pairs): as the E-core, with a round centre leg (diameter F) and outer legs
// whose inner face follows the winding space. The outer corner uses the
// outer leg's equivalent width p = A_leg/C; the corner at the round leg uses
// the leg's centroid factor 0.5959 on its radius. clipHole: area taken out of
// each outer leg by a clip hole (EC cores).
EffectiveParameters RoundLegECore(const ShapeRecord& s, double clipHole = 0)
{
    const double b = Dimension(s, "B"), c = Dimension(s, "C"), d = Dimension(s, "D");
    const double e = Dimension(s, "E"), f = Dimension(s, "F");
    const double h = b - d;
    const double leg = RoundWindowOuterLegArea(s) - clipHole;
    const double p = leg / c;
    const double a1 = 2 * leg, a2 = 2 * c * h, a3 = kPi * f * f / 4;
    Constants k(s);
    k.Section(2 * d, a1);
    k.Section(e - f, a2);
    k.Section(2 * d, a3);
    k.Section(kPi / 4 * (p + h), (a1 + a2) / 2);
    k.Section(kPi / 4 * (0.5959 * f + h), (a2 + a3) / 2);
    return k.Result();
}

// IEC 60205:2016, 5.15: pair of EC-cores: the round-leg E method with the
// clip hole (radius s) taken out of each outer leg.
EffectiveParameters EcCore(const ShapeRecord& s)
{
    const double hole = Dimension(s, "s");
    return RoundLegECore(s, kPi * hole * hole / 2);
}

// IEC 60205:2016, clause 5, pair of EFD-cores: flat centre leg F × F2 with
// chamfers q, displaced by K towards one face; the inner corner path runs
// diagonally from the leg's centre to the yoke's centre.
EffectiveParameters EfdCore(const ShapeRecord& s)
{
    const double a = Dimension(s, "A"), b = Dimension(s, "B"), c = Dimension(s, "C");
    const double d = Dimension(s, "D"), e = Dimension(s, "E"), f = Dimension(s, "F");
    const double f2 = Dimension(s, "F2"), kOffset = DimensionOr(s, "K", 0), q = DimensionOr(s, "q", 0);
    const double h = b - d;
    const double a1 = c * (a - e), a2 = 2 * c * h, a3 = f * f2 - 2 * q * q;
    const double diagonal = std::hypot((c - f2 - 2 * kOffset) / 2, h / 2);
    Constants k(s);
    k.Section(2 * d, a1);
    k.Section(e - f, a2);
    k.Section(2 * d, a3);
    k.Section(kPi / 4 * ((a - e) / 2 + h), (a1 + a2) / 2);
    k.Section(kPi / 2 * (f / 4 + diagonal), (a2 + a3) / 2);
    return k.Result();
}

// IEC 60205:2016, clause 5, pair of planar EL-cores: oblong centre leg
// (width F, length F2, round ends), outer legs with corner radius R. The
// yoke area is the mean of its area at the outer legs and around the
// centre leg's perimeter.
EffectiveParameters ElCore(const ShapeRecord& s)
{
    const double a = Dimension(s, "A"), b = Dimension(s, "B"), c = Dimension(s, "C");
    const double d = Dimension(s, "D"), e = Dimension(s, "E"), f = Dimension(s, "F");
    const double f2 = Dimension(s, "F2"), r = DimensionOr(s, "R", 0);
    const double h = b - d;
    const double centre = kPi * f * f / 4 + (f2 - f) * f;
    const double outer = (a - e) * c - 8 * (r * r - kPi * r * r / 4);
    const double yokeAtOuter = 2 * h * c;
    const double yokeAtCentre = 2 * (f2 - f + kPi * f / 2) * h;
    const double yoke = (yokeAtOuter + yokeAtCentre) / 2;
    Constants k(s);
    k.Section(2 * d, outer);
    k.Section(e - f, yoke);
    k.Section(2 * d, centre);
    k.Section(kPi / 4 * ((a - e) / 2 + h), (outer + yokeAtOuter) / 2);
    k.Section(kPi / 4 * (centre / (2 * f2) + h), (yokeAtCentre + centre) / 2);
    return k.Result();
}

// IEC 60205:2016, clause 5, pair of pot cores: outer wall (less n slots of
// width b), back plates with radial flux (slot factor k2), centre post with
// hole, and the outer and inner corners. Subtypes 1 and 2 have two slots.
EffectiveParameters PotCore(const ShapeRecord& s)
{
    const double r4 = Dimension(s, "A") / 2, r3 = Dimension(s, "E") / 2;
    const double r2 = Dimension(s, "F") / 2, r1 = DimensionOr(s, "H", 0) / 2;
    const double h = Dimension(s, "B") - Dimension(s, "D");
    const double winding = 2 * Dimension(s, "D");
    const double slots = (s.subtype == "1" || s.subtype == "2") ? 2 : 0;
    const double b = slots > 0 ? Dimension(s, "G") : 0;
    const double s1 = r2 - std::sqrt((r1 * r1 + r2 * r2) / 2);
    const double s2 = std::sqrt((r3 * r3 + r4 * r4) / 2) - r3;
    const double k1 = slots * b * (r4 - r3);
    const double k2 = 1 / (1 - slots * b / (2 * kPi * r3));
    const double k3 = 1 - slots * b / (kPi * (r3 + r4));
    Constants k(s);
    k.Section(winding, kPi * (r4 * r4 - r3 * r3) - k1);
    k.Terms(std::log(r3 / r2) * k2 / (kPi * h), (1 / r2 - 1 / r3) * k2 / (2 * kPi * kPi * h * h));
    k.Section(winding, kPi * (r2 * r2 - r1 * r1));
    k.Section(kPi / 4 * (2 * s2 + h), kPi / 2 * (r4 * r4 - r3 * r3 + 2 * r3 * h) * k3);
    k.Section(kPi / 4 * (2 * s1 + h), kPi / 2 * (r2 * r2 - r1 * r1 + 2 * r2 * h));
    return k.Result();
}

// IEC 60205:2016, 5.7: pair of RM-cores. The back plate between the round
// centre post (d3, hole d4) and the window (d2) carries radial flux over the
// plate's cut sector; f corrects the mean path for the square outline and
// the area ratio D for the missing sector, per subtype (the four outline
// variants of the clause's figures). J is the outer square, A the overall
// width across the corners' flats, G the opening between the outer legs.
EffectiveParameters RmCore(const ShapeRecord& s)
{
    const double d2 = Dimension(s, "E"), d3 = Dimension(s, "F"), d4 = DimensionOr(s, "H", 0);
    const double a = Dimension(s, "J"), c = Dimension(s, "C"), e = Dimension(s, "G");
    const double h = Dimension(s, "B") - Dimension(s, "D");
    const double p = std::sqrt(2.0) * a - Dimension(s, "A");
    const double alpha = kPi / 2, gamma = kPi / 2;
    const double beta = alpha - std::asin(e / d2);
    const double lMin = (d2 - d3) / 2;
    const double a8 = alpha / 8 * (d2 * d2 - d3 * d3);
    double lMax = 0;
    double a7 = 0;
    if (s.subtype == "1" || s.subtype == "2")
    {
        lMax = std::sqrt((d2 * d2 + d3 * d3) / 4 - d2 * d3 / 2 * std::cos(alpha - beta));
        a7 = (beta / 2 * d2 * d2 + e * e / 2 * std::tan(beta) - e * e / 2 * std::tan(alpha - gamma / 2) -
              kPi / 4 * d3 * d3) /
             4;
    }
    else if (s.subtype == "3")
    {
        lMax = e / 2 + (1 - std::sin(gamma / 2)) * (d2 - c) / 2;
        a7 = (beta / 2 * d2 * d2 - kPi / 4 * d3 * d3 + c * c / 2 * std::tan(alpha - beta)) / 4;
    }
    else if (s.subtype == "4")
    {
        lMax = std::sqrt((d2 * d2 + d3 * d3) / 4 - d2 * d3 / 2 * std::cos(alpha - beta));
        a7 = (beta / 2 * d2 * d2 + d2 * d3 / 2 * std::sin(alpha - beta) +
              (c - d3) * (c - d3) / 2 * std::tan(gamma / 2) - kPi / 4 * d3 * d3) /
             4;
    }
    else
        throw ShapeError(s.name + ": RM subtype '" + s.subtype + "' has no method");
    const double fPath = (lMin + lMax) / (2 * lMin);
    const double dArea = a7 / a8;
    const double a1 = a * a / 2 * (1 + std::tan(beta - kPi / 4)) - beta / 2 * d2 * d2 - p * p / 2;
    const double a3 = kPi / 4 * (d3 * d3 - d4 * d4);
    Constants k(s);
    k.Section(2 * Dimension(s, "D"), a1);
    k.Terms(std::log(d2 / d3) * fPath / (dArea * kPi * h),
            (1 / d3 - 1 / d2) * fPath / ((dArea * kPi * h) * (dArea * kPi * h)));
    k.Section(2 * Dimension(s, "D"), a3);
    k.Section(kPi / 4 * (h + a / 2 - d2 / 2), (a1 + 2 * beta * d2 * h) / 2);
    k.Section(kPi / 4 * (d3 + h - std::sqrt((d3 * d3 + d4 * d4) / 2)), (a3 + 2 * alpha * d3 * h) / 2);
    return k.Result();
}

// IEC 60205:2016, clause 5, pair of PQ-cores: outer legs bounded by the
// window circle E and the opening G, back plate with radial flux between F
// and E (path factor f, sector ratio K from J and L, the plate's outline
// letters), round centre leg F.
EffectiveParameters PqCore(const ShapeRecord& s)
{
    const double a = Dimension(s, "A"), b = Dimension(s, "B"), c = Dimension(s, "C");
    const double d = Dimension(s, "D"), e = Dimension(s, "E"), f = Dimension(s, "F");
    const double g = Dimension(s, "G");
    double j = DimensionOr(s, "J", 0), l = DimensionOr(s, "L", 0);
    if (j <= 0 || l <= 0)
    {
        // Outline letters missing: the plate's notch taken from the drawing's
        // usual proportions.
        j = f / 2;
        l = f + (c - f) / 3;
    }
    const double h = b - d;
    const double beta = std::acos(g / e), alpha = std::atan(l / j);
    const double i = e * std::sin(beta);
    const double a7 = (beta * e * e - alpha * f * f + g * l - j * i) / 8;
    const double a8 = kPi / 16 * (e * e - f * f);
    const double lMin = (e - f) / 2;
    const double lMax = std::sqrt(e * e + f * f - 2 * e * f * std::cos(alpha - beta)) / 2;
    const double fPath = (lMin + lMax) / (2 * lMin);
    const double kArea = a7 / a8;
    const double ln = std::log(e / f);
    const double a1 = c * (a - g) - beta * e * e / 2 + g * i / 2;
    const double a2 = kPi * kArea * e * f * h / (e - f) * ln;
    const double l2 = fPath * e * f / (e - f) * ln * ln;
    const double a3 = kPi / 4 * f * f;
    Constants k(s);
    k.Section(2 * d, a1);
    k.Section(l2, a2);
    k.Section(2 * d, a3);
    k.Section(kPi / 4 * (h + a / 2 - e / 2), (a1 + 2 * beta * e * h) / 2);
    k.Section(kPi / 4 * (h + (1 - 1 / std::sqrt(2.0)) * f), (a3 + 2 * alpha * f * h) / 2);
    return k.Result();
}

// IEC 60205:2016, clause 5, pair of PM-cores: as the pot core with the
// outer wall cut by the openings G (angle gamma = "alpha" letter) and the
// notches b × t; back plate of thickness B − D with radial flux.
EffectiveParameters PmCore(const ShapeRecord& s)
{
    const double d1 = Dimension(s, "A"), d2 = Dimension(s, "E"), d3 = Dimension(s, "F");
    const double d4 = DimensionOr(s, "H", 0), fOpen = Dimension(s, "G");
    const double b = DimensionOr(s, "b", 0), t = DimensionOr(s, "t", 0);
    const double h = Dimension(s, "B") - Dimension(s, "D");
    const double winding = 2 * Dimension(s, "D");
    const double gamma = DimensionOr(s, "alpha", s.subtype == "1" ? 120.0 : 90.0) / 180 * kPi;
    const double alpha = kPi / 2;
    const double beta = alpha - std::asin(fOpen / d2);
    const double lMin = (d2 - d3) / 2;
    const double lMax = std::sqrt((d2 * d2 + d3 * d3) / 4 - d2 * d3 / 2 * std::cos(alpha - beta));
    const double g = (lMin + lMax) / (2 * lMin);
    const double a7 = beta / 8 * d2 * d2 + fOpen * fOpen / 8 * std::tan(beta) -
                      fOpen * fOpen / 8 * std::tan(alpha - gamma / 2) - kPi / 16 * d3 * d3;
    const double a8 = alpha / 8 * (d2 * d2 - d3 * d3);
    const double dArea = a7 / a8;
    const double a1 = beta / 2 * (d1 * d1 - d2 * d2) - 2 * b * t;
    const double a3 = kPi / 4 * (d3 * d3 - d4 * d4);
    Constants k(s);
    k.Section(winding, a1);
    k.Terms(std::log(d2 / d3) * g / (dArea * kPi * h),
            (1 / d3 - 1 / d2) * g / ((dArea * kPi * h) * (dArea * kPi * h)));
    k.Section(winding, a3);
    k.Section(kPi / 4 * (h + (d1 - d2) / 2), (a1 + 2 * beta * d2 * h) / 2);
    k.Section(kPi / 4 * (d3 - std::sqrt((d3 * d3 + d4 * d4) / 2) + h), (a3 + 2 * alpha * d3 * h) / 2);
    return k.Result();
}

// IEC 60205:2016, clause 5, pair of EP-cores: the back block A × C less the
// window (diameter E, centre at depth K), round centre post F, back plate
// with radial flux over the angle π − atan(E/(2K)).
EffectiveParameters EpCore(const ShapeRecord& s)
{
    const double h1 = 2 * Dimension(s, "B"), h2 = 2 * Dimension(s, "D");
    const double d1 = Dimension(s, "E"), d2 = Dimension(s, "F");
    const double a = Dimension(s, "A"), b = Dimension(s, "C");
    const double kDepth = DimensionOr(s, "K", d2 / 2);
    const double h = (h1 - h2) / 2;
    const double a1 = a * b - kPi * d1 * d1 / 8 - d1 * kDepth;
    const double a3 = kPi * d2 * d2 / 4 + (kDepth - d2 / 2) * d2;
    const double alpha = std::atan(d1 / 2 / kDepth);
    const double gamma = std::sqrt(((kPi - alpha) * d1 * d1 + 2 * a1) / (4 * (kPi - alpha)));
    const double rPost = d2 / 2 + kDepth;
    const double l4 = kPi / 2 * (gamma - d1 / 2 + h / 2);
    const double a4 = (a * b - kPi / 8 * d1 * d1 - d1 * d2 / 2 + (kPi - alpha) * d1 * h) / 2;
    const double l5 = kPi / 2 * ((1 - 1 / std::sqrt(2.0)) * rPost / 2 + h / 2);
    const double a5 = kPi / 2 * (rPost * rPost / 4 + rPost * h);
    Constants k(s);
    k.Section(h2, a1);
    k.Terms(std::log(d1 / rPost) / ((kPi - alpha) * h),
            (d1 - rPost) / ((kPi - alpha) * (kPi - alpha) * h * h * d1 * rPost));
    k.Section(h2, a3);
    k.Section(l4, a4);
    k.Section(l5, a5);
    return k.Result();
}

// IEC 60205:2016, clause 5, pair of U-cores of rectangular section: two
// legs (widths p and s; s = H when the drawing gives the winding leg apart),
// two yokes of length E and four corners.
EffectiveParameters UCore(const ShapeRecord& s)
{
    const double a = Dimension(s, "A"), b = Dimension(s, "B"), c = Dimension(s, "C");
    const double d = Dimension(s, "D"), e = Dimension(s, "E");
    const double hLeg = DimensionOr(s, "H", 0);
    const double h = b - d;
    const double legS = hLeg > 0 ? hLeg : (a - e) / 2;
    const double legP = hLeg > 0 ? a - e - hLeg : (a - e) / 2;
    const double a1 = c * legP, a2 = c * h, a3 = c * legS;
    Constants k(s);
    k.Section(2 * d, a1);
    k.Section(2 * e, a2);
    k.Section(2 * d, a3);
    k.Section(kPi / 4 * (legP + h), (a1 + a2) / 2);
    k.Section(kPi / 4 * (legS + h), (a2 + a3) / 2);
    return k.Result();
}

} // namespace

double UrLegDistance(const ShapeRecord& s)
{
    const double e = DimensionOr(s, "E", 0);
    if (e > 0)
        return e;
    const double f = DimensionOr(s, "F", 0);
    return Dimension(s, "A") - (f > 0 ? f : Dimension(s, "C")) - Dimension(s, "H");
}

namespace
{

// IEC 60205:2016, clause 5, pair of U-cores with round legs, by subtype:
// 1 one rectangular leg (H × C) and one round leg (diameter C); 2 two round
// legs (C); 3 rectangular leg H × C and round leg F; 4 two hollow round legs
// (F outside, G inside).
EffectiveParameters UrCore(const ShapeRecord& s)
{
    const double c = Dimension(s, "C"), d = Dimension(s, "D");
    const double h = Dimension(s, "B") - d;
    double a1 = 0, a3 = 0, l4 = 0, l5 = 0;
    if (s.subtype == "1")
    {
        a1 = c * Dimension(s, "H");
        a3 = kPi * c * c / 4;
        l4 = kPi / 4 * (Dimension(s, "H") + h);
        l5 = kPi / 4 * (c + h);
    }
    else if (s.subtype == "2")
    {
        a1 = a3 = kPi * c * c / 4;
        l4 = l5 = kPi / 4 * (c + h);
    }
    else if (s.subtype == "3")
    {
        const double f = Dimension(s, "F");
        a1 = c * Dimension(s, "H");
        a3 = kPi * f * f / 4;
        l4 = kPi / 4 * (Dimension(s, "H") + h);
        l5 = kPi / 4 * (f + h);
    }
    else if (s.subtype == "4")
    {
        const double f = Dimension(s, "F"), g = Dimension(s, "G");
        a1 = a3 = kPi / 4 * (f * f - g * g);
        l4 = l5 = kPi / 4 * (c + h);
    }
    else
        throw ShapeError(s.name + ": UR subtype '" + s.subtype + "' has no method");
    const double a2 = c * h;
    Constants k(s);
    k.Section(2 * d, a1);
    k.Section(2 * UrLegDistance(s), a2);
    k.Section(2 * d, a3);
    k.Section(l4, (a1 + a2) / 2);
    k.Section(l5, (a2 + a3) / 2);
    return k.Result();
}

} // namespace

EffectiveParameters ComputeEffectiveParameters(const ShapeRecord& shape)
{
    const std::string& f = shape.family;
    if (f == "t")
        return Toroid(shape);
    if (f == "e" || f == "planarE")
        return ECore(shape);
    if (f == "etd" || f == "er" || f == "eq" || f == "planarER")
        return RoundLegECore(shape);
    if (f == "ec")
        return EcCore(shape);
    if (f == "efd")
        return EfdCore(shape);
    if (f == "planarEL")
        return ElCore(shape);
    if (f == "p")
        return PotCore(shape);
    if (f == "rm")
        return RmCore(shape);
    if (f == "pq")
        return PqCore(shape);
    if (f == "pm")
        return PmCore(shape);
    if (f == "ep" || f == "epx" || f == "lp")
        return EpCore(shape);
    if (f == "u")
        return UCore(shape);
    if (f == "ur")
        return UrCore(shape);
    throw ShapeError(shape.name + ": no effective-parameter method for family '" + f + "'");
}

} // namespace toroxa::import
