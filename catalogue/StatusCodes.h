#pragma once
// Status codes shared by the catalogue, the design driver and the design
// engines, and the fixed table of their texts.

#include "catalogue/odbc/StatusCode.h"

#include <string>
#include <string_view>

namespace toroxa
{

// Codes 0..85 exist; 0 is success.
inline constexpr int kStatusCount = 86;

/// Codes of the catalogue's operations and lookups.
namespace status
{
inline constexpr int kNoWireForArea = 8;
inline constexpr int kEmptyVendor = 10;
inline constexpr int kEmptyFamily = 11;
inline constexpr int kEmptyPart = 12;
inline constexpr int kEmptyName = 13; ///< material or insulation name
inline constexpr int kNoPartForMaterial = 14;
inline constexpr int kNoWires = 17;
inline constexpr int kNoCores = 18;
inline constexpr int kNoBobbins = 19;
inline constexpr int kEmptyVendorForMaterials = 20;
inline constexpr int kNoMaterials = 21;
inline constexpr int kNoMaterialForPart = 22;
inline constexpr int kNoInsulations = 23;
inline constexpr int kNoAlGap = 24;
inline constexpr int kInsulationNotFound = 25;
inline constexpr int kCoreNotFound = 27;
inline constexpr int kVendorNotFound = 28;
inline constexpr int kMaterialNotFound = 29;
inline constexpr int kLossFiguresNotFound = 30;
inline constexpr int kNoCoreForAreaProduct = 31;
inline constexpr int kVendorHasNoFamily = 52;
inline constexpr int kNoVendors = 54;
inline constexpr int kNoWireForDiameter = 55;
inline constexpr int kNoWireForGauge = 56;
inline constexpr int kInvalidValue = 57;
/// The vendor holds materials, but none of its cores is made in one.
inline constexpr int kNoCoreWithMaterial = 78;
/// AL/gap rows refused by their rules (AlGapRules.h): each refusal names its
/// row (CStatus::RefusedRow).
inline constexpr int kAlGapNotFinite = 79;
inline constexpr int kAlGapAlOutOfRange = 80;
inline constexpr int kAlGapGapOutOfRange = 81;
inline constexpr int kAlGapGapRepeated = 82;
inline constexpr int kAlGapNotBelowUngapped = 83;
inline constexpr int kAlGapNotFalling = 84;
/// A save of AL/gap values that gave no row: nothing was stored.
inline constexpr int kAlGapNothingToSave = 85;
} // namespace status

// Text of a status code. A code outside 0..85 yields kUnknownStatusText.
std::string_view StatusText(int code) noexcept;

// The text of a status as the user is told it: StatusText, and for a refused
// right (77) the table the status carries (CStatus) named in its catalogue
// spelling, for a refused AL/gap row (79 to 84) the row and its cause it
// carries, on whichever thread it is told.
std::string StatusMessage(const CStatus& status);

// The status text as the cause of a failed step is told: StatusMessage
// without its severity word ("The catalogue is busy: ...").
std::string CauseText(const CStatus& status);

// True for a status that tells a read which failed (a busy catalogue, a
// server gone or not reached, a refused login or right, a failed query, the
// unexpected), not a read that found nothing: 3, 4, 9, 53, 58, 69 to 77.
bool IsReadFailure(int status) noexcept;

// Severity prefix of a text ("INFO", "WARNING", "ERROR"), or empty.
std::string_view StatusSeverity(int code) noexcept;

inline constexpr std::string_view kUnknownStatusText = "ERROR: Unknown status code.";

// Small holder that yields the text of a stored code.
class CErrorHandle
{
public:
    CErrorHandle() = default;
    virtual ~CErrorHandle() = default;
    CErrorHandle(const CErrorHandle&) = default;
    CErrorHandle& operator=(const CErrorHandle&) = default;

    void SetCode(int code) { m_code = code; }
    int GetCode() const { return m_code; }
    void GetMessage(std::string& out) const { out.assign(StatusText(m_code)); }

private:
    int m_code = 0;     // success until SetCode
    std::string m_text; // kept for layout compatibility; unused
};

} // namespace toroxa
