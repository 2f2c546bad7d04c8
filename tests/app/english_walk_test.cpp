// Every window of the program opened in English mode shows no Cyrillic: captions, labels,
// buttons, list and combo items, tabs, table headings, menus and hints.
#include "MainWindowFixture.h"
#include "ShownTexts.h"

#include <QAbstractButton>
#include <QLayout>
#include <QPushButton>
#include <QToolButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>

#include <QRegularExpression>

#include <map>
#include <set>

namespace qor::shell {
namespace {

// "window/box" -> the item each combo box of every window shows (-1: a text of no item).
std::map<std::string, int> ComboItems() {
    EnsureEveryForm();
    std::map<std::string, int> items;
    for (TForm* f : Screen().Forms())
        for (const TComboBox* c : f->findChildren<TComboBox*>())
            if (!c->objectName().isEmpty())
                items[f->Name() + "/" + c->objectName().toStdString()] = c->IndexOf(c->Text());
    return items;
}

TEST_F(MainWindowTest, EveryWindowInEnglishModeShowsNoCyrillic) {
    // Code reads combo boxes by the item shown (the house system, the method, the second
    // column): a start in English after one in Russian shows the same items.
    const std::map<std::string, int> russian = ComboItems();
    StartInEnglish();
    const std::map<std::string, int> english = ComboItems();
    for (const auto& [box, item] : russian)
        if (english.contains(box)) EXPECT_EQ(english.at(box), item) << box;
    EXPECT_EQ(Screen().FindForm("KartForm")->Find<TComboBox>("HouseComboBox")->Text(),
              "Polich-Page");

    std::vector<std::string> found;
    for (TForm* f : std::vector<TForm*>(Screen().Forms())) {
        const std::vector<std::string> texts = CyrillicTexts(*f);
        found.insert(found.end(), texts.begin(), texts.end());
    }
    EXPECT_EQ(found, std::vector<std::string>{});
}

} // namespace
} // namespace qor::shell

namespace qor::shell {
namespace {

// Latin words a Russian window may show: proper names, units and abbreviations that Russian
// writes in Latin letters.
const std::set<QString> kLatinInRussian = {
    "QOR", "WinStar",                 // the program, a glyph font
    "UTC", "dT",                      // universal time, the zone's offset
    "BS", "HD",                       // the star catalogues
    "Asc", "Dsc", "MC", "IC",         // the angles of the chart
    "Eo", "SVP", "dE", "dF", "Xo", "Yo", // astronomical and drawing quantities
    "txt", "BMP",                     // file formats
    "Firnel", "Mardok", "Senvir",     // the authors of pages of Arabic parts
    "Parses",                         // the first page of Arabic parts, named as its file
};
// Texts that stay as they are in both languages: the splash window's caption is the start
// log's last step, which other programs read; the font editor's spare button is never shown
// (the command paths still press it).
const std::set<std::string> kSameInBothLanguages = {"Form2/Form2", "FontEd/Button1"};

// "window/widget: text" for every shown text with a Latin word outside kLatinInRussian.
std::vector<std::string> LatinTexts(TForm& form, const std::vector<std::pair<std::string, QString>>& shown) {
    static const QRegularExpression word("[A-Za-z]{2,}");
    static const QRegularExpression fileName("[\\w*]+\\.[a-z]{3}\\b"); // "Stars.txt", "Astro*.txt"
    std::vector<std::string> found;
    for (const auto& [where, shownText] : shown) {
        if (kSameInBothLanguages.contains(form.Name() + "/" + where)) continue;
        QString text = shownText;
        text.remove(fileName);
        for (auto m = word.globalMatch(text); m.hasNext();)
            if (!kLatinInRussian.contains(m.next().captured())) {
                found.push_back(form.Name() + "/" + where + ": " + shownText.toStdString());
                break;
            }
    }
    return found;
}

std::string Lines(const std::vector<std::string>& found) {
    std::string all;
    for (const std::string& line : std::set<std::string>(found.begin(), found.end()))
        all += line + "\n";
    return all;
}

// Every window the program makes, in Russian and in English, at the size it opens with on a
// 1280 x 800 screen and filling a 1920 x 1080 screen (when its size may change): no caption is
// wider than its control or hidden under another, no window of a fixed size narrower than its
// title, a Russian window shows no English and an English one no Cyrillic.
// The pictures (walk_<language>_<size>_<window>.png beside the test program) are for a person
// to look at.
TEST_F(MainWindowTest, EveryWindowSpeaksItsLanguageAndFitsItsCaptionsAtBothSizes) {
    struct Screenful {
        const char* name;
        int width, height;
    };
    for (const bool english : {false, true})
        for (const Screenful size : {Screenful{"default", 1280, 800}, Screenful{"1920x1080", 1920, 1080}}) {
            Screen().SetSize(size.width, size.height);
            if (english)
                StartInEnglish();
            else
                Start();
            EnsureEveryForm();
            const std::string pass = std::string(english ? "en" : "ru") + "_" + size.name;
            std::vector<std::string> cut, language;
            for (TForm* f : std::vector<TForm*>(Screen().Forms())) {
                if (size.width == 1920 && f->Border() == BorderStyle::Sizeable)
                    f->resize(std::min(f->maximumWidth(), size.width),
                              std::min(f->maximumHeight(), size.height));
                const std::vector<std::string> c = CutCaptions(*f);
                cut.insert(cut.end(), c.begin(), c.end());
                const std::vector<std::string> under = CoveredCaptions(*f);
                cut.insert(cut.end(), under.begin(), under.end());
                // the window manager shows the whole title of a window the user cannot size
                if ((f->Border() == BorderStyle::Single || f->Border() == BorderStyle::Dialog) &&
                    f->Width() < std::min(f->TitleWidth(), size.width))
                    cut.push_back(f->Name() + ": title " + f->Caption());
                std::vector<std::pair<std::string, QString>> shown = ShownTexts(*f);
                // what a window paints itself: in Russian its catalogue data are Latin (star
                // designations, spectral classes); the glossary is Russian in both languages
                TextRecorder device(std::max(1, f->width()), std::max(1, f->height()));
                f->render(&device);
                if (english && f->Name() != "Dict")
                    for (const QString& t : device.Texts()) shown.emplace_back("(drawn)", t);
                if (english) {
                    for (const auto& [where, text] : shown)
                        if (HasCyrillic(text))
                            language.push_back(f->Name() + "/" + where + ": " + text.toStdString());
                } else {
                    const std::vector<std::string> l = LatinTexts(*f, ShownTexts(*f, false));
                    language.insert(language.end(), l.begin(), l.end());
                }
                EXPECT_TRUE(f->grab().save(QString::fromStdString("walk_" + pass + "_" + f->Name() + ".png")))
                    << f->Name();
            }
            EXPECT_EQ(Lines(cut), "") << pass;
            EXPECT_EQ(Lines(language), "") << pass;
        }
}

} // namespace
} // namespace qor::shell
