#include "ports/NumberField.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <limits>

namespace toroxa
{
namespace
{

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr NumberState E = NumberState::Empty;
constexpr NumberState I = NumberState::Invalid;
constexpr NumberState V = NumberState::Valid;

struct SCase
{
    const char* text;
    const char* ruleName;
    SNumberRule rule;
    NumberState state;
    double value; // also the value of a refused number; NaN checked as NaN
    bool longUnit = false;
};

#define RULE(r) #r, NumberRule::r

// Every rule on the texts that tell it apart, in a comma locale: '.' is the
// decimal point whatever the process locale is.
TEST(NumberFieldTest, EveryRuleOnTheTextsThatTellItApart)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const SCase cases[] = {
        // Every rule: blanks are empty, scales and units read, the text is trimmed.
        {"", RULE(kScaledNumber), E, 0.0},
        {" \t\r\n", RULE(kStepValue), E, 0.0},
        {"  50k ", RULE(kStepValue), V, 50e3},
        {"4.7m", RULE(kFiniteNumber), V, 4.7e-3},
        {"2meg", RULE(kResultsCell), V, 2e6},
        {"+1.5e3", RULE(kStepValue), V, 1.5e3},
        {"abc", RULE(kScaledNumber), I, 0.0},
        {"1,5", RULE(kScaledNumber), I, 0.0}, // no decimal comma: refused, not cut
        {"27 m", RULE(kFiniteNumber), V, 27e-3},
        // Unknown scale letters: refused by every rule.
        {"5x", RULE(kScaledNumber), I, 0.0},
        {"5V", RULE(kResultsCell), I, 0.0},
        {"5 V", RULE(kFiniteNumber), I, 0.0},
        // A unit after the scale: refused by every rule, the "m" of "mm" is
        // no milli.
        {"50 kHz", RULE(kFiniteNumber), I, 0.0},
        {"50mV", RULE(kResultsCell), I, 0.0},
        {"50kHz", RULE(kStepValueAnyUnit), I, 0.0},
        {"50kHz", RULE(kStepReading), I, 0.0},
        {"0.0305mm", RULE(kScaledNumber), I, 0.0},
        {"29.2mm", RULE(kScaledNumber), I, 0.0},
        {"27 mm", RULE(kScaledNumber), I, 0.0},
        {"1mmm", RULE(kFoilSize), I, 0.0},
        // Zero: refused within the shared tolerance, taken where allowed.
        {"0", RULE(kStepValue), I, 0.0},
        {"1e-13", RULE(kStepValue), I, 1e-13},
        {"1e-12", RULE(kStepValue), V, 1e-12},
        {"0", RULE(kStepValueOrZero), V, 0.0},
        {"0", RULE(kStepReading), V, 0.0},
        {"0", RULE(kFoilSize), V, 0.0},
        {"0", RULE(kFoilSizeAboveZero), I, 0.0},
        {"0", RULE(kLossCell), V, 0.0},
        {"0", RULE(kLossFrequencyCell), I, 0.0},
        {"0", RULE(kResultsCell), V, 0.0},
        // Sign: negative numbers refused where the rule says.
        {"-2", RULE(kScaledNumber), V, -2.0},
        {"-2", RULE(kFiniteNumber), V, -2.0},
        {"-2", RULE(kCoreStepValue), V, -2.0},
        {"-2", RULE(kStepValueOrZero), I, -2.0},
        {"-2", RULE(kFoilSize), I, -2.0},
        {"-2", RULE(kLossCell), I, -2.0},
        {"-0", RULE(kStepValueOrZero), V, 0.0},
        // Infinity and NaN: refused by every rule.
        {"1e999", RULE(kStepValue), I, kInf},
        {"1e999", RULE(kFoilSize), I, kInf},
        {"1e999", RULE(kFiniteNumber), I, kInf},
        {"1e999", RULE(kResultsCell), I, kInf},
        {"-1e999", RULE(kStepValue), I, -kInf},
        {"nan", RULE(kStepValue), I, nan},
        {"nan", RULE(kFiniteNumber), I, nan},
        {"nan", RULE(kCoreStepValue), I, nan},
        {"nan", RULE(kLossCell), I, nan},
        {"nan", RULE(kScaledNumber), I, nan},
    };
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // a comma locale where the machine has one
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.ruleName) + " \"" + c.text + "\"");
        const CNumberField field(c.rule, c.text);
        const SNumberRead& read = field.Read();
        EXPECT_EQ(read.state, c.state);
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(read.value));
        else
            EXPECT_DOUBLE_EQ(read.value, c.value);
        EXPECT_EQ(read.longUnit, c.longUnit);
        if (c.state != V)
        {
            EXPECT_EQ(field.Value(), kNoValue);
        }
        EXPECT_EQ(read.Valid().has_value(), c.state == V);
        // A field read under another rule judges its text the same way
        // without reading it again.
        const SNumberRead judged = CNumberField(NumberRule::kScaledNumber, c.text).ReadAs(c.rule);
        EXPECT_EQ(judged.state, read.state);
        EXPECT_EQ(std::isnan(judged.value), std::isnan(read.value));
        if (!std::isnan(read.value))
        {
            EXPECT_EQ(judged.value, read.value);
        }
        EXPECT_EQ(judged.longUnit, read.longUnit);
    }
    EXPECT_EQ(GeneralText(0.5), "0.5");
    EXPECT_EQ(GeneralText(1234567.0), "1.23457e+06");
    EXPECT_EQ(FieldText(4.7e-3), "4.70000m");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// What no rule takes, whatever it allows beyond a number: a comma (never
// cut at), text after the number that is no scale and unit, infinity, NaN
// and a number too close to zero to be held. Each is refused with its
// reason, under the process's comma locale as under "C".
TEST(NumberFieldTest, NoRuleTakesACommaTextItDoesNotUnderstandOrANonFiniteNumber)
{
    using F = NumberFault;
    const std::string tinyDigits = "0." + std::string(323, '0') + "1";
    const std::pair<std::string, NumberFault> texts[] = {
        {"1,5", F::Comma},         {"12,5", F::Comma},         {"4,7m", F::Comma},
        {"1,5e3", F::Comma},       {"1,500", F::Comma},        {",5", F::Comma},
        {"1k,5", F::Comma},        {"1 000", F::UnknownText},  {"0x10", F::UnknownText},
        {"1k5", F::UnknownText},   {"1m.5", F::UnknownText},   {"50k Hz", F::UnknownText},
        {"5 V", F::UnknownText},   {"2.5.3", F::UnknownText},  {"info", F::UnknownText},
        {"inf", F::TooLarge},      {"-inf", F::TooLarge},      {"Infinity", F::TooLarge},
        {"1e999", F::TooLarge},    {"-1e999", F::TooLarge},    {"1e308k", F::TooLarge},
        {"2e303meg", F::TooLarge}, {"nan", F::NotANumber},     {"-NaN", F::NotANumber},
        {"abc", F::NotANumber},    {"1e-320", F::TooSmall},    {"1e-400", F::TooSmall},
        {"-1e-400", F::TooSmall},  {tinyDigits, F::TooSmall},  {"1e-300f", F::TooSmall},
        {"+-5", F::TwoSigns},      {"-+5", F::TwoSigns},       {"--5", F::TwoSigns},
        {"+ -5", F::TwoSigns},     {" ++5k", F::TwoSigns},     {"29.2mm", F::UnknownText},
        {"27 mm", F::UnknownText}, {"12 A/m", F::UnknownText}, {"4.7mH", F::UnknownText},
    };
    const std::pair<const char*, SNumberRule> rules[] = {
        {RULE(kScaledNumber)},      {RULE(kFiniteNumber)}, {RULE(kResultsCell)},
        {RULE(kCoreStepValue)},     {RULE(kStepValue)},    {RULE(kStepValueOrZero)},
        {RULE(kStepValueAnyUnit)},  {RULE(kStepReading)},  {RULE(kFoilSize)},
        {RULE(kFoilSizeAboveZero)}, {RULE(kLossCell)},     {RULE(kLossFrequencyCell)},
    };
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    for (const char* locale : {"C", "de_DE.UTF-8"})
    {
        ASSERT_NE(std::setlocale(LC_NUMERIC, locale), nullptr) << locale;
        for (const auto& [text, fault] : texts)
            for (const auto& [name, rule] : rules)
            {
                SCOPED_TRACE(std::string(locale) + " " + name + " \"" + text.substr(0, 20) + "\"");
                const CNumberField field(rule, text);
                EXPECT_EQ(field.State(), NumberState::Invalid);
                EXPECT_EQ(field.Read().fault, fault);
                EXPECT_EQ(field.Value(), kNoValue);
            }
    }
    std::setlocale(LC_NUMERIC, saved.c_str());

    // The rule's own refusals name theirs; NaN fails each range.
    EXPECT_EQ(ReadNumber("-2", NumberRule::kStepValue).fault, F::Negative);
    EXPECT_EQ(ReadNumber("0", NumberRule::kStepValue).fault, F::Zero);

    // The reasons a field's own message cannot give are told in words.
    EXPECT_EQ(NumberFaultText(F::Comma), "Use a point as the decimal mark (12.5, not 12,5).");
    EXPECT_EQ(NumberFaultText(F::TooLarge), "The number is too large.");
    EXPECT_EQ(NumberFaultText(F::TooSmall), "The number is too close to zero to be held.");
    EXPECT_EQ(NumberFaultText(F::TwoSigns), "A number has one sign at most (-5, not +-5).");
    EXPECT_EQ(
        NumberFaultText(F::UnknownText),
        "Type the value alone, in the field's unit, without a unit or text after it (29.2, not 29.2mm).");
    EXPECT_EQ(NumberFaultText(F::NotANumber), "");
    EXPECT_EQ(NumberFaultText(F::None), "");
}

// Whole numbers typed (strands, turns, gauges): read by the rules of every
// number, then whole, without a scale or unit, within the field's range. A
// number is never cut at its first character that is no digit ("2,5" is not
// 2, "12abc" not 12) nor clamped to the int range ("99999999999").
TEST(NumberFieldTest, WholeNumbersAreReadWholeOrRefusedWithTheirReason)
{
    using F = NumberFault;
    struct SWholeCase
    {
        std::string text;
        int minimum, maximum;
        NumberState state;
        NumberFault fault;
        int value;
    };
    constexpr int kLow = INT_MIN, kHigh = INT_MAX, kStrands = 99'999'999;
    const SWholeCase cases[] = {
        {"2", 1, kStrands, V, F::None, 2},
        {" 12 ", 1, kStrands, V, F::None, 12},
        {"+7", 1, kStrands, V, F::None, 7},
        {"2.0", 1, kStrands, V, F::None, 2},
        {"1e3", 1, kStrands, V, F::None, 1000},
        {"99999999", 1, kStrands, V, F::None, kStrands},
        {"-2147483648", kLow, kHigh, V, F::None, kLow},
        {"2147483647", kLow, kHigh, V, F::None, kHigh},
        {"", 1, kStrands, E, F::None, 0},
        {"  ", 1, kStrands, E, F::None, 0},
        {"2,5", 1, kStrands, I, F::Comma, 0},
        {"1,000", 1, kStrands, I, F::Comma, 0},
        {"1.5", 1, kStrands, I, F::NotWhole, 0},
        {"2.5e0", 1, kStrands, I, F::NotWhole, 0},
        {"1 000", 1, kStrands, I, F::UnknownText, 0},
        {"12abc", 1, kStrands, I, F::UnknownText, 0},
        {"0x10", 1, kStrands, I, F::UnknownText, 0},
        {"1k", 1, kStrands, I, F::Scaled, 0},
        {"3meg", 1, kStrands, I, F::Scaled, 0},
        {"2m", 1, kStrands, I, F::Scaled, 0},
        {"100000000", 1, kStrands, I, F::TooLarge, 0},
        {"99999999999", 1, kStrands, I, F::TooLarge, 0},
        {"2147483648", kLow, kHigh, I, F::TooLarge, 0},
        {std::string(10'240, '9'), 1, kStrands, I, F::TooLarge, 0},
        {"inf", 1, kStrands, I, F::TooLarge, 0},
        {"1e999", 1, kStrands, I, F::TooLarge, 0},
        {"1e-400", 1, kStrands, I, F::TooSmall, 0},
        {"nan", 1, kStrands, I, F::NotANumber, 0},
        {"abc", 1, kStrands, I, F::NotANumber, 0},
        {"+-5", kLow, kHigh, I, F::TwoSigns, 0},
        {"0", 1, kStrands, I, F::BelowMinimum, 0},
        {"-3", 1, kStrands, I, F::BelowMinimum, 0},
        {"-2147483649", kLow, kHigh, I, F::BelowMinimum, 0},
    };
    for (const SWholeCase& c : cases)
    {
        SCOPED_TRACE("\"" + c.text.substr(0, 20) + "\"");
        const SWholeNumberRead read = ReadWholeNumber(c.text, c.minimum, c.maximum);
        EXPECT_EQ(read.state, c.state);
        EXPECT_EQ(read.fault, c.fault);
        EXPECT_EQ(read.value, c.value);
        EXPECT_EQ(read.Valid().has_value(), c.state == V);
    }
    EXPECT_EQ(NumberFaultText(F::NotWhole), "The number must be whole (2, not 2.5).");
    EXPECT_EQ(NumberFaultText(F::Scaled),
              "A whole number is written without a scale or unit (1000, not 1k).");
    EXPECT_EQ(NumberFaultText(F::BelowMinimum), "");
}

// Printing and reading back: the form's text keeps its value within the
// shared tolerance, "no value" prints empty, and a field reads its text
// again only when it is set.
TEST(NumberFieldTest, FieldTextReadsBackAndTheFieldReadsOnSet)
{
    for (const double value : {50e3, 4.7e-3, 0.25, 123.0, 1e-9, 2.2e6})
    {
        SCOPED_TRACE(value);
        const std::string text = FieldText(value);
        EXPECT_FALSE(DiffersFrom(text, NumberRule::kStepReading, value)) << text;
        EXPECT_TRUE(DiffersFrom(text, NumberRule::kStepReading, value * 1.01)) << text;
    }
    EXPECT_EQ(FieldText(kNoValue), "");
    EXPECT_TRUE(DiffersFrom("abc", NumberRule::kStepReading, 0.0));
    EXPECT_TRUE(DiffersFrom("-1", NumberRule::kStepReading, -1.0));
    EXPECT_TRUE(NearlyEqual(1.0, 1.0 + 1e-14));
    EXPECT_FALSE(NearlyEqual(1.0, 1.0 + 1e-12));
    // A value that does not survive the trip through mantissa and scale
    // (32265.92184048376 / 1e3 * 1e3) still equals itself.
    EXPECT_TRUE(NearlyEqual(32265.92184048376, 32265.92184048376));

    CNumberField field(NumberRule::kStepValue);
    EXPECT_EQ(field.State(), NumberState::Empty);
    field.SetValue(0.25);
    EXPECT_TRUE(field.IsValid());
    EXPECT_DOUBLE_EQ(field.Value(), 0.25);
    field.SetText("0");
    EXPECT_EQ(field.State(), NumberState::Invalid);
    EXPECT_EQ(field.Value(), kNoValue);
    field.SetValue(kNoValue);
    EXPECT_EQ(field.Text(), "");
    EXPECT_EQ(field.State(), NumberState::Empty);
}

// The results' one number form: engineering scale letters, five significant
// digits at most, no padding zeros, no exponent; a rounding that reaches the
// next scale takes its letter.
TEST(NumberFieldTest, ReportTextIsTheEngineeringFormWithFiveDigits)
{
    const std::pair<double, const char*> cases[] = {
        {8.46e-05, "84.6u"},
        {0.60920662, "609.21m"},
        {4.5382448, "4.5382"},
        {0.27842473, "278.42m"},
        {100e-6, "100u"},
        {230.0, "230"},
        {100e3, "100k"},
        {0.9999996, "1"},
        {999.9996e-6, "1m"},
        {-4.7e-3, "-4.7m"},
        {0.0, "0"},
        {12345678.0, "12.346meg"},
        {2.2e-9, "2.2n"},
        {kNoValue, ""},
    };
    for (const auto& [value, text] : cases)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(ReportText(value), text);
        if (value != kNoValue)
        {
            EXPECT_NEAR(doubleEx(std::string_view(text)).GetValue(), value, std::fabs(value) * 5e-5);
        }
    }
}

} // namespace
} // namespace toroxa
