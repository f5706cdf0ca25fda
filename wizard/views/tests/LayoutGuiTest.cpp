// The cross-section view and the winding-split wizard in real windows: the
// picture rendered off screen with the turns where the layout puts them,
// the tip under the mouse, and a walk through the four wizard pages for a
// power transformer with two secondaries.

#include "ports/NumberField.h"
#include "ports/fakes/FakePorts.h"
#include "testing/gui/GtkLogWatch.h"
#include "testing/gui/Screenshot.h"
#include "wizard/layout/tests/LayoutFixtures.h"
#include "wizard/views/BitmapDC.h"
#include "wizard/views/BobbinView.h"
#include "wizard/views/LayoutSheet.h"
#include "wizard/views/WindowTip.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <thread>

namespace toroxa::test
{
namespace
{

// Runs the event loop for at least ms milliseconds, yielding every 10 ms so that paints, size
// changes and timers queued by the previous step get handled. Yield(true) still yields when a
// yield is already running, as happens inside the CallAfter walk below.
void Pump(int ms = 150)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end)
    {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Polls done between yields every 10 ms until it holds or ms elapses. The last check after the
// deadline lets a condition met during the final sleep still count, so the result is true exactly
// when done() held at some check.
bool WaitFor(const std::function<bool()>& done, int ms = 3000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end)
    {
        if (done())
        {
            return true;
        }
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// E25-like window (17.5 × 6.2 mm, bobbin 16 × 5.2 mm) with a primary and
// two secondaries.
void MakeECore(CTransformerComponent& c, CTransformerManufactureReport& r)
{
    MakeTransformer(c, r, "EE", 17.5, 6.2, 16.0, 5.2,
                    {{0.5, 40, 28, 2, 0.1}, {1.0, 12, 14, 1, 0.1}, {0.8, 20, 17, 2, 0.1}});
}

// The same window wound P-S-P-S: a primary and a secondary split in two
// sections each and interleaved.
void MakeInterleaved(CTransformerComponent& c, CTransformerManufactureReport& r)
{
    MakeTransformer(c, r, "EE", 17.5, 6.2, 16.0, 5.2, {{0.5, 40, 28, 2, 0.1}, {1.0, 12, 14, 1, 0.1}});
    // Each stack entry names a winding and its section index, so "P0 1" is the primary's second
    // section; the P-S-P-S order makes the sections alternate.
    c.WindingLayoutType = VERTICAL_SPLIT;
    c.NumberofVerticalPrimarySections = {2};
    c.NumberofVerticalSecondarySections = {2};
    c.VerticalOrNosplitLayoutStack = {"P0 0", "S0 0", "P0 1", "S0 1"};
}

void MakeToroid(CTransformerComponent& c, CTransformerManufactureReport& r)
{
    MakeTransformer(c, r, "TOROID", 30, 16, 0, 0, {{0.5, 30, 0, 0, 0}, {0.8, 10, 0, 0, 0}, {0.8, 8, 0, 0, 0}});
}

wxColour PixelAt(const wxBitmap& bitmap, const layout::SPoint& p)
{
    // Converts the whole bitmap to an image on every call; p must lie inside the bitmap.
    const wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y));
}

layout::SPoint Centre(const layout::SRect& r)
{
    // With integer coordinates the midpoint rounds down: left 10 and right 15 give 12.
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// One row of the parameterised drawing test: the screenshot name, the builder of the design, and
// the picture kind the view must choose for it.
struct SDrawingCase
{
    const char* name;
    void (*make)(CTransformerComponent&, CTransformerManufactureReport&);
    layout::PictureKind kind;
};

class CrossSectionDrawing : public ::testing::TestWithParam<SDrawingCase>
{
};

TEST_P(CrossSectionDrawing, TurnsAppearWhereTheLayoutPutsThem)
{
    const SDrawingCase& c = GetParam();
    CTransformerComponent component;
    CTransformerManufactureReport report;
    c.make(component, report);

    // The view fills the frame through the sizer, so its client size, and with it the off-screen
    // surface below, follows the frame's 760 × 560.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Cross-section", wxDefaultPosition, wxSize(760, 560));
    auto* view = new CBobbinView(frame);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(view, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->Show();
    frame->Raise();
    // The frame is shown and pumped before the design is given, so the view already has its real
    // size when the picture is laid out.
    Pump();
    view->ShowDesign(&component, &report, false);
    Pump(300);

    const layout::SCrossSection& picture = view->GetPicture();
    ASSERT_EQ(picture.kind, c.kind);
    // Ring pictures keep their turns in toroidTurns and E-core pictures in turnCircles; either
    // list must hold turns for the pixel checks to mean anything.
    const auto& turns = c.kind == layout::PictureKind::Toroid ? picture.shapes.toroidTurns
                                                                : picture.shapes.turnCircles;
    ASSERT_FALSE(turns.empty());

    // The same picture rendered off screen: each winding's (or section's)
    // first turn has that winding's colour at its centre.
    const wxSize client = view->GetClientSize();
    // The surface matches the view's client area on white, so device coordinates from
    // picture.mapping are pixel coordinates in the bitmap.
    CBitmapDC surface(client.x, client.y, nullptr, *wxWHITE);
    RenderCrossSection(surface, picture);
    const wxBitmap bitmap = surface.Close();
    // Close hands the bitmap over, after which the surface no longer owns it.
    EXPECT_FALSE(surface.OwnsBitmap());
    // seen starts at -1 so the first turn is always sampled. After that only the first turn of
    // each run of equal winding numbers is checked, which relies on the turns being grouped by
    // winding.
    int seen = -1;
    for (const layout::SWindingRect& turn : turns)
    {
        if (turn.winding == seen)
        {
            continue;
        }
        seen = turn.winding;
        const layout::SPoint at = Centre(picture.mapping.ToDevice(turn.rect));
        const int colour = picture.windings.at(static_cast<std::size_t>(turn.winding)).colour;
        EXPECT_EQ(PixelAt(bitmap, at), WindingColour(colour)) << c.name << " winding " << turn.winding;
    }
    // The last sampled winding must be the last index, so the final run of turns belongs to the
    // last winding or section.
    EXPECT_EQ(seen, static_cast<int>(picture.windings.size()) - 1) << "every winding and section drawn";

    if (c.kind == layout::PictureKind::ECore)
    {
        // The tip of the primary's first layer, shown after the delay.
        const layout::STip& band = picture.tips[picture.tips.size() - 4 - picture.shapes.windingBands.size()];
        const layout::SPoint at = Centre(picture.mapping.ToDevice(picture.shapes.windingBands[0].rect));
        EXPECT_NE(band.text, "");
        wxUIActionSimulator sim;
        // The second move, 2 px to the right, still lies inside the band, so the view gets a
        // motion event there after the pointer has arrived.
        sim.MouseMove(view->ClientToScreen(wxPoint(at.x, at.y)));
        Pump(50);
        sim.MouseMove(view->ClientToScreen(wxPoint(at.x + 2, at.y)));
        // The tip appears only after a delay, so up to 3 s are allowed. On failure the tip index
        // and the screen and mouse positions are printed, which separates a missed hit from a tip
        // that never showed.
        EXPECT_TRUE(WaitFor([&] { return view->GetTipWindow()->IsTipShown(); }))
            << view->GetTipWindow()->GetCurrentTip() << " at " << at.x << "," << at.y << " screen "
            << view->GetScreenPosition().x << "," << view->GetScreenPosition().y << " mouse "
            << wxGetMousePosition().x << "," << wxGetMousePosition().y;
        const int tip = view->GetTipWindow()->GetCurrentTip();
        ASSERT_GE(tip, 0);
        // The text is compared exactly, including its leading and trailing spaces.
        EXPECT_EQ(picture.tips[static_cast<std::size_t>(tip)].text, " Primary Winding ");
        Pump(200);
    }
    EXPECT_TRUE(WriteScreenshot(frame, c.name));
    // Destroy is deferred, so the pump lets the frame go before the next case opens its own.
    frame->Destroy();
    Pump(50);
}

INSTANTIATE_TEST_SUITE_P(
    Designs, CrossSectionDrawing,
    ::testing::Values(SDrawingCase{"crosssection-ecore", MakeECore, layout::PictureKind::ECore},
                      SDrawingCase{"split-crosssection", MakeInterleaved, layout::PictureKind::ECore},
                      SDrawingCase{"crosssection-toroid", MakeToroid, layout::PictureKind::Toroid}),
    [](const auto& row)
    {
        // Turns each screenshot name into a test-name suffix. Any name other than the two compared
        // becomes InterleavedSplit.
        const std::string name = row.param.name;
        return name == "crosssection-ecore"    ? std::string("ECore")
               : name == "crosssection-toroid" ? std::string("Toroid")
                                               : std::string("InterleavedSplit");
    });

// The cross-section window as the results open it, at 1120 × 700 (0.7 of a 1600 × 1000 main
// window), on a ring and on an E core: the drawing is centred in the window's whole client
// area (it was centred in the first 1024 pixels, the rest of a wider window left unpainted)
// and lies inside it, the ring's outline 8 px clear of every edge (it touched the bottom
// edge). No GLib warning or critical while the window opens and draws.
TEST(CrossSectionWindow, TheDrawingFitsItsWindow)
{
    WatchGtkLog();
    // The counts are taken first, so only GLib messages logged while these windows open and draw
    // are compared at the end.
    const SGtkLogCounts before = GtkLogCounts();
    // Each case carries its own edge margin: the ring must stay kDrawingMargin clear of every
    // edge, while the E core only has to lie inside the client area (margin 0).
    const struct
    {
        const char* name;
        void (*make)(CTransformerComponent&, CTransformerManufactureReport&);
        int margin;
    } cases[] = {{"cross-section-fits", MakeToroid, layout::kDrawingMargin},
                 {"cross-section-fits-ecore", MakeECore, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CFakeShell shell;
        auto component = std::make_unique<CTransformerComponent>();
        auto report = std::make_unique<CTransformerManufactureReport>();
        c.make(*component, *report);
        // The design is installed as design 0, which is the index OpenCrossSection is then asked
        // to show.
        shell.document.SetDesign(0, std::move(component), std::move(report));
        wxFrame* frame = OpenCrossSection(nullptr, shell.Ports(), 0);
        ASSERT_NE(frame, nullptr);
        frame->SetSize(1120, 700);
        frame->CentreOnScreen();
        frame->Raise();
        Pump(300);
        // The view is looked up by its window name inside the frame.
        auto* view = dynamic_cast<CBobbinView*>(wxWindow::FindWindowByName("CBobbinView", frame));
        ASSERT_NE(view, nullptr);
        // Refresh and a pump force a paint at the new 1120 × 700 size, so the picture reflects the
        // resized client area.
        view->Refresh();
        Pump(200);
        const wxSize client = view->GetClientSize();
        ASSERT_GT(client.x, 1024) << "a window wider than the old surface";
        const layout::SCrossSection& picture = view->GetPicture();
        // A ring is measured by its outer circle and an E core by the picture's area, each mapped
        // to device pixels.
        const layout::SRect drawn = picture.mapping.ToDevice(
            picture.kind == layout::PictureKind::Toroid ? picture.shapes.outerCircle : picture.area);
        // A 1 px tolerance absorbs integer rounding: a client 1104 px wide has its centre at 552,
        // so any drawn centre from 551 to 553 passes.
        EXPECT_NEAR((drawn.left + drawn.right) / 2, client.x / 2, 1);
        EXPECT_NEAR((drawn.top + drawn.bottom) / 2, client.y / 2, 1);
        // Each edge also allows 1 px: with a margin of 8, left must be at least 7 and right at
        // most client.x − 7.
        EXPECT_GE(drawn.left, c.margin - 1);
        EXPECT_GE(drawn.top, c.margin - 1);
        EXPECT_LE(drawn.right, client.x - c.margin + 1);
        EXPECT_LE(drawn.bottom, client.y - c.margin + 1);
        EXPECT_TRUE(WriteScreenshot(frame, c.name));
        frame->Destroy();
        Pump(50);
    }
    // On a mismatch, the warnings and criticals recorded since the starting counts are printed.
    EXPECT_EQ(GtkLogCounts().warnings, before.warnings)
        << ::testing::PrintToString(GtkWarningsFrom(before.warnings));
    EXPECT_EQ(GtkLogCounts().criticals, before.criticals)
        << ::testing::PrintToString(GtkCriticalsFrom(before.criticals));
}

TEST(BitmapSurface, ClosesOnceAndCentresUnstretchedPictures)
{
    {
        // This surface is never closed, so its destructor must free the bitmap it still owns.
        CBitmapDC never(20, 20, nullptr, *wxWHITE); // freed by its destructor
        EXPECT_TRUE(never.OwnsBitmap());
    }
    CBitmapDC big(40, 40, nullptr, *wxRED);
    const wxBitmap picture = big.Close();
    EXPECT_TRUE(picture.IsOk());
    // A second Close yields an invalid bitmap rather than the picture again.
    EXPECT_FALSE(big.Close().IsOk());

    CBitmapDC target(20, 20, nullptr, *wxWHITE);
    // The 40 × 40 picture is not stretched into the 20 × 20 target but centred, so only its red
    // middle shows and both corner pixels are red.
    StretchBitmapAt(picture, target, wxRect(0, 0, 20, 20), false); // middle part of the red square
    const wxBitmap result = target.Close();
    EXPECT_EQ(PixelAt(result, {0, 0}), *wxRED);
    EXPECT_EQ(PixelAt(result, {19, 19}), *wxRED);
}

TEST(TipWindow, FirstTipHoldingThePointStrictlyWins)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "tips");
    auto* tip = new CWindowTip(frame);
    // A point on a tip's edge does not count as inside it. (10, 20) lies on the first rectangle's
    // edge, so the second tip (index 1) is hit. (20, 20) is strictly inside both, and the first
    // one added wins.
    tip->AddTip({{10, 10, 50, 50}, "first"});
    tip->AddTip({{0, 0, 100, 100}, "second"});
    tip->OnParentMouseMove(10, 20); // on the first's edge
    EXPECT_EQ(tip->GetCurrentTip(), 1);
    tip->OnParentMouseMove(20, 20);
    EXPECT_EQ(tip->GetCurrentTip(), 0);
    EXPECT_FALSE(tip->IsTipShown());
    tip->ShowTipNow();
    EXPECT_TRUE(tip->IsTipShown());
    EXPECT_EQ(tip->GetPosition(), wxPoint(19, 19));
    tip->OnParentMouseMove(21, 20);
    // Any move, even 1 px, hides a shown box.
    EXPECT_FALSE(tip->IsTipShown());

    // A repeated position is ignored only while the box shows: before, it
    // is a new hit (here on tips rebuilt in between), after, it keeps the box.
    tip->ClearTips();
    tip->AddTip({{60, 60, 90, 90}, "other"});
    tip->AddTip({{0, 0, 100, 100}, "rebuilt"});
    tip->OnParentMouseMove(21, 20);
    EXPECT_EQ(tip->GetCurrentTip(), 1) << "the same position before the box shows is a hit again";
    tip->ShowTipNow();
    ASSERT_TRUE(tip->IsTipShown());
    tip->OnParentMouseMove(21, 20);
    EXPECT_TRUE(tip->IsTipShown()) << "the same position while the box shows keeps it";
    tip->OnParentMouseMove(22, 20);
    EXPECT_FALSE(tip->IsTipShown());
    frame->Destroy();
}

wxButton* WizardButton(wxWizard& sheet, int id)
{
    // Finds a wizard button by its standard id; yields null if that window is not a wxButton.
    return dynamic_cast<wxButton*>(sheet.FindWindow(id));
}

void Click(wxButton* button)
{
    // These ASSERTs only return from Click, not from the test that called it.
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsEnabled());
    // The button event is sent straight to the button's handler, so the click needs no focus or
    // screen position. The pump then lets the page change that follows it be handled.
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
    Pump(150);
}

TEST(SplitWizardWalk, PowerTransformerWithTwoSecondaries)
{
    CFakeShell shell;
    auto component = std::make_unique<CTransformerComponent>();
    auto report = std::make_unique<CTransformerManufactureReport>();
    MakeECore(*component, *report);
    CTransformerComponent* design = component.get();
    shell.document.SetDesign(0, std::move(component), std::move(report));
    // Cleared first, so the final check shows that the wizard never marked the document.
    shell.document.modified = false;

    bool walked = false;
    // OpenSplitWizard only returns when the wizard ends, so the walk is queued with CallAfter to
    // run inside the wizard's own event loop. It finds the sheet by its window name.
    wxTheApp->CallAfter([&] {
        auto* sheet = dynamic_cast<CLayoutSheet*>(wxWindow::FindWindowByName("CLayoutSheet"));
        ASSERT_NE(sheet, nullptr);
        Pump(300);
        wxDataViewListCtrl* splits = sheet->GetSplitsList();
        // One row per winding: P0, S0 and S1.
        ASSERT_EQ(splits->GetItemCount(), 3U);
        EXPECT_EQ(splits->GetTextValue(2, 0), "S1");
        // An empty count is refused with its message and the page stays.
        splits->SetTextValue("", 1, 1);
        Click(WizardButton(*sheet, wxID_FORWARD));
        EXPECT_TRUE(shell.messages.Showed(AppMessage::EnterSections));
        EXPECT_EQ(sheet->GetCurrentPage(), sheet->GetPage(0));
        // A count with a fraction adds the winding and why to the message.
        splits->SetTextValue("2.5", 1, 1);
        Click(WizardButton(*sheet, wxID_FORWARD));
        ASSERT_FALSE(shell.messages.boxes.empty());
        EXPECT_EQ(shell.messages.boxes.back().text,
                  CRecordingMessages::MessageText(AppMessage::EnterSections) +
                      " The number of sections of S0 must be a whole number from 1 to 50. " +
                      NumberFaultText(NumberFault::NotWhole));
        EXPECT_EQ(sheet->GetCurrentPage(), sheet->GetPage(0));
        // The final counts are P0 2, S0 1 and S1 2, giving the 5 sections the arrange page lists.
        splits->SetTextValue("2", 0, 1);
        splits->SetTextValue("1", 1, 1);
        splits->SetTextValue("2", 2, 1);
        Pump(100);
        EXPECT_TRUE(WriteScreenshot(sheet, "split-page1"));
        Click(WizardButton(*sheet, wxID_FORWARD));

        EXPECT_EQ(sheet->GetCurrentPage(), sheet->GetPage(1));
        EXPECT_TRUE(sheet->GetVertical()->GetValue());
        EXPECT_TRUE(WriteScreenshot(sheet, "split-page2"));
        Click(WizardButton(*sheet, wxID_FORWARD));

        wxListBox* list = sheet->GetArrangeList();
        ASSERT_EQ(list->GetCount(), 5U);
        EXPECT_EQ(list->GetString(0), "P0 0");
        EXPECT_FALSE(sheet->GetUpButton()->IsEnabled());
        // SetSelection sends no event, so a listbox event is built by hand; this lets the sheet
        // update its Up and Down buttons for the last entry.
        list->SetSelection(4); // S1 1
        wxCommandEvent select(wxEVT_LISTBOX, list->GetId());
        select.SetEventObject(list);
        select.SetInt(4);
        list->GetEventHandler()->ProcessEvent(select);
        EXPECT_FALSE(sheet->GetDownButton()->IsEnabled());
        // Two clicks on Up move S1 1 from index 4 to index 2, and the selection follows it.
        Click(sheet->GetUpButton());
        Click(sheet->GetUpButton());
        EXPECT_EQ(list->GetString(2), "S1 1");
        EXPECT_EQ(list->GetSelection(), 2);
        EXPECT_TRUE(WriteScreenshot(sheet, "split-page3"));
        Click(WizardButton(*sheet, wxID_FORWARD));

        wxListCtrl* matrix = sheet->GetMatrix();
        EXPECT_EQ(matrix->GetColumnCount(), 1);
        EXPECT_EQ(matrix->GetItemCount(), 5);
        EXPECT_EQ(matrix->GetItemText(2), "S1 1");
        EXPECT_TRUE(WriteScreenshot(sheet, "split-page4"));
        // Back and forward again rebuilds the matrix without extra columns.
        Click(WizardButton(*sheet, wxID_BACKWARD));
        Click(WizardButton(*sheet, wxID_FORWARD));
        EXPECT_EQ(matrix->GetColumnCount(), 1);
        walked = true;
        // On the last page the forward button finishes the wizard and ends its modal loop.
        Click(WizardButton(*sheet, wxID_FORWARD)); // Finish
    });
    // The wizard writes only the copy it is given; step 5 decides about design 0.
    CTransformerComponent split = *design;
    std::string description;
    EXPECT_TRUE(OpenSplitWizard(nullptr, split, shell.Ports(), &description));
    EXPECT_TRUE(walked);
    EXPECT_EQ(description, "Vertical Split");
    EXPECT_FALSE(shell.document.modified);
    EXPECT_NE(design->WindingLayoutType, VERTICAL_SPLIT);
    EXPECT_EQ(split.WindingLayoutType, VERTICAL_SPLIT);
    EXPECT_EQ(split.NumberofVerticalPrimarySections, (std::vector<int>{2}));
    // One section count per secondary, in order: S0 1 and S1 2.
    EXPECT_EQ(split.NumberofVerticalSecondarySections, (std::vector<int>{1, 2}));
    // Moving S1 1 up two places from the end turns P0 0, P0 1, S0 0, S1 0, S1 1 into this order.
    EXPECT_EQ(split.VerticalOrNosplitLayoutStack,
              (std::vector<std::string>{"P0 0", "P0 1", "S1 1", "S0 0", "S1 0"}));
}

} // namespace
} // namespace toroxa::test

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxLog::SetLogLevel(wxLOG_Info); // the drawing's dimension lines stay out of the test log
    // The app instance must exist before wxEntryStart. Exit code 2 marks a failed start, distinct
    // from the 0 or 1 that RUN_ALL_TESTS returns.
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
    {
        return 2;
    }
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
