/*
 * Runs the asteroid catalogue window and moves catalogue bodies into the program's user bodies.
 * The grid draws the SkyData catalogue row by row, and the name edit jumps to a matching row. The
 * right-click menu, whose captions and enabled state PopupMenuPopup sets for the clicked row, can
 * find the asteroid on the strip screen, add it to the main window's user-body memo, show its
 * picture, compute coordinates, sort, or write the coordinate file. Adding a body goes through
 * LoadUserBodies and ApplyUserBodies into ProgramState, then a full recompute on the service form.
 */
#include "sky/AsteridWindow.h"

#include "core/ChironTable.h"
#include "core/Kepler.h"
#include "core/Text.h"
#include "shell/MainForm.h"
#include "shell/Tech.h"
#include "sky/AsteroidSlots.h"
#include "sky/AsteroidTable.h"
#include "sky/BusyPointer.h"
#include "sky/SkyData.h"
#include "sky/StarStrip.h"
#include "sky/StripScreen.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace qor {

using namespace ui;

void ApplyUserBodies(ProgramState& s, const UserBodySlots& bodies) {
    // ChironSlot is reset and then set to the first slot whose name is Chiron's, so it stays 0
    // when there is none. Slots run from 1 to NExtra.
    s.ChironSlot = 0;
    for (int k = 1; k <= bodies.NExtra; ++k) {
        const auto& f = bodies.Slots[k].Fields;
        ParseOrbitElementsLine(s, k, f[0], f[1], f[2], f[3], f[4], f[5], f[6]);
        // A body is perturbed unless its name is a hypothetical body's.
        s.FictPerturbed[k] = !IsHypotheticalBodyName(bodies.Slots[k].Name);
        if (s.ChironSlot == 0 && IsChironName(bodies.Slots[k].Name)) s.ChironSlot = k;
    }
    s.NExtra = bodies.NExtra;
}

void LoadUserBodies(shell::Program& p, SkyData& sky, std::vector<std::string>& lines) {
    // lines is the user-body text. N2Click writes it back to the memo after this call.
    ApplyUserBodies(p.s, LoadAsteroidSlots(p.s, lines, p.s.ParsCount, sky.Cosmos));
}

TAsterid::TAsterid(shell::Program& p, SkyData& sky) : TForm("Asterid"), p_(p), sky_(sky) {
    SetCaption("Астероиды"_cp);
    SetToolWindow(true);
    SetKeyPreview(true);
    SetHelpTopic("asteroids.html");
    SetStoresSettings(true);
    SetBounds(40, 80, 1000, 520);
    Panel1 = Add<TPanel>("Panel1", {0, 0, 1000, 36});
    Edit = Add<TEdit>("Edit", {8, 6, 160, 24}, Panel1);
    Edit->SetText("chiron");
    Edit1 = Add<TEdit>("Edit1", {176, 6, 80, 24}, Panel1);
    Edit1->SetText("2060");
    Label1 = Add<TLabel>("Label1", {268, 10, 400, 18}, Panel1);
    AllGrid = Add<TDrawGrid>("AllGrid", {0, 36, 1000, 484});
    AllGrid->SetColCount(kAsteridColumns);
    AllGrid->SetFixed(0, 1);
    // Every column starts at 159 pixels, and the user may resize it.
    for (int c = 0; c < kAsteridColumns; ++c) AllGrid->SetColWidth(c, 159);
    AllGrid->SetColSizing(true);
    PopupMenu = Add<TPopupMenu>("PopupMenu");
    N1 = AddMenuItem("N1", "Найти"_cp, PopupMenu);
    N2 = AddMenuItem("N2", "Добавить к пользовательским объектам"_cp, PopupMenu);
    Sort1 = AddMenuItem("Sort1", "Сортировать"_cp, PopupMenu);
    N4 = AddMenuItem("N4", "Рассчитать координаты"_cp, PopupMenu);
    Nsave = AddMenuItem("Nsave", "Записать файл координат"_cp, PopupMenu);
    N3 = AddMenuItem("N3", "Смотреть..."_cp, PopupMenu);
    PopupMenu->setDefaultAction(N1);
    N1->OnClick = [this] { N1Click(); };
    N2->OnClick = [this] { N2Click(); };
    N3->OnClick = [this] { N3Click(); };
    N4->OnClick = [this] { N4Click(); };
    Sort1->OnClick = [this] { Sort1Click(); };
    Nsave->OnClick = [this] { NsaveClick(); };
    Edit->OnChange = [this] { EditChange(); };
    Edit->OnClick = [this] { EditChange(); };

    // Row 0 is the header, and data row r draws catalogue record r, so record 0 is never shown.
    // Rows past AstCount or past the catalogue's size stay blank.
    AllGrid->OnDrawCell = [this](QPainter& g, int col, int row, const QRect& rc, int) {
        std::string text;
        if (row == 0) {
            text = AsteridHeader(p_.s, col);
        } else {
            const AsteroidCatalogue& c = sky_.Asteroids;
            if (row > c.AstCount || row >= static_cast<int>(c.AstCatalogue.size())) return;
            text = AsteridCell(p_.s, c.AstCatalogue[row], col);
        }
        g.drawText(rc.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, ToQ(text));
    };
    AllGrid->OnMouseUp = [this](MouseButton b, Shift, int x, int y) { AllGridMouseUp(b, x, y); };
    // A double-click on a data row does the same as Find.
    AllGrid->OnDblClick = [this] {
        if (CurrentRecord() > 0) N1Click();
    };
    // The panel keeps its height and the grid fills the rest of the window.
    OnResize = [this] {
        Panel1->resize(width(), Panel1->height());
        AllGrid->setGeometry(0, Panel1->height(), width(), height() - Panel1->height());
    };
    OnShow = [this] { FormShow(); };
    OnClose = [](CloseAction& a) { a = CloseAction::Free; };
}

void TAsterid::FormShow() {
    // The row count is taken from the current AstCount on each show. The row height is the grid
    // font's height plus 3 pixels.
    AllGrid->SetRowCount(sky_.Asteroids.AstCount + 1);
    AllGrid->SetDefaultRowHeight(QFontMetrics(AllGrid->font()).height() + 3);
    Label1->SetCaption(p_.s.AsteroidTimeText);
}

int TAsterid::CurrentRecord() const {
    const int r = AllGrid->Row();
    // 0 means no record: the header row, or a row past AstCount.
    return r >= 1 && r <= sky_.Asteroids.AstCount ? r : 0;
}

void TAsterid::EditChange() {
    const int row = FindAsteroidRow(sky_.Asteroids, Edit->Text());
    // Only a found row moves the selection and scrolls it to the top; the grid is repainted either
    // way.
    if (row > 0) {
        AllGrid->SetRow(row);
        AllGrid->SetTopRow(row);
    }
    AllGrid->Invalidate();
}

void TAsterid::AllGridMouseUp(MouseButton b, int x, int y) {
    const auto [row, col] = AllGrid->CellAt(x, y);
    // Clicks outside any cell are ignored. A header click only records MouseCol, which Sort1Click
    // uses. A click in column 0 selects the row but not the column.
    if (row < 0 || col < 0) return;
    MouseCol = col;
    MouseRow = row;
    if (row > 0 && col > 0) {
        AllGrid->SetRow(row);
        AllGrid->SetCol(col);
    } else if (row > 0) {
        AllGrid->SetRow(row);
    }
    // The menu is prepared for the clicked row and then pops up at the click's screen point.
    if (b == MouseButton::Right && row > 0) {
        PopupMenuPopup();
        const QPoint at = AllGrid->viewport()->mapToGlobal(QPoint(x, y));
        PopupMenu->Popup(at.x(), at.y());
    }
}

void TAsterid::PopupMenuPopup() {
    ProgramState& s = p_.s;
    const int i = CurrentRecord();
    const std::string name = i > 0 ? sky_.Asteroids.AstCatalogue[i].Name : std::string();
    N1->SetCaption(Lang(s, Cp("Найти "), "Find ") + Trim(name));
    std::string picture = name;
    // Digits become blanks, so "2060 Chiron" is looked up as "Chiron" after trimming. N3Click
    // strips the name the same way.
    for (char& ch : picture)
        if (ch >= '0' && ch <= '9') ch = ' ';
    picture = Trim(picture);
    // Show is enabled only when a picture file is found, and stays disabled without a service
    // form.
    N3->setEnabled(!picture.empty() && p_.Tech && p_.Tech->FindPictureFile(picture));
    Sort1->SetCaption(SortCaption(s, MouseCol, sky_.AstSortByName));
}

void TAsterid::N1Click() {
    const int i = CurrentRecord();
    if (i == 0) return;
    const std::string name = GetCatalogueName(sky_.Asteroids, i);
    if (p_.Flags.ScreenMode != 'A' && p_.Form1) p_.Form1->SwitchScreen('A');
    Close();
    // The screen switch and Close pass through the event loop before FindOnStarAstr runs.
    QCoreApplication::processEvents();
    if (sky_.Strip) sky_.Strip->FindOnStarAstr(name);
}

void TAsterid::N2Click() {
    const int i = CurrentRecord();
    if (i == 0 || !p_.Form1) return;
    p_.Form1->OpenToolWindow("Asteroids");
    std::vector<std::string> lines = p_.Form1->Memo->Lines();
    // The asteroid's line goes into a copy of the memo's lines. If it cannot be added, nothing
    // changes. Otherwise the bodies are parsed from the new lines, the memo is updated and the
    // chart is recomputed.
    if (!AddAsteroidFromCatalogue(lines, sky_.Asteroids, i)) return;
    LoadUserBodies(p_, sky_, lines);
    p_.Form1->Memo->SetLines(lines);
    if (p_.Tech) p_.Tech->RefreshAll();
}

void TAsterid::N3Click() {
    const int i = CurrentRecord();
    if (i == 0 || !p_.Form1) return;
    std::string picture = sky_.Asteroids.AstCatalogue[i].Name;
    for (char& ch : picture)
        if (ch >= '0' && ch <= '9') ch = ' ';
    p_.Form1->ShowPictureByName(Trim(picture));
}

void TAsterid::N4Click() {
    BusyPointer busy;
    // N4 and Nsave both recompute every catalogue position, then refresh the time label and the
    // grid.
    CalcCatalogueAsteroids(p_.s, p_.GeneralOpt, sky_.Asteroids);
    Label1->SetCaption(p_.s.AsteroidTimeText);
    AllGrid->Invalidate();
}

void TAsterid::Sort1Click() {
    BusyPointer busy;
    if (MouseCol == 0) sky_.AstSortByName = !sky_.AstSortByName;
    SortAsteroids(sky_.Asteroids, MouseCol, sky_.AstSortByName);
    AllGrid->Invalidate();
}

bool TAsterid::NsaveClick() {
    ProgramState& s = p_.s;
    {
        BusyPointer busy;
        CalcCatalogueAsteroids(s, p_.GeneralOpt, sky_.Asteroids);
        Label1->SetCaption(s.AsteroidTimeText);
        AllGrid->Invalidate();
        if (!WriteAsteroidFile(s, sky_.Asteroids)) return false;
    }
    const std::string done = GetMsgText(s, 57, s.DataPath(kAsteroidFileName).string());
    // With LinkCommand set, the result goes to the status line; otherwise it goes to an OK box.
    if (p_.Flags.LinkCommand)
        SetStatus(s, done);
    else
        Screen().Dlg().Message(MsgKind::Information, done, MsgButtons::Ok);
    return true;
}

void RegisterAsterid(shell::Program& p, SkyData& sky) {
    // The factory captures p and sky by reference, so both must outlive every window it makes.
    p.FormClasses.Register("Asterid", [&p, &sky] { return new TAsterid(p, sky); });
}

} // namespace qor
