// The real dialogs in Russian mode: every kind the program raises (message boxes, the input
// box, the open and save dialogs, fonts, colours) opens with no English on its buttons and
// labels, the save dialog leaves the question of writing over a file to the program, and the
// gate in front of the dialogs passes the language on.
#include "core/Text.h"
#include "support/QtApp.h"
#include "support/TempDir.h"
#include "ui/Dialogs.h"
#include "ui/FileDialogColumns.h"
#include "ui/Forms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace qor::ui {
namespace {

struct SeenDialog {
    QStringList english; // "button: text" / "label: text" with Latin letters
    QStringList buttons;
    bool asksBeforeOverwrite = false;
};

// Opens a dialog through `open`, reads what the modal window shows, then closes it unanswered.
SeenDialog Open(const std::function<void()>& open) {
    SeenDialog seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        poll.stop();
        // Latin letters, the name of the colour code's format aside
        static const QRegularExpression latin("\\b(?!HTML\\b)[A-Za-z]+");
        for (const QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (b->isVisibleTo(w) && !b->text().isEmpty()) {
                seen.buttons << b->text();
                if (b->text().contains(latin)) seen.english << "button: " + b->text();
            }
        for (const QLabel* l : w->findChildren<QLabel*>())
            if (l->isVisibleTo(w) && l->text().contains(latin) && l->textFormat() != Qt::RichText &&
                !l->text().startsWith('<'))
                seen.english << "label: " + l->text();
        if (auto* f = qobject_cast<QFileDialog*>(w))
            seen.asksBeforeOverwrite = !f->testOption(QFileDialog::DontConfirmOverwrite);
        w->close();
    });
    poll.start();
    open();
    return seen;
}

class DialogsLanguageTest : public ::testing::Test {
protected:
    void SetUp() override { test::QtApp(); }
};

TEST_F(DialogsLanguageTest, EveryKindOfDialogShowsNoEnglishInRussianMode) {
    QtDialogs dialogs;
    dialogs.SetLanguage(false);
    UseToolkitLanguage(false);
    std::string text = "Анна"_cp;
    // a folder of the test's own: what other programs keep in the shared temporary folder
    // does not show in the dialogs
    const test::TempDir dir;
    std::filesystem::path file = dir.path() / "chart.qbs";
    FontSpec font;
    uint32_t color = 0x0000FF;
    const std::string filter = "Charts (*.qbs)|*.qbs";
    const std::pair<const char*, std::function<void()>> kinds[] = {
        {"Yes/No/Cancel",
         [&] { dialogs.Message(MsgKind::Confirmation, "?", MsgButtons::YesNoCancel); }},
        {"Ok/Cancel", [&] { dialogs.Message(MsgKind::Warning, "!", MsgButtons::OkCancel); }},
        {"Input", [&] { dialogs.Input("Карта"_cp, "Имя"_cp, text); }},
        {"OpenFile", [&] { dialogs.OpenFile("Open", filter, file); }},
        {"SaveFile", [&] { dialogs.SaveFile("Save", filter, file); }},
        {"ChooseFont", [&] { dialogs.ChooseFont(font); }},
        {"ChooseColor", [&] { dialogs.ChooseColor(color); }},
    };
    for (const auto& [kind, open] : kinds) {
        const SeenDialog seen = Open(open);
        EXPECT_FALSE(seen.buttons.isEmpty()) << kind;
        EXPECT_EQ(seen.english.join(" | ").toStdString(), "") << kind;
        EXPECT_FALSE(seen.asksBeforeOverwrite) << kind;
    }
    dialogs.SetLanguage(true);
    UseToolkitLanguage(true);
    // back in English the toolkit's own words are English again
    const SeenDialog english = Open([&] { dialogs.SaveFile("Save", filter, file); });
    EXPECT_TRUE(english.buttons.contains("&Save") || english.buttons.contains("Save"))
        << english.buttons.join(", ").toStdString();
}

TEST_F(DialogsLanguageTest, AFilterNamesItsPatternsOnce) {
    const std::pair<std::string, QString> cases[] = {
        {"PDF (*.pdf)|*.pdf", "PDF (*.pdf)"},
        {"PDF|*.pdf", "PDF (*.pdf)"},
        {"Files .txt (*.txt)|*.TXT", "Files .txt (*.txt)"},
        {"Pictures (*.bmp *.jpg)|*.bmp;*.jpg", "Pictures (*.bmp *.jpg)"},
        {"Pictures|*.bmp;*.jpg|All (*.*)|*.*", "Pictures (*.bmp *.jpg);;All (*.*)"},
        {"Tables (BMP)|*.bmp", "Tables (BMP) (*.bmp)"}, // other words in brackets are no patterns
    };
    for (const auto& [filter, shown] : cases)
        EXPECT_EQ(QtFilter(filter).toStdString(), shown.toStdString()) << filter;
}

// The open dialog's file list in Russian mode: sizes, types and dates as a Russian reader writes
// them, never the computer's English ("unknown", "13 Dec 2026").
TEST_F(DialogsLanguageTest, TheFileListSpeaksRussianInRussianMode) {
    test::TempDir dir;
    dir.Write("Tab2026.wrk", std::string(2500, 'x'));
    dir.Write("readme", "x");
    dir.Write("Sub/a.txt", "x");
    QFileDialog dialog(nullptr, "Open", QString::fromStdString(dir.path().string()));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    RussianFileColumns(dialog);
    auto* files = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(files, nullptr);
    bool loaded = false;
    QObject::connect(files, &QFileSystemModel::directoryLoaded, [&] { loaded = true; });
    dialog.show();
    QElapsedTimer t;
    t.start();
    while (!loaded && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(loaded);
    QApplication::processEvents();
    auto* view = dialog.findChild<QTreeView*>("treeView");
    ASSERT_NE(view, nullptr);
    const QAbstractItemModel* m = view->model();
    std::map<std::string, QStringList> rows;
    for (int r = 0; r < m->rowCount(view->rootIndex()); ++r) {
        QStringList cells;
        for (int c = 1; c < 4; ++c) cells << m->index(r, c, view->rootIndex()).data().toString();
        rows[m->index(r, 0, view->rootIndex()).data().toString().toStdString()] = cells;
    }
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows["Tab2026.wrk"][0], QString::fromUtf8("2,4 КБ"));
    EXPECT_EQ(rows["Tab2026.wrk"][1], QString::fromUtf8("Файл WRK"));
    EXPECT_EQ(rows["readme"][0], QString::fromUtf8("1 байт"));
    EXPECT_EQ(rows["readme"][1], QString::fromUtf8("Файл"));
    EXPECT_EQ(rows["Sub"][1], QString::fromUtf8("Папка"));
    static const QRegularExpression date("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$");
    for (const auto& [name, cells] : rows)
        EXPECT_TRUE(date.match(cells[2]).hasMatch()) << name << " " << cells[2].toStdString();
    dialog.close();
}

TEST_F(DialogsLanguageTest, TheGatePassesTheLanguageOnToTheDialogsBehindIt) {
    struct Recording : AnsweringDialogs {
        std::vector<bool> languages;
        void SetLanguage(bool english) override { languages.push_back(english); }
    } behind;
    GatedDialogs gated([&]() -> Dialogs& { return behind; }, [](auto&, auto&) { return true; });
    gated.SetLanguage(false);
    gated.SetLanguage(true);
    EXPECT_EQ(behind.languages, (std::vector<bool>{false, true}));
}

} // namespace
} // namespace qor::ui
