#include "results/models/tests/ModelFixtures.h"

#include <fstream>
#include <sstream>

#include <unistd.h>

namespace toroxa::test
{

CScratchFolder::CScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "toroxa-test-XXXXXX").string();
    m_path = ::mkdtemp(pattern.data());
}

CScratchFolder::~CScratchFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

EnvironmentLookup FakeEnvironment(std::map<std::string, std::string> values)
{
    return [values](const char* name) -> std::optional<std::string>
    {
        const auto it = values.find(name);
        if (it == values.end())
            return std::nullopt;
        return it->second;
    };
}

std::string ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::tm FixedTime()
{
    std::tm t{};
    t.tm_year = 125;
    t.tm_mon = 2;
    t.tm_mday = 3;
    t.tm_wday = 1;
    t.tm_hour = 14;
    t.tm_min = 5;
    t.tm_sec = 9;
    return t;
}

namespace
{

CMaterial MakeMaterial()
{
    CMaterial m;
    m.SetName("3C90");
    m.SetManufacturer("Ferroxcube");
    m.SetBr(0.1);
    m.SetBMax(0.35);
    m.SetHc(16.0);
    return m;
}

CWinding MakeWinding(const std::string& name, SWindingSpec spec)
{
    CWinding w;
    w.SetWindingName(name);
    w.SetTurns(static_cast<std::int16_t>(spec.turns));
    w.SetWindingResistance(spec.resistance);
    return w;
}

} // namespace

CCore MakeECore()
{
    CCore core;
    core.SetFamilyName("EE");
    core.SetManufacturer("Ferroxcube");
    core.geometry.SetManufacturerPartNumber("E25/13/7");
    core.geometry.SetMagneticPathLength(50.0);
    core.geometry.SetMinCrossSectionArea(60.0);
    core.geometry.SetWindowHeight(17.4);
    core.geometry.SetWindowWidth(6.1);
    core.SetMaterial(MakeMaterial());
    return core;
}

CCore MakeToroidCore()
{
    CCore core;
    core.SetFamilyName("TOROID");
    core.SetManufacturer("Magnetics");
    core.geometry.SetManufacturerPartNumber("T25/15/10");
    core.geometry.SetMagneticPathLength(60.18);
    core.geometry.SetMinCrossSectionArea(48.93);
    core.geometry.SetWindowHeight(25.0);
    core.geometry.SetWindowWidth(15.0);
    core.geometry.SetCoreLx(10.0);
    core.SetMaterial(MakeMaterial());
    return core;
}

CTransformerComponent MakeTransformer(const std::string& name, int kind, SWindingSpec primary, double leakage,
                                      const std::vector<SWindingSpec>& secondaries, const SWindingSpec* reset,
                                      double gap)
{
    CTransformerComponent c;
    c.SetKind(kind);
    c.SetName(name);
    c.SetCore(MakeECore());
    c.SetGap(gap);
    c.GetPrimaryWinding() = MakeWinding("P0", primary);
    c.GetPrimaryWinding().SetLeakageInductance(leakage);
    int index = 0;
    for (const SWindingSpec& s : secondaries)
        c.GetSecondaryWindings().push_back(MakeWinding("S" + std::to_string(index++), s));
    c.NumSecondaries = static_cast<int>(secondaries.size());
    if (reset)
    {
        c.ResetWindingPresent = true;
        c.SetResetWinding(MakeWinding("RESET", *reset));
    }
    return c;
}

CTransformerComponent MakeFB1()
{
    return MakeTransformer("FB1", kFlybackTransformer, {20, 0.15}, 2.5e-6, {{5, 0.02}}, nullptr, 0.4);
}

CInductorComponent MakeInductor(const std::string& name, int turns, double resistance, double gap,
                                const CCore& core)
{
    CInductorComponent c;
    c.SetName(name);
    c.SetCore(core);
    c.SetGap(gap);
    if (turns >= 0)
    {
        CWinding w;
        w.SetWindingName("Winding0");
        w.SetTurns(static_cast<std::int16_t>(turns));
        w.SetResistance(resistance);
        w.SetWindingResistance(resistance * 2.0); // the writer must take the other field
        c.Windings.push_back(w);
    }
    return c;
}

} // namespace toroxa::test
