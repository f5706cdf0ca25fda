#pragma once
// The toolkit's own complaints during a GUI test: every CRITICAL and WARNING
// message that GLib logs in the process (GTK's "Gtk-CRITICAL" among them) is
// counted and kept, then written to stderr as before. A GTK critical means
// the program handed GTK something it could not lay out or draw; the harness
// fails the step in which one appears.

#include <cstddef>
#include <string>
#include <vector>

namespace toroxa::test
{

struct SGtkLogCounts
{
    std::size_t criticals = 0;
    std::size_t warnings = 0;
};

/// Starts counting (once per process; later calls do nothing). The default
/// writer still prints every message, and G_DEBUG=fatal-criticals still
/// stops at the first critical.
void WatchGtkLog();

/// The counts since WatchGtkLog.
SGtkLogCounts GtkLogCounts();

/// The criticals from the given count on, each as "<domain>-CRITICAL: <text>"
/// (the first few of them only).
std::vector<std::string> GtkCriticalsFrom(std::size_t first);
/// The same for the warnings ("<domain>-WARNING: <text>").
std::vector<std::string> GtkWarningsFrom(std::size_t first);

} // namespace toroxa::test
