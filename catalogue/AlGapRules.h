#pragma once
// The rules every writer of a part's AL/gap rows keeps (the AL/gap form, the
// controller's saves, the importer of makers' tables), and the words a
// refusal names its row and cause in.
//
// A row is judged as the catalogue stores it (CatalogueNumber): its AL and
// gap finite, the AL within 1 to 100000 nH, the gap 0 (no gap) or within
// 0.005 to 10 mm and not longer than the part's window height, where the
// writer knows it (the gap cut in the centre post of a pair of cores cannot
// exceed the window beside it); one AL per gap; a row with a gap below the part's AL
// without gap (a design leaves a row that is not out); the AL falling as
// the gap grows. A row is judged against the rows designs follow: the
// makers' and the users' (and the AL without gap); the gap model's computed
// rows constrain nothing, and those a write leaves out of line go with it.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace toroxa
{

class CAlGapValues;

/// The AL a row may hold, nH per turn squared.
inline constexpr double kAlGapAlMin = 1.0;
inline constexpr double kAlGapAlMax = 100000.0;
/// The gaps a row may hold besides 0, mm: from a ground face's flatness to
/// the widest spacer a set takes.
inline constexpr double kAlGapGapMin = 0.005;
inline constexpr double kAlGapGapMax = 10.0;

struct SAlGapRow
{
    double al = 0.0;  ///< nH per turn squared
    double gap = 0.0; ///< total gap, mm; 0: no gap
};

/// What a refused row is judged against.
enum class AlGapOther
{
    None,     ///< the row alone
    Written,  ///< another row of the same write (otherRow)
    Stored,   ///< a row the part holds already
    Ungapped, ///< the AL without gap the writer gave (a table's, the part's own)
    Window,   ///< the part's window height (otherValues.gap)
};

/// One refused row of a write.
struct SAlGapFault
{
    std::size_t row = 0; ///< index into the rows written
    int code = 0;        ///< its cause, one of status::kAlGapNotFinite to kAlGapNotFalling
    AlGapOther other = AlGapOther::None;
    std::size_t otherRow = 0; ///< Written: its index into the rows written
    SAlGapRow otherValues;    ///< the row (Ungapped: the AL) it is judged against
};

/// The faults of rows written to one part in one material, each row refused
/// once, in the order of the rows. stored are the rows the part holds (a
/// written row takes the place of the stored row of its gap); ungapped an AL
/// without gap the writer gives in place of the rows' own. Of two rows at
/// one gap the later is refused; where a written row and a stored one break
/// a rule together, the written row is refused; stored rows alone are not
/// judged. windowHeight (mm), where given, bounds the gaps written.
std::vector<SAlGapFault> AlGapFaults(const std::vector<SAlGapRow>& written,
                                     const std::vector<SAlGapRow>& stored = {},
                                     std::optional<double> ungapped = std::nullopt,
                                     std::optional<double> windowHeight = std::nullopt);

/// Of others (the part's computed rows), those out of line with the rows
/// held (the rows designs follow, as the part will hold them): at a held
/// row's gap, not below the held AL without gap, or not falling as the gap
/// grows together with a held row. Their indexes, rising.
std::vector<std::size_t> AlGapRowsOutOfLine(const std::vector<SAlGapRow>& held,
                                            const std::vector<SAlGapRow>& others);

/// The rows of values that designs follow and a written row is judged
/// against: all but the gap model's rows with a gap.
std::vector<SAlGapRow> AlGapRowsFollowed(const CAlGapValues& values);

/// A row as refusals name it: "AL 300 nH at gap -0.15 mm", "AL 2000 nH
/// without gap".
std::string AlGapRowText(const SAlGapRow& row);

/// Names a written row by its index ("row 2", "line 14").
using AlGapRowName = std::function<std::string(std::size_t)>;

/// The cause of a fault in the catalogue's words: what of the row breaks
/// which rule, and the row it is judged against (named by name when written,
/// as the part's stored row, or as ungappedName).
std::string AlGapCause(const SAlGapFault& fault, const std::vector<SAlGapRow>& written,
                       const AlGapRowName& name,
                       const std::string& ungappedName = "the AL without gap given");

/// The refusal as told: "row 2 (AL 300 nH at gap -0.15 mm): <cause>".
std::string AlGapRefusal(const SAlGapFault& fault, const std::vector<SAlGapRow>& written,
                         const AlGapRowName& name);

} // namespace toroxa
