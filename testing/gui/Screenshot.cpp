#include "testing/gui/Screenshot.h"

#include <wx/display.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <dlfcn.h>
#include <filesystem>

namespace toroxa::test
{

std::string ScreenshotPath(const std::string& name)
{
    std::filesystem::path path = std::filesystem::path(TOROXA_SCREENSHOT_DIR) / name;
    if (!path.has_extension())
        path += ".png";
    return path.string();
}

bool WriteScreenshot(wxWindow* window, const std::string& name)
{
    if (!window)
        return false;
    // Redrawn with GTK's next frames, after the layout of windows just made
    // (painting at once would draw them unsized).
    window->Refresh();
    wxStopWatch watch;
    while (watch.Time() < 500)
    {
        wxYield();
        wxMilliSleep(10);
    }
    const std::string path = ScreenshotPath(name);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    // The X server's own pixels of the window's area, read through GDK (a
    // screen device context may hand back an earlier picture).
    using RootWindow = void* (*)();
    using FromWindow = void* (*)(void*, int, int, int, int);
    using SavePixbuf = int (*)(void*, const char*, const char*, void**, ...);
    using Unref = void (*)(void*);
    const auto root = reinterpret_cast<RootWindow>(::dlsym(RTLD_DEFAULT, "gdk_get_default_root_window"));
    const auto grab = reinterpret_cast<FromWindow>(::dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_from_window"));
    const auto save = reinterpret_cast<SavePixbuf>(::dlsym(RTLD_DEFAULT, "gdk_pixbuf_save"));
    const auto unref = reinterpret_cast<Unref>(::dlsym(RTLD_DEFAULT, "g_object_unref"));
    if (!root || !grab || !save || !unref)
        return false;
    // Only what lies on the screen: under a window manager a maximised
    // frame's rectangle starts below its title bar yet keeps the screen's
    // height, and the rows past the screen's edge would come out black.
    const wxRect area = window->GetScreenRect().Intersect(wxDisplay(window).GetGeometry());
    if (area.IsEmpty())
        return false;
    void* pixels = grab(root(), area.GetLeft(), area.GetTop(), area.GetWidth(), area.GetHeight());
    if (!pixels)
        return false;
    const bool written = save(pixels, path.c_str(), "png", nullptr, nullptr) != 0;
    unref(pixels);
    return written;
}

} // namespace toroxa::test
