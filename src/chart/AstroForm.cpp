/*
 * Shows the astronomical data window: a panel of captioned time values over a grid whose cells,
 * like the text export, come from AstroCellText on the program's snapshot. RefreshTable fills the
 * labels, then lays them out and sizes the grid columns to the new texts. A right click or F12
 * records GridCol and GridRow and opens a pop-up whose checks come from AstroFlags: character 1 is
 * the decimal format, character c+2 column c's share in the export. Its toggles rewrite the hidden
 * Edit's text; its save commands write BuildTextTable's lines through WriteExport.
 */
#include "chart/AstroForm.h"

#include "core/Files.h"
#include "core/Formats.h"
#include "core/ShownTexts.h"
#include "core/Text.h"
#include "shell/Tech.h"
#include "ui/SymbolPainter.h"

#include <algorithm>

namespace qor::chart {

using namespace ui;

namespace {

// Three label rows 21 pixels apart from y=4 (at 4, 25 and 46) fit in this height; the grid starts
// just below it.
constexpr int kPanelHeight = 70;
// A name relative to the data folder: DataPath makes it the disk path, and the same name is what
// IOCheck reports and InterpShowFile is given.
const char* const kAstroExportFile = "Wrk\\Astro.txt";

// A path of the disk (UTF-8) as the messages write it.
std::string PathText(const fs::path& p) {
    const std::u8string u = p.u8string();
    return Cp(std::string(u.begin(), u.end()));
}

} // namespace

std::string ShortenedPath(const std::string& path) {
    std::vector<std::size_t> seps;
    for (std::size_t i = 0; i < path.size(); ++i)
        if (path[i] == '\\' || path[i] == '/') seps.push_back(i);
    if (seps.size() < 4) return path;
    const std::size_t from = seps[1] + 1, to = seps[seps.size() - 2];
    return path.substr(0, from) + "..." + path.substr(to);
}

TAstroForm::TAstroForm(shell::Program& p) : TForm("AstroForm"), p_(p) {
    SetCaption("Астрономические данные"_cp);
    SetToolWindow(true);
    SetKeyPreview(true);
    SetHelpTopic("astronomical_data.html");
    SetStoresSettings(true);
    SetBounds(40, 120, 980, 480);

    Panel = Add<TPanel>("Panel", {0, 0, 980, kPanelHeight});
    // The labels start at a dummy place; FormResize puts them in their columns once they have
    // captions.
    const auto label = [&](const char* name, const std::string& caption) {
        return AddLabel(name, caption, {0, 0, 10, 16}, Panel);
    };
    Label1 = label("Label1", "Юлианская дата"_cp);
    Label2 = label("Label2", "Звездное время"_cp);
    Label3 = label("Label3", "Eo");
    Label4 = label("Label4", "SVP");
    Label5 = label("Label5", "dE");
    Label6 = label("Label6", "dF");
    Label11 = label("Label11", "Всемирная дата"_cp);
    Label12 = label("Label12", "Всемирное время"_cp);
    Label13 = label("Label13", "dT");
    JdLabel = label("JdLabel", "");
    StLabel = label("StLabel", "");
    EoLabel = label("EoLabel", "");
    SVPLabel = label("SVPLabel", "");
    dELabel = label("dELabel", "");
    dFLabel = label("dFLabel", "");
    UTDLabel = label("UTDLabel", "");
    UTCLabel = label("UTCLabel", "");
    TeLabel = label("TeLabel", "");
    LeapLabel = label("LeapLabel", "");
    GregLabel = label("GregLabel", "");
    // Values are the program's, not captions of the window.
    for (TLabel* l : {JdLabel, StLabel, EoLabel, SVPLabel, dELabel, dFLabel, UTDLabel, UTCLabel,
                      TeLabel, LeapLabel, GregLabel})
        SetTag(l, 1);

    DrawGrid = Add<TDrawGrid>("DrawGrid", {0, kPanelHeight, 980, 480 - kPanelHeight});
    SetTag(DrawGrid, 8);
    DrawGrid->SetColCount(kAstroColumns);
    DrawGrid->SetFixed(1, 1);
    // The row count follows the snapshot and is set again by each RefreshTable.
    DrawGrid->SetRowCount(AstroRowCount(p_.Snapshot));
    for (int c = 1; c < kAstroColumns; ++c) DrawGrid->SetColWidth(c, 100);
    DrawGrid->SetColWidth(0, 32);
    DrawGrid->OnDrawCell = [this](QPainter& g, int col, int row, const QRect& r, int) {
        DrawGridDrawCell(g, col, row, r);
    };
    DrawGrid->OnMouseDown = [this](MouseButton b, ui::Shift, int x, int y) {
        GridMouseDown(b, x, y);
    };

    // The hidden edit holds the export flags, kAstroColumns+1 characters; at first all are "1", so
    // the decimal format and every column are on.
    Edit = AddEdit("Edit", std::string(kAstroColumns + 1, '1'), {0, 0, 10, 10}, Client());
    Edit->hide();
    // The hidden memo receives the export lines from BuildTextTable.
    Memo = Add<TMemo>("Memo", {0, 0, 10, 10});
    Memo->hide();
    SetTag(Memo, 1);

    PopupMenu = Add<TPopupMenu>("PopupMenu");
    Ncolumn = AddMenuItem("Ncolumn", "Учитывать в txt"_cp, PopupMenu);
    Ncolumn->setCheckable(true);
    NDec = AddMenuItem("NDec", "Десятичный формат txt"_cp, PopupMenu);
    NDec->setCheckable(true);
    PopupMenu->addSeparator();
    NAstrocsv = AddMenuItem("NAstrocsv", "Сохранить как Astro.txt"_cp, PopupMenu);
    NAstroN = AddMenuItem("NAstroN", "Сохранить как Astro*.txt"_cp, PopupMenu);
    NSave = AddMenuItem("NSave", "Сохранить как ..."_cp, PopupMenu);
    Ncolumn->OnClick = [this] { NcolumnClick(); };
    NDec->OnClick = [this] { NDecClick(); };
    NAstrocsv->OnClick = [this] { NAstrocsvClick(); };
    NAstroN->OnClick = [this] { NAstroNClick(); };
    NSave->OnClick = [this] { NSaveClick(); };

    OnShow = [this] { FormShow(); };
    OnResize = [this] { FormResize(); };
    OnKeyDown = [this](int& key, ui::Shift sh) { FormKeyDown(key, sh); };
    // Closing frees the window rather than only hiding it.
    OnClose = [](CloseAction& action) { action = CloseAction::Free; };
}

// Gathers the settings AstroCellText reads, so the grid, the column sizing, the pop-up title and
// the export all use the same ones.
AstroTableOptions TAstroForm::Options() const {
    AstroTableOptions o;
    o.ExterrBody = p_.Flags.ExterrBody;
    o.BlackMoonFocus = p_.GeneralOpt.BlackMoonFocus;
    o.BodyTableName = p_.Svc.BodyTableName;
    return o;
}

std::string TAstroForm::CellText(int col, int row) {
    return AstroCellText(p_.s, p_.Snapshot, Options(), col, row);
}

void TAstroForm::FormShow() {
    // A flag string shorter than the columns is padded with "0", leaving the new columns out of
    // the export; the edit is rewritten only when padding changed it.
    std::string flags = Edit->Text();
    while (flags.size() < static_cast<std::size_t>(kAstroColumns + 1)) flags += '0';
    if (flags != Edit->Text()) Edit->SetText(flags);
    RefreshTable();
}

// Captions are set before FormResize because the layout measures them, and SizeColumns runs after
// the new row count because it measures every row.
void TAstroForm::RefreshTable() {
    const ProgramState& s = p_.s;
    const AstroTimeTexts t = AstroTimeLabels(s, p_.Snapshot);
    JdLabel->SetCaption(t.JdLabel);
    StLabel->SetCaption(t.StLabel);
    EoLabel->SetCaption(t.EoLabel);
    dELabel->SetCaption(t.dELabel);
    dFLabel->SetCaption(t.dFLabel);
    TeLabel->SetCaption(t.TeLabel);
    LeapLabel->SetCaption(t.LeapLabel);
    GregLabel->SetCaption(t.GregLabel);
    SVPLabel->SetCaption(t.SVPLabel);
    UTDLabel->SetCaption(t.UTDLabel);
    UTCLabel->SetCaption(t.UTCLabel);
    DrawGrid->SetRowCount(AstroRowCount(p_.Snapshot));
    FormResize();
    SizeColumns();
    DrawGrid->Invalidate();
}

// The labels in four columns of caption and value; the grid below them.
void TAstroForm::FormResize() {
    const std::vector<std::vector<std::pair<TLabel*, TLabel*>>> columns = {
        {{Label1, JdLabel}, {Label2, StLabel}, {Label13, TeLabel}},
        {{Label11, UTDLabel}, {Label12, UTCLabel}, {nullptr, GregLabel}},
        {{Label3, EoLabel}, {Label4, SVPLabel}, {nullptr, LeapLabel}},
        {{Label5, dELabel}, {Label6, dFLabel}}};
    int x = 8;
    for (const auto& column : columns) {
        int captions = 0, values = 0;
        for (const auto& [caption, value] : column) {
            if (caption)
                captions = std::max(captions, TextExtent(caption, caption->Caption()).width());
            values = std::max(values, TextExtent(value, value->Caption()).width());
        }
        int y = 4;
        for (const auto& [caption, value] : column) {
            if (caption) caption->move(x, y);
            // A value without a caption starts at the column's left edge.
            value->move(caption ? x + captions + 8 : x, y);
            y += 21;
        }
        // e.g. captions 90 pixels wide and values 40 move x by 90 + 8 + 60 + 28 = 186, since the
        // value width counts as at least 60.
        x += captions + 8 + std::max(values, 60) + 28;
    }
    // The panel takes the full width; the grid fills the rest, its height never below 0.
    const int w = Client()->width(), h = Client()->height();
    ui::SetBounds(Panel, 0, 0, w, kPanelHeight);
    ui::SetBounds(DrawGrid, 0, kPanelHeight, w, std::max(0, h - kPanelHeight));
}

// Each column as wide as its widest text; the row height from the grid's font.
void TAstroForm::SizeColumns() {
    const QFontMetrics fm(DrawGrid->font());
    // Rows are at least 18 pixels, else 6 more than the font's height.
    DrawGrid->SetDefaultRowHeight(std::max(18, fm.height() + 6));
    const AstroTableOptions o = Options();
    DrawGrid->SetColWidth(0, 32);
    for (int c = 0; c < kAstroColumns; ++c) {
        int widest = 0;
        for (int r = 0; r < DrawGrid->RowCount(); ++r) {
            // Column 0's point rows are skipped here; only its rows from kFirstExtraPoint+1 on are
            // measured, below, in their worded form.
            if (c == 0 && r > 0) continue;
            // the text as the cell draws it: the value columns keep their leading blanks
            const std::string text = AstroCellText(p_.s, p_.Snapshot, o, c, r);
            widest =
                std::max(widest, fm.horizontalAdvance(ToQ(c > 0 ? TrimRight(text) : Trim(text))));
        }
        if (c == 0) {
            // the glyph and the retrograde mark, or an extra body's name
            const Wording words = WithNames(p_.s, false, p_.s.ShortNames);
            for (int r = kFirstExtraPoint + 1; r < DrawGrid->RowCount(); ++r)
                widest = std::max(widest, fm.horizontalAdvance(ToQ(Trim(
                                              AstroCellText(words, p_.Snapshot, o, 0, r)))));
            // Column 0 is at least 40 pixels and 12 wider than its widest text; the value columns
            // at least 60 and 14 wider.
            DrawGrid->SetColWidth(0, std::max(40, widest + 12));
        } else {
            DrawGrid->SetColWidth(c, std::max(60, widest + 14));
        }
    }
}

void TAstroForm::DrawGridDrawCell(QPainter& g, int col, int row, const QRect& r) {
    const QPalette& pal = DrawGrid->palette();
    // The header row and the point column take the button colour, the value cells the base colour.
    const bool fixed = row == 0 || col == 0;
    g.fillRect(r, fixed ? pal.button() : pal.base());
    g.setPen(pal.text().color());
    const std::string text = CellText(col, row);
    const QFontMetrics fm(DrawGrid->font());
    // Centres the font's line height in the cell and draws on its baseline.
    const int baseline = r.y() + (r.height() - fm.height()) / 2 + fm.ascent();
    if (row == 0) {
        g.drawText(QPoint(r.x() + 2, baseline), ToQ(TrimRight(text)));
        return;
    }
    if (col == 0) {
        // A point text starting with "5" or "?" is drawn as the body table's name for row - 1 + 57
        // in the grid's font; any other goes through PaintFont16Text, 16 pixels high and centred
        // in the cell.
        if (!text.empty() && (text[0] == '5' || text[0] == '?') && p_.Svc.BodyTableName) {
            g.drawText(QPoint(r.x() + 2, baseline), ToQ(Trim(p_.Svc.BodyTableName(row - 1 + 57))));
            return;
        }
        PaintFont16Text(g, p_.Font, r.x() + 8, r.y() + (r.height() - 16) / 2, text, kBlack);
        return;
    }
    g.drawText(QPoint(r.x() + 8, baseline), ToQ(text));
}

void TAstroForm::GridMouseDown(MouseButton b, int x, int y) {
    // Only a right click on a cell opens the pop-up; a click outside the cells does nothing.
    if (b != MouseButton::Right) return;
    const auto [row, col] = DrawGrid->CellAt(x, y);
    if (row < 0 || col < 0) return;
    GridCol = col;
    GridRow = row;
    // Only a data row becomes the grid's current row; a click on the header keeps the selection.
    if (GridRow > 0) DrawGrid->SetRow(GridRow);
    // The click's viewport coordinates are mapped to the screen for the pop-up.
    const QPoint at = DrawGrid->viewport()->mapToGlobal(QPoint(x, y));
    PopupForColumn(at.x(), at.y());
}

void TAstroForm::PopupForColumn(int x, int y) {
    ProgramState& s = p_.s;
    // The column's header text names the command; an empty header falls back to "Planet" in the
    // current language.
    std::string title = Trim(AstroCellText(s, p_.Snapshot, Options(), GridCol, 0));
    if (title.empty()) title = Lang(s, "Планета"_cp, "Planet");
    Ncolumn->SetCaption(GetMsgText(s, 68, title));
    const std::string flags = AstroFlags();
    // on(i) reads the 1-based character i, false past the end; e.g. GridCol 3 reads the fifth
    // character.
    const auto on = [&](std::size_t i) { return i <= flags.size() && flags[i - 1] == '1'; };
    Ncolumn->SetChecked(on(static_cast<std::size_t>(GridCol) + 2));
    NDec->SetChecked(on(1));
    PopupMenu->Popup(x, y);
}

namespace {

// Sets character i (1-based) of the flags, padding with "0".
std::string WithFlag(std::string flags, std::size_t i, bool on) {
    if (flags.size() < i) flags.resize(i, '0');
    flags[i - 1] = on ? '1' : '0';
    return flags;
}

} // namespace

void TAstroForm::NcolumnClick() {
    // GridCol is clamped to 0, so the index is at least 2 and the flag toggled is the one the
    // pop-up's check showed.
    const std::size_t i = static_cast<std::size_t>(std::max(GridCol, 0)) + 2;
    const std::string flags = AstroFlags();
    const bool on = !(i <= flags.size() && flags[i - 1] == '1');
    Edit->SetText(WithFlag(flags, i, on));
    Ncolumn->SetChecked(on);
}

void TAstroForm::NDecClick() {
    const std::string flags = AstroFlags();
    // Empty flags count as off, so the first click turns the decimal format on.
    const bool on = !(!flags.empty() && flags[0] == '1');
    Edit->SetText(WithFlag(flags, 1, on));
    NDec->SetChecked(on);
}

std::vector<std::string> TAstroForm::BuildTextTable() {
    AstroLabelCaptions labels;
    // The nine captioned labels' captions go in this fixed order.
    labels.Captions = {Label1->Caption(),  Label2->Caption(),  Label3->Caption(),
                       Label4->Caption(),  Label5->Caption(),  Label6->Caption(),
                       Label11->Caption(), Label12->Caption(), Label13->Caption()};
    const std::vector<std::string> lines =
        AstroTextTable(p_.s, p_.Snapshot, Options(), Caption(), labels, AstroFlags());
    // The same lines are kept in the hidden memo as they are returned.
    Memo->SetLines(lines);
    return lines;
}

// A message box, or under the command link (no one may be asked) the status line.
void TAstroForm::Tell(MsgKind kind, const std::string& text) {
    if (p_.Flags.LinkCommand)
        SetStatus(p_.s, text);
    else
        Screen().Dlg().Message(kind, text, MsgButtons::Ok);
}

bool TAstroForm::WriteExport(const std::string& programName, const fs::path& file) {
    std::error_code ec;
    // Errors of making the folder are not reported here; the write's result decides.
    fs::create_directories(file.parent_path(), ec);
    const std::vector<std::string> lines = BuildTextTable();
    // A true IOCheck result counts as failure: IOCheck reports it under programName, and nothing
    // is reported saved.
    if (IOCheck(p_.s, WriteTextFileAtomic(file, lines), programName)) return false;
    ReportSaved(PathText(file)); // where the file went, not the program's name for it
    return true;
}

void TAstroForm::ReportSaved(const std::string& path) {
    SetStatus(p_.s, GetMsgText(p_.s, 57, ShortenedPath(path)));
}

void TAstroForm::NAstrocsvClick() {
    // The file is shown, through the hook when there is one, only after a successful write.
    if (WriteExport(kAstroExportFile, p_.s.DataPath(kAstroExportFile)) && p_.Hooks.InterpShowFile)
        p_.Hooks.InterpShowFile(kAstroExportFile);
}

void TAstroForm::NAstroNClick() {
    const std::string name = NextAstroFileName(p_.s);
    // An empty name stops the save with message 71, shown through Tell so the command link gets it
    // on the status line.
    if (name.empty()) {
        Tell(MsgKind::Error, GetMsgText(p_.s, 71));
        return;
    }
    // Unlike NAstrocsvClick, the written file is not shown afterwards.
    WriteExport(name, p_.s.DataPath(name));
}

void TAstroForm::NSaveClick() {
    ProgramState& s = p_.s;
    if (p_.Flags.LinkCommand) {
        // The save dialog would wait on a person.
        SetStatus(s, Lang(s, "Диалог сохранения недоступен по каналу команд"_cp,
                          "The save dialog is not available to the command link"));
        return;
    }
    const fs::path folder = s.DataPath("Wrk");
    std::error_code ec;
    fs::create_directories(folder, ec);
    // A creation error shows up only here: when Wrk is still no folder, the user is warned and
    // nothing is saved.
    if (!fs::is_directory(folder, ec)) {
        Screen().Dlg().Message(MsgKind::Warning, GetMsgText(s, 70, "Wrk"), MsgButtons::Ok);
        return;
    }
    fs::path file = folder / "Astro.txt";
    // The filter is pairs of description and pattern, each part separated by "|".
    const std::string filter = Lang(s, "Файлы .txt"_cp, "Files .txt") + " (*.txt)|*.TXT|" +
                               Lang(s, "Все файлы"_cp, "All files") + " (*.*)|*.*";
    // A cancelled dialog ends the command; otherwise file holds the chosen path.
    if (!Screen().Dlg().SaveFile(Lang(s, "Сохранить как"_cp, "Save as"), filter, file)) return;
    if (fs::exists(file, ec)) {
        const MsgResult answer = Screen().Dlg().Message(
            MsgKind::Confirmation, GetMsgText(s, 69, PathText(file)), MsgButtons::YesNoCancel);
        // Only Yes overwrites; No and Cancel both leave the file as it is.
        if (answer != MsgResult::Yes) return;
    }
    // The disk path also serves as the name IOCheck reports on failure.
    WriteExport(PathText(file), file);
}

void TAstroForm::FormKeyDown(int& key, ui::Shift) {
    // F12 opens the same pop-up for the grid's current cell, centred on the window; a negative Col
    // or Row is taken as 0, and key = 0 keeps the key from going further.
    if (key == vk::F12) {
        GridCol = std::max(DrawGrid->Col(), 0);
        GridRow = std::max(DrawGrid->Row(), 0);
        const QPoint centre = mapToGlobal(QPoint(width() / 2, height() / 2));
        PopupForColumn(centre.x(), centre.y());
        key = 0;
    }
}

} // namespace qor::chart
