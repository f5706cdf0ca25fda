#pragma once
// What step 2 says when the insulation material a design or its template
// names is not in the catalogue (deleted in the insulation editor, or never
// entered): the step selects no other material in its place, and the store
// refuses until one is chosen.

#include "catalogue/StorableText.h"

#include <string>

namespace toroxa
{

/// The design's own material is gone from the catalogue.
inline std::string GoneInsulationNote(const std::string& name)
{
    if (name.empty())
        return {};
    return "The insulation material " + name +
           " this design uses is no longer in the catalogue: choose another material.";
}

/// The template's material is not in the catalogue: the note names the
/// template file it was read from (TemplateProperties::file), as every
/// line of a template's value does.
inline std::string TemplateInsulationNote(const std::string& name, const std::string& file)
{
    if (name.empty())
        return {};
    const std::string where =
        file.empty() ? "the design template" : "the design template " + VisibleText(file, std::string::npos);
    return "The insulation material " + VisibleText(name) + " of " + where +
           " is not in the catalogue: choose a material (or enter it with Tools > Data Entry > Insulation).";
}

} // namespace toroxa
