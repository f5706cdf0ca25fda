#pragma once
// Design templates: INI files of default values, one per design kind, in
// the folder "Templates" beside the program (an installed program also looks
// in <install root>/share/toroxa/Templates). Section "TEMPLATE_PROP"; the
// keys keep their historical spellings (CURRENT_DESNSITY, BOBIN_THICK,
// PARALEL_CORES).
//
// Applying a template stores its texts in the document and sets seven
// values of a new design's component: wire standard, Kadj, width, bobbin
// thickness, strand factor, winding layout and parallel cores. A missing
// file, section or key, or an empty value, leaves the component's value as
// it is; a number that does not parse is reported and leaves it too. A
// design read from a project file keeps its own seven values.

#include "model/MagComponent.h"
#include "ports/NumberField.h"
#include "ports/TemplateValues.h"

#include <filesystem>
#include <string>
#include <vector>

namespace toroxa
{

inline constexpr const char* kTemplateSection = "TEMPLATE_PROP";
inline constexpr const char* kTemplateFolderName = "Templates";

/// A template as read: every key's value ("" when missing or empty).
struct SDesignTemplate
{
    std::filesystem::path file; ///< empty when no template file was found
    std::string designType;     ///< DESIGN_TYPE (read, not used)
    TemplateProperties values;
};

/// "POWERTRANSFORMER.frt", "FORWARDTRANSFORMER.frt" (kinds 1 and 2),
/// "FLYBACKTRANSFORMER.frt", "INDUCTOR.frt"; empty for any other kind.
std::string TemplateFileName(int kind);

/// <program folder>/Templates, then <install root>/share/toroxa/Templates.
std::vector<std::filesystem::path> DefaultTemplateFolders();

/// The first folder's file of the kind that exists; empty when none does.
std::filesystem::path FindTemplateFile(int kind, const std::vector<std::filesystem::path>& folders);

/// Reads the keys of a template file (all empty when file is empty or unreadable).
SDesignTemplate ReadDesignTemplate(const std::filesystem::path& file);

/// Stores the template's texts into texts (every text overwritten) and, when
/// slot0 is not null, applies the seven component keys to it. Returns one
/// line per value that could not be used.
std::vector<std::string> ApplyDesignTemplate(const SDesignTemplate& designTemplate, TemplateProperties& texts,
                                             CMagComponent* slot0);

/// Where the template's seven design values differ from a design's, one
/// entry each: "wire standard AWG, not SWG", "Kadj 1, not 0.9". Values the
/// template leaves empty or that are no number are not compared.
std::vector<std::string> TemplateDifferences(const TemplateProperties& values, const CMagComponent& design);

/// The PARALEL_CORES rule: a whole number from 1 to kMostParallelCores
/// (model/MagComponent.h), read as a typed whole number is
/// (ReadWholeNumber); "2.5", "3x", "two" and "9" are refused.
SWholeNumberRead ParallelCoresFromText(const std::string& text);

} // namespace toroxa
