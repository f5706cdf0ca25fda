#include "results/views/ResultsGridView.h"

#include "results/grid/GridKeys.h"
#include "results/views/ResultsGridPrintout.h"

#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/menu.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace toroxa
{
namespace
{

constexpr int kSmallestFontSize = 7;

/// A cell's list of catalogue values that also takes a typed value: the key
/// that opens the editor is the first character of the text, as in a text
/// cell (the list editor of wx would drop it).
class CListOrTypedEditor : public wxGridCellChoiceEditor
{
public:
    explicit CListOrTypedEditor(const wxArrayString& choices) : wxGridCellChoiceEditor(choices, true) {}

    void StartingKey(wxKeyEvent& event) override
    {
        const wxChar ch = event.GetUnicodeKey();
        if (ch == WXK_NONE || ch < WXK_SPACE || !Combo())
            return event.Skip();
        Combo()->SetValue(wxString(ch));
        Combo()->SetInsertionPointEnd();
    }

    wxGridCellEditor* Clone() const override { return new CListOrTypedEditor(m_choices); }
};

/// A text cell whose text fits is drawn as it is, placed by its alignment
/// from its size measured once per text and font: the shortening to fit
/// (which measures the text letter by letter at every paint) is left to
/// the texts that do not fit.
class CMeasuredTextRenderer : public wxGridCellStringRenderer
{
public:
    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool isSelected) override
    {
        const wxString text = grid.GetCellValue(row, col);
        if (text.empty() || text.find('\n') != wxString::npos ||
            attr.GetFitMode().GetEllipsizeMode() == wxELLIPSIZE_NONE)
            return wxGridCellStringRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
        const wxFont font = attr.GetFont();
        const wxSize size = TextSize(dc, font, text);
        if (size.x + 4 > rect.width)
            return wxGridCellStringRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
        wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
        SetTextColoursAndFont(grid, attr, dc, isSelected);
        // Inside the cell's border, a pixel off the edge it is aligned to.
        wxRect inside = rect;
        inside.Deflate(1);
        int hAlign = wxALIGN_LEFT;
        int vAlign = wxALIGN_TOP;
        attr.GetAlignment(&hAlign, &vAlign);
        int x = inside.x + 1;
        if (hAlign & wxALIGN_RIGHT)
            x = inside.x + inside.width - size.x - 1;
        else if (hAlign & wxALIGN_CENTRE_HORIZONTAL)
            x = inside.x + (inside.width - size.x) / 2;
        int y = inside.y + 1;
        if (vAlign & wxALIGN_BOTTOM)
            y = inside.y + inside.height - size.y - 1;
        else if (vAlign & wxALIGN_CENTRE_VERTICAL)
            y = inside.y + (inside.height - size.y) / 2;
        wxDCClipper clip(dc, inside);
        // Straight to the graphics context where there is one: the DC's own
        // DrawText measures the text again to track what it has drawn on.
        if (wxGraphicsContext* context = dc.GetGraphicsContext())
            context->DrawText(text, x, y);
        else
            dc.DrawText(text, x, y);
    }

    /// The fit of the columns and rows measures from the same sizes.
    wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) override
    {
        const wxString text = grid.GetCellValue(row, col);
        if (text.empty() || text.find('\n') != wxString::npos)
            return wxGridCellStringRenderer::GetBestSize(grid, attr, dc, row, col);
        return TextSize(dc, attr.GetFont(), text);
    }

    wxGridCellRenderer* Clone() const override { return new CMeasuredTextRenderer; }

private:
    wxSize TextSize(wxDC& dc, const wxFont& font, const wxString& text)
    {
        std::wstring key = text.ToStdWstring();
        key += L'\x1';
        key += std::to_wstring(font.GetPointSize()) + L'/' + std::to_wstring(font.GetNumericWeight()) + L'/' +
               std::to_wstring(static_cast<int>(font.GetStyle()));
        if (const auto known = m_sizes.find(key); known != m_sizes.end())
            return known->second;
        if (m_sizes.size() > 4096)
            m_sizes.clear();
        dc.SetFont(font);
        const wxSize size = dc.GetTextExtent(text);
        m_sizes.emplace(std::move(key), size);
        return size;
    }

    std::unordered_map<std::wstring, wxSize> m_sizes;
};

} // namespace

wxString CResultsGridTable::GetValue(int row, int col)
{
    return wxString::FromUTF8(m_model.Cell(row, col + 1).text);
}

CResultsGridView::CResultsGridView(wxWindow* parent, int designIndex, const wxSize& size)
    : wxGrid(parent, wxID_ANY, wxDefaultPosition, size, wxWANTS_CHARS, "ResultsGrid"),
      m_model(designIndex)
{
    SetRowLabelSize(0);
    SetColLabelSize(0);
    DisableDragColMove();
    DisableDragRowMove();
    DisableDragRowSize();
    SetDefaultCellTextColour(*wxBLACK);
    // A compact font keeps a few windings and the calculated values on screen.
    m_baseFontSize = std::max(kSmallestFontSize, GetDefaultCellFont().GetPointSize() - 1);
    SetFontSize(m_baseFontSize);
    SetDefaultCellFitMode(wxGridFitMode::Ellipsize());
    RegisterDataType(wxGRID_VALUE_STRING, new CMeasuredTextRenderer, new wxGridCellTextEditor);
    // The cursor shows only on the cells that can be edited.
    SetCellHighlightROPenWidth(0);

    Bind(wxEVT_GRID_CELL_CHANGING, &CResultsGridView::OnCellChanging, this);
    Bind(wxEVT_GRID_CELL_RIGHT_CLICK, &CResultsGridView::OnRightClick, this);
    // A closed editor's control is destroyed (the grid makes it again for
    // the next edit): GTK refuses to move a hidden child when the grid
    // scrolls and says so on the terminal.
    Bind(wxEVT_GRID_EDITOR_HIDDEN,
         [this](wxGridEvent& e)
         {
             e.Skip();
             const int row = e.GetRow();
             const int col = e.GetCol();
             CallAfter([this, row, col] { DropClosedEditor(row, col); });
         });
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        if (!ProcessKey(e.GetKeyCode(), e.GetModifiers()))
            e.Skip();
    });
    // Paste is off in the results grid (the frame forwards Ctrl+V here).
    Bind(wxEVT_MENU, [](wxCommandEvent&) {}, wxID_PASTE);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&)
        {
            if (m_canRefresh && m_canRefresh() && m_refresh)
                m_refresh();
        },
        kRefreshDesignMenuId);
}

void CResultsGridView::SetRefreshHandlers(std::function<bool()> canRefresh, std::function<void()> refresh)
{
    m_canRefresh = std::move(canRefresh);
    m_refresh = std::move(refresh);
}

bool CResultsGridView::BuildResultsGrid(IResultsDocument& document)
{
    if (!m_model.BuildResultsGrid(document))
        return false;
    ShowModel();
    return true;
}

void CResultsGridView::ShowModel()
{
    const int row = GetGridCursorRow();
    const int col = GetGridCursorCol();
    {
        wxGridUpdateLocker lock(this);
        SetTable(new CResultsGridTable(m_model), true, wxGridSelectCells);
        ApplyCellStyles();
        if (row >= 0 && col >= 0 && row < GetNumberRows() && col < GetNumberCols())
            SetGridCursor(row, col);
    }
    // The fit of F5, whatever the window's width: a narrower window scrolls
    // the grid and never shrinks its font or cuts its texts.
    FitColumnsToContents();
}

void CResultsGridView::DropClosedEditor(int row, int col)
{
    if (IsCellEditControlShown() || row < 0 || col < 0 || row >= GetNumberRows() || col >= GetNumberCols())
        return;
    const wxGridCellEditorPtr editor = GetCellAttrPtr(row, col)->GetEditorPtr(this, row, col);
    if (editor && editor->IsCreated())
        editor->Destroy();
}

void CResultsGridView::SetFontSize(int points)
{
    wxFont font = GetDefaultCellFont();
    font.SetPointSize(points);
    SetDefaultCellFont(font);
}

void CResultsGridView::ApplyCellStyles()
{
    const wxColour grey(192, 192, 192);
    wxFont bold = GetDefaultCellFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    for (int row = 0; row <= m_model.GetRowCount(); ++row)
    {
        for (int col = 1; col <= m_model.GetColCount(); ++col)
        {
            const SResultsCell& cell = m_model.Cell(row, col);
            const int c = col - 1;
            if (cell.bold || (row == 0 && !cell.text.empty()))
                SetCellFont(row, c, bold);
            if (cell.grey)
                SetCellBackgroundColour(row, c, grey);
            if (cell.bold)
                SetCellAlignment(row, c, wxALIGN_LEFT, wxALIGN_CENTRE);
            if (cell.rowSpan > 1 || cell.colSpan > 1)
                SetCellSize(row, c, cell.rowSpan, cell.colSpan);
            SetCellTextColour(row, c, cell.red ? *wxRED : *wxBLACK);
            SetReadOnly(row, c, !cell.IsEditable());
            if (cell.control == CellControl::Choice)
            {
                wxArrayString choices;
                if (cell.choices)
                    for (const std::string& choice : *cell.choices)
                        choices.Add(wxString::FromUTF8(choice));
                // The catalogue's values to pick, or a value typed and Enter:
                // the edit handler takes only what the catalogue lists.
                SetCellEditor(row, c, new CListOrTypedEditor(choices));
            }
        }
    }
}

void CResultsGridView::FitColumnsToContents()
{
    const SFitRange range = m_model.FitRange();
    const int lastRow = std::min(range.lastRow, GetNumberRows() - 1);
    const int lastCol = std::min(range.lastCol, GetNumberCols()); // table column = model column - 1
    if (lastRow < 0 || lastCol < 1)
        return;
    wxGridUpdateLocker lock(this);
    // The grid's own font: the fit sizes the columns, never the texts.
    if (GetDefaultCellFont().GetPointSize() != m_baseFontSize)
    {
        SetFontSize(m_baseFontSize);
        ApplyCellStyles();
    }
    wxClientDC dc(GetGridWindow());
    std::vector<int> widths(static_cast<std::size_t>(lastCol), 0);
    for (int row = 0; row <= lastRow; ++row)
    {
        for (int col = 1; col <= lastCol; ++col)
        {
            const SResultsCell& cell = m_model.Cell(row, col);
            if (cell.covered || cell.text.empty())
                continue;
            const int c = col - 1;
            const wxGridCellAttrPtr attr = GetCellAttrPtr(row, c);
            const wxGridCellRendererPtr renderer = attr->GetRendererPtr(this, row, c);
            const int best = renderer->GetBestWidth(*this, *attr, dc, row, c, GetRowSize(row)) + FromDIP(6);
            // A covering cell shares its width among the columns it spans.
            const int span = std::max(1, std::min(cell.colSpan, lastCol - c));
            const int share = (best + span - 1) / span;
            for (int k = c; k < c + span; ++k)
                widths[static_cast<std::size_t>(k)] = std::max(widths[static_cast<std::size_t>(k)], share);
        }
    }
    for (int c = 0; c < lastCol; ++c)
        SetColSize(c, std::max(widths[static_cast<std::size_t>(c)], GetColMinimalAcceptableWidth()));
    AutoSizeRows(false);
    ForceRefresh();
}

bool CResultsGridView::ProcessKey(int keyCode, int modifiers)
{
    const bool shift = (modifiers & wxMOD_SHIFT) != 0;
    switch (keyCode)
    {
    case WXK_F5:
        FitColumnsToContents();
        SetFocus();
        return true;
    case WXK_F1:
        // The results' help topic: the grid asks for help on itself.
        if (modifiers != wxMOD_NONE)
            return false;
        AskForHelp();
        return true;
    case WXK_HELP:
        if (shift)
        {
            AskForHelp();
            return true;
        }
        [[fallthrough]];
    case WXK_TAB:
    {
        if (GetNumberRows() == 0 || GetNumberCols() == 0)
            return true;
        const SGridCell from{std::max(0, GetGridCursorRow()), std::max(0, GetGridCursorCol())};
        const SGridCell to =
            TabMove(from, GetNumberRows() - 1, GetNumberCols() - 1, keyCode == WXK_TAB && shift);
        if (!(to == from))
        {
            SetGridCursor(to.row, to.col);
            MakeCellVisible(to.row, to.col);
        }
        return true;
    }
    case 'V':
        return (modifiers & wxMOD_CONTROL) != 0;
    case WXK_INSERT:
        return shift;
    default:
        return false;
    }
}

void CResultsGridView::AskForHelp()
{
    wxHelpEvent help(wxEVT_HELP, GetId(), wxGetMousePosition(), wxHelpEvent::Origin_Keyboard);
    help.SetEventObject(this);
    ProcessWindowEvent(help);
}

wxMenu* CResultsGridView::CreateContextMenu() const
{
    if (!m_canRefresh || !m_canRefresh())
        return nullptr;
    auto* menu = new wxMenu;
    menu->Append(kRefreshDesignMenuId, _("&Refresh Design"));
    return menu;
}

void CResultsGridView::OnRightClick(wxGridEvent& event)
{
    std::unique_ptr<wxMenu> menu(CreateContextMenu());
    if (!menu)
        return event.Skip();
    PopupMenu(menu.get(), event.GetPosition());
}

void CResultsGridView::OnCellChanging(wxGridEvent& event)
{
    // The grid never takes the text itself: the handler checks it once the
    // editor has closed, and the table then shows what the model holds.
    event.Veto();
    const int row = event.GetRow();
    const int col = event.GetCol() + 1;
    const std::string text = event.GetString().utf8_string();
    CallAfter([this, row, col, text] {
        if (m_onEdit)
            m_onEdit(row, col, text);
    });
}

wxPrintout* CResultsGridView::CreatePrintout(const wxString& title) const
{
    SGridPicture picture;
    for (int col = 0; col < GetNumberCols(); ++col)
        picture.colWidths.push_back(GetColSize(col));
    for (int row = 0; row < GetNumberRows(); ++row)
        picture.rowHeights.push_back(GetRowSize(row));
    for (int row = 0; row <= m_model.GetRowCount(); ++row)
    {
        for (int col = 1; col <= m_model.GetColCount(); ++col)
        {
            const SResultsCell& cell = m_model.Cell(row, col);
            if (cell.covered)
                continue;
            SGridPicture::SCell drawn;
            drawn.row = row;
            drawn.col = col - 1;
            drawn.rows = cell.rowSpan;
            drawn.cols = cell.colSpan;
            drawn.text = wxString::FromUTF8(cell.text);
            drawn.bold = cell.bold || (row == 0 && !cell.text.empty());
            drawn.grey = cell.grey;
            drawn.red = cell.red;
            picture.cells.push_back(std::move(drawn));
        }
    }
    for (const std::string& note : m_model.PrintNotes())
        picture.notes.push_back(wxString::FromUTF8(note));
    return new CResultsGridPrintout(title, std::move(picture));
}

} // namespace toroxa
