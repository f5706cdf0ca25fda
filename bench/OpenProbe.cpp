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
        // Each open is timed from the call until the program is idle with
        // the results shown: the open's step switch runs as a posted event,
        // which a loop inside this one would never run.
        Bind(wxEVT_IDLE, &COpenProbe::OnIdle, this);
        return true;
    }

    void StartOpen()
    {
        m_start = std::chrono::steady_clock::now();
        m_cpuStart = std::clock();
        m_shownOnce = false;
        m_waiting = OpenDocumentFile(wxString::FromUTF8(m_project)) != nullptr;
        if (!m_waiting)
            Finish("open_probe: the project did not open");
    }

    void OnIdle(wxIdleEvent& event)
    {
        event.Skip();
        // The first open once the start-up is done: a few idle times in a
        // row with nothing to do.
        if (m_walls.empty() && !m_waiting && !m_started)
        {
            m_quietIdles = Pending() ? 0 : m_quietIdles + 1;
            if (m_quietIdles < 3)
            {
                event.RequestMore();
                return;
            }
            m_started = true;
            CallAfter([this] { StartOpen(); });
            return;
        }
        if (!m_waiting)
            return;
        // Shown at one idle time, and nothing new to do at the next.
        if (GetStepState().currentStep != toroxa::kResultsStep + 1 || !m_shownOnce || Pending())
        {
            m_shownOnce = GetStepState().currentStep == toroxa::kResultsStep + 1;
            event.RequestMore();
            return;
        }
        m_waiting = false;
        const double wall =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count();
        const double cpu = 1000.0 * static_cast<double>(std::clock() - m_cpuStart) / CLOCKS_PER_SEC;
        std::cout << "open " << m_walls.size() + 1 << ": " << wall << " ms to idle (" << cpu
                  << " ms of the program's CPU time)\n";
        m_walls.push_back(wall);
        m_cpus.push_back(cpu);
        if (static_cast<int>(m_walls.size()) < m_rounds)
            CallAfter([this] { StartOpen(); });
        else
            Finish("median of " + std::to_string(m_walls.size()) +
                   " opens: " + std::to_string(Median(m_walls)) + " ms to idle (" +
                   std::to_string(Median(m_cpus)) + " ms of the program's CPU time)");
    }

    void Finish(const std::string& line)
    {
        std::cout << line << '\n';
        CallAfter(
            [this]
            {
                if (wxWindow* top = GetTopWindow())
                    top->Close(true);
                else
                    ExitMainLoop();
            });
    }

    std::string m_project;
    int m_rounds = 5;
    bool m_waiting = false;
    bool m_started = false;
    int m_quietIdles = 0;
    bool m_shownOnce = false;
    std::chrono::steady_clock::time_point m_start;
    std::clock_t m_cpuStart = 0;
    std::vector<double> m_walls;
    std::vector<double> m_cpus;
};

} // namespace

wxIMPLEMENT_APP(COpenProbe);
