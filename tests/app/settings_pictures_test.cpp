// The settings windows as a person sees them, pixel for pixel: each window on each of its tabs
// (and each tab of a tab control inside a tab), in Russian and in English, right after a start
// on the shipped data. The settings move from controls into the models the program owns; the
// windows that show them must look exactly as they did, every value in its control. The hashes
// are in tests/fixtures/settings_pictures.txt; they hold for the fonts and the Qt of this
// system's packages. After a deliberate change of a window, QOR_WRITE_SETTINGS_PICTURES=1 writes
// them anew; QOR_SETTINGS_PICTURES_DIR=<folder> saves the pictures there to look at.
#include "MainWindowFixture.h"
#include "support/PictureHash.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QPixmap>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <utility>

namespace qor::shell {
namespace {

const fs::path kPictureHashes =
    fs::path(qor::test::SourceDir()) / "tests" / "fixtures" / "settings_pictures.txt";

// The natal-chart settings, the birth data with the chart kind, the general, map, own-place,
// celestial-sphere, cosmos and text-base settings.
const char* const kSettingsWindows[] = {"KartForm", "DataForm", "GenSet", "GeoSet",
                                        "QorLoc",   "sky",      "OrbitSet", "IntSet"};

// Fields that show the clock (the birth data start at "now", the own-place window shows the
// computer's time): painted over before hashing, whatever else the window shows stays.
const std::map<std::string, std::vector<std::string>> kClockFields = {
    {"DataForm", {"DateEdit", "TimeEdit"}}, {"QorLoc", {"Label10", "Label13"}}};

std::string HashOf(const QImage& picture) {
    const QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    return std::to_string(img.width()) + "x" + std::to_string(img.height()) + ":" +
           test::PictureHash(img);
}

std::map<std::string, std::string> ReadHashes() {
    std::map<std::string, std::string> out;
    std::ifstream in(kPictureHashes);
    std::string key, hash;
    while (in >> key >> hash) out[key] = hash;
    return out;
}

// The tab controls of a window (the class has no meta-object of its own, so the widgets are
// told apart by their type).
std::vector<TTabControl*> TabControls(QWidget& w) {
    std::vector<TTabControl*> out;
    for (QWidget* c : w.findChildren<QWidget*>())
        if (auto* t = dynamic_cast<TTabControl*>(c)) out.push_back(t);
    return out;
}

class SettingsPictures : public MainWindowTest {
protected:
    // Every picture of the settings windows in the language of the running program, by
    // "<language>/<window>/<tab path>".
    void TakePictures(const std::string& language, std::map<std::string, std::string>& out) {
        const char* dirEnv = std::getenv("QOR_SETTINGS_PICTURES_DIR");
        for (const char* name : kSettingsWindows) {
            TForm* f = Screen().Ensure(name);
            ASSERT_NE(f, nullptr) << name;
            f->show();
            QApplication::processEvents();
            auto take = [&](const std::string& where) {
                QApplication::processEvents();
                // What holds the focus (a caret, a focus frame) shows by the order the tests
                // ran in: the picture is taken with no control focused, and a field left so
                // does not run its own check.
                if (QWidget* w = QApplication::focusWidget(); w && f->isAncestorOf(w)) {
                    auto* edit = dynamic_cast<TEdit*>(w);
                    std::function<void()> exit;
                    if (edit) exit = std::exchange(edit->OnExit, nullptr);
                    w->clearFocus();
                    if (edit) edit->OnExit = std::move(exit);
                    QApplication::processEvents();
                }
                QImage img = f->grab().toImage();
                if (const auto clock = kClockFields.find(name); clock != kClockFields.end()) {
                    QPainter mask(&img);
                    for (const std::string& field : clock->second)
                        if (auto* w = f->findChild<QWidget*>(QString::fromStdString(field)))
                            mask.fillRect(QRect(w->mapTo(f, QPoint(0, 0)), w->size()), Qt::magenta);
                }
                const std::string key = language + "/" + name + "/" + where;
                out[key] = HashOf(img);
                if (dirEnv) {
                    std::string file = key;
                    for (char& c : file)
                        if (c == '/') c = '_';
                    img.save(QString::fromStdString((fs::path(dirEnv) / (file + ".png")).string()));
                }
            };
            // Each tab control shown, tab by tab as a click chooses them; on each tab, each tab
            // control that choosing it brought into view likewise.
            auto shownControls = [&] {
                std::vector<QPointer<TTabControl>> out;
                for (TTabControl* t : TabControls(*f))
                    if (t->isVisible()) out.emplace_back(t);
                return out;
            };
            std::function<void(QPointer<TTabControl>, const std::string&)> walk =
                [&](QPointer<TTabControl> tc, const std::string& where) {
                    const auto before = shownControls();
                    for (int i = 0; tc && i < tc->TabCount(); ++i) {
                        tc->Bar()->setCurrentIndex(i);
                        const std::string here = where + std::to_string(i);
                        take(here);
                        for (const QPointer<TTabControl>& t : shownControls())
                            if (t && t != tc && std::find(before.begin(), before.end(), t) == before.end())
                                walk(t, here + ".");
                    }
                    if (tc) tc->Bar()->setCurrentIndex(0);
                };
            const auto first = shownControls();
            if (first.empty()) take("-");
            for (std::size_t t = 0; t < first.size(); ++t) walk(first[t], std::to_string(t) + ":");
            f->hide();
        }
    }
};

TEST_F(SettingsPictures, EverySettingsWindowOnEveryTabLooksAsStored) {
    std::map<std::string, std::string> now;
    Screen().SetSize(1280, 800);
    Start();
    TakePictures("ru", now);
    StartInEnglish();
    TakePictures("en", now);
    if (std::getenv("QOR_WRITE_SETTINGS_PICTURES")) {
        std::ofstream out(kPictureHashes);
        for (const auto& [key, hash] : now) out << key << ' ' << hash << '\n';
        GTEST_SKIP() << "written " << now.size() << " pictures' hashes";
    }
    const std::map<std::string, std::string> stored = ReadHashes();
    ASSERT_FALSE(stored.empty()) << kPictureHashes;
    std::ostringstream differ;
    for (const auto& [key, hash] : stored) {
        const auto it = now.find(key);
        if (it == now.end())
            differ << key << ": not drawn\n";
        else if (it->second != hash)
            differ << key << ": " << it->second << " (stored " << hash << ")\n";
    }
    for (const auto& [key, hash] : now)
        if (!stored.count(key)) differ << key << ": new\n";
    EXPECT_EQ(differ.str(), "");
}

} // namespace
} // namespace qor::shell
