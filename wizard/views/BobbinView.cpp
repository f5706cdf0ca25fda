#include "wizard/views/BobbinView.h"

#include "model/MagComponent.h"
#include "model/ManufactureReport.h"
#include "ports/ShellPorts.h"
#include "ports/WizardTypes.h"
#include "ports/wx/Placement.h"
#include "wizard/views/BitmapDC.h"
#include "wizard/views/WindowTip.h"

#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>

#include <algorithm>

namespace toroxa
{

using layout::PictureKind;
using layout::SCrossSection;
using layout::SLine;
using layout::SRect;

namespace
{

wxRect ToWx(const SRect& r)
{
    return wxRect(wxPoint(r.left, r.top), wxPoint(r.right, r.bottom));
}

int PenWidth(int logicalWidth, double scale)
{
    return std::max(1, static_cast<int>(logicalWidth * scale));
}

void RenderECore(wxDC& dc, const SCrossSection& p)
{
    const layout::SMapping& map = p.mapping;
    // Core: hatched grey round the window.
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(wxColour(110, 110, 110)));
    dc.DrawRectangle(ToWx(map.ToDevice(p.core)));
    dc.SetBrush(wxBrush(*wxBLACK, wxBRUSHSTYLE_BDIAGONAL_HATCH));
    dc.DrawRectangle(ToWx(map.ToDevice(p.core)));
    // Window, bobbin walls, build-up area.
    dc.SetBrush(wxBrush(wxColour(200, 120, 110)));
    dc.DrawRectangle(ToWx(map.ToDevice(p.bobbin)));
    dc.SetPen(wxPen(wxColour(60, 60, 160)));
    dc.SetBrush(wxBrush(wxColour(230, 236, 250)));
    dc.DrawRectangle(ToWx(map.ToDevice(p.buildUp)));

    for (const SLine& line : p.lines)
    {
        wxColour colour(255, 104, 204); // pink: other windings' insulation
        switch (line.kind)
        {
        case SLine::PrimaryInsulation:
            colour = wxColour(0, 170, 0);
            break;
        case SLine::Separation:
            colour = wxColour(0, 150, 170);
            break;
        case SLine::Gap:
            colour = wxColour(170, 170, 170);
            break;
        case SLine::Insulation:
            break;
        }
        wxPen pen(colour, PenWidth(line.width, map.scale));
        pen.SetCap(wxCAP_BUTT);
        dc.SetPen(pen);
        dc.DrawLine(map.ToDevice(line.from).x, map.ToDevice(line.from).y, map.ToDevice(line.to).x,
                    map.ToDevice(line.to).y);
    }
    // The sections of an interleaved winding share its colour.
    const auto colour = [&p](int position)
    {
        return WindingColour(position >= 0 && static_cast<std::size_t>(position) < p.windings.size()
                                 ? p.windings[static_cast<std::size_t>(position)].colour
                                 : position);
    };
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (const layout::SWindingRect& strip : p.foilStrips)
    {
        dc.SetBrush(wxBrush(colour(strip.winding)));
        dc.DrawRectangle(ToWx(map.ToDevice(strip.rect)));
    }
    dc.SetPen(*wxWHITE_PEN);
    for (const layout::SWindingRect& turn : p.shapes.turnCircles)
    {
        dc.SetBrush(wxBrush(colour(turn.winding)));
        dc.DrawEllipse(ToWx(map.ToDevice(turn.rect)));
    }
}

void RenderToroid(wxDC& dc, const SCrossSection& p)
{
    const layout::SMapping& map = p.mapping;
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(wxColour(110, 110, 110)));
    dc.DrawEllipse(ToWx(map.ToDevice(p.shapes.outerCircle)));
    dc.SetBrush(wxBrush(*wxBLACK, wxBRUSHSTYLE_BDIAGONAL_HATCH));
    dc.DrawEllipse(ToWx(map.ToDevice(p.shapes.outerCircle)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawEllipse(ToWx(map.ToDevice(p.shapes.innerCircle)));
    // Ring boundaries, the last one left out; the primary's last ring is
    // the separation between primary and secondaries.
    const auto& rings = p.shapes.ringCircles;
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    for (std::size_t j = 0; j + 1 < rings.size(); ++j)
    {
        const int ring = static_cast<int>(j);
        if (ring < p.shapes.primaryLastRing)
        {
            dc.SetPen(wxPen(wxColour(0, 0, 255), PenWidth(static_cast<int>(p.shapes.firstRingSpacing), map.scale)));
        }
        else if (ring == p.shapes.primaryLastRing)
        {
            dc.SetPen(wxPen(*wxBLACK, PenWidth(static_cast<int>(p.shapes.windingSeparation), map.scale)));
        }
        else
        {
            dc.SetPen(wxPen(wxColour(255, 0, 0), PenWidth(static_cast<int>(p.shapes.laterRingSpacing), map.scale)));
        }
        dc.DrawEllipse(ToWx(map.ToDevice(rings[j])));
    }
    dc.SetPen(*wxBLACK_PEN);
    for (const layout::SWindingRect& turn : p.shapes.toroidTurns)
    {
        dc.SetBrush(wxBrush(WindingColour(turn.winding)));
        dc.DrawEllipse(ToWx(map.ToDevice(turn.rect)));
    }
}

} // namespace

wxColour WindingColour(int index)
{
    static const wxColour kColours[] = {wxColour(40, 90, 220), wxColour(230, 120, 20), wxColour(30, 160, 60),
                                        wxColour(200, 40, 160), wxColour(200, 180, 0), wxColour(0, 160, 170)};
    const int n = static_cast<int>(std::size(kColours));
    return kColours[((index % n) + n) % n];
}

void RenderCrossSection(wxDC& dc, const SCrossSection& picture)
{
    if (picture.kind == PictureKind::ECore)
    {
        RenderECore(dc, picture);
    }
    else if (picture.kind == PictureKind::Toroid)
    {
        RenderToroid(dc, picture);
    }
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
}

CBobbinView::CBobbinView(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(600, 400), wxFULL_REPAINT_ON_RESIZE, "CBobbinView")
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_tip = new CWindowTip(this);
    m_tip->SetDelay(1000);
    Bind(wxEVT_PAINT, &CBobbinView::OnPaint, this);
    Bind(wxEVT_MOTION, &CBobbinView::OnMouseMove, this);
}

void CBobbinView::ShowDesign(const CMagComponent* component, const CManufactureReport* report, bool inductor)
{
    m_component.reset();
    m_report.reset();
    if (component != nullptr)
    {
        component->Clone(m_component);
    }
    if (report != nullptr)
    {
        report->clone(m_report);
    }
    m_inductor = inductor;
    Rebuild();
    Refresh(true);
}

void CBobbinView::Rebuild()
{
    const wxSize client = GetClientSize();
    m_builtFor = client;
    const int width = std::min(client.x, kSurfaceSize);
    const int height = std::min(client.y, kSurfaceSize);
    // Dimension lines are for developers: the debug log, never the output
    // window.
    m_picture = layout::BuildCrossSection(m_component.get(), m_report.get(), m_inductor, width, height,
                                          [](const std::string& line) { wxLogDebug("%s", line.c_str()); });
    m_tip->HideTip();
    m_tip->ClearTips();
    for (const layout::STip& tip : m_picture.tips)
    {
        m_tip->AddTip(tip);
    }
}

const SCrossSection& CBobbinView::GetPicture()
{
    return m_picture;
}

void CBobbinView::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // A new size needs a new picture; a repaint under the tip box does not.
    if (GetClientSize() != m_builtFor)
    {
        Rebuild();
    }
    // The surface covers the client area the picture was built for, so that
    // no part of the window is left unpainted.
    CBitmapDC surface(std::max(1, std::min(m_builtFor.x, kSurfaceSize)),
                      std::max(1, std::min(m_builtFor.y, kSurfaceSize)), &dc, *wxWHITE);
    RenderCrossSection(surface, m_picture);
    const wxBitmap picture = surface.Close();
    DrawBitmapAt(picture, dc, wxPoint(0, 0));
}

void CBobbinView::OnMouseMove(wxMouseEvent& event)
{
    m_tip->OnParentMouseMove(event.GetX(), event.GetY());
    event.Skip();
}

bool CanShowCrossSection(const SShellPorts& ports, int slot)
{
    if (!ports.document.HasDocument() || slot < 0)
    {
        return false;
    }
    const CMagComponent* component = ports.document.GetComponent(slot);
    const CManufactureReport* report = ports.document.GetReport(slot);
    return component != nullptr && report != nullptr && report->getWindingDetails() != nullptr &&
           !report->getWindingDetails()->empty();
}

namespace
{

constexpr const char* kCrossSectionFrameName = "CrossSectionFrame";

/// The design slot a cross-section window shows.
struct SCrossSectionSlot : wxClientData
{
    explicit SCrossSectionSlot(int shown) : slot(shown) {}
    int slot;
};

wxString CrossSectionTitle(const CMagComponent& component)
{
    return wxString::Format(_("Cross-section - %s"), wxString::FromUTF8(component.GetName()));
}

} // namespace

void RetitleCrossSections(const SShellPorts& ports)
{
    for (wxWindow* window : wxTopLevelWindows)
    {
        auto* frame = dynamic_cast<wxFrame*>(window);
        if (!frame || frame->GetName() != kCrossSectionFrameName || frame->IsBeingDeleted())
            continue;
        const auto* shown = dynamic_cast<const SCrossSectionSlot*>(frame->GetClientObject());
        const CMagComponent* component = shown ? ports.document.GetComponent(shown->slot) : nullptr;
        if (component)
            frame->SetTitle(CrossSectionTitle(*component));
    }
}

wxFrame* OpenCrossSection(wxWindow* parent, const SShellPorts& ports, int slot)
{
    if (!CanShowCrossSection(ports, slot))
    {
        return nullptr;
    }
    const CMagComponent* component = ports.document.GetComponent(slot);
    auto* frame =
        new wxFrame(parent, wxID_ANY, CrossSectionTitle(*component), wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT, kCrossSectionFrameName);
    frame->SetClientObject(new SCrossSectionSlot(slot));
    const wxWindow* owner = parent ? wxGetTopLevelParent(parent) : nullptr;
    PlaceOverOwner(*frame, owner, ShareOfOwner(owner, 0.7, wxSize(720, 560)));
    auto* view = new CBobbinView(frame);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(view, 1, wxEXPAND);
    frame->SetSizer(sizer);
    view->ShowDesign(component, ports.document.GetReport(slot), ports.document.GetDesignKind() == kDcInductor);
    frame->Show();
    return frame;
}

} // namespace toroxa
