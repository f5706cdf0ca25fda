#pragma once
// Status codes the design engines raise, the failure type used inside the
// engines, and the collector of one call's outcome.
//
// Contract at the engine interface (see model/DesignInterface.h): progress,
// INFO and WARNING codes go only through the status callback; a report's
// design status is 0 on success or an ERROR code; a failed call sets the
// design status first and then throws the code as a bare unsigned int.
// Inside the engine a failure travels as CEngineFailure and is converted at
// the interface by GuardEngineCall.

#include "catalogue/odbc/StatusCode.h"
#include "model/DesignTypes.h"
#include "model/ManufactureReport.h"
#include "physics/PhysicsResult.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace toroxa::engine
{

/// The codes of the shared status table that the engines use.
namespace code
{
inline constexpr unsigned int kUnexpected = 4;           ///< anything but a status code
inline constexpr unsigned int kSkinDepth = 2;            ///< WARNING: conductor thicker than 2 skin depths
inline constexpr unsigned int kNoWire = 8;               ///< ERROR: no catalogue wire reaches the copper area
inline constexpr unsigned int kEmptyVendor = 10;         ///< INFO
inline constexpr unsigned int kEmptyFamily = 11;         ///< INFO
inline constexpr unsigned int kEmptyMaterial = 13;       ///< INFO
inline constexpr unsigned int kNoCoreOfMaterial = 14;    ///< INFO: no part of the family in the material
inline constexpr unsigned int kNoWindingSpace = 16;      ///< ERROR: end insulation leaves no winding space
inline constexpr unsigned int kInsulationNotFound = 25;  ///< INFO
inline constexpr unsigned int kMaterialNotFound = 29;    ///< INFO
inline constexpr unsigned int kNoCore = 31;              ///< ERROR: no core reaches the area product
inline constexpr unsigned int kDoesNotFit = 32;          ///< ERROR: a winding does not fit the window
inline constexpr unsigned int kBobbinDerived = 33;       ///< WARNING: bobbin derived from the core geometry
inline constexpr unsigned int kProposingLitz = 34;       ///< INFO progress
inline constexpr unsigned int kProposingLitzDone = 35;   ///< INFO progress
inline constexpr unsigned int kProposingSingle = 36;     ///< INFO progress
inline constexpr unsigned int kProposingSingleDone = 37; ///< INFO progress
inline constexpr unsigned int kProposingFoil = 38;       ///< INFO progress
inline constexpr unsigned int kProposingFoilDone = 39;   ///< INFO progress
inline constexpr unsigned int kInvalidWireType = 40;     ///< ERROR
inline constexpr unsigned int kInvalidStrands = 41;      ///< INFO: strands 0 with a wire given
inline constexpr unsigned int kLayout = 42;              ///< INFO progress
inline constexpr unsigned int kLayoutDone = 43;          ///< INFO progress
inline constexpr unsigned int kInvalidComponent = 45;    ///< ERROR: wrong kind or requirements class
inline constexpr unsigned int kFluxAboveBMax = 46;       ///< ERROR: requested flux density above BMax
inline constexpr unsigned int kNoCoreLoss = 48;          ///< WARNING: loss data not enough
inline constexpr unsigned int kInvalidBobbin = 49;       ///< ERROR
inline constexpr unsigned int kInvalidData = 50;         ///< ERROR: invalid input or calculated data
inline constexpr unsigned int kPowerMismatch = 51;       ///< ERROR: power and secondaries disagree
inline constexpr unsigned int kWireNotFoundByGauge = 56; ///< INFO
inline constexpr unsigned int kSaturated = 66;           ///< ERROR: achieved flux density above BMax
inline constexpr unsigned int kProposingWinding = 67;    ///< INFO progress
inline constexpr unsigned int kProposingWindingDone = 68; ///< INFO progress
} // namespace code

/// A failed engine step; carries the status code and, where the user's
/// inputs or data caused it, the reason (what failed, by how much, what to
/// change). Converted into a bare unsigned int at the engine interface,
/// which writes the reason as a warning line first; a failure caught inside
/// the engines (a trial design) writes nothing.
class CEngineFailure final : public std::exception
{
public:
    explicit CEngineFailure(unsigned int statusCode, std::string reason = {}) noexcept
        : m_code(statusCode), m_reason(std::move(reason))
    {
    }
    unsigned int Code() const noexcept { return m_code; }
    const std::string& Reason() const noexcept { return m_reason; }
    const char* what() const noexcept override { return "design engine failure"; }

private:
    unsigned int m_code;
    std::string m_reason;
};

/// A catalogue look-up whose read failed (a busy catalogue, a server gone, a
/// refused login or right, a failed query): the design call ends with the
/// look-up's status and a warning line that names what could not be read
/// and the cause in the catalogue's words. Not a CEngineFailure, so that no
/// trial design takes it for a part that does not carry the design.
class CCatalogueReadFailure final : public std::exception
{
public:
    CCatalogueReadFailure(CStatus status, std::string reason) noexcept
        : m_status(std::move(status)), m_reason(std::move(reason))
    {
    }
    unsigned int Code() const noexcept { return static_cast<unsigned int>(m_status.Code()); }
    /// The look-up's status, with the table of a refused right.
    const CStatus& Status() const noexcept { return m_status; }
    const std::string& Reason() const noexcept { return m_reason; }
    const char* what() const noexcept override { return "catalogue read failure"; }

private:
    CStatus m_status;
    std::string m_reason;
};

/// Throws CCatalogueReadFailure when a look-up's status tells a read that
/// failed (IsReadFailure), what naming what was read ("the bobbins of part
/// X"); a status of a read that found something or nothing passes.
void RequireRead(const CStatus& status, const std::string& what);

/// Throws CEngineFailure(code): a guard no input reaches.
[[noreturn]] void Fail(unsigned int statusCode);
/// Throws CEngineFailure(code, reason): a refusal of the user's inputs or
/// data, the reason written as a warning line if the call ends with it.
[[noreturn]] void Fail(unsigned int statusCode, std::string reason);

/// The status code of a physics fault (8, 16, 32, 48 or 50).
unsigned int CodeOf(physics::PhysicsFault fault) noexcept;

/// The value of a physics result, or a failure with the fault's code.
template <class T> T Require(const physics::Result<T>& result)
{
    if (!result)
    {
        Fail(CodeOf(result.Fault()));
    }
    return result.Value();
}

/// The value of a physics result, or a failure with the given code.
template <class T> T Require(const physics::Result<T>& result, unsigned int statusCode)
{
    if (!result)
    {
        Fail(statusCode);
    }
    return result.Value();
}

/// Kind of an output line of the engines: info, or a warning the user must
/// see (the output window is brought forward for it).
enum class ELineKind
{
    Info,
    Warning,
};

/// Where the engines' output lines go: the output window in the program.
using LineSink = std::function<void(ELineKind, const std::string&)>;

/// Installs the process's sink of engine output lines (empty: lines are
/// dropped); returns the one it replaces.
LineSink SetEngineLineSink(LineSink sink);

/// Collects what one design call found: messages for the status callback
/// (each sent once, in order) and the design error that ends the call once
/// the report is written. Of several design errors the one that the callers
/// act on first is kept: 8 (no wire), then 16 (no winding space), then 32
/// (does not fit), then 66 (saturation).
class CDesignOutcome
{
public:
    explicit CDesignOutcome(StatusCallback callback);
    /// An outcome of a trial design (a candidate of the core proposal):
    /// nothing goes to the callback or the line sink.
    static CDesignOutcome Quiet();
    /// True for a trial design's outcome: its lines go nowhere, so what only
    /// a line would tell need not be worked out.
    bool IsQuiet() const noexcept { return m_quiet; }

    /// Sends a progress code through the callback at once.
    void Progress(unsigned int statusCode) const;
    /// Sends an INFO or WARNING code through the callback, once per call.
    void Warn(unsigned int statusCode);
    /// Records a design error; the report is still written.
    void Error(unsigned int statusCode);
    /// The recorded design error, 0 when none.
    unsigned int ErrorCode() const noexcept { return m_error; }
    /// Writes an output line (text without the kind's prefix), once per call;
    /// the driver's callers see it through CDesignLineRecorder.
    void Line(ELineKind kind, const std::string& text);
    /// The lines written so far, with their prefix ("INFO: ", "WARNING: ").
    const std::vector<std::string>& Lines() const noexcept { return m_lines; }

private:
    StatusCallback m_callback;
    std::vector<unsigned int> m_sent;
    std::vector<std::string> m_lines;
    unsigned int m_error = 0;
    bool m_quiet = false;
};

/// Runs one engine call: sets the report's design status to 0, runs the
/// call and converts every failure into the interface's contract (design
/// status set, bare unsigned int thrown); a failure's reason is written as
/// a warning line first. A status code raised as an
/// unsigned int inside (a catalogue lookup) passes as it is; anything else
/// becomes 4. failed gets the status the call failed with (a look-up's with
/// the table of a refused right), 0 when it returned.
void GuardEngineCall(CStatus& failed, CManufactureReport* report, const std::function<void()>& call);

} // namespace toroxa::engine
