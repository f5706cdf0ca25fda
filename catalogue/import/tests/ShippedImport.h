#pragma once
// The shipped catalogue as the importer reads it from its data files
// (TOROXA_CATALOGUE_DATA_DIR), read once per test program.

#include "catalogue/import/Importer.h"

namespace toroxa::import
{

inline const ImportResult& ShippedImport()
{
    static const ImportResult result = RunImport(TOROXA_CATALOGUE_DATA_DIR);
    return result;
}

} // namespace toroxa::import
