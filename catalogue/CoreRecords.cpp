#include "catalogue/CoreRecords.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <utility>

namespace toroxa
{

bool IsRoundLegFamily(const std::string& family)
{
    static constexpr std::array<std::string_view, 12> kRound = {"ETD", "EER", "ER", "EC", "EP", "EQ",
                                                                "LP",  "PQ",  "PM", "RM", "P",  "POT"};
    std::string key = family;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return std::find(kRound.begin(), kRound.end(), key) != kRound.end();
}

void CCoreLossFigures::AddPoint(double frequency, double loss, double fluxDensity)
{
    if (SCoreLossPoint* p = FindPoint(frequency))
    {
        for (std::size_t i = 0; i < p->losses.size() && i < p->fluxDensities.size(); ++i)
            if (p->losses[i] == loss && p->fluxDensities[i] == fluxDensity)
                return;
        p->losses.push_back(loss);
        p->fluxDensities.push_back(fluxDensity);
        return;
    }
    m_points.push_back(SCoreLossPoint{frequency, {loss}, {fluxDensity}});
}

const SCoreLossPoint* CCoreLossFigures::FindPoint(double frequency) const
{
    for (const auto& p : m_points)
        if (p.frequency == frequency)
            return &p;
    return nullptr;
}

SCoreLossPoint* CCoreLossFigures::FindPoint(double frequency)
{
    return const_cast<SCoreLossPoint*>(std::as_const(*this).FindPoint(frequency));
}

bool CCoreLossFigures::HasEnoughPoints() const
{
    return m_points.size() >= 2 && m_points[0].losses.size() >= 2 && m_points[1].losses.size() >= 2;
}

CAlGapValues& CAlGapValues::operator=(const CAlGapValues& other)
{
    if (this != &other)
    {
        m_manufacturer = other.m_manufacturer;
        m_alValues = other.m_alValues;
        m_gaps = other.m_gaps;
        m_origins = other.m_origins;
    }
    return *this;
}

void CAlGapValues::AddPair(double al, double gap)
{
    m_alValues.push_back(al);
    m_gaps.push_back(gap);
}

void CAlGapValues::Clear()
{
    m_alValues.clear();
    m_gaps.clear();
    m_origins.clear();
}

CBobbin& CBobbin::operator=(const CBobbin& other)
{
    if (this != &other)
    {
        m_bobbinPartNumber = other.m_bobbinPartNumber;
        m_corePartNumber = other.m_corePartNumber;
        m_windowWidth = other.m_windowWidth;
        m_windowHeight = other.m_windowHeight;
        m_lx = other.m_lx;
        m_ly = other.m_ly;
        m_shapeCode = other.m_shapeCode;
    }
    return *this;
}

std::optional<std::string> CBobbin::Validate() const
{
    if (m_bobbinPartNumber == " ")
        return "Invalid Bobbin Part Number";
    if (m_corePartNumber == " ")
        return "Invalid Manufacture Part Number";
    if (m_shapeCode == kShapeEorU)
    {
        if (m_windowWidth <= 0)
            return "Invalid Bobbin Window Width";
        if (m_windowHeight <= 0)
            return "Invalid Bobbin Window Height";
        if (m_lx <= 0)
            return "Invalid Bobbin Lx";
        if (m_ly <= 0)
            return "Invalid Bobbin Ly";
    }
    else if (m_shapeCode == kShapeToroid)
    {
        if (m_windowWidth <= 0)
            return "Invalid Bobbin Inner Diameter";
        if (m_windowHeight <= 0)
            return "Invalid Bobbin Outer Diameter";
        if (m_lx <= 0)
            return "Invalid Bobbin Lx";
        if (m_ly < 0)
            return "Invalid Bobbin Ly";
    }
    return std::nullopt;
}

void CCore::SetFamilyName(std::string name)
{
    m_familyName = std::move(name);
    if (m_familyName == "TOROID")
        m_shapeCode = kShapeToroid;
    else if (m_familyName == "EE" || m_familyName == "UU" || m_familyName == "EI" || m_familyName == "UI")
        m_shapeCode = kShapeEorU;
}

void CCore::SetShapeFromFamily(const std::string& name)
{
    if (name == "TOROID")
        m_shapeCode = kShapeToroid;
    else if (name == "EE" || name == "EI" || name == "UI" || name == "UU")
        m_shapeCode = kShapeEorU;
    else
        m_shapeCode = kShapeOther;
}

int CCore::GetShapeCode() const
{
    switch (m_shapeCode)
    {
    case kShapeEorU: return 1;
    case kShapeOther: return 2;
    case kShapeToroid: return 3;
    default: return 0;
    }
}

void CCore::SetShapeCode(int stored)
{
    if (stored >= 1 && stored <= 3)
        m_shapeCode = stored - 1;
}

void CCore::CopySelection(const CCore& other)
{
    m_familyName = other.m_familyName;
    m_manufacturer = other.m_manufacturer;
    m_material.Assign(other.m_material);
    geometry = other.geometry;
    m_shapeCode = other.m_shapeCode;
    bobbin.CopyShapeCode(other.bobbin);
}

void CCore::DeriveBobbin(double t)
{
    const CCoreGeometry& g = geometry;
    switch (m_shapeCode)
    {
    case kShapeEorU:
        bobbin.SetWindowWidth(g.GetWindowWidth() - t);
        bobbin.SetWindowHeight(g.GetWindowHeight() - 2 * t);
        bobbin.SetBobbinLx(g.GetCoreLx() + 2 * t);
        bobbin.SetBobbinLy(g.GetCoreLy() + 2 * t);
        break;
    case kShapeOther:
        bobbin.SetWindowWidth(g.GetWindowWidth() - t);
        bobbin.SetWindowHeight(g.GetWindowHeight() - t);
        bobbin.SetBobbinLx(g.GetCoreLx() + t);
        bobbin.SetBobbinLy(g.GetCoreLy());
        break;
    case kShapeToroid:
        bobbin.SetWindowWidth(g.GetWindowWidth());
        bobbin.SetWindowHeight(g.GetWindowHeight());
        bobbin.SetBobbinLx(g.GetCoreLx());
        bobbin.SetBobbinLy(g.GetCoreLy());
        break;
    default:
        return;
    }
    bobbin.SetBobbinPartNumber(kDerivedBobbinName);
    bobbin.SetManufacturerPartNumber(g.GetManufacturerPartNumber());
    bobbin.SetShapeCodeRaw(m_shapeCode);
}

} // namespace toroxa
