#pragma once
// The main window's docking manager: wxAUI's, with the centre window kept
// usable while a dock's sash is dragged. wxAUI lets a dock grow over the
// whole centre; the MDI notebook there, given a height below its tabs',
// makes GTK lay out and draw its parts at negative sizes.
//
// A pane's windows change parents as it floats and docks: GTK takes them
// down (unrealises them) with the old parent and builds them again only
// when they are shown in the new one. GTK's overlay scroll bars leave a
// handler on a scrolled window's scroll position when it is taken down,
// and a scroll position that moves in between (a list scrolled to its
// last line, laid out at the floating window's size before that window is
// shown) runs it on the scroll bar that is gone: five GTK criticals. The
// windows of a pane therefore keep GTK's fixed scroll bars, which leave no
// such handler.

#include <wx/aui/framemanager.h>

namespace toroxa
{

class CPaneManager : public wxAuiManager
{
public:
    /// centreLeast: the least size the centre pane keeps.
    explicit CPaneManager(wxSize centreLeast);

    /// wxAuiManager's AddPane; in a pane that can float, every scrolled
    /// window of the pane's window, now or made later, keeps fixed scroll
    /// bars.
    using wxAuiManager::AddPane;
    bool AddPane(wxWindow* window, const wxAuiPaneInfo& paneInfo);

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
