// The real dialogs in Russian mode: every kind the program raises (message boxes, the input
// box, the open and save dialogs, fonts, colours) opens with no English on its buttons and
// labels, the save dialog leaves the question of writing over a file to the program, and the
// gate in front of the dialogs passes the language on.
#include "core/Text.h"
#include "support/QtApp.h"
#include "ui/Dialogs.h"
#include "ui/Forms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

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
            if (l->isVisibleTo(w) && l->text().contains(latin) &&
                l->textFormat() != Qt::RichText && !l->text().startsWith('<'))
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
    std::filesystem::path file = "/tmp/chart.qbs";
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
