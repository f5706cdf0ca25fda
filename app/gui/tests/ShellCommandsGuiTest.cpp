// Where the screens plug into the shell: Tools > Data Entry with its
// catalogue rule and its editor registry, the edit keys of the main window,
// Refresh Design through the results page, printing and print preview of
// any page that can print, the pictures, and the translations loader.

#include "testing/gui/GuiDriving.h"
#include "testing/gui/GuiTestSupport.h"

#include "app/core/CatalogueService.h"
#include "app/core/OutputLog.h"
#include "app/gui/CommandIds.h"
#include "app/gui/DataEntryDialogs.h"
#include "app/gui/FerrodynDoc.h"
#include "app/gui/MainFrame.h"
#include "app/gui/Menus.h"
#include "app/gui/OutputWindow.h"
#include "app/gui/ResultsFrame.h"
#include "app/gui/SplashWnd.h"
#include "app/gui/WxResourceLoader.h"
#include "catalogue/odbc/DataSource.h"
#include "model/DesignTypes.h"
#include "ports/fakes/FakePorts.h"
#include "ports/wx/DataEntryRegistry.h"
#include "ports/wx/PageHooks.h"
#include "ports/wx/StepPage.h"
#include "res/Pictures.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/print.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <utility>

namespace toroxa::test
{
namespace
{

namespace fs = std::filesystem;

// A one-page printout that frames the page and names itself.
class CTestPrintout : public wxPrintout
{
public:
    CTestPrintout()
        : wxPrintout("Toroxa test page")
    {
    }

    bool OnPrintPage(int) override
    {
        wxDC* dc = GetDC();
        if (!dc)
            return false;
        FitThisSizeToPage(wxSize(600, 800));
        dc->SetPen(*wxBLACK_PEN);
        dc->SetBrush(*wxTRANSPARENT_BRUSH);
        dc->DrawRectangle(20, 20, 560, 760);
        dc->DrawText("Toroxa test page", 40, 40);
        return true;
    }

    bool HasPage(int page) override { return page == 1; }

    void GetPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) override
    {
        *minPage = *maxPage = *fromPage = *toPage = 1;
    }
};

// Step 1's page for these tests: a text box, printable, and counting the
// catalogue re-reads it is asked for.
class CTestStepPage : public wxPanel, public IStepPage, public IPrintablePage
{
public:
    explicit CTestStepPage(wxWindow* parent)
        : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "TestStepPage")
    {
        text = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(300, -1), 0, wxDefaultValidator,
                              "TestText");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(text, 0, wxALL, 20);
        SetSizer(sizer);
    }

    wxWindow* GetWindow() override { return this; }
    bool StoreStep() override { return true; }
    void UpdateStep() override {}
    bool CanPrint() const override { return true; }
    wxPrintout* MakePrintout() override { return new CTestPrintout; }
    void OnCatalogueChanged() override { ++resolved; }

    wxTextCtrl* text = nullptr;
    static inline int resolved = 0;
};

// A results tab that offers Refresh Design when told to.
class CTestResultsPage : public wxPanel, public IRefreshDesignPage
{
public:
    explicit CTestResultsPage(wxWindow* parent)
        : wxPanel(parent)
    {
    }

    bool CanRefreshDesign() const override { return canRefresh; }
    void RefreshDesign() override { ++refreshed; }

    static inline bool canRefresh = false;
    static inline int refreshed = 0;
};

// A catalogue service whose connection test fails.
class CUnreachableCatalogue : public ICatalogueService
{
public:
    SCataloguePreparation PrepareDefault() override { return {}; }
    void TestConnection() override { throw 53U; }
    void SetStatusCallback(CatalogueStatusCallback) override {}
    void LoadDatabase() override {}
    bool LeavesCatalogueUnusable(int) const override { return false; }
    void FreeCaches() override {}
};

// A gettext catalogue file with the given translations.
void WriteMoFile(const std::string& path, std::vector<std::pair<std::string, std::string>> entries)
{
    entries.emplace_back("", "Content-Type: text/plain; charset=UTF-8\n");
    std::sort(entries.begin(), entries.end());
    const auto n = static_cast<std::uint32_t>(entries.size());
    const std::uint32_t originals = 28;
    const std::uint32_t translations = originals + 8 * n;
    std::uint32_t offset = translations + 8 * n;
    std::vector<std::uint32_t> header{0x950412de, 0, n, originals, translations, 0, offset};
    std::vector<std::uint32_t> tables;
    std::string strings;
    for (int column = 0; column < 2; ++column)
    {
        for (const auto& entry : entries)
        {
            const std::string& s = column == 0 ? entry.first : entry.second;
            tables.push_back(static_cast<std::uint32_t>(s.size()));
            tables.push_back(offset + static_cast<std::uint32_t>(strings.size()));
            strings += s;
            strings += '\0';
        }
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size() * 4));
    out.write(reinterpret_cast<const char*>(tables.data()), static_cast<std::streamsize>(tables.size() * 4));
    out.write(strings.data(), static_cast<std::streamsize>(strings.size()));
}

void SetClipboardText(const wxString& text)
{
    if (wxTheClipboard->Open())
    {
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
    }
}

class CShellCommandsTest : public CGuiTestApp
{
    void Prepare() override
    {
        // Switching into the results window lays out and draws without a
        // word from GTK.
        FailOnGtkWarnings();
        UsePrivateFolders();
        UseCatalogueCopy(TOROXA_SHIPPED_CATALOGUE);
    }

    void AddSteps() override
    {
        // The program registers its own pages at start-up; the test pages
        // take their places afterwards.
        AddStep("test pages", []
                {
                    RegisterStepPage(StepView::ComponentSelection, [](wxWindow* parent, const SShellPorts&) { return new CTestStepPage(parent); });
                });
        AddStep("main window", [this] { MainWindow(); });
        AddStep("Tools > Data Entry lists eight editors", [this] { DataEntryMenu(); });
        AddStep("the Data Entry menu opened", [this] { OpenDataEntryMenu(); });
        AddStep("each editor chosen from the menu", [this] { ChooseEachEditorFromTheMenu(); });
        AddStep("an editor without a dialog says so", [this] { UnregisteredEditor(); });
        AddStep("a registered editor runs and the page re-reads", [this] { RegisteredEditor(); });
        AddStep("the edit keys reach the focused window", [this] { EditKeys(); });
        AddStep("print preview opens and closes", [this] { PrintPreview(); });
        AddStep("Refresh Design follows the results page", [this] { RefreshDesign(); });
        AddStep("every picture", [this] { Pictures(); });
        AddStep("translations from a catalogue file", [this] { Translations(); });
        AddStep("no catalogue, no Data Entry", [this] { NoCatalogue(); });
    }

    void Shot(wxWindow* window, const std::string& name) { Screenshot(window, name); }

    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        GetMainFrame()->GetEventHandler()->ProcessEvent(event);
    }

    // The menu bar on screen: the active child frame's, else the main window's.
    wxMenuBar* ShownMenuBar()
    {
        wxMDIChildFrame* child = GetMainFrame()->GetActiveChild();
        return child && child->GetMenuBar() ? child->GetMenuBar() : GetMainFrame()->GetMenuBar();
    }

    bool Enabled(int id)
    {
        GetMainFrame()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        if (wxMDIChildFrame* child = GetMainFrame()->GetActiveChild())
            child->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return ShownMenuBar()->IsEnabled(id);
    }

    void MainWindow()
    {
        CMainFrame* frame = GetMainFrame();
        Check(frame && WaitFor([frame] { return frame->IsShownOnScreen(); }), "main window shown");
        // The start picture goes at the first click.
        ClickAt(frame->GetClientWindow()->GetScreenRect());
        Check(WaitFor([] { return !CSplashWnd::IsShownNow(); }), "the start picture is gone");
    }

    void DataEntryMenu()
    {
        wxMenuBar* bar = GetMainFrame()->GetMenuBar();
        const int toolsAt = bar->FindMenu("Tools");
        Check(toolsAt != wxNOT_FOUND, "the menu bar has Tools without a project");
        if (toolsAt == wxNOT_FOUND)
            return;
        wxMenu* tools = bar->GetMenu(static_cast<size_t>(toolsAt));
        wxMenuItem* dataEntry = tools->FindItemByPosition(0);
        Check(dataEntry->GetItemLabel() == "&Data Entry" && dataEntry->GetSubMenu(), "Tools > &Data Entry");
        wxMenu* entries = dataEntry->GetSubMenu();
        if (!entries || entries->GetMenuItemCount() != 3)
            return Check(false, "Data Entry holds Core Details, Wire and Insulation");
        wxMenu* details = entries->FindItemByPosition(0)->GetSubMenu();
        Check(entries->FindItemByPosition(0)->GetItemLabel() == "Core &Details" && details, "Core &Details");
        Check(entries->FindItemByPosition(1)->GetId() == ID_DATA_WIRE &&
                  entries->FindItemByPosition(1)->GetItemLabel() == "&Wire",
              "&Wire second");
        Check(entries->FindItemByPosition(2)->GetId() == ID_DATA_INSULATION &&
                  entries->FindItemByPosition(2)->GetItemLabel() == "&Insulation",
              "&Insulation third");
        const std::pair<int, const char*> expected[] = {
            {ID_DATA_VENDOR, "&Vendor"},  {ID_DATA_MATERIAL, "&Material"},
            {ID_DATA_CORE, "&Core"},      {ID_DATA_BOBBIN, "&Bobbin"},
            {ID_DATA_AL_GAP, "&AL and Gap Values"}, {ID_DATA_CORE_LOSS, "Core &Loss Data"},
        };
        Check(details && details->GetMenuItemCount() == std::size(expected), "Core Details holds six editors");
        for (size_t i = 0; details && i < std::min(details->GetMenuItemCount(), std::size(expected)); ++i)
        {
            const wxMenuItem* item = details->FindItemByPosition(i);
            Check(item->GetId() == expected[i].first && item->GetItemLabel() == expected[i].second,
                  std::string("Core Details item ") + expected[i].second);
        }
        for (const int id : DataEntryCommands())
            Check(Enabled(id), DataEntryCommandName(id) + " enabled with the catalogue connected");
    }

    void OpenDataEntryMenu()
    {
        // Alt+T opens Tools; Right opens Data Entry, then Core Details.
        TypeMenuKeys('t', {WXK_DOWN, WXK_RIGHT, WXK_RIGHT});
        Settle(200);
        Shot(GetMainFrame(), "shell-datamenu.png");
        for (int i = 0; i < 4; ++i)
        {
            m_sim.Char(WXK_ESCAPE);
            Settle(150);
        }
    }

    // Each editor chosen in the menu with the keyboard, as a user picks it:
    // the menu item runs the editor of its own entry. Recording stand-ins
    // take the editors' places, so no dialog needs closing.
    void ChooseEachEditorFromTheMenu()
    {
        struct SMenuPath
        {
            DataEntryDialog dialog;
            bool inCoreDetails; // under Core Details, else in Data Entry itself
            int downs;          // Down presses inside that menu
        };
        const SMenuPath paths[] = {
            {DataEntryDialog::Vendor, true, 0},        {DataEntryDialog::Material, true, 1},
            {DataEntryDialog::Core, true, 2},          {DataEntryDialog::Bobbin, true, 3},
            {DataEntryDialog::AlGapValues, true, 4},   {DataEntryDialog::CoreLossData, true, 5},
            {DataEntryDialog::Wire, false, 1},         {DataEntryDialog::Insulation, false, 2},
        };
        std::vector<std::pair<DataEntryDialog, DataEntryDialogFactory>> registered;
        std::vector<DataEntryDialog> runs;
        for (const SMenuPath& path : paths)
        {
            registered.emplace_back(path.dialog, FindDataEntryDialog(path.dialog));
            RegisterDataEntryDialog(path.dialog, [&runs, which = path.dialog](wxWindow*, const SShellPorts&)
                                    { runs.push_back(which); });
        }
        // Each key waits for the menu it opens (a slow machine shows menus late).
        CMainFrame* frame = GetMainFrame();
        int opened = 0;
        const auto onOpen = [&opened](wxMenuEvent& event) {
            event.Skip();
            ++opened;
        };
        frame->Bind(wxEVT_MENU_OPEN, onOpen);
        for (const SMenuPath& path : paths)
        {
            runs.clear();
            FocusForKeys(frame->GetOutputWindow().GetList());
            opened = 0;
            m_sim.Char('t', wxMOD_ALT); // Tools
            bool shown = WaitFor([&opened] { return opened >= 1; }, 3000);
            Settle(100);
            m_sim.Char(WXK_DOWN); // Data Entry
            Settle(100);
            m_sim.Char(WXK_RIGHT); // its first item, Core Details
            shown = shown && WaitFor([&opened] { return opened >= 2; }, 3000);
            Settle(100);
            if (path.inCoreDetails)
            {
                m_sim.Char(WXK_RIGHT); // Vendor
                shown = shown && WaitFor([&opened] { return opened >= 3; }, 3000);
                Settle(100);
            }
            Check(shown, "the menus open on the keys");
            for (int i = 0; i < path.downs; ++i)
            {
                m_sim.Char(WXK_DOWN);
                Settle(100);
            }
            m_sim.Char(WXK_RETURN);
            const bool ran = WaitFor([&runs] { return !runs.empty(); }, 3000);
            const std::string name = DataEntryCommandName(DataEntryCommandOf(path.dialog));
            Check(ran && runs.size() == 1 && runs.front() == path.dialog,
                  "the menu item " + name + " runs the " + name + " editor");
            if (!ran)
            {
                for (int i = 0; i < 4; ++i)
                {
                    m_sim.Char(WXK_ESCAPE);
                    Settle(150);
                }
            }
            Settle(200);
        }
        frame->Unbind(wxEVT_MENU_OPEN, onOpen);
        for (const auto& [dialog, factory] : registered)
            RegisterDataEntryDialog(dialog, factory);
    }

    static int DataEntryCommandOf(DataEntryDialog dialog)
    {
        for (const int id : DataEntryCommands())
            if (DataEntryDialogOf(id) == dialog)
                return id;
        return 0;
    }

    void UnregisteredEditor()
    {
        // The program registers the Vendor editor: take it out for this step.
        const DataEntryDialogFactory registered = FindDataEntryDialog(DataEntryDialog::Vendor);
        RegisterDataEntryDialog(DataEntryDialog::Vendor, {});
        Command(ID_DATA_VENDOR);
        const auto& lines = GetOutputLog().GetLines();
        Check(!lines.empty() && lines.back().text == "The Vendor editor is not available in this version.",
              "the output window says the Vendor editor is missing");
        RegisterDataEntryDialog(DataEntryDialog::Vendor, registered);
    }

    void RegisteredEditor()
    {
        FocusForKeys(GetMainFrame()->GetOutputWindow().GetList());
        m_sim.Char('n', wxMOD_CONTROL);
        Check(WaitFor([this] { return HasDocument(); }, 5000), "Ctrl+N opens a project");
        Check(WaitFor([] { return wxWindow::FindWindowByName("TestStepPage") != nullptr; }), "step 1 shows the test page");

        wxWindow* parentSeen = nullptr;
        bool connectedSeen = false;
        int runs = 0;
        RegisterDataEntryDialog(DataEntryDialog::Wire,
                                [&](wxWindow* parent, const SShellPorts& ports)
                                {
                                    parentSeen = parent;
                                    connectedSeen = ports.catalogue.IsConnected();
                                    ++runs;
                                });
        const int resolvedBefore = CTestStepPage::resolved;
        Command(ID_DATA_WIRE);
        Check(runs == 1, "Tools > Data Entry > Wire runs its editor");
        Check(parentSeen == GetMainFrame() && connectedSeen, "the editor opens over the main window with the ports");
        Check(CTestStepPage::resolved == resolvedBefore + 1, "the step page re-reads its catalogue selection");

        // A dialog that throws: an error line and a box, the page re-reads,
        // the program goes on.
        RegisterDataEntryDialog(DataEntryDialog::Wire,
                                [](wxWindow*, const SShellPorts&) { throw std::runtime_error("broken editor"); });
        CRecordingMessages boxes;
        Command(ID_DATA_WIRE);
        const auto& lines = GetOutputLog().GetLines();
        Check(!lines.empty() && lines.back().text.find("broken editor") != std::string::npos &&
                  boxes.boxes.size() == 1,
              "a throwing editor is reported in the output window and a box");
        Check(CTestStepPage::resolved == resolvedBefore + 2, "the page re-reads after a failed editor too");
        RegisterDataEntryDialog(DataEntryDialog::Wire, {});
    }

    void EditKeys()
    {
        auto* page = dynamic_cast<CTestStepPage*>(wxWindow::FindWindowByName("TestStepPage"));
        if (!page)
            return Check(false, "the test page is shown");
        wxTextCtrl* text = page->text;
        struct SKeyCase
        {
            const char* what;
            int key;
            int modifiers;
            const char* before; // the whole text is selected first
            const char* after;
            const char* clipboard;
        };
        const SKeyCase cases[] = {
            {"Ctrl+C copies", 'c', wxMOD_CONTROL, "alpha", "alpha", "alpha"},
            {"Ctrl+Insert copies", WXK_INSERT, wxMOD_CONTROL, "beta", "beta", "beta"},
            {"Ctrl+X cuts", 'x', wxMOD_CONTROL, "gamma", "", "gamma"},
            {"Shift+Delete cuts", WXK_DELETE, wxMOD_SHIFT, "delta", "", "delta"},
            {"Ctrl+V pastes once", 'v', wxMOD_CONTROL, "", "delta", "delta"},
            {"Shift+Insert pastes once", WXK_INSERT, wxMOD_SHIFT, "", "delta", "delta"},
        };
        for (const SKeyCase& row : cases)
        {
            text->SetValue(row.before);
            FocusForKeys(*text);
            text->SelectAll();
            m_sim.Char(row.key, row.modifiers);
            Settle(200);
            Check(text->GetValue() == row.after, std::string(row.what) + ": the text box holds '" + row.after + "'");
            Check(ClipboardText() == row.clipboard, std::string(row.what) + ": the clipboard holds the text");
        }

        // A window that is not a text box gets the command: the output
        // window copies its selected lines on Ctrl+Insert.
        OutputMessage(0, "line for the clipboard");
        CZtListCtrl& list = GetMainFrame()->GetOutputWindow().GetList();
        for (long i = 0; i < list.GetItemCount(); ++i)
            list.SetItemState(i, 0, wxLIST_STATE_SELECTED);
        list.SetItemState(list.GetItemCount() - 1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        SetClipboardText("nothing");
        FocusForKeys(list);
        m_sim.Char(WXK_INSERT, wxMOD_CONTROL);
        Check(WaitFor([] { return ClipboardText() == "line for the clipboard\r\n"; }, 2000),
              "Ctrl+Insert in the output window copies its line");
    }

    static wxPreviewFrame* FindPreview()
    {
        for (wxWindow* top : wxTopLevelWindows)
        {
            if (auto* preview = dynamic_cast<wxPreviewFrame*>(top); preview && !preview->IsBeingDeleted())
                return preview;
        }
        return nullptr;
    }

    void PrintPreview()
    {
        Check(Enabled(wxID_PREVIEW) && Enabled(wxID_PRINT), "Print and Print Preview enabled for a printable page");
        Command(wxID_PREVIEW);
        wxPreviewFrame* preview = nullptr;
        Check(WaitFor([&] { return (preview = FindPreview()) != nullptr && preview->IsShownOnScreen(); }),
              "the preview frame opens");
        if (!preview)
            return;
        // Where the window manager places it.
        Check(WaitFor([preview, this] { return CentredOver(preview, GetMainFrame(), wxSize(800, 700)); }),
              "the preview opens centred on the main window");
        Shot(preview, "shell-preview.png");
        Check(!GetMainFrame()->IsEnabled(), "the main window waits while the preview is open");
        preview->Close();
        Check(WaitFor([] { return FindPreview() == nullptr; }), "the preview frame closes");
        Check(GetMainFrame()->IsEnabled(), "the main window is usable again");
    }

    void RefreshDesign()
    {
        wxMenuBar* bar = ShownMenuBar();
        const int viewAt = bar->FindMenu("View");
        Check(viewAt != wxNOT_FOUND && bar->GetMenu(static_cast<size_t>(viewAt))->FindItem(ID_REFRESH_DESIGN),
              "Refresh Design sits in the View menu");
        Check(!Enabled(ID_REFRESH_DESIGN), "Refresh Design off on a step page");

        // Into the results window with one design.
        CFerrodynDoc* document = GetActiveDocument();
        if (!document)
            return Check(false, "a project is open");
        SStepState state = GetStepState();
        state.designKind = kFlybackTransformer;
        state.reachedStep = 4;
        state.currentStep = 5;
        SetStepState(state);
        document->CreateDesignObjects();
        SwitchDesignStep(5);
        Settle(300);
        Check(GetActiveTemplate() == DocTemplate::Verify, "the results window is active");
        // A page that answers for Refresh Design, shown as the active tab.
        auto* results = dynamic_cast<CChildFrame2*>(GetMainFrame()->GetActiveChild());
        if (!results || !results->GetTabs())
            return Check(false, "the results window has its tabs");
        results->GetTabs()->AddPage(new CTestResultsPage(results->GetTabs()), "Test", true);
        Settle(100);
        CTestResultsPage::canRefresh = false;
        Check(!Enabled(ID_REFRESH_DESIGN), "off while the results page has nothing to refresh");
        CTestResultsPage::canRefresh = true;
        Check(Enabled(ID_REFRESH_DESIGN), "on when the results page says so");
        FocusForKeys(GetMainFrame()->GetOutputWindow().GetList());
        m_sim.Char('r', wxMOD_CONTROL);
        Check(WaitFor([] { return CTestResultsPage::refreshed == 1; }, 2000), "Ctrl+R refreshes the results page");
        Check(!Enabled(wxID_PREVIEW), "a results page without a printout does not print");
    }

    void Pictures()
    {
        auto* sheet = new wxFrame(nullptr, wxID_ANY, "Pictures", wxPoint(0, 0), wxDefaultSize,
                                  wxDEFAULT_FRAME_STYLE, "PictureSheet");
        auto* panel = new wxPanel(sheet);
        panel->SetBackgroundColour(*wxWHITE);
        auto* grid = new wxFlexGridSizer(7, 10, 14);
        for (const PictureId id : AllPictures())
        {
            const wxBitmapBundle picture = LoadPicture(id);
            Check(picture.IsOk() && picture.GetDefaultSize() == PictureSize(id),
                  "picture " + std::to_string(id) + " loads at its size");
            auto* cell = new wxBoxSizer(wxVERTICAL);
            cell->Add(new wxStaticBitmap(panel, wxID_ANY, picture), 0, wxALIGN_CENTER);
            cell->Add(new wxStaticText(panel, wxID_ANY, wxString::Format("%d", static_cast<int>(id))), 0,
                      wxALIGN_CENTER | wxTOP, 2);
            grid->Add(cell, 0, wxALIGN_BOTTOM);
        }
        Check(!LoadPicture(static_cast<PictureId>(1)).IsOk(), "an unknown picture is empty");
        auto* outer = new wxBoxSizer(wxVERTICAL);
        outer->Add(grid, 0, wxALL, 12);
        panel->SetSizer(outer);
        sheet->SetClientSize(outer->ComputeFittingClientSize(sheet));
        sheet->Show();
        WaitFor([sheet] { return sheet->IsShownOnScreen(); });
        Settle(300);
        Shot(sheet, "pictures.png");
        sheet->Destroy();
    }

    void Translations()
    {
        const std::string good = TempFolder() + "/vmFerrodyn_res.mo";
        WriteMoFile(good, {{"&File", "&Datei"}, {"Print Preview", "Druckvorschau"}, {"Print Pre&view", "Druck&vorschau"}});
        const std::string broken = TempFolder() + "/broken_res.mo";
        std::ofstream(broken) << "not a catalogue";

        CWxResourceLoader loader;
        Check(loader.Load(broken) == 0 && loader.Load(TempFolder() + "/missing_res.mo") == 0,
              "a broken or missing catalogue does not load");
        const ResourceModule module = loader.Load(good);
        Check(module != 0, "a catalogue file loads");
        loader.SetCurrentModule(module);
        Check(wxGetTranslation("&File") == "&Datei" && wxGetTranslation("Print Preview") == "Druckvorschau",
              "its texts are in use");
        Check(wxGetTranslation("&Help") == "&Help", "a text it lacks stays English");
        wxMenu* fileMenu = nullptr;
        std::unique_ptr<wxMenuBar> menus(CreateMenuBar(MenuSet::Design, fileMenu));
        Check(menus->GetMenuLabelText(0) == "Datei" &&
                  menus->FindItem(wxID_PREVIEW)->GetItemLabelText() == "Druckvorschau",
              "the menus are built from the translated texts");
        loader.SetCurrentModule(0);
        Check(wxGetTranslation("&File") == "&File", "without a module the texts are English again");
    }

    void NoCatalogue()
    {
        CUnreachableCatalogue unreachable;
        GetCore().StartCatalogue(unreachable);
        for (const int id : DataEntryCommands())
            Check(!Enabled(id), DataEntryCommandName(id) + " disabled without a catalogue connection");
        int runs = 0;
        RegisterDataEntryDialog(DataEntryDialog::Core, [&](wxWindow*, const SShellPorts&) { ++runs; });
        Command(ID_DATA_CORE);
        Check(runs == 0, "the key or command does not open an editor either");
        RegisterDataEntryDialog(DataEntryDialog::Core, {});
    }
};

} // namespace
} // namespace toroxa::test

wxIMPLEMENT_APP_NO_MAIN(toroxa::test::CShellCommandsTest);

int main(int argc, char** argv)
{
    return toroxa::test::RunGuiTest(argc, argv);
}
