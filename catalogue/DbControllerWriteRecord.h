#pragma once
// The frame every write operation of the catalogue controller runs in (the
// controller's own sources include it; nothing else): the records in the
// form the catalogue stores them, and CDbControllerInterface::WriteRecord.

#include "catalogue/DbControllerInterface.h"
#include "catalogue/DbControllerSession.h"
#include "catalogue/StatusCodes.h"
#include "catalogue/StorableText.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace toroxa
{

// Records as the catalogue stores them: every text without the blanks at its
// end (StoredText), the form that reads give back. Each write takes such a
// copy, so it checks, stores, matches and keeps in the cached lists the
// texts the lists will show.
std::string Stored(const std::string& text);
CVendor Stored(CVendor v);
CCoreLossFigures Stored(CCoreLossFigures f);
CMaterial Stored(CMaterial m);
CAlGapValues Stored(CAlGapValues a);
CCore Stored(CCore c);
CBobbin Stored(CBobbin b);
CInsulation Stored(CInsulation i);
CWire Stored(CWire w);

// The failures the vendor and core writes tell the output window about: no
// connection, a server that went away or refused the login or a right, the
// unexpected.
inline bool IsReported(int status)
{
    return status == kStatusConnectFailed || status == kStatusServerGone || status == kStatusLoginRefused ||
           status == kStatusRightRefused || status == kStatusUnexpected;
}

inline void RequireFinite(double value)
{
    if (!std::isfinite(value))
        RaiseStatus(status::kInvalidValue);
}

template <typename T, typename Match> void EraseFirst(RecordList<T>& list, Match&& match)
{
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const auto& entry) { return match(*entry); });
    if (found != list.end())
        list.erase(found);
}

// A check that refuses nothing, and a write that keeps no list.
inline constexpr auto kNothingToCheck = [](const auto&) { return true; };
inline constexpr auto kNothingToKeep = [](const auto&) {};

// Every save and delete: the record in its stored form (Stored) goes to
// check, run before anything connects (false: nothing to write, 0), then to
// write on a connection of its own that takes turns with the program's other
// writers (CDbSession::WriteInTurn), in one transaction when steps say so
// (committed when write returns 0, rolled back otherwise), and after that to
// keep, which keeps the cached lists in step. Failures become their status;
// with steps.reported those IsReported are reported.
template <typename Record, typename Check, typename Write, typename Keep>
CStatus CDbControllerInterface::WriteRecord(const Record& given, SWriteSteps steps, Check&& check,
                                            Write&& write, Keep&& keep)
{
    const Record record = Stored(given);
    const CStatus status = Guarded(
        [&]
        {
            if (!check(record))
                return 0;
            CDbSession s = Connect();
            s.WriteInTurn();
            std::optional<CSqlTransaction> transaction;
            if (steps.transaction)
                transaction.emplace(s.Db());
            const int written = write(s, record);
            if (written != 0)
                return written; // rolled back with the transaction
            if (transaction)
                transaction->Commit();
            keep(record);
            return 0;
        });
    if (steps.reported && IsReported(status))
        Report(status);
    return status;
}

} // namespace toroxa
