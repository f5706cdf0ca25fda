#pragma once
// The named status codes shared by the ODBC wrapper, the catalogue, the
// design driver and the design engines (their texts: catalogue/StatusCodes.h).

#include <string>
#include <utility>

namespace toroxa
{

enum StatusCode : int
{
    kStatusOk = 0,
    kStatusDatabaseError = 3,
    kStatusUnexpected = 4,
    kStatusQueryFailed = 9,
    kStatusConnectFailed = 53,
    kStatusWriteFailed = 58,
    kStatusTextNotStorable = 69, ///< text the catalogue cannot hold (see StorableText.h)
    kStatusCatalogueBusy = 70,   ///< another program holds the catalogue locked; nothing was changed
    kStatusServerGone = 71,      ///< the database server cannot be reached or the connection was lost
    kStatusKeyRace = 72,         ///< another program stored the same entry at the same moment
    kStatusNameTaken = 73,       ///< an entry of the same name (unique key) is stored already
    kStatusDiskFull = 74,        ///< the disk (or the server's) that holds the catalogue is full
    kStatusDiskError = 75, ///< the disk that holds the catalogue failed a write (I/O error, file size limit)
    kStatusLoginRefused = 76, ///< the database server answered but refused this user's login
    kStatusRightRefused = 77, ///< the server refused this user a right on a table (SQLSTATE 42501)
};

/// A status as an operation returns it: its code, which it converts to and
/// from as a plain int, and, for a right the server refused (77), the table
/// the server named, or for a refused row of a record (an AL/gap row) the
/// row and its cause, which so go wherever the failure goes and are told
/// with it (StatusMessage) on any thread.
class CStatus
{
public:
    CStatus(int code = kStatusOk) noexcept : m_code(code) {} // NOLINT(google-explicit-constructor)
    CStatus(int code, std::string refusedTable) noexcept
        : m_code(code), m_refusedTable(std::move(refusedTable))
    {
    }
    /// A refusal of one row of a record: row names the row and its cause.
    static CStatus RefusingRow(int code, std::string row) noexcept
    {
        CStatus status(code);
        status.m_row = std::move(row);
        return status;
    }
    operator int() const noexcept { return m_code; } // NOLINT(google-explicit-constructor)
    int Code() const noexcept { return m_code; }
    /// The table of a refused right as the server spelt it; empty otherwise.
    const std::string& RefusedTable() const noexcept { return m_refusedTable; }
    /// The refused row and its cause (RefusingRow); empty otherwise.
    const std::string& RefusedRow() const noexcept { return m_row; }

private:
    int m_code;
    std::string m_refusedTable;
    std::string m_row;
};

} // namespace toroxa
