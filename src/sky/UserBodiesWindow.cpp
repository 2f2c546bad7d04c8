/*
 * Presents the main window's memo, one body per line with its fields separated by ';', as a grid:
 * row 0 holds the headers, and grid row r shows memo line r. Every action reads the memo through
 * Lines(), changes a copy with SetAstField and hands it to Changed, which loads the bodies from
 * it, writes it back, resizes the grid and then recomputes or redraws. The current cell is kept in
 * col_ and row_, which the mouse, F12 and the menu set before the handlers read it. PopupMenuPopup
 * must run before the menu opens, because it sets the menu's checks and enabled states. The
 * in-place editor counts as open while it is visible, and its text is written back only on Enter
 * after a change.
 */
#include "sky/UserBodiesWindow.h"

#include "catalogue/Asteroids.h"
#include "core/Formats.h"
#include "core/Text.h"
#include "shell/FontEd.h"
#include "shell/MainForm.h"
#include "shell/Tech.h"
#include "sky/AsteridWindow.h"
#include "sky/SkyData.h"
#include "ui/SymbolPainter.h"

#include <QFontMetrics>
#include <QPainter>

namespace qor {

using namespace ui;

namespace {

// Russian headers are converted with Cp before they are shown, while English ones are used as they
// stand.
struct Header {
    const char* ru; // UTF-8
    const char* en;
};
// Indexed by grid column. Columns 0..3 hold the mark, the orbit mark, the glyph code and a column
// that is never drawn, so their headers are empty.
const Header kHeaders[kUserBodyColumns] = {
    {"", ""},
    {"", ""},
    {"", ""},
    {"", ""},
    {"Имя", "Name"},
    {"Долгота", "Long."},
    {"Широта", "Lat."},
    {"Ср.аномалия", "Mean anomaly"},
    {"Арг.перигелия", "Arg. perihelion"},
    {"Долгота узла", "Long. node"},
    {"Наклон орбиты", "Inclination"},
    {"Эксцентриситет", "Eccentricity"},
    {"Большая полуось", "Semimajor axis"},
    {"Эпоха (JD)", "Epoch (JD)"},
};
// DeleteRow refuses rows 1..11, and PopupMenuPopup disables "Удалить" on them.
constexpr int kFixedRows = 11; // the predefined bodies, never deleted

// One-character strings, so that a whole field can be compared with a mark and set to it.
const std::string kMark(1, kAstEnabledMark), kOrbit(1, kAstOrbitMark),
    kScheme(1, kAstSchemeMark);

} // namespace

// Fourteen fields, one per grid column. Field 0 is a blank, so the new body starts with its
// computation off. Fields 5 and 6 are empty until Refresh writes the positions into them.
std::string NewFictitiousLine() {
    return " ;" + kOrbit + ";63;111;Noname;;;  0.0;  0.0;  0.0; 0.0; 0.0; 1.2;2451544.5";
}

// A column outside 0..13 gives an empty header instead of reading past the table.
std::string UserBodyHeader(const Wording& s, int col) {
    if (col < 0 || col >= kUserBodyColumns) return {};
    return s.EnglishMode ? std::string(kHeaders[col].en) : Cp(kHeaders[col].ru);
}

TAsteroids::TAsteroids(shell::Program& p, SkyData& sky) : TForm("Asteroids"), p_(p), sky_(sky) {
    SetCaption("Астероиды и фиктивные объекты"_cp);
    SetBorderStyle(BorderStyle::Sizeable);
    SetToolWindow(true);
    SetKeyPreview(true);
    SetHelpTopic("asteroids_and_virtuals.html");
    SetStoresSettings(true);
    SetBounds(60, 100, 900, 330);
    DrawGrid = Add<TDrawGrid>("DrawGrid", {0, 0, 900, 330});
    DrawGrid->SetColCount(kUserBodyColumns);
    DrawGrid->SetFixed(0, 1);
    const int widths[4] = {16, 13, 14, 15};
    // Columns 0..3 get their content width plus 6 pixels of padding, and every other column gets
    // 96.
    for (int c = 0; c < kUserBodyColumns; ++c) DrawGrid->SetColWidth(c, c < 4 ? widths[c] + 6 : 96);
    DrawGrid->SetColSizing(true);
    // The editor is a child of the grid's viewport, so the cell rectangle that visualRect gives in
    // viewport coordinates can be used as its geometry directly.
    Edit = Add<TEdit>("Edit", {0, 0, 96, 22}, DrawGrid->viewport());
    SetVisible(Edit, false);
    PopupMenu = Add<TPopupMenu>("PopupMenu");
    N8 = AddMenuItem("N8", "Включить расчет"_cp, PopupMenu);
    N1 = AddMenuItem("N1", "Добавить астероид..."_cp, PopupMenu);
    N2 = AddMenuItem("N2", "Добавить фиктивную..."_cp, PopupMenu);
    N3 = AddMenuItem("N3", "Удалить"_cp, PopupMenu);
    N9 = AddMenuItem("N9", "Корректировать"_cp, PopupMenu);
    N4 = AddMenuItem("N4", "Показывать орбиту"_cp, PopupMenu);
    N5 = AddMenuItem("N5", "Все орбиты"_cp, PopupMenu);
    N6 = AddMenuItem("N6", "Схема орбиты"_cp, PopupMenu);
    for (TMenuItem* m : {N8, N4, N6}) m->setCheckable(true);
    N8->OnClick = [this] { ToggleMark(); };
    N1->OnClick = [this] { AddAsteroid(); };
    N2->OnClick = [this] { AddFictitious(); };
    N3->OnClick = [this] { DeleteRow(); };
    N9->OnClick = [this] { EditCell(); };
    N4->OnClick = [this] { ToggleOrbit(); };
    N5->OnClick = [this] { AllOrbits(); };
    N6->OnClick = [this] { ToggleScheme(); };
    // Shows the program's symbol editor. A test can replace this to answer without a dialog.
    ChooseGlyph = [](int glyph) { return shell::PickGlyph(glyph); };

    DrawGrid->OnDrawCell = [this](QPainter& g, int col, int row, const QRect& rc, int) {
        DrawCell(g, col, row, rc);
    };
    // An open edit is committed before the click moves the current cell, so EndEdit still writes
    // to the cell that was being edited. A left click on column 0 does not move the selection, but
    // a right click does, so the menu acts on the clicked row. A click outside any column (col -1)
    // keeps col_.
    DrawGrid->OnMouseDown = [this](MouseButton b, Shift, int x, int y) {
        if (Editing()) EndEdit(true);
        const auto [row, col] = DrawGrid->CellAt(x, y);
        if (row > 0 && col > 0) SetCell(col, row);
        if (b == MouseButton::Right && row > 0) {
            if (col >= 0) SetCell(std::max(col, 0), row);
            PopupMenuPopup();
            const QPoint at = DrawGrid->viewport()->mapToGlobal(QPoint(x, y));
            PopupMenu->Popup(at.x(), at.y());
        }
    };
    // row_ has just been set by the mouse-down, so the double-clicked body has its computation
    // switched.
    DrawGrid->OnDblClick = [this] {
        if (row_ > 0) ToggleMark();
    };
    Edit->OnChange = [this] { edited_ = true; };
    // Enter keeps the text and Escape drops it. Setting key to 0 consumes the key so that no later
    // handler acts on it.
    Edit->OnKeyDown = [this](int& key, Shift) {
        if (key == vk::Return) {
            EndEdit(true);
            key = 0;
        } else if (key == vk::Escape) {
            EndEdit(false);
            key = 0;
        }
    };
    // F12 opens the menu in the middle of the window. Columns 0, 1, 5 and 6 are not edited by
    // typing, so the current column moves to the name (column 4), where "Корректировать" has
    // something to edit.
    OnKeyDown = [this](int& key, Shift) {
        if (key != vk::F12 || Editing()) return;
        if (col_ == 0 || col_ == 1 || col_ == 5 || col_ == 6) col_ = 4;
        PopupMenuPopup();
        const QPoint at = mapToGlobal(QPoint(width() / 2, height() / 2));
        PopupMenu->Popup(at.x(), at.y());
        key = 0;
    };
    OnResize = [this] { DrawGrid->setGeometry(0, 0, width(), height()); };
    OnShow = [this] {
        // The row height follows the grid's font, plus 3 pixels, but is never less than 18.
        DrawGrid->SetDefaultRowHeight(std::max(QFontMetrics(DrawGrid->font()).height() + 3, 18));
        Refresh();
    };
    OnClose = [this](CloseAction& a) {
        // An unfinished edit is dropped, not saved, when the window closes.
        if (Editing()) EndEdit(false);
        a = CloseAction::Free;
    };
}

std::vector<std::string> TAsteroids::Lines() const {
    // Without the main window the list is empty, so the row checks in the handlers make them do
    // nothing.
    return p_.Form1 ? p_.Form1->Memo->Lines() : std::vector<std::string>{};
}

// col_ records column 0 even though the grid's current column is changed only for columns 1 and
// up.
void TAsteroids::SetCell(int col, int row) {
    col_ = col;
    row_ = row;
    DrawGrid->SetRow(row);
    if (col > 0) DrawGrid->SetCol(col);
}

bool TAsteroids::Editing() const {
    return Edit->isVisible();
}

// The positions are taken from body slots 15 onward (slot 14 + k for the k-th extra body, capped
// at kMaxExtraBodies). Index 0 of lon and lat is unused. The grid gets one row more than the memo
// has lines, for the header: 12 lines give 13 rows.
void TAsteroids::Refresh() {
    if (!p_.Form1) return;
    ProgramState& s = p_.s;
    std::vector<std::string> lines = Lines();
    std::vector<double> lon(kMaxExtraBodies + 1, 0.0), lat(kMaxExtraBodies + 1, 0.0);
    for (int k = 1; k <= s.NExtra && k <= kMaxExtraBodies; ++k) {
        lon[k] = s.Bodies[14 + k][kBodyLon];
        lat[k] = s.Bodies[14 + k][kBodyLat];
    }
    UpdateAsteroidPositions(s, lines, lon, lat, s.NExtra);
    p_.Form1->Memo->SetLines(lines);
    const int rows = static_cast<int>(lines.size()) + 1;
    if (DrawGrid->RowCount() != rows) DrawGrid->SetRowCount(rows);
    DrawGrid->Invalidate();
}

// The bodies are loaded from the lines before these are written back to the memo. With recompute
// false, the chart is only redrawn, and only when screen mode 'S' is shown.
void TAsteroids::Changed(std::vector<std::string>& lines, bool recompute) {
    if (!p_.Form1) return;
    LoadUserBodies(p_, sky_, lines);
    p_.Form1->Memo->SetLines(lines);
    const int rows = static_cast<int>(lines.size()) + 1;
    if (DrawGrid->RowCount() != rows) DrawGrid->SetRowCount(rows);
    DrawGrid->Invalidate();
    if (recompute) {
        if (p_.Tech) p_.Tech->RefreshAll();
    } else if (p_.Flags.ScreenMode == 'S') {
        p_.DrawScreen('S');
    }
}

// Row 0 draws the header. Rows beyond the memo's lines, which can occur before the grid is
// resized, draw nothing. Column 0 shows a tick only when the field is exactly the mark. Column 2
// draws the glyph whose code (1..255) the field holds, in the program's own font. Column 3 is
// never drawn.
void TAsteroids::DrawCell(QPainter& g, int col, int row, const QRect& rc) {
    if (row == 0) {
        g.drawText(rc.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                   ToQ(UserBodyHeader(p_.s, col)));
        return;
    }
    const std::vector<std::string> lines = Lines();
    if (row > static_cast<int>(lines.size())) return;
    const std::string field = GetAstField(lines, col, row);
    if (col == 0) {
        if (field == kMark) g.drawText(rc, Qt::AlignCenter, QString(QChar(0x2713))); // a tick
    } else if (col == 2) {
        const int code = StrToIntDef0(Trim(field));
        if (code > 0 && code < 256)
            PaintFont16Text(g, p_.Font, rc.left() + 1, rc.top() + 1, std::string(1, char(code)),
                            kBlack);
    } else if (col != 3) {
        g.drawText(rc.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, ToQ(field));
    }
}

// "Включить расчет" is enabled from row 3 on. "Показывать орбиту" and "Схема орбиты" both read
// field 1, which holds a single mark, so at most one of them is checked.
void TAsteroids::PopupMenuPopup() {
    const std::vector<std::string> lines = Lines();
    N8->SetChecked(GetAstField(lines, 0, row_) == kMark);
    N8->setEnabled(row_ > 2);
    N4->SetChecked(GetAstField(lines, 1, row_) == kOrbit);
    N6->SetChecked(GetAstField(lines, 1, row_) == kScheme);
    N3->setEnabled(row_ > kFixedRows);
}

// The field becomes a blank when it holds the mark, and the mark otherwise. Switching the scheme
// on for a row that shows its orbit therefore replaces the orbit mark.
void TAsteroids::Toggle(int field, const std::string& mark, bool recompute) {
    std::vector<std::string> lines = Lines();
    if (row_ < 1 || row_ > static_cast<int>(lines.size())) return;
    SetAstField(lines, field, row_, GetAstField(lines, field, row_) == mark ? " " : mark);
    Changed(lines, recompute);
}

void TAsteroids::ToggleMark() {
    Toggle(0, kMark, true);
}

void TAsteroids::ToggleOrbit() {
    Toggle(1, kOrbit, false);
}

void TAsteroids::ToggleScheme() {
    Toggle(1, kScheme, false);
}

// The current row decides for all rows: if it shows its orbit, every field 1 is blanked, otherwise
// every field 1 gets the orbit mark, which replaces any scheme mark. Only rows 1..min(NExtra, line
// count) change.
void TAsteroids::AllOrbits() {
    std::vector<std::string> lines = Lines();
    const std::string to = GetAstField(lines, 1, row_) == kOrbit ? " " : kOrbit;
    const int last = std::min(p_.s.NExtra, static_cast<int>(lines.size()));
    for (int r = 1; r <= last; ++r) SetAstField(lines, 1, r, to);
    Changed(lines, false);
}

// The question is message 132, filled in with the body's name (field 4), and No is the default.
// After the line is erased, a current row past the new end moves up one, never below 1: deleting
// row 15 of 15 leaves row 14 current.
void TAsteroids::DeleteRow() {
    std::vector<std::string> lines = Lines();
    if (row_ <= kFixedRows || row_ > static_cast<int>(lines.size())) return;
    const std::string question = GetMsgText(p_.s, 132, GetAstField(lines, 4, row_));
    if (Screen().Dlg().Message(MsgKind::Confirmation, question, MsgButtons::YesNoDefaultNo) !=
        MsgResult::Yes)
        return;
    lines.erase(lines.begin() + (row_ - 1));
    if (row_ > static_cast<int>(lines.size())) SetCell(col_, std::max(1, row_ - 1));
    Changed(lines, true);
}

void TAsteroids::AddAsteroid() {
    // The "Asterid" window adds the catalogue body. This method changes no line itself.
    if (p_.Form1) p_.Form1->OpenToolWindow("Asterid");
}

void TAsteroids::AddFictitious() {
    std::vector<std::string> lines = Lines();
    lines.push_back(NewFictitiousLine());
    Changed(lines, true);
}

// Columns 0 and 1 are switched from the menu and column 3 is never shown, so none of them opens
// the editor. The glyph column goes through ChooseGlyph and stores the chosen code as a decimal
// number; an empty answer leaves the line unchanged.
void TAsteroids::EditCell() {
    std::vector<std::string> lines = Lines();
    if (row_ < 1 || row_ > static_cast<int>(lines.size()) || col_ <= 1 || col_ == 3) return;
    if (col_ == 2) {
        const std::optional<int> glyph = ChooseGlyph(StrToIntDef0(Trim(GetAstField(lines, 2, row_))));
        if (!glyph) return;
        SetAstField(lines, 2, row_, std::to_string(*glyph));
        Changed(lines, true);
        return;
    }
    const QRect cell = DrawGrid->visualRect(DrawGrid->model()->index(row_, col_));
    Edit->setGeometry(cell);
    Edit->SetText(GetAstField(lines, col_, row_));
    // Reset so that an editor closed without typing writes nothing back.
    edited_ = false;
    SetVisible(Edit, true);
    Edit->setFocus();
}

// The editor is hidden and the focus returned to the grid first, so that Editing() is false before
// Changed repaints. The text goes to col_ and row_ as they stand, which are still the edited cell
// because the mouse handler calls EndEdit before SetCell.
void TAsteroids::EndEdit(bool keep) {
    if (!Editing()) return;
    SetVisible(Edit, false);
    DrawGrid->setFocus();
    if (!keep || !edited_) return;
    std::vector<std::string> lines = Lines();
    SetAstField(lines, col_, row_, Edit->Text());
    Changed(lines, true);
}

void RegisterUserBodiesWindow(shell::Program& p, SkyData& sky) {
    // Registers the factory for the form's name, together with the refresh hook. The hook ignores
    // forms of any other class.
    p.FormClasses.Register("Asteroids", [&p, &sky] { return new TAsteroids(p, sky); });
    p.Svc.RefreshWindow["Asteroids"] = [](TForm& f) {
        if (auto* w = dynamic_cast<TAsteroids*>(&f)) w->Refresh();
    };
}

} // namespace qor
