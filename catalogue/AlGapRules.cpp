#include "catalogue/AlGapRules.h"

#include "catalogue/DbControllerInterface.h"
#include "catalogue/DoubleEx.h"
#include "catalogue/StatusCodes.h"

#include <algorithm>
#include <cmath>

namespace toroxa
{
namespace
{

using namespace status;

std::string Figure(double value, std::string_view unit)
{
    if (std::isnan(value))
        return "not a number";
    if (std::isinf(value))
        return value > 0 ? "infinite" : "minus infinite";
    return FormatGeneral(value) + " " + std::string(unit);
}

// A row of the part as it will be held: written (index into the rows
// written) or stored.
struct SHeld
{
    SAlGapRow values;
    bool written = false;
    std::size_t index = 0;
};

SAlGapRow Rounded(const SAlGapRow& row)
{
    return {CatalogueNumber(row.al), CatalogueNumber(row.gap)};
}

SAlGapFault Fault(std::size_t row, int code, AlGapOther other, std::size_t otherRow, SAlGapRow otherValues)
{
    SAlGapFault fault;
    fault.row = row;
    fault.code = code;
    fault.other = other;
    fault.otherRow = otherRow;
    fault.otherValues = otherValues;
    return fault;
}

int RowFault(const SAlGapRow& row)
{
    if (!std::isfinite(row.al) || !std::isfinite(row.gap))
        return kAlGapNotFinite;
    if (!(row.al >= kAlGapAlMin && row.al <= kAlGapAlMax))
        return kAlGapAlOutOfRange;
    if (!(row.gap == 0.0 || (row.gap >= kAlGapGapMin && row.gap <= kAlGapGapMax)))
        return kAlGapGapOutOfRange;
    return 0;
}

class CJudge
{
public:
    CJudge(const std::vector<SAlGapRow>& written, const std::vector<SAlGapRow>& stored)
        : m_refused(written.size(), false)
    {
        for (const SAlGapRow& row : written)
            m_written.push_back(Rounded(row));
        for (const SAlGapRow& row : stored)
            if (RowFault(Rounded(row)) != kAlGapNotFinite)
                m_stored.push_back(Rounded(row));
    }

    // Each row alone and against the part's window, then the rows of one gap.
    void JudgeRows(std::optional<double> windowHeight)
    {
        for (std::size_t i = 0; i < m_written.size(); ++i)
            if (const int code = RowFault(m_written[i]))
                Refuse(Fault(i, code, AlGapOther::None, 0, {}));
            else if (windowHeight && *windowHeight > 0 && m_written[i].gap > CatalogueNumber(*windowHeight))
                Refuse(Fault(i, kAlGapGapOutOfRange, AlGapOther::Window, 0,
                             {0.0, CatalogueNumber(*windowHeight)}));
        for (std::size_t i = 0; i < m_written.size(); ++i)
            for (std::size_t j = 0; j < i && !m_refused[i]; ++j)
                if (!m_refused[j] && m_written[j].gap == m_written[i].gap)
                    Refuse(Fault(i, kAlGapGapRepeated, AlGapOther::Written, j, m_written[j]));
    }

    // The part's rows as they will be held, by rising gap: the rows written
    // that stand, the stored ones of the other gaps.
    std::vector<SHeld> Held() const
    {
        std::vector<SHeld> held;
        for (std::size_t i = 0; i < m_written.size(); ++i)
            if (!m_refused[i])
                held.push_back({m_written[i], true, i});
        for (const SAlGapRow& row : m_stored)
            if (std::none_of(held.begin(), held.end(),
                             [&](const SHeld& h) { return h.written && h.values.gap == row.gap; }))
                held.push_back({row, false, 0});
        std::stable_sort(held.begin(), held.end(),
                         [](const SHeld& a, const SHeld& b) { return a.values.gap < b.values.gap; });
        return held;
    }

    // Every row with a gap below the AL without gap: a written row that is
    // not is refused, or the written row without gap that a stored row is not
    // below.
    void JudgeBelowUngapped(std::vector<SHeld>& held, std::optional<double> given)
    {
        std::optional<SHeld> ungapped;
        if (given)
            ungapped = SHeld{{CatalogueNumber(*given), 0.0}, false, 0};
        else if (!held.empty() && held.front().values.gap == 0.0)
            ungapped = held.front();
        if (!ungapped)
            return;
        const AlGapOther kind = given               ? AlGapOther::Ungapped
                                : ungapped->written ? AlGapOther::Written
                                                    : AlGapOther::Stored;
        std::erase_if(
            held,
            [&](const SHeld& row)
            {
                if (row.values.gap == 0.0 || row.values.al < ungapped->values.al)
                    return false;
                if (row.written)
                    Refuse(Fault(row.index, kAlGapNotBelowUngapped, kind, ungapped->index, ungapped->values));
                else if (ungapped->written && !m_refused[ungapped->index])
                    Refuse(Fault(ungapped->index, kAlGapNotBelowUngapped, AlGapOther::Stored, 0, row.values));
                return true;
            });
    }

    // The AL falls as the gap grows: of two rows in turn that do not, the
    // written one is refused (the later when both are).
    void JudgeFalling(const std::vector<SHeld>& held)
    {
        const SHeld* previous = nullptr;
        for (const SHeld& row : held)
        {
            if (row.values.gap == 0.0 || (row.written && m_refused[row.index]))
                continue;
            if (previous && !(row.values.al < previous->values.al))
            {
                if (row.written)
                {
                    Refuse(FallingFault(row, *previous));
                    continue;
                }
                if (previous->written)
                    Refuse(FallingFault(*previous, row));
            }
            previous = &row;
        }
    }

    std::vector<SAlGapFault> Faults()
    {
        std::stable_sort(m_faults.begin(), m_faults.end(),
                         [](const SAlGapFault& a, const SAlGapFault& b) { return a.row < b.row; });
        return m_faults;
    }

private:
    static SAlGapFault FallingFault(const SHeld& refused, const SHeld& other)
    {
        return Fault(refused.index, kAlGapNotFalling,
                     other.written ? AlGapOther::Written : AlGapOther::Stored, other.index, other.values);
    }

    void Refuse(const SAlGapFault& fault)
    {
        m_refused[fault.row] = true;
        m_faults.push_back(fault);
    }

    std::vector<SAlGapRow> m_written;
    std::vector<SAlGapRow> m_stored;
    std::vector<bool> m_refused;
    std::vector<SAlGapFault> m_faults;
};

} // namespace

std::vector<SAlGapFault> AlGapFaults(const std::vector<SAlGapRow>& written,
                                     const std::vector<SAlGapRow>& stored, std::optional<double> ungapped,
                                     std::optional<double> windowHeight)
{
    CJudge judge(written, stored);
    judge.JudgeRows(windowHeight);
    std::vector<SHeld> held = judge.Held();
    judge.JudgeBelowUngapped(held, ungapped);
    judge.JudgeFalling(held);
    return judge.Faults();
}

std::vector<std::size_t> AlGapRowsOutOfLine(const std::vector<SAlGapRow>& held,
                                            const std::vector<SAlGapRow>& others)
{
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < others.size(); ++i)
    {
        const SAlGapRow row = Rounded(others[i]);
        if (row.gap == 0.0)
            continue;
        const bool outOfLine = std::any_of(held.begin(), held.end(),
                                           [&](const SAlGapRow& given)
                                           {
                                               const SAlGapRow h = Rounded(given);
                                               if (h.gap == 0.0)
                                                   return !(row.al < h.al);
                                               return h.gap == row.gap ||
                                                      (h.gap < row.gap && !(row.al < h.al)) ||
                                                      (h.gap > row.gap && !(row.al > h.al));
                                           });
        if (outOfLine)
            out.push_back(i);
    }
    return out;
}

std::vector<SAlGapRow> AlGapRowsFollowed(const CAlGapValues& values)
{
    std::vector<SAlGapRow> rows;
    for (std::size_t i = 0; i < values.ALValues().size() && i < values.Gaps().size(); ++i)
        if (values.Gaps()[i] == 0.0 || values.OriginOf(i) != EAlOrigin::Computed)
            rows.push_back({values.ALValues()[i], values.Gaps()[i]});
    return rows;
}

std::string AlGapRowText(const SAlGapRow& row)
{
    const std::string al = "AL " + Figure(row.al, "nH");
    return row.gap == 0.0 ? al + " without gap" : al + " at gap " + Figure(row.gap, "mm");
}

std::string AlGapCause(const SAlGapFault& fault, const std::vector<SAlGapRow>& written,
                       const AlGapRowName& name, const std::string& ungappedName)
{
    const SAlGapRow row = Rounded(written.at(fault.row));
    std::string other;
    switch (fault.other)
    {
    case AlGapOther::Written:
        other = name(fault.otherRow) + " (" + AlGapRowText(fault.otherValues) + ")";
        break;
    case AlGapOther::Stored:
        other = "the part's stored row (" + AlGapRowText(fault.otherValues) + ")";
        break;
    case AlGapOther::Ungapped:
        other = ungappedName + " (" + Figure(fault.otherValues.al, "nH") + ")";
        break;
    case AlGapOther::None:
    case AlGapOther::Window:
        break;
    }
    // A stored row out of line with the written one is written anew with it.
    const std::string anew =
        fault.other == AlGapOther::Stored ? " (give that gap its AL anew with this row)" : "";
    switch (fault.code)
    {
    case kAlGapNotFinite:
        return std::string(std::isfinite(row.al) ? "its gap" : "its AL") + " is not a finite number";
    case kAlGapAlOutOfRange:
        return "its AL of " + Figure(row.al, "nH") + " is outside " + FormatGeneral(kAlGapAlMin) + " to " +
               FormatGeneral(kAlGapAlMax) + " nH";
    case kAlGapGapOutOfRange:
        if (fault.other == AlGapOther::Window)
            return "its gap of " + Figure(row.gap, "mm") + " is longer than the part's window height of " +
                   Figure(fault.otherValues.gap, "mm") +
                   "; the gap cut in the centre post of a pair of cores cannot exceed the window height";
        return "its gap of " + Figure(row.gap, "mm") + " is neither 0 (no gap) nor within " +
               FormatGeneral(kAlGapGapMin) + " to " + FormatGeneral(kAlGapGapMax) + " mm";
    case kAlGapGapRepeated:
        return other + " gives the same gap; a part has one AL per gap";
    case kAlGapNotBelowUngapped:
        if (row.gap == 0.0)
            return other +
                   " is not below this AL without gap; a row with a gap lies below the AL without gap" + anew;
        return "its AL is not below the AL without gap, " + other +
               "; a design leaves out a row with a gap whose AL is not below the AL without gap";
    case kAlGapNotFalling:
        if (fault.otherValues.gap > row.gap)
            return other + " at the larger gap is not below this AL; the AL falls as the gap grows" + anew;
        return "its AL does not fall below " + other + " at the smaller gap; the AL falls as the gap grows";
    default:
        return std::string(StatusText(fault.code));
    }
}

std::string AlGapRefusal(const SAlGapFault& fault, const std::vector<SAlGapRow>& written,
                         const AlGapRowName& name)
{
    return name(fault.row) + " (" + AlGapRowText(Rounded(written.at(fault.row))) +
           "): " + AlGapCause(fault, written, name);
}

} // namespace toroxa
