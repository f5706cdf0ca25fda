#include "app/gui/PaneManager.h"

#include "app/core/PaneLayout.h"

#include <wx/mdi.h>
#include <wx/window.h>

#include <dlfcn.h>

namespace toroxa
{
namespace
{

// GTK is reached through the symbols the toolkit's library already has in
// the process (the build has wxWidgets' headers, not GTK's).
void UseFixedScrollBars(wxWindow* window)
{
#ifdef __WXGTK__
    using TypeOf = std::size_t (*)();
    using IsA = int (*)(void*, std::size_t);
    using SetOverlay = void (*)(void*, int);
    static const auto scrolledType =
        reinterpret_cast<TypeOf>(::dlsym(RTLD_DEFAULT, "gtk_scrolled_window_get_type"));
    static const auto isA = reinterpret_cast<IsA>(::dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
    static const auto setOverlay =
        reinterpret_cast<SetOverlay>(::dlsym(RTLD_DEFAULT, "gtk_scrolled_window_set_overlay_scrolling"));
    void* widget = window->GetHandle();
    if (widget && scrolledType && isA && setOverlay && isA(widget, scrolledType()))
        setOverlay(widget, 0);
#else
    (void)window;
#endif
}

void UseFixedScrollBarsInside(wxWindow* window)
{
    UseFixedScrollBars(window);
    for (wxWindow* child : window->GetChildren())
        UseFixedScrollBarsInside(child);
}

} // namespace

CPaneManager::CPaneManager(wxSize centreLeast) : m_centreLeast(centreLeast)
{
    // Bound handlers run before the manager's event table.
    Bind(wxEVT_MOTION, &CPaneManager::KeepCentre, this);
    Bind(wxEVT_LEFT_UP, &CPaneManager::KeepCentre, this);
    Bind(wxEVT_SIZE, &CPaneManager::LayOutOnSize, this);
}

void CPaneManager::LayOutOnSize(wxSizeEvent& event)
{
    wxWindow* frame = GetManagedWindow();
    if (!frame || !wxDynamicCast(frame, wxMDIParentFrame))
        return event.Skip();
    // The panes are placed at once, as the manager does, but the frame is
    // drawn with its next paint instead of on the spot: a document window
    // that opens or closes resizes the frame many times in one go, and
    // each synchronous paint drew the whole frame with its grids again.
    // Not skipped: an MDI parent's client window is the panes' to place.
    DoFrameLayout();
    frame->Refresh();
}

bool CPaneManager::AddPane(wxWindow* window, const wxAuiPaneInfo& paneInfo)
{
    if (!wxAuiManager::AddPane(window, paneInfo))
        return false;
    // The centre stays in the frame.
    if (!paneInfo.IsFloatable())
        return true;
    // The windows there now, and each one made later when GTK first builds
    // it (its creation event reaches the pane's window).
    UseFixedScrollBarsInside(window);
    window->Bind(wxEVT_CREATE,
                 [](wxWindowCreateEvent& event)
                 {
                     event.Skip();
                     if (wxWindow* created = event.GetWindow())
                         UseFixedScrollBars(created);
                 });
    return true;
}

const wxAuiPaneInfo* CPaneManager::CentrePane() const
{
    for (std::size_t i = 0; i < m_panes.GetCount(); ++i)
    {
        const wxAuiPaneInfo& pane = m_panes.Item(i);
        if (pane.IsOk() && pane.IsShown() && pane.dock_direction == wxAUI_DOCK_CENTER)
            return &pane;
    }
    return nullptr;
}

void CPaneManager::KeepCentre(wxMouseEvent& event)
{
    event.Skip();
    if (m_action != actionResize)
        return;
    // A live resize lays the parts out anew with every move: the dragged
    // part is found again by its index, as the manager does.
    const wxAuiDockUIPart* part = m_actionPart;
    if (m_currentDragItem >= 0 && static_cast<std::size_t>(m_currentDragItem) < m_uiParts.GetCount())
        part = &m_uiParts.Item(static_cast<std::size_t>(m_currentDragItem));
    const wxAuiPaneInfo* centre = CentrePane();
    if (!part || part->type != wxAuiDockUIPart::typeDockSizer || !part->dock || !centre)
        return;
    DockSide side = DockSide::Bottom;
    switch (part->dock->dock_direction)
    {
    case wxAUI_DOCK_TOP:
        side = DockSide::Top;
        break;
    case wxAUI_DOCK_RIGHT:
        side = DockSide::Right;
        break;
    case wxAUI_DOCK_BOTTOM:
        side = DockSide::Bottom;
        break;
    case wxAUI_DOCK_LEFT:
        side = DockSide::Left;
        break;
    default:
        return;
    }
    // The sash's position is the pointer's less the offset at which it was
    // taken.
    if (side == DockSide::Top || side == DockSide::Bottom)
        event.m_y = SashPositionKeepingCentre(side, part->rect.y, event.m_y - m_actionOffset.y,
                                              centre->rect.height, m_centreLeast.y) +
                    m_actionOffset.y;
    else
        event.m_x = SashPositionKeepingCentre(side, part->rect.x, event.m_x - m_actionOffset.x,
                                              centre->rect.width, m_centreLeast.x) +
                    m_actionOffset.x;
}

} // namespace toroxa
