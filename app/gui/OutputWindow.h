#pragma once
// The output window: a docking pane with a one-column list of the lines the
// status reporter, the views and start-up write. It draws the application's
// COutputLog, each line broken into rows at the window's width (COutputRows);
// the context menu clears the list, copies the selected lines (and so does
// Ctrl+C) and docks the pane again when it floats.

#include "app/core/OutputLog.h"

#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/panel.h>

#include <chrono>
#include <functional>
#include <memory>

namespace toroxa
{

/// The list of the output window; Ctrl+C copies the selected lines.
class CZtListCtrl : public wxListCtrl
{
public:
    CZtListCtrl(wxWindow* parent, COutputLog& log, const COutputRows& rows);

    /// The selected lines, each ended by CR LF, onto the clipboard as plain
    /// text; nothing happens without a selection.
    void CopySelectionToClipboard();

    /// The log lines of the selected rows, each once.
    std::vector<std::size_t> GetSelectedLines() const;

private:
    void OnKeyDown(wxKeyEvent& event);

    COutputLog& m_log;
    const COutputRows& m_rows;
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
    const COutputRows& GetRows() const { return m_rows; }
    int GetColumnWidth() const;

    /// Shown in the context menu while the pane floats; docks it again.
    void SetDockHandler(std::function<bool()> isFloating, std::function<void()> dock);

    // IOutputListener
    void OnLineAdded(const SOutputLine& line, std::size_t index) override;
    void OnCleared() override;
    void OnShowRequested() override;

private:
    void OnContextMenu(wxContextMenuEvent& event);
    void InsertRows(const std::vector<std::string>& rows, std::size_t firstRow);
    void ShowLastRow();
    /// The lines added since the last call fitted, scrolled to and painted;
    /// last: the call after the burst, which ends it.
    void ShowBatch(bool last = true);
    /// The list's width changed: the rows are made anew after the event.
    void OnListSize(wxSizeEvent& event);
    void RebuildRows();
    void FitColumn();

    COutputLog& m_log;
    COutputRows m_rows;
    CZtListCtrl* m_list = nullptr;
    std::unique_ptr<wxImageList> m_images;
    std::function<void()> m_showRequest;
    std::function<bool()> m_paintsAtOnce;
    std::function<bool()> m_isFloating;
    std::function<void()> m_dock;
    bool m_rebuildPending = false;
    bool m_showPending = false;
    std::chrono::steady_clock::time_point m_batchStart;
    static constexpr std::chrono::milliseconds kBatchWait{200};
};

} // namespace toroxa
