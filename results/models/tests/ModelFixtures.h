#pragma once
// Components, scratch folders, environments and a fixed clock for the
// model-file tests and the tests of the projects that write models.

#include "model/InductorComponent.h"
#include "model/TransformerComponent.h"
#include "results/models/ModelFolder.h"

#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace toroxa::test
{

/// A folder removed at the end of its scope.
class CScratchFolder
{
public:
    CScratchFolder();
    ~CScratchFolder();
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

/// An environment with only the given variables.
EnvironmentLookup FakeEnvironment(std::map<std::string, std::string> values);

/// The whole contents of a file ("" when it cannot be read).
std::string ReadFileBytes(const std::filesystem::path& path);

/// 14:05:09 on Monday 3 March 2025.
std::tm FixedTime();

/// An E core: 50 mm path, 60 mm² cross-section, Br 0.1 T, BMax 0.35 T, Hc 16 A/m.
CCore MakeECore();
/// A toroid: outer diameter 25 mm, inner 15 mm, path 60.18 mm, 48.93 mm².
CCore MakeToroidCore();

struct SWindingSpec
{
    int turns = 0;
    double resistance = 0.0;
};

/// A transformer with the given primary, secondaries and optional reset winding.
CTransformerComponent MakeTransformer(const std::string& name, int kind, SWindingSpec primary, double leakage,
                                      const std::vector<SWindingSpec>& secondaries,
                                      const SWindingSpec* reset = nullptr, double gap = 1e-9);

/// The flyback of the worked example (FB1).
CTransformerComponent MakeFB1();

/// An inductor with one winding (turns, resistance) unless turns < 0.
CInductorComponent MakeInductor(const std::string& name, int turns, double resistance, double gap,
                                const CCore& core);

} // namespace toroxa::test
