// The toolkit's file dialog as the program opens it: its detail columns as wide as the names,
// sizes, types and dates they list, so nothing is cut at its first size.
#include "support/QtApp.h"
#include "support/TempDir.h"
#include "ui/FileDialogColumns.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>
#include <QUrl>

namespace qor::ui {
namespace {

TEST(FileDialogColumns, EveryColumnIsAsWideAsItsTextsWhenTheDialogShows) {
    test::QtApp();
    FitEveryFileDialog();
    // a name the screen has room for, and one it has not (the offscreen screen is 800 wide)
    for (const char* name : {"Maria Petrova, Moscow 1985.nch",
                             "Natal chart of a person with a rather long name, Moscow 1985.nch"}) {
        test::TempDir dir;
        dir.Write(name, "x");
        dir.Write(std::string(5, 'a') + ".txt", std::string(123456, 'y'));
        QFileDialog dialog(nullptr, "Open", QString::fromStdString(dir.path().string()));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setViewMode(QFileDialog::Detail);
        auto* model = dialog.findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        bool loaded = false;
        QObject::connect(model, &QFileSystemModel::directoryLoaded, [&] { loaded = true; });
        dialog.show();
        QElapsedTimer t;
        t.start();
        while (!loaded && t.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(loaded);
        QApplication::processEvents();
        auto* view = dialog.findChild<QTreeView*>("treeView");
        ASSERT_NE(view, nullptr);
        ASSERT_GE(view->model()->rowCount(view->rootIndex()), 2);
        // every column in sight, the dialog as wide as they need or as its screen allows; the
        // sizes, types and dates whole, the names whole too when the screen has the room
        int right = 0;
        for (int c = 0; c < view->header()->count(); ++c)
            if (!view->isColumnHidden(c)) right += view->columnWidth(c);
        EXPECT_LE(right, view->viewport()->width());
        const QFontMetrics fm(view->font());
        const int rows = view->model()->rowCount(view->rootIndex());
        const bool roomy = dialog.width() < dialog.screen()->availableGeometry().width();
        for (int c = 0; c < view->header()->count(); ++c) {
            if (view->isColumnHidden(c)) continue;
            EXPECT_GE(view->columnWidth(c), view->header()->sectionSizeHint(c)) << "column " << c;
            if (c == 0 && !roomy) continue;
            for (int r = 0; r < rows; ++r) {
                const QString text =
                    view->model()->index(r, c, view->rootIndex()).data(Qt::DisplayRole).toString();
                const int icon = c == 0 ? view->iconSize().width() : 0;
                EXPECT_GE(view->columnWidth(c), fm.horizontalAdvance(text) + icon)
                    << "column " << c << ": " << text.toStdString();
            }
        }
        EXPECT_TRUE(roomy || std::string(name).size() > 40) << name;
        dialog.close();
    }
}

// The side list of places shows each entry whole ("Компьютер" was cut to "Компь…"): here a
// folder of a long name among the places.
TEST(FileDialogColumns, TheSideListShowsEveryPlaceWhole) {
    test::QtApp();
    FitEveryFileDialog();
    test::TempDir dir;
    dir.Write("Charts of the whole family/a.nch", "x");
    const QString folder = QString::fromStdString((dir.path() / "Charts of the whole family").string());
    QFileDialog dialog(nullptr, "Open", folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setSidebarUrls({QUrl("file:"), QUrl::fromLocalFile(folder)});
    // as narrow as a state the toolkit kept from an earlier dialog may leave it
    auto* splitter = dialog.findChild<QSplitter*>("splitter");
    ASSERT_NE(splitter, nullptr);
    splitter->setSizes({50, 550});
    dialog.show();
    QApplication::processEvents();
    auto* side = dialog.findChild<QListView*>("sidebar");
    ASSERT_NE(side, nullptr);
    ASSERT_EQ(side->model()->rowCount(), 2);
    const QFontMetrics fm(side->font());
    for (int r = 0; r < side->model()->rowCount(); ++r) {
        const QModelIndex i = side->model()->index(r, 0);
        const QString text = i.data(Qt::DisplayRole).toString();
        EXPECT_GE(side->viewport()->width(), fm.horizontalAdvance(text) + 16) // and its icon
            << text.toStdString();
    }
    dialog.close();
}

} // namespace
} // namespace qor::ui
