#pragma once
// An owner-drawn drop-down list whose rows have several text columns,
// drawn side by side with thin separator lines (a material with its name,
// BMax, Br, Hc and temperature). The box's own items are the rows' texts
// of the text column, in the rows' sorted order; a title row set with
// AddTitleRow stays on top as row 0.

#include "controls/model/ColumnRows.h"

// wx's inline GetWidestItem reads a member through a pointer GCC cannot
// prove set; its header is a system header, yet the warning of the inlined
// code reaches every file that derives from the box.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <wx/odcombo.h>
#pragma GCC diagnostic pop

#include <string>
#include <vector>

namespace toroxa
{

class CMultiColumnComboBox : public wxOwnerDrawnComboBox
{
public:
    CMultiColumnComboBox(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, bool sorted = true);

    /// Call once, before the other operations: the number of columns, the
    /// column whose text the box's own list holds and the display column.
    void SetColumns(int columns, int textColumn = 0, int displayColumn = 0);
    /// One width per column in pixels (0 hides a column); the drop-down is
    /// as wide as their sum plus a scroll bar.
    void SetColumnWidths(const std::vector<int>& widths);
    void SetColumnAlignments(const std::vector<EColumnAlign>& alignments);
    /// Adds a row of one text per column at its sorted place; its index, or
    /// -1 (nothing added) for a wrong count of texts.
    int AddRow(const std::vector<std::string>& texts);
    /// The column titles as the fixed row 0.
    int AddTitleRow(const std::vector<std::string>& texts);
    /// Removes every row, the title row included.
    void ResetRows();
    /// The selected row's text in a column; empty when none is selected.
    std::string GetColumnText(int column) const;
    /// Opens the drop-down list when it is closed.
    bool ShowDropDown();

    const CMultiColumnRows& Rows() const { return m_rows; }

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    wxCoord OnMeasureItemWidth(size_t item) const override;

private:
    CMultiColumnRows m_rows;
    bool m_sorted;
    int m_rowHeight = 12;
};

} // namespace toroxa
