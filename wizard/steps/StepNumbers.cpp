#include "wizard/steps/StepNumbers.h"

#include "catalogue/DoubleEx.h"
#include "util/TextHelpers.h"

#include <cstdio>

namespace toroxa
{

SNumberRead ReadStepNumber(const std::string& text, bool zeroAllowed, bool longUnitInvalid)
{
    SNumberRead read;
    const std::string trimmed = Trim(text);
    if (trimmed.empty())
        return read;
    read.state = NumberText::Invalid;
    CZtDoubleEx number;
    if (!number.Parse(trimmed) || number.HasUnrecognisedSuffix() || !number.HasValue())
        return read;
    read.value = number.GetValue();
    read.longUnit = number.Unit().size() > 1;
    if (read.value != read.value || read.value < 0.0)
        return read;
    if (!zeroAllowed && number.IsNearlyEqual(0.0))
        return read;
    if (read.longUnit && longUnitInvalid)
        return read;
    read.state = NumberText::Valid;
    return read;
}

std::string PrintStepNumber(double value)
{
    return CZtDoubleEx(value).FormatText();
}

std::string PrintGeneral(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

bool DiffersFromStored(const std::string& text, double stored)
{
    const SNumberRead read = ReadStepNumber(text, true, false);
    if (read.state != NumberText::Valid)
        return true;
    return !CZtDoubleEx(read.value).IsNearlyEqual(stored);
}

} // namespace toroxa
