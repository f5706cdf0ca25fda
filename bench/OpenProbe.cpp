// File > Open of a small project, timed in the running program: the
// program starts as StartupProbe.cpp does, opens the project named by the
// first argument again and again (as the File > Open dialog's choice does),
// and prints for each open the time until the program is idle and the
// program's own CPU time meanwhile, then their medians, and closes. A name
// that does not exist yet is first written as a project of two finished
// power transformer designs (the design and a modified copy). Run it under
// a virtual X server with a private user folder (XDG_CONFIG_HOME and
// XDG_DATA_HOME of a new folder), e.g.
//   xvfb-run -a build/ci/bench/open_probe /tmp/two-designs.frx 9

#include "app/gui/FerrodynApp.h"
#include "app/project/ProjectDocument.h"
#include "model/DesignKinds.h"
#include "testing/designs/TestDesigns.h"

#include <wx/frame.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace
{

/// Writes a project of two finished power transformer designs; false when
/// it cannot.
bool WriteTwoDesignProject(const std::filesystem::path& path)
{
    toroxa::CProjectDocument project;
    project.GetWizardState().designKind = toroxa::kPowerTransformer;
    project.GetWizardState().reachedStep = toroxa::kResultsStep;
    for (int slot = 0; slot < 2; ++slot)
    {
        toroxa::test::SFinishedDesign design = toroxa::test::FinishedDesign("power");
        design.component->SetName(slot == 0 ? "TwoDesigns" : "TwoDesigns_Modified1");
        project.SetDesign(slot, std::move(design.component), std::move(design.report));
    }
    return project.OnSaveDocument(path).Ok();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

class COpenProbe : public toroxa::CFerrodynApp
{
    bool WantsSplash() const override { return false; }

    bool OnInit() override
    {
        if (argc < 2)
        {
            std::cerr << "usage: open_probe <project.frx> [rounds]\n";
            return false;
        }
        m_project = argv[1].utf8_string();
        m_rounds = argc > 2 ? std::max(1, std::atoi(argv[2].utf8_string().c_str())) : 5;
        if (!std::filesystem::exists(m_project) && !WriteTwoDesignProject(m_project))
        {
            std::cerr << "open_probe: " << m_project << " cannot be written\n";
            return false;
        }
        if (!CFerrodynApp::OnInit())
            return false;
        CallAfter([this] { Measure(); });
        return true;
    }

    // Runs the events and idle work an open leaves until none is left.
    static void RunToIdle()
    {
        for (int round = 0; round < 1000; ++round)
        {
            if (wxTheApp->Pending())
                wxTheApp->Dispatch();
            else if (!wxTheApp->ProcessIdle())
                break;
        }
    }

    void Measure()
    {
        RunToIdle();
        std::vector<double> walls;
        std::vector<double> cpus;
        for (int round = 0; round < m_rounds; ++round)
        {
            const auto start = std::chrono::steady_clock::now();
            const std::clock_t cpuStart = std::clock();
            const bool opened = OpenDocumentFile(wxString::FromUTF8(m_project)) != nullptr;
            RunToIdle();
            const double wall =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            const double cpu = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
            if (!opened)
            {
                std::cerr << "open_probe: " << m_project << " did not open\n";
                break;
            }
            std::cout << "open " << round + 1 << ": " << wall << " ms to idle (" << cpu
                      << " ms of the program's CPU time)\n";
            walls.push_back(wall);
            cpus.push_back(cpu);
        }
        std::cout << "median of " << walls.size() << " opens: " << Median(walls) << " ms to idle ("
                  << Median(cpus) << " ms of the program's CPU time)\n";
        if (wxWindow* top = GetTopWindow())
            top->Close(true);
        else
            ExitMainLoop();
    }

    std::string m_project;
    int m_rounds = 5;
};

} // namespace

wxIMPLEMENT_APP(COpenProbe);
