// The symbol-font editor and viewer driven through their controls: picking, pixel toggling,
// dragging, the glyph clipboard, shifts, saving, closing with changes, the viewer's files and
// the modal glyph picker.
#include "shell/FontEd.h"
#include "support/SourceDirs.h"

#include "core/Text.h"
#include "support/QtApp.h"
#include "support/RecordingReport.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace qor::shell {
namespace {

using namespace ui;

const std::filesystem::path kData = std::filesystem::path(qor::test::SourceDir()) / "data";

class FontEdTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::QtApp();
        for (const char* f : {"font16.fnt", "rtext.txt", "etext.txt"})
            std::filesystem::copy_file(kData / f, dir / f);
        s.ProgramFolder = dir.path();
        s.Report = &report;
        ASSERT_TRUE(LoadSymbolFont(s, font.Glyphs));
        Screen().SetDialogs(&dialogs);
        Screen().RegisterFormClass("FontEd", [this] { return new TFontEd(s, font); });
        Screen().RegisterFormClass("ViewFont", [this] { return new TViewFont(s); });
        ed = new TFontEd(s, font);
    }
    void TearDown() override {
        delete ed.data();
        // The viewer is made by Screen on FileButton, not by the fixture, so it is found by name
        // and freed here.
        if (TForm* v = Screen().FindForm("ViewFont")) delete v;
        Screen().SetDialogs(nullptr);
        // Flushes deferred deletes so forms closed during a test are gone before the next one
        // starts.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::string FileBytes() { return test::TempDir::Read(dir / "font16.fnt"); }
    // A click in the table on the cell of glyph c.
    void PickInTable(int c) {
        // The table is 16 cells of 16 pixels across, so glyph c sits at column c % 16 and row c /
        // 16; the offset lands inside the cell, e.g. 65 gives x = 1 * 16 + 5 = 21 and y = 4 * 16 +
        // 9 = 73.
        ed->PaintBox1->OnMouseDown(MouseButton::Left, 0, (c % 16) * 16 + 5, (c / 16) * 16 + 9);
    }
    // Pixel (col 0..15, row 1..16) of the enlarged view.
    void PressBig(int col, int row) {
        // Each glyph pixel is a 4 x 4 block and rows count from 1, e.g. (3, 5) is pressed at x =
        // 13, y = 18; ssLeft marks the left button as held.
        ed->PaintBox2->OnMouseDown(MouseButton::Left, ssLeft, col * 4 + 1, (row - 1) * 4 + 2);
    }
    // Passing ssLeft makes the move a drag with the button down, which is what lets the view
    // toggle cells as the pointer crosses them.
    void DragBig(int x, int y) { ed->PaintBox2->OnMouseMove(ssLeft, x, y); }

    test::TempDir dir;
    test::RecordingReport report;
    AnsweringDialogs dialogs;
    ProgramState s;
    Font16State font;
    // A guarded pointer, so the tests can see the editor become null once a close has released it.
    QPointer<TFontEd> ed;
};

TEST_F(FontEdTest, TableClickPicksTheGlyphAndShowsItEnlarged) {
    EXPECT_EQ(ed->objectName(), "FontEd");
    EXPECT_EQ(ed->Caption(), "Редактор шрифта"_cp);
    EXPECT_EQ(ed->FindComponent("OkButton")->as<TButton>()->Caption(), "Этот"_cp);
    PickInTable(65);
    EXPECT_EQ(ed->CurrentGlyph, 65);
    EXPECT_EQ(ed->Label1->Caption(), "65");
    EXPECT_EQ(ed->ShownGlyph, 65);
    const QImage& big = ed->GlyphPicture();
    for (int r = 1; r <= 16; ++r) {
        for (int c = 0; c < 16; ++c) {
            // The most significant bit is column 0, so 0x8000 >> c picks column c; a set bit must
            // paint its block black and a clear one white, with alpha masked off.
            const bool set = GlyphRow(font.Glyphs, 65, r) & (0x8000 >> c);
            for (int dy = 0; dy < 4; ++dy) {
                for (int dx = 0; dx < 4; ++dx) {
                    ASSERT_EQ(big.pixel(c * 4 + dx, (r - 1) * 4 + dy) & 0xFFFFFF,
                              set ? 0u : 0xFFFFFFu)
                        << r << "," << c;
                }
            }
        }
    }
    // The table shows every glyph in its 16 x 16 cell (the Sun, code 32, on line 2).
    const QImage& table = ed->TablePicture();
    for (int r = 1; r <= 16; ++r) {
        for (int c = 0; c < 16; ++c) {
            // Glyph 32 falls in table row 32 / 16 = 2 and column 0, so its 16 pixel rows start at
            // y = 32.
            const bool set = GlyphRow(font.Glyphs, 32, r) & (0x8000 >> c);
            ASSERT_EQ(table.pixel(c, 32 + r - 1) & 0xFFFFFF, set ? 0u : 0xFFFFFFu);
        }
    }
}

TEST_F(FontEdTest, TogglingColumnZeroRowOneOfGlyph65FlipsBit8000AtByte2080) {
    const std::string before = FileBytes();
    PickInTable(65);
    PressBig(0, 1);
    EXPECT_TRUE(ed->FontModified);
    ed->SaveButton->Click();
    EXPECT_FALSE(ed->FontModified);
    const std::string after = FileBytes();
    // 8192 bytes is 256 glyphs of 16 rows of 2 bytes.
    ASSERT_EQ(after.size(), 8192u);
    for (std::size_t i = 0; i < after.size(); ++i) {
        // Glyph 65, row 1 starts at 65 * 32 = 2080; bit 0x8000 is in the row's high byte, stored
        // second, so only byte 2081 changes, by 0x80.
        const int expected = static_cast<unsigned char>(before[i]) ^ (i == 2081 ? 0x80 : 0);
        ASSERT_EQ(static_cast<unsigned char>(after[i]), expected) << "byte " << i;
    }
    // The table's cell is redrawn from the new glyph.
    EXPECT_EQ(ed->TablePicture().pixel((65 % 16) * 16, (65 / 16) * 16) & 0xFFFFFF,
              (GlyphRow(font.Glyphs, 65, 1) & 0x8000) ? 0u : 0xFFFFFFu);
}

TEST_F(FontEdTest, DraggingAcrossACellTogglesItOnce) {
    PickInTable(200);
    const GlyphRows start = GlyphRowsOf(font.Glyphs, 200);
    PressBig(3, 5);                // toggles (3, 5)
    // x = 14, y = 17 still divides to column 3, row 5, so the move must not toggle the cell again.
    DragBig(3 * 4 + 2, 4 * 4 + 1); // still in (3, 5)
    DragBig(3 * 4 + 3, 4 * 4 + 3); // still in (3, 5)
    // start[4] is row 5, since the rows array counts from 0.
    EXPECT_EQ(GlyphRow(font.Glyphs, 200, 5), start[4] ^ (0x8000 >> 3));
    // x = 17 gives column 4, a new cell, which toggles once on entry.
    DragBig(4 * 4 + 1, 4 * 4 + 1); // enters (4, 5)
    EXPECT_EQ(GlyphRow(font.Glyphs, 200, 5), start[4] ^ (0x8000 >> 3) ^ (0x8000 >> 4));
    ed->PaintBox2->OnMouseMove(0, 5 * 4 + 1, 4 * 4 + 1); // no button held: nothing
    EXPECT_EQ(GlyphRow(font.Glyphs, 200, 5), start[4] ^ (0x8000 >> 3) ^ (0x8000 >> 4));
    // Row 17 starts at y = 64, past the 64-pixel view.
    PressBig(0, 17); // below the glyph: nothing
    EXPECT_EQ(GlyphRowsOf(font.Glyphs, 200)[15], start[15]);
}

TEST_F(FontEdTest, CutThenInsertMovesAGlyphAndEmptyActionsAreRefused) {
    const GlyphRows sun = GlyphRowsOf(font.Glyphs, 32);
    // Nothing chosen yet: cut, insert and shifts are refused with a beep, the font unchanged.
    const Font16Glyphs untouched = font.Glyphs;
    for (TButton* b : {ed->CutButton, ed->InsButton, ed->UpButton, ed->DownButton, ed->LeftButton,
                       ed->RightButton})
        b->Click();
    // Each of the six buttons beeps once when no glyph has been picked.
    EXPECT_EQ(ed->Beeps, 6);
    EXPECT_EQ(font.Glyphs, untouched);
    EXPECT_FALSE(ed->FontModified);
    PickInTable(32);
    ed->InsButton->Click(); // empty clipboard
    EXPECT_EQ(ed->Beeps, 7);
    ed->CutButton->Click();
    // Cut leaves the glyph blank and puts its 16 rows in the clipboard.
    EXPECT_EQ(GlyphRowsOf(font.Glyphs, 32), GlyphRows{});
    EXPECT_EQ(ed->ClipSize, 16);
    PickInTable(250);
    ed->InsButton->Click();
    EXPECT_EQ(GlyphRowsOf(font.Glyphs, 250), sun);
    EXPECT_TRUE(ed->FontModified);
}

TEST_F(FontEdTest, ShiftButtonsMoveTheGlyphAndLoseItsEdge) {
    PickInTable(7);
    GlyphRows rows{};
    rows[0] = 0x0001;
    rows[15] = 0x8000;
    // Row 1 holds only the rightmost pixel and row 16 only the leftmost, so each shift direction
    // pushes one of them off the edge.
    SetGlyphRows(font.Glyphs, 7, rows);
    ed->RightButton->Click();
    // 0x0001 >> 1 loses its bit, while 0x8000 moves to 0x4000.
    EXPECT_EQ(GlyphRow(font.Glyphs, 7, 1), 0x0000);
    EXPECT_EQ(GlyphRow(font.Glyphs, 7, 16), 0x4000);
    ed->LeftButton->Click();
    // Two left shifts take 0x4000 to 0x8000 and then out of the row.
    ed->LeftButton->Click();
    EXPECT_EQ(GlyphRow(font.Glyphs, 7, 16), 0x0000);
    SetGlyphRows(font.Glyphs, 7, rows);
    ed->UpButton->Click();
    EXPECT_EQ(GlyphRow(font.Glyphs, 7, 1), 0x0000);
    // Up drops row 1 and moves row 16 to row 15.
    EXPECT_EQ(GlyphRow(font.Glyphs, 7, 15), 0x8000);
    ed->DownButton->Click();
    ed->DownButton->Click();
    // After two downs the bit from row 15 has passed row 16 and is gone; row 2 took the blank row
    // 1.
    EXPECT_EQ(GlyphRow(font.Glyphs, 7, 16), 0x0000);
    EXPECT_EQ(GlyphRow(font.Glyphs, 7, 2), 0x0000);
}

TEST_F(FontEdTest, ClosingWithChangesAsksAndSavesOrDrops) {
    const std::string original = FileBytes();
    // "Yes": saved.
    PickInTable(65);
    PressBig(0, 1);
    dialogs.messageAnswers.push_back(MsgResult::Yes);
    ed->Close();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    // Message 155 is the question asked when closing with unsaved changes.
    EXPECT_EQ(dialogs.asked[0].text, GetMsgText(s, 155));
    EXPECT_NE(FileBytes(), original);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // After the saving close, the editor is released once deferred deletes run.
    EXPECT_TRUE(ed.isNull()); // released

    // "No": the file is read again and the change is gone from memory.
    const std::string saved = FileBytes();
    ed = new TFontEd(s, font);
    PickInTable(66);
    PressBig(5, 5);
    dialogs.messageAnswers.push_back(MsgResult::No);
    ed->show();
    ed->Close();
    EXPECT_EQ(FileBytes(), saved);
    // Answering No reloads the file, so the glyphs in memory match the bytes on disk again.
    EXPECT_EQ(SymbolFontBytes(font.Glyphs), saved);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ed.isNull()); // asked, then closed
}

// The editor shown as a modal picker does not shut its viewer out: the viewer is a window of
// the editor's. The editor shows no button without a use.
TEST_F(FontEdTest, TheViewerServesTheModalEditor) {
    EXPECT_FALSE(ed->Button1->isVisibleTo(ed));
    bool checked = false;
    // A zero timer runs inside ShowModal's event loop, while the editor is modal.
    QTimer::singleShot(0, [&] {
        ed->FileButton->Click();
        auto* view = Screen().FindForm("ViewFont");
        ASSERT_TRUE(view && view->isVisible());
        QWindow* modal = QGuiApplication::modalWindow();
        ASSERT_EQ(modal, ed->windowHandle());
        QWindow* w = view->windowHandle();
        while (w && w != modal) w = w->transientParent() ? w->transientParent() : w->parent();
        EXPECT_EQ(w, modal) << "the viewer is blocked by the modal editor";
        checked = true;
        // Closing ends the modal loop, so ShowModal returns and checked can be tested.
        ed->Close();
    });
    ed->ShowModal();
    EXPECT_TRUE(checked);
}

TEST_F(FontEdTest, FailedSaveOnCloseKeepsTheWindowAndTheChanges) {
    PickInTable(65);
    PressBig(0, 1);
    // A directory with content where the temporary file would go makes the write fail.
    std::filesystem::create_directories(dir / "font16.fnt.tmp" / "x"); // the save cannot write
    dialogs.messageAnswers.push_back(MsgResult::Yes);
    ed->Close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // After the failed save, the window survives deferred deletes and keeps its changes.
    ASSERT_FALSE(ed.isNull());
    EXPECT_TRUE(ed->FontModified);
    EXPECT_EQ(report.messages.size(), 1u); // the failure was reported
}

TEST_F(FontEdTest, ViewerRefusesWrongSizedFilesAndHandsGlyphsToTheEditor) {
    TFontEd* editor = ed;
    editor->show();
    editor->FileButton->Click();
    auto* view = dynamic_cast<TViewFont*>(Screen().FindForm("ViewFont"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Caption(), "Файл шрифта"_cp);
    EXPECT_EQ(view->Label1->Caption(), "000");

    // A file of another size: refused, the font shown stays.
    const auto bad = dir.Write("bad.fnt", std::string(8000, '\xFF'));
    dialogs.fileAnswers.push_back(bad);
    view->Button1->Click();
    ASSERT_FALSE(dialogs.Messages().empty());
    EXPECT_EQ(dialogs.Messages().back(), "Неверный размер файла"_cp);
    // The viewer shows no glyphs until a file of the right size is loaded.
    EXPECT_EQ(view->Glyphs, Font16Glyphs{});

    // A good file; a click on glyph 65 selects it; Button2 hands it to the editor.
    Font16Glyphs other;
    // Row r of glyph 65 gets 0x0101 * r, e.g. row 2 is 0x0202, so each row differs.
    for (int r = 1; r <= 16; ++r) SetGlyphRow(other, 65, r, static_cast<uint16_t>(0x0101 * r));
    dialogs.fileAnswers.push_back(dir.Write("other.fnt", SymbolFontBytes(other)));
    view->Button1->Click();
    EXPECT_EQ(view->Glyphs, other);
    // x = 19, y = 67 is column 1, row 4 of the viewer's table, glyph 4 * 16 + 1 = 65.
    view->PaintBox->OnMouseDown(MouseButton::Left, 0, 1 * 16 + 3, 4 * 16 + 3);
    EXPECT_EQ(view->SelectedGlyph, 65);
    // The viewer shows the code as three digits, unlike the editor's plain number.
    EXPECT_EQ(view->Label1->Caption(), "065");
    // (31, 79) is the bottom-right pixel of cell (1, 4); the selected cell is drawn white there.
    EXPECT_EQ(view->Picture().pixel(16 + 15, 64 + 15) & 0xFFFFFF, 0xFFFFFFu); // selected: white
    view->Button2->Click();
    // Button2 puts the selected glyph's 16 rows in the editor's clipboard.
    EXPECT_EQ(editor->ClipSize, 16);
    PickInTable(100);
    editor->InsButton->Click();
    EXPECT_EQ(GlyphRowsOf(font.Glyphs, 100), GlyphRowsOf(other, 65));
}

TEST_F(FontEdTest, ModalPickerAnswersTheGlyphTakenWithThisButton) {
    // The fixture's editor is freed so FindForm finds the picker's editor instead.
    delete ed.data();
    QTimer::singleShot(0, [] {
        auto* e = dynamic_cast<TFontEd*>(Screen().FindForm("FontEd"));
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->isVisible());
        // x = 145, y = 33 is column 9, row 2, glyph 2 * 16 + 9 = 41.
        e->PaintBox1->OnMouseDown(MouseButton::Left, 0, 9 * 16 + 1, 2 * 16 + 1); // glyph 41
        e->OkButton->Click();
    });
    EXPECT_EQ(PickGlyph(32), std::optional<int>(41));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Closing without pressing OkButton makes PickGlyph answer with no glyph.
    QTimer::singleShot(0, [] { Screen().FindForm("FontEd")->Close(); });
    EXPECT_EQ(PickGlyph(32), std::nullopt);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(FontEdTest, TimerDrawsTheCurrentGlyphAfterShowing) {
    ed->CurrentGlyph = 33;
    ed->show();
    // Showing the editor starts Timer1 rather than drawing the glyph at once.
    EXPECT_TRUE(ed->Timer1->Enabled());
    EXPECT_EQ(ed->Label1->Caption(), "33");
    ed->Timer1->OnTimer();
    // The timer fires once: it draws the current glyph and stops itself.
    EXPECT_FALSE(ed->Timer1->Enabled());
    EXPECT_EQ(ed->ShownGlyph, 33);
    // A negative glyph (none) is never drawn.
    ed->CurrentGlyph = -1;
    ed->ShownGlyph = 0;
    // With CurrentGlyph negative, the tick leaves ShownGlyph at 0.
    ed->Timer1->OnTimer();
    EXPECT_EQ(ed->ShownGlyph, 0);
}

} // namespace
} // namespace qor::shell
