// Command paths: every (kind, command) and (kind, request) of the command tables, run through
// RunUICommand, QueryUIValue and PostUICommand on a window with one control of each kind.
#include "support/QtApp.h"
#include "support/RecordingReport.h"
#include "ui/UICommands.h"

#include "core/Text.h"

#include <QEventLoop>

#include <gtest/gtest.h>

#include <memory>

namespace qor::ui {
namespace {

// A window with one control of each kind, counting the handler runs.
struct TestWindow {
    // The form is owned here; the control pointers below are those its Add hands back, and the
    // tests reach each control through them.
    std::unique_ptr<TForm> form;
    TLabel* label;
    TEdit* edit;
    TMemo* memo;
    TDrawGrid* grid;
    TComboBox* combo;
    TSpeedButton* speed;
    TButton* button;
    TRadioButton* radio;
    TRadioButton* radio2;
    TRadioGroup* group;
    TTrackBar* track;
    TSpinEdit* spin;
    TCheckBox* check;
    TTabControl* tabs;
    TPaintBox* box;
    TMenuItem* menu;
    TGroupBox* groupBox;
    // Handler runs counted by name; reading a name that never ran gives 0 through operator[], so
    // the checks can expect 0 without setting up the entry.
    std::map<std::string, int> runs;
    // Stays empty until a mouse handler runs, so an unknown mouse verb shows up as "" in the
    // checks.
    std::string mouse; // the last mouse handler call
    int gridKey = 0;
    Shift gridShift = 0;
    int formKey = 0;
    // Starts at 99 rather than 0, so a later check for 0 can only pass if the key handler wrote
    // it.
    Shift formShift = 99;

    // The name is the first part of every target, as in "TestForm,Label"; the grid refresh test
    // passes "AstroForm" to match the name it registers.
    explicit TestWindow(const char* name = "TestForm") : form(std::make_unique<TForm>(name)) {
        TForm& f = *form;
        // FormCommands' placement table depends on the 400 x 300 size: on a 1280 x 1024 screen,
        // Mid is ((1280 - 400) / 2, (1024 - 300) / 2) = (440, 362).
        f.SetBounds(20, 30, 400, 300);
        label = f.Add<TLabel>("Label", {5, 5, 80, 20});
        edit = f.Add<TEdit>("Edit", {5, 30, 120, 24});
        memo = f.Add<TMemo>("Memo", {130, 30, 120, 60});
        grid = f.Add<TDrawGrid>("DrawGrid", {5, 100, 200, 120});
        // QueriesByKind expects this count back as "10".
        grid->SetRowCount(10);
        combo = f.Add<TComboBox>("ComboBox", {260, 5, 120, 24});
        combo->SetItems({"Транзит"_cp, "Синастрия"_cp});
        // Starting on item 0 lets the ComboBox row show that the second item's text moves the
        // index to 1.
        combo->SetItemIndex(0);
        speed = f.Add<TSpeedButton>("SpeedButton", {260, 40, 30, 30});
        button = f.Add<TButton>("Button", {300, 40, 60, 30});
        radio = f.Add<TRadioButton>("RadioButton", {260, 80, 80, 20});
        radio2 = f.Add<TRadioButton>("RadioButton2", {260, 100, 80, 20});
        // radio2 starts checked, so the RadioButton row can show that checking radio clears it.
        radio2->SetChecked(true);
        group = f.Add<TRadioGroup>("RadioGroup", {210, 120, 100, 80});
        // Three items, so the command "2" selects the last one.
        group->SetItems({"a", "b", "c"});
        track = f.Add<TTrackBar>("TrackBar", {5, 230, 150, 30});
        spin = f.Add<TSpinEdit>("SpinEdit", {160, 230, 60, 24});
        check = f.Add<TCheckBox>("CheckBox", {230, 230, 80, 20});
        tabs = f.Add<TTabControl>("TabControl", {320, 120, 70, 60});
        // Three tabs: TabsCount answers "3", "Tabs,1" answers "b", and "Tabs,9" is past the end
        // and answers "".
        tabs->SetTabs({"a", "b", "c"});
        box = f.Add<TPaintBox>("PaintBox", {320, 200, 60, 60});
        // Commands reach the menu item by its name "N1", not by a kind.
        menu = f.AddMenuItem("N1", "Файл"_cp);
        groupBox = f.Add<TGroupBox>("GroupBox", {5, 265, 100, 30});
        // The caption "G" is checked after the command "new" to show that a group box's caption
        // does not change.
        groupBox->SetCaption("G");

        // Each closure captures the literal's pointer, and the literal lasts for the whole
        // program.
        auto counter = [this](const char* what) { return [this, what] { ++runs[what]; }; };
        edit->OnChange = counter("edit");
        memo->OnChange = counter("memo");
        combo->OnChange = counter("combo");
        speed->OnClick = counter("speed");
        button->OnClick = counter("button");
        radio->OnClick = counter("radio");
        group->OnClick = counter("group");
        track->OnChange = counter("track");
        spin->OnChange = counter("spin");
        check->OnClick = counter("check");
        tabs->OnChange = counter("tabs");
        menu->OnClick = counter("menu");
        // The key is taken by reference, but the handler only records it and the shift state for
        // the checks.
        grid->OnKeyDown = [this](int& k, Shift s) { gridKey = k, gridShift = s; };
        f.OnKeyDown = [this](int& k, Shift s) { formKey = k, formShift = s; };
        box->OnMouseDown = [this](MouseButton b, Shift s, int x, int y) {
            mouse = Describe("down", b, s, x, y);
        };
        box->OnMouseUp = [this](MouseButton b, Shift s, int x, int y) {
            mouse = Describe("up", b, s, x, y);
        };
        // A move handler gets no button, so Describe is passed Left, and every move reads "move
        // left ...".
        box->OnMouseMove = [this](Shift s, int x, int y) {
            mouse = Describe("move", MouseButton::Left, s, x, y);
        };
        // The window must be visible, because hidden windows take no component command (see
        // HiddenOrMissingWindowsTakeNoComponentCommand).
        f.show();
    }
    // Gives e.g. "down right 1 10,20"; any button other than Right prints as left, and the shift
    // set prints as its integer value.
    static std::string Describe(const char* what, MouseButton b, Shift s, int x, int y) {
        return std::string(what) + (b == MouseButton::Right ? " right " : " left ") +
               std::to_string(s) + " " + std::to_string(x) + "," + std::to_string(y);
    }
};

class UICommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::QtApp();
        // The placement expectations in FormCommands are worked out for this screen size.
        Screen().SetSize(1280, 1024);
        // Far from every control, so each MoveTo check can only pass if the command moved the
        // pointer.
        Screen().Cursor().SetPos({1000, 900}); // far from every control
        // Messages go to the recording report, where the hidden-window test checks that none were
        // sent.
        s.Report = &report;
    }
    // Sets the screen back to 0 x 0 so the next test does not start with this one's size.
    void TearDown() override { Screen().SetSize(0, 0); }
    // Runs a local event loop for ms milliseconds, so posted commands and timers get to fire
    // before the checks.
    static void Pump(int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    test::RecordingReport report;
    ProgramState s;
};

TEST_F(UICommandsTest, ComponentCommandsByKind) {
    struct Row {
        const char* target;
        std::string command;
        std::function<void(TestWindow&)> check;
    };
    // Each row gives a target control, the command sent to it, and a check made afterwards on a
    // fresh window.
    const Row rows[] = {
        {"Label", "Hello", [](TestWindow& w) { EXPECT_EQ(w.label->Caption(), "Hello"); }},
        {"Edit", "*",
         [](TestWindow& w) {
             // "*" alone only moves the pointer to the edit's centre; the text stays empty.
             EXPECT_EQ(Screen().Cursor().Pos(), Pointer::CentreOf(w.edit));
             EXPECT_EQ(w.edit->Text(), "");
         }},
        {"Edit", "*x",
         [](TestWindow& w) {
             // A longer text starting with "*" is taken whole as the new text and fires OnChange
             // once.
             EXPECT_EQ(w.edit->Text(), "*x");
             EXPECT_EQ(w.runs["edit"], 1);
         }},
        {"Memo", "one",
         [](TestWindow& w) { EXPECT_EQ(w.memo->Lines(), std::vector<std::string>{"one"}); }},
        {"DrawGrid", "MoveTo",
         [](TestWindow& w) { EXPECT_EQ(Screen().Cursor().Pos(), Pointer::CentreOf(w.grid)); }},
        {"DrawGrid", "Row 7", [](TestWindow& w) { EXPECT_EQ(w.grid->Row(), 7); }},
        {"DrawGrid", "Row=", [](TestWindow& w) { EXPECT_EQ(w.grid->Row(), 0); }},
        {"DrawGrid", "KeyDown,40,ssShift",
         [](TestWindow& w) {
             // "KeyDown,40,ssShift" reaches the grid's key handler with key 40 and the parsed
             // shift set.
             EXPECT_EQ(w.gridKey, 40);
             EXPECT_EQ(w.gridShift, ssShift);
         }},
        {"DrawGrid", "Other", [](TestWindow& w) { EXPECT_EQ(w.grid->Row(), 1); }},
        {"ComboBox", "Синастрия"_cp,
         [](TestWindow& w) {
             EXPECT_EQ(w.combo->Text(), "Синастрия"_cp);
             EXPECT_EQ(w.combo->ItemIndex(), 1); // the item of that text is selected
             EXPECT_EQ(w.runs["combo"], 1);
         }},
        {"ComboBox", "no such item",
         [](TestWindow& w) {
             EXPECT_EQ(w.combo->Text(), "no such item");
             // A text that matches no item is still shown, with no item selected.
             EXPECT_EQ(w.combo->ItemIndex(), -1); // the text stands alone
             EXPECT_EQ(w.runs["combo"], 1);
         }},
        {"SpeedButton", "MoveTo",
         [](TestWindow& w) {
             EXPECT_EQ(Screen().Cursor().Pos(), Pointer::CentreOf(w.speed));
             // MoveTo only moves the pointer; the button's handler does not run.
             EXPECT_EQ(w.runs["speed"], 0);
         }},
        {"SpeedButton", "", [](TestWindow& w) { EXPECT_EQ(w.runs["speed"], 1); }},
        {"Button", "MoveTo",
         [](TestWindow& w) {
             EXPECT_EQ(Screen().Cursor().Pos(), Pointer::CentreOf(w.button));
             EXPECT_EQ(w.runs["button"], 0);
         }},
        {"Button", "go", [](TestWindow& w) { EXPECT_EQ(w.runs["button"], 1); }},
        {"RadioButton", "MoveTo",
         [](TestWindow& w) { EXPECT_EQ(Screen().Cursor().Pos(), Pointer::CentreOf(w.radio)); }},
        {"RadioButton", "x",
         [](TestWindow& w) {
             EXPECT_TRUE(w.radio->Checked());
             EXPECT_FALSE(w.radio2->Checked());
             EXPECT_EQ(w.runs["radio"], 1);
         }},
        {"RadioGroup", "MoveTo",
         [](TestWindow& w) { EXPECT_EQ(Screen().Cursor().Pos(), Pointer::CentreOf(w.group)); }},
        {"RadioGroup", "2",
         [](TestWindow& w) {
             EXPECT_EQ(w.group->ItemIndex(), 2);
             EXPECT_EQ(w.runs["group"], 1);
         }},
        {"TrackBar", "MoveTo",
         [](TestWindow& w) { EXPECT_EQ(Screen().Cursor().Pos(), Pointer::CentreOf(w.track)); }},
        {"TrackBar", "5",
         [](TestWindow& w) {
             EXPECT_EQ(w.track->Position(), 5);
             // Setting a track bar to its current position still runs the handler once.
             EXPECT_EQ(w.runs["track"], 1);
         }},
        {"TrackBar", "0",
         [](TestWindow& w) { EXPECT_EQ(w.runs["track"], 1); }}, // unmoved, run once
        {"SpinEdit", "MoveTo",
         [](TestWindow& w) { EXPECT_EQ(Screen().Cursor().Pos(), Pointer::CentreOf(w.spin)); }},
        {"SpinEdit", "12", [](TestWindow& w) { EXPECT_EQ(w.spin->Value(), 12); }},
        {"CheckBox", "MoveTo",
         [](TestWindow& w) { EXPECT_EQ(Screen().Cursor().Pos(), Pointer::CentreOf(w.check)); }},
        {"CheckBox", "True", [](TestWindow& w) { EXPECT_TRUE(w.check->Checked()); }},
        {"CheckBox", "yes", [](TestWindow& w) { EXPECT_FALSE(w.check->Checked()); }},
        {"CheckBox", "true", [](TestWindow& w) { EXPECT_FALSE(w.check->Checked()); }},
        {"TabControl", "MoveTo",
         [](TestWindow& w) {
             // A tab control is pointed at (3, 3) inside it, not at its centre.
             EXPECT_EQ(Screen().Cursor().Pos(), w.tabs->mapToGlobal(QPoint(3, 3)));
         }},
        {"TabControl", "2",
         [](TestWindow& w) {
             EXPECT_EQ(w.tabs->TabIndex(), 2);
             EXPECT_EQ(w.runs["tabs"], 1);
         }},
        // the mouse commands act at their own x, y, wherever the pointer was
        {"PaintBox", "MouseDown,mbRight,[ssShift],10,20",
         [](TestWindow& w) {
             // "[ssShift]" prints as 1, and the mouse event also moves the pointer to that spot in
             // the box.
             EXPECT_EQ(w.mouse, "down right 1 10,20");
             EXPECT_EQ(Screen().Cursor().Pos(), w.box->mapToGlobal(QPoint(10, 20)));
         }},
        {"PaintBox", "MouseUp,mbLeft,[],5,6;",
         [](TestWindow& w) { EXPECT_EQ(w.mouse, "up left 0 5,6"); }},
        {"PaintBox", "MouseUp,mbOther,[],5,6",
         [](TestWindow& w) { EXPECT_EQ(w.mouse, "up left 0 5,6"); }},
        {"PaintBox", "MouseMove,[ssCtrl ssLeft],7,8",
         [](TestWindow& w) {
             // "ssCtrl ssLeft" prints as 12; the pointer follows the move.
             EXPECT_EQ(w.mouse, "move left 12 7,8");
             EXPECT_EQ(Screen().Cursor().Pos(), w.box->mapToGlobal(QPoint(7, 8)));
         }},
        {"PaintBox", "Wiggle,1,2", [](TestWindow& w) { EXPECT_EQ(w.mouse, ""); }},
        // a point far outside any window is held at the drawing's bound
        {"PaintBox", "MouseMove,-2147483648,-2147483648", // no shift field: y is empty
         [](TestWindow& w) { EXPECT_EQ(w.mouse, "move left 0 -32000,0"); }},
        {"PaintBox", "MouseMove,[],-2147483648,-2147483648",
         [](TestWindow& w) { EXPECT_EQ(w.mouse, "move left 0 -32000,-32000"); }},
        {"PaintBox", "MouseDown,mbLeft,[],2147483647,99999999999",
         [](TestWindow& w) { EXPECT_EQ(w.mouse, "down left 0 32000,0"); }},
        {"N1", "whatever", [](TestWindow& w) { EXPECT_EQ(w.runs["menu"], 1); }},
        {"GroupBox", "new", [](TestWindow& w) { EXPECT_EQ(w.groupBox->Caption(), "G"); }},
        {"Missing", "x", [](TestWindow&) {}},
    };
    // A new window for every row, so counters, handler records and control values start fresh. The
    // "Missing" row only needs the call to return, and the overflow rows expect coordinates held
    // at ±32000, with an empty or out-of-range field giving 0.
    for (const auto& r : rows) {
        TestWindow w;
        // The pointer is set back before each row, because building a window does not move it.
        Screen().Cursor().SetPos({1000, 900});
        UICommands ui(s);
        ui.RunUICommand(std::string("TestForm,") + r.target, r.command);
        SCOPED_TRACE(std::string(r.target) + " <- \"" + r.command + "\"");
        r.check(w);
    }
}

TEST_F(UICommandsTest, HiddenOrMissingWindowsTakeNoComponentCommand) {
    TestWindow w;
    UICommands ui(s);
    // Hidden before any command, so the label and button commands below must leave both controls
    // untouched.
    w.form->hide();
    ui.RunUICommand("TestForm,Label", "Hidden");
    ui.RunUICommand("TestForm,Button", "");
    ui.RunUICommand("NoForm,Label", "x");
    EXPECT_EQ(w.label->Caption(), "");
    EXPECT_EQ(w.runs["button"], 0);
    // A hidden or unknown window is passed over without a report message.
    EXPECT_TRUE(report.messages.empty());
    // A list is set in a hidden window too: its window applies the choice when asked.
    ui.RunUICommand("TestForm,ComboBox", "Синастрия"_cp);
    EXPECT_EQ(w.combo->ItemIndex(), 1);
    EXPECT_EQ(w.runs["combo"], 1);
    EXPECT_FALSE(w.form->isVisible());
}

TEST_F(UICommandsTest, EmptyGridCommandRunsTheFormsRefreshAndRepaints) {
    TestWindow w("AstroForm");
    UICommands ui(s);
    const int nExtra = 4;
    // The callback is kept under the form's name and runs when an empty command reaches that
    // form's DrawGrid: 4 + 16 = 20 rows.
    ui.SetGridRefresh("AstroForm", [&](TDrawGrid& g) { g.SetRowCount(nExtra + 16); });
    ui.RunUICommand("AstroForm,DrawGrid", "");
    EXPECT_EQ(w.grid->RowCount(), 20);
    EXPECT_EQ(ui.QueryUIValue("AstroForm,DrawGrid", "RowCount"), "20");
}

TEST_F(UICommandsTest, FormCommands) {
    TestWindow w;
    UICommands ui(s);
    TForm& f = *w.form;
    struct Place {
        const char* command;
        int left, top;
    };
    // screen 1280 x 1024, window 400 x 300
    const Place places[] = {
        {"Show,Mid", 440, 362},    {"Show,TopLeft", 0, 0},    {"Show,Left", 0, 362},
        {"Show,Top", 440, 0},      {"Show,TopRight", 880, 0}, {"Show,Right", 880, 362},
        {"Show,LeftDown", 0, 724}, {"Show,Down", 440, 724},   {"Show,RightDown", 880, 724}};
    for (const auto& p : places) {
        f.hide();
        f.move(7, 9);
        ui.RunUICommand("TestForm", p.command);
        EXPECT_TRUE(f.isVisible()) << p.command;
        EXPECT_EQ(f.pos(), QPoint(p.left, p.top)) << p.command;
    }
    f.hide();
    f.move(7, 9);
    // A trailing comma and an unknown place still show the window, but leave it at (7, 9).
    ui.RunUICommand("TestForm,", "Show,Elsewhere");
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.pos(), QPoint(7, 9));

    f.hide();
    // "Max" shows a hidden window maximized; "Normal" then puts it back.
    ui.RunUICommand("TestForm", "Show,Max");
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.State(), WindowState::Maximized);
    ui.RunUICommand("TestForm", "Show,Normal");
    EXPECT_EQ(f.State(), WindowState::Normal);

    ui.RunUICommand("TestForm", "KeyDown,65,ssCtrl");
    EXPECT_EQ(w.formKey, 65);
    EXPECT_EQ(w.formShift, ssCtrl);
    // The modifier text is compared as a whole, so a two-word set matches no name and gives 0.
    ui.RunUICommand("TestForm", "KeyDown,66,ssCtrl ssAlt"); // compared whole: no modifier
    EXPECT_EQ(w.formKey, 66);
    EXPECT_EQ(w.formShift, 0u);

    // After Close the window is hidden, so the KeyDown is ignored and SetFocus does not show it
    // again.
    ui.RunUICommand("TestForm", "Close");
    EXPECT_FALSE(f.isVisible());
    w.formKey = 0;
    ui.RunUICommand("TestForm", "KeyDown,65,ssCtrl"); // hidden: nothing
    ui.RunUICommand("TestForm", "SetFocus");
    EXPECT_EQ(w.formKey, 0);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(UICommandsTest, QueriesByKind) {
    TestWindow w;
    UICommands ui(s);
    // The trailing blanks here are dropped in the answers: "Caption  " answers "Caption" and "text
    // " answers "text".
    w.label->SetCaption("Caption  ");
    w.edit->SetText("text ");
    w.memo->SetLines({"one", "two"});
    w.group->SetItemIndex(1);
    w.check->SetChecked(true);
    w.combo->SetText("combo");
    // Hidden on purpose: queries are answered for hidden windows as well.
    w.form->hide(); // queries answer for hidden windows too
    struct Row {
        const char* target;
        const char* request;
        std::string answer;
    };
    // Memo lines are joined with CRLF. Requests with no answer for a kind (grid Rows, combo box,
    // track bar, bare tab control) give "".
    const Row rows[] = {
        {"Label", "", "Caption"},      {"Edit", "", "text"},
        {"Memo", "", "one\r\ntwo"},    {"DrawGrid", "RowCount", "10"},
        {"DrawGrid", "Rows", ""},      {"RadioGroup", "", "1"},
        {"CheckBox", "", "True"},      {"TabControl", "TabsCount", "3"},
        {"TabControl", "Tabs,1", "b"}, {"TabControl", "Tabs,9", ""},
        {"TabControl", "", ""},        {"ComboBox", "", ""},
        {"TrackBar", "", ""},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ui.QueryUIValue(std::string("TestForm,") + r.target, r.request), r.answer)
            << r.target << " " << r.request;
    // Known targets leave the status text alone; only an unknown target writes "Receive not found"
    // followed by the target.
    EXPECT_TRUE(s.StatusText.empty());
    w.check->SetChecked(false);
    EXPECT_EQ(ui.QueryUIValue("TestForm,CheckBox", ""), "False");

    EXPECT_EQ(ui.QueryUIValue("TestForm,Nope", ""), "");
    EXPECT_EQ(s.StatusText, "Receive not found TestForm,Nope");
}

TEST_F(UICommandsTest, PostedCommandRunsLaterAndOnlyTheLastOne) {
    TestWindow w;
    UICommands ui(s);
    // Each post replaces the one still waiting, so only "second" is applied, and only once
    // Timer2's 10 ms interval has passed.
    ui.PostUICommand("TestForm,Label", "first");
    ui.PostUICommand("TestForm,Label", "second");
    EXPECT_EQ(w.label->Caption(), ""); // not yet
    EXPECT_EQ(ui.Timer2().interval(), 10);
    Pump(80);
    EXPECT_EQ(w.label->Caption(), "second");
    // The timer stops after running the pending command, so nothing runs again until the next
    // post.
    EXPECT_FALSE(ui.Timer2().isActive());
    ui.PostUICommand("TestForm,Button", "");
    Pump(80);
    EXPECT_EQ(w.runs["button"], 1);
}

} // namespace
} // namespace qor::ui
