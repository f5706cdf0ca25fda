#pragma once
// How the printed pages of the results window are laid out, without a
// printer: the margins a page keeps and how the model view's lines are cut
// to the page's width.

#include <cstddef>
#include <string>
#include <vector>

namespace toroxa
{

/// The margin of a printed page where the page setup gives none.
inline constexpr int kDefaultPrintMarginMm = 10;

/// A page's four margins in millimetres.
struct SPrintMarginsMm
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const SPrintMarginsMm&) const = default;
};

/// The margins a page prints with: the page setup's, each side it leaves at
/// zero (or below) kDefaultPrintMarginMm, so that nothing touches the
/// paper's edge.
SPrintMarginsMm PrintMargins(const SPrintMarginsMm& pageSetup);

/// The lines as printed on a page width characters wide (at least one):
/// a longer line breaks at its last blank within the width, the broken-off
/// part indented by two blanks; a word longer than the width is cut at its
/// last place within the width that is not inside a number ("0.765082" is
/// never cut), and inside one only when the number alone is wider than the
/// page. A cut never falls inside a UTF-8 sequence.
std::vector<std::string> PrintedLines(const std::vector<std::string>& lines, std::size_t width);

} // namespace toroxa
