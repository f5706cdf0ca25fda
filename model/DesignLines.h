#pragma once
// The lines the design engines write for the user (why a design misses or
// fails, and what to change) as a caller of the design driver sees them. A
// recorder open around a driver call keeps every line the engines write on
// its thread meanwhile; the box that refuses a design shows its status text
// with the reasons the recorder kept.

#include <string>
#include <vector>

namespace toroxa
{

/// Keeps the engines' lines written on this thread while it lives. Recorders
/// nest: each open one sees every line. A holding recorder also keeps them
/// from the output window while it lives (its caller shows them or leaves
/// them to a later call that writes them again).
class CDesignLineRecorder
{
public:
    enum class Route
    {
        Shown,
        Held
    };
    explicit CDesignLineRecorder(Route route = Route::Shown);
    ~CDesignLineRecorder();
    CDesignLineRecorder(const CDesignLineRecorder&) = delete;
    CDesignLineRecorder& operator=(const CDesignLineRecorder&) = delete;

    /// The lines in the order written, with their prefix ("WARNING: ...").
    const std::vector<std::string>& Lines() const { return m_lines; }
    /// The warning lines without their prefix, each once: why the design
    /// misses or failed and what to change.
    std::vector<std::string> Reasons() const;
    /// The lines the output window shows of the design: the engines' lines
    /// and the texts of the WARNING and ERROR status codes noted
    /// (NoteStatus), in the order they came.
    const std::vector<std::string>& Shown() const { return m_shown; }
    /// A status code the design reported: a WARNING or ERROR code's text
    /// joins Shown (progress and INFO codes say how the work goes, not what
    /// the design is).
    void NoteStatus(unsigned code);

    /// Hands a line the engines wrote to every recorder open on this thread;
    /// false when one of them holds it back from the output window.
    static bool Record(const std::string& line);

private:
    std::vector<std::string> m_lines;
    std::vector<std::string> m_shown;
    CDesignLineRecorder* m_outer = nullptr;
    bool m_held = false;
};

/// The text of the box that refuses a design: the status's own text first,
/// then, after a blank line, the reasons, one a line, each starting with a
/// capital letter.
std::string RefusalText(unsigned status, const std::vector<std::string>& reasons);

} // namespace toroxa
