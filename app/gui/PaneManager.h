#pragma once
// The main window's docking manager: wxAUI's, with the centre window kept
// usable while a dock's sash is dragged. wxAUI lets a dock grow over the
// whole centre; the MDI notebook there, given a height below its tabs',
// makes GTK lay out and draw its parts at negative sizes.

#include <wx/aui/framemanager.h>

namespace toroxa
{

class CPaneManager : public wxAuiManager
{
public:
    /// centreLeast: the least size the centre pane keeps.
    explicit CPaneManager(wxSize centreLeast);

private:
    /// Runs before wxAUI's own handling of a mouse event: while a dock's
    /// sash is dragged, the pointer's position is held where the centre
    /// keeps its least size.
    void KeepCentre(wxMouseEvent& event);
    /// The frame resized: the panes laid out again, drawn with the next paint.
    void LayOutOnSize(wxSizeEvent& event);
    const wxAuiPaneInfo* CentrePane() const;

    wxSize m_centreLeast;
};

} // namespace toroxa
