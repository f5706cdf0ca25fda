#pragma once
// Designs and files for the project tests; the scratch folders, environments
// and clock are those of the model-file tests.

#include "app/project/ProjectDocument.h"
#include "results/models/tests/ModelFixtures.h"

#include <filesystem>
#include <string>

namespace toroxa::test
{

/// A core with every record filled: material with two loss points of three
/// pairs, AL/gap values, bobbin and geometry.
CCore MakeFullCore(const std::string& family);
/// A winding with results, wire, insulation and turns per layer.
CWinding MakeFullWinding(const std::string& name, int turns, double resistance);
/// A transformer of the kind with a primary, secondaries, optional reset
/// winding and results; its name is name.
std::unique_ptr<CTransformerComponent> MakeFullTransformer(int kind, const std::string& name, int secondaries,
                                                           bool reset);
std::unique_ptr<CInductorComponent> MakeFullInductor(const std::string& name);
/// A report with one winding entry per winding.
std::unique_ptr<CTransformerManufactureReport> MakeTransformerReport(int windings);
std::unique_ptr<InductorManufactureReport> MakeInductorReport();

/// A document with designs of the kind in slots 0..count-1 at the step.
void FillDocument(CProjectDocument& document, int kind, int reachedStep, int count);

/// Writes a template file for a kind with the given key lines into folder.
void WriteTemplate(const std::filesystem::path& folder, int kind, const std::string& keyLines);

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

} // namespace toroxa::test
