#pragma once
// The output window: a docking pane with a one-column list of the lines the
// status reporter, the views and start-up write. It draws the application's
// COutputLog; the context menu clears the list or copies the selected lines,
// and so does Ctrl+C.

#include "app/core/OutputLog.h"

#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/panel.h>

#include <functional>
#include <memory>

namespace toroxa
{

/// The list of the output window; Ctrl+C copies the selected lines.
class CZtListCtrl : public wxListCtrl
{
public:
    CZtListCtrl(wxWindow* parent, COutputLog& log);

    /// The selected lines, each ended by CR LF, onto the clipboard as plain
    /// text; nothing happens without a selection.
    void CopySelectionToClipboard();

    std::vector<std::size_t> GetSelectedLines() const;

private:
    void OnKeyDown(wxKeyEvent& event);

    COutputLog& m_log;
};

class CDockingListCtrlWnd : public wxPanel, public IOutputListener
{
public:
    /// showRequest shows the pane (an error line arrived); paintsAtOnce
    /// says whether a new line may paint the list at once (it may not while
    /// new windows wait for their layout: GTK would draw them unsized);
    /// without it lines always paint at once.
    CDockingListCtrlWnd(wxWindow* parent, COutputLog& log, std::function<void()> showRequest,
                        std::function<bool()> paintsAtOnce = {});
    ~CDockingListCtrlWnd() override;

    CZtListCtrl& GetList() { return *m_list; }
    int GetColumnWidth() const { return m_width.Get(); }

    // IOutputListener
    void OnLineAdded(const SOutputLine& line, std::size_t index) override;
    void OnCleared() override;
    void OnShowRequested() override;

private:
    void OnContextMenu(wxContextMenuEvent& event);

    COutputLog& m_log;
    CZtListCtrl* m_list = nullptr;
    std::unique_ptr<wxImageList> m_images;
    COutputColumnWidth m_width;
    std::function<void()> m_showRequest;
    std::function<bool()> m_paintsAtOnce;
};

} // namespace toroxa
