#include "ports/NumberField.h"

#include "util/TextHelpers.h"

#include <cmath>

namespace toroxa
{

SNumberRead ReadNumber(std::string_view text, const SNumberRule& rule)
{
    SNumberRead read;
    const std::string_view trimmed = TrimView(text);
    if (trimmed.empty())
        return read;
    read.state = NumberState::Invalid;
    CZtDoubleEx number;
    if (!number.Parse(trimmed) || !number.HasValue() ||
        (rule.refuseUnknownSuffix && number.HasUnrecognisedSuffix()))
        return read;
    read.value = number.GetValue();
    read.longUnit = number.Unit().size() > 1;
    const double value = read.value;
    if ((rule.refuseNan && std::isnan(value)) || (rule.refuseInfinity && std::isinf(value)) ||
        (rule.refuseNegative && value < 0.0) || (rule.refuseZero && NearlyEqual(value, 0.0)) ||
        (rule.refuseLongUnit && read.longUnit))
        return read;
    read.state = NumberState::Valid;
    return read;
}

std::string FieldText(double value)
{
    return CZtDoubleEx(value, 5).FormatText();
}

std::string GeneralText(double value)
{
    return FormatGeneral(value, 6);
}

bool NearlyEqual(double a, double b)
{
    return std::fabs(a - b) <= kNearlyEqualBound;
}

bool DiffersFrom(std::string_view text, const SNumberRule& rule, double stored)
{
    const SNumberRead read = ReadNumber(text, rule);
    return !read.IsValid() || !NearlyEqual(read.value, stored);
}

void CNumberField::SetText(std::string text)
{
    m_text = std::move(text);
    m_read = ReadNumber(m_text, m_rule);
}

} // namespace toroxa
