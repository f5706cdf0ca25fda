#include "catalogue/StatusCodes.h"

#include "catalogue/Schema.h"

#include <algorithm>
#include <array>

namespace toroxa
{
namespace
{

// The texts are kept verbatim, including their spelling and spacing: the
// output window and existing user documentation quote them.
// clang-format off
constexpr std::array<std::string_view, kStatusCount> kStatusTexts = {
    /*  0 */ "",
    /*  1 */ "INFO:  Part number is field is empty.Select a valid part.",
    /*  2 */ "WARNING: The skin depth requirement is being violated. Select the LITZ winding type if SINGLE is selected.",
    /*  3 */ "ERROR: Generic database error.",
    /*  4 */ "ERROR: Unexpected Error.",
    /*  5 */ "ERROR: Transaction Transaction failed.",
    /*  6 */ "ERROR: Table could not be opened.",
    /*  7 */ "ERROR: Transaction not completed.",
    /*  8 */ "ERROR: None of the wire entries in the database match the required copper cross section area. The required copper cross section area depends on value of current or current density.You can either select the LITZ type winding or modify current density value.",
    /*  9 */ "ERROR: Database controller error has occured. The controller could not execute the database query properly. Repair the database DSN.",
    /* 10 */ "INFO:  Vendor Name is empty.",
    /* 11 */ "INFO:  Core Family Name is empty.",
    /* 12 */ "INFO:  Core Part number is empty.",
    /* 13 */ "INFO:  Core material name is empty.",
    /* 14 */ "INFO:  No core part numbers could be found for the selected material.",
    /* 15 */ "ERROR: Database initialization failed. The installation might be corrupted.",
    /* 16 */ "ERROR: For the current value of end insulation, the winding space available is not sufficient for the for winding design. Either modify the end insulation or check the insulation material used.",
    /* 17 */ "INFO:  The database does not have any data for wire(s). Use Tools -> Data Entry -> Wire menu to enter the wire(s) information.",
    /* 18 */ "INFO:  The database does not have any data for cores(s). Use Tools -> Data Entry ->Core Details -> Core menu to enter the core(s) information.",
    /* 19 */ "WARNING:  For the selected part number, bobbin data is not available in the database. Use Tools -> Data Entry ->Core Details ->Bobbin menu to enter the bobbin(s) information.",
    /* 20 */ "INFO:  Vendor Name is empty.",
    /* 21 */ "INFO:  The database does not have any data for core material(s). Use Tools -> Data Entry ->Core Details -> Material menu to enter the core material(s) information.",
    /* 22 */ "INFO:  Material name is empty.",
    /* 23 */ "INFO:  The database does not have any data for Insulation material(s). Use Tools -> Data Entry -> Insulation menu to enter the Insulation material(s) information.",
    /* 24 */ "INFO:  Alg Gap values for the part not found.",
    /* 25 */ "INFO:  The selected insulation material is not found in the database.",
    /* 26 */ "INFO:  Vendors list is empty.",
    /* 27 */ "INFO:  Selected core part number is not found in the database.",
    /* 28 */ "INFO:  Selected manufacturer is not found in the database.",
    /* 29 */ "INFO:  Selected core material is not found in the database.",
    /* 30 */ "INFO:  Core loss figures not found in the database.",
    /* 31 */ "ERROR: The core geometry details were not found in the database for input area product.",
    /* 32 */ "ERROR: The winding could not be fitted in the core. Try design changes to achieve success.",
    /* 33 */ "WARNING: The bobbins are not present for the selected core part number.Calculated from core geometry.",
    /* 34 */ "INFO:  Proposing LITZ wire winding...",
    /* 35 */ "INFO:  Done.",
    /* 36 */ "INFO:  Proposing Single wire winding...",
    /* 37 */ "INFO:  Done.",
    /* 38 */ "INFO:  Proposing FOIL winding...",
    /* 39 */ "INFO:  Done.",
    /* 40 */ "ERROR: Invalid winding type selected.",
    /* 41 */ "INFO:  Invalid Number of strands.Because of input wire details wrong.",
    /* 42 */ "INFO:  Designing winding layout.",
    /* 43 */ "INFO:  Designing winding layout complete.",
    /* 44 */ "ERROR: Problem in loading and unloading binaries.",
    /* 45 */ "ERROR: Invalid Magnetic component.",
    /* 46 */ "ERROR: Invalid operating flux density.It is more than Bmax of selected magnetic material.",
    /* 47 */ "INFO:  Empty core loss data.",
    /* 48 */ "WARNING: Core loss is not calculated because of insufficient core loss data for interpolation.",
    /* 49 */ "ERROR: Invalid bobbin type.",
    /* 50 */ "ERROR: Invalid Calculated Data.",
    /* 51 */ "ERROR: Mismatch in power & voltage ,currents of secondary.",
    /* 52 */ "INFO:  The vendor name specified in the template file is not present in the core database.",
    /* 53 */ "INFO:  The connection with database could not be established as the installation was not done correctly. Re-install the database.",
    /* 54 */ "INFO:  The database does not have any data for core vendors. Use Tools -> Data Entry ->Core Details -> Vendor menu to enter the core vendor(s) information.",
    /* 55 */ "INFO:  The wire details were not found in the database for input wire diameter.",
    /* 56 */ "INFO:  The wire details were not found in the database for input gauge number.",
    /* 57 */ "INFO:  Specify a valid value. Empty strings are not supported.",
    /* 58 */ "ERROR: There has been an error. The operation was not performed successfully. Make the database file writeable if it is in read only mode.",
    /* 59 */ "WARNING: Insulation Material and Inter layer insulation or End insulation are inter dependent. So tool considers insulation material change, discards Inter layer insulation or End Insulation change.",
    /* 60 */ "WARNING: Gap and Operating flux density are inter dependent. So tool considers Gap change, discards operating flux density change.",
    /* 61 */ "WARNING: Wire gauge and Current density are inter dependent. So tool considers wire gauge change, discards Current density change.",
    /* 62 */ "WARNING: Number of strands and Current density are inter dependent. So tool considers Number of strands change, discards Current density change.",
    /* 63 */ "WARNING: Number of strands or Wire gauge and Current density are inter dependent. So tool considers wire gauge change or number of strands change, discards Current density change.",
    /* 64 */ "WARNING: Insulation Material and Inter layer insulation are inter dependent. So tool considers insulation material change, discards Inter layer insulation change.",
    /* 65 */ "WARNING: Insulation Material and End insulation are inter dependent. So tool considers insulation material change, discards End Insulation change.",
    /* 66 */ "ERROR: For the selected core, operating flux density is greater than the saturation flux density. To avoid core saturation, select a larger size core from the Vendor Part drop down list.",
    /* 67 */ "INFO:  Proposing winding...",
    /* 68 */ "INFO:  Done.",
    /* 69 */ "INFO:  The text cannot be stored in the database. Remove NUL characters and characters that are not valid UTF-8, and keep each entry within 800 bytes.",
    /* 70 */ "WARNING: The catalogue is busy: another program holds its database locked, so nothing was changed. Wait a moment and try again; if it stays busy, close the other programs that have the catalogue open. The catalogue itself is not damaged.",
    /* 71 */ "ERROR: The catalogue's database server cannot be reached or the connection to it was lost, so the operation was not completed and nothing of it was stored. Check that the database server is running and reachable from this computer, then try again.",
    /* 72 */ "WARNING: Another program stored an entry with the same key at the same moment, so this one was not stored. Open the list again to see the stored entry, then save yours again if it should replace it.",
    /* 73 */ "ERROR: An entry of the same name exists already in the catalogue, so this one was not stored and the catalogue is as it was. Give the entry another name, or change the stored one instead.",
    /* 74 */ "ERROR: The disk that holds the catalogue is full, so nothing was stored and the catalogue is as it was. Free some space on that disk (for a catalogue on a database server, ask its administrator to), then try again.",
    /* 75 */ "ERROR: The disk that holds the catalogue reported an error while writing (a file size limit, a full or a failing disk), so nothing was stored and the catalogue is as it was. Check the space and the health of that disk, and any size limit on the catalogue's file, then try again.",
    /* 76 */ "ERROR: The catalogue's database server is running but refused the login, so the operation was not completed and nothing of it was stored. Check the database, the user name and the password in the data source's entry in the ODBC configuration, or ask the server's administrator whether that user may connect to that database (the right to connect, the number of connections allowed).",
    /* 77 */ "ERROR: The catalogue's database server refused this user a right on a table of the catalogue (SQLSTATE 42501), so the operation was not completed and nothing of it was stored. Ask the server's administrator to grant the user of the data source the rights to read and change every table of the catalogue.",
    /* 78 */ "INFO:  The database has core material(s), but none of its cores is made in one of them, so no core can be designed with. Use Tools -> Data Entry ->Core Details -> Core menu to give the core(s) their material.",
    /* 79 */ "ERROR: An AL/gap row holds an AL or a gap that is not a finite number (infinite or not a number). Nothing of the AL/gap values was stored.",
    /* 80 */ "ERROR: An AL/gap row holds an AL outside 1 to 100000 nH. Nothing of the AL/gap values was stored.",
    /* 81 */ "ERROR: An AL/gap row holds a gap that is neither 0 (no gap) nor within 0.005 to 10 mm. Nothing of the AL/gap values was stored.",
    /* 82 */ "ERROR: Two AL/gap rows give one gap of a part two AL values; a part has one AL per gap. Nothing of the AL/gap values was stored.",
    /* 83 */ "ERROR: An AL/gap row with a gap holds an AL not below the part's AL without gap. Nothing of the AL/gap values was stored.",
    /* 84 */ "ERROR: An AL/gap row holds an AL that does not fall as the gap grows. Nothing of the AL/gap values was stored.",
    /* 85 */ "INFO:  No AL/gap row was given, so nothing was stored.",
};
// clang-format on

} // namespace

std::string_view StatusText(int code) noexcept
{
    if (code < 0 || code >= kStatusCount)
        return kUnknownStatusText;
    return kStatusTexts[static_cast<std::size_t>(code)];
}

namespace
{

constexpr std::string_view kNothingOfAlGapStored = "Nothing of the AL/gap values was stored.";

// The text of a refused AL/gap row naming the row and its cause.
std::string NamingRow(int code, const std::string& row)
{
    return std::string(StatusSeverity(code)) + ": The AL/gap " + row + ". " +
           std::string(kNothingOfAlGapStored);
}

// The text of code naming table for a refused right (none: the text as it is).
std::string NamingTable(int code, std::string table)
{
    std::string text(StatusText(code));
    if (code != kStatusRightRefused || table.empty())
        return text;
    // The server gives the name in lower case; the catalogue's own spelling.
    if (const CTableDef* known = FindCatalogueTable(table))
        table = std::string(known->name);
    constexpr std::string_view kAnyTable = "a table of the catalogue";
    if (const auto at = text.find(kAnyTable); at != std::string::npos)
        text.replace(at, kAnyTable.size(), "the catalogue's table " + table);
    return text;
}

} // namespace

std::string StatusMessage(const CStatus& status)
{
    if (status.Code() >= status::kAlGapNotFinite && status.Code() <= status::kAlGapNotFalling &&
        !status.RefusedRow().empty())
        return NamingRow(status.Code(), status.RefusedRow());
    return NamingTable(status.Code(), status.RefusedTable());
}

std::string CauseText(const CStatus& status)
{
    std::string cause = StatusMessage(status);
    const std::string_view severity = StatusSeverity(status.Code());
    if (!severity.empty() && cause.starts_with(severity))
        cause.erase(0, std::min(cause.size(), cause.find_first_not_of(": ", severity.size())));
    return cause;
}

bool IsReadFailure(int status) noexcept
{
    constexpr std::array kFailures = {kStatusDatabaseError, kStatusUnexpected, kStatusQueryFailed,
                                      kStatusConnectFailed, kStatusWriteFailed};
    return std::find(kFailures.begin(), kFailures.end(), status) != kFailures.end() ||
           (status >= kStatusTextNotStorable && status <= kStatusRightRefused);
}

std::string_view StatusSeverity(int code) noexcept
{
    const std::string_view text = StatusText(code);
    const auto colon = text.find(':');
    return colon == std::string_view::npos ? std::string_view{} : text.substr(0, colon);
}

} // namespace toroxa
