#include "ui/FileDialogColumns.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeView>

namespace qor::ui {

namespace {

void FitColumns(QFileDialog& dialog, QTreeView& view) {
    const int columns = view.model() ? view.model()->columnCount(view.rootIndex()) : 0;
    int total = 0;
    for (int c = 0; c < columns; ++c) {
        if (view.isColumnHidden(c)) continue;
        view.resizeColumnToContents(c);
        total += view.columnWidth(c);
    }
    // The dialog grows as far as its screen lets it; the list gets all of the growth.
    int viewport = view.viewport()->width();
    const int missing = total - viewport;
    if (missing > 0) {
        int room = missing;
        if (const QScreen* screen = dialog.screen())
            room = std::min(missing, screen->availableGeometry().width() - dialog.width());
        if (room > 0) {
            dialog.resize(dialog.width() + room, dialog.height());
            viewport += room;
        }
    }
    // Still too narrow: the sizes, types and dates stay whole and the names take the rest.
    if (total > viewport && columns > 0 && !view.isColumnHidden(0)) {
        const int others = total - view.columnWidth(0);
        view.setColumnWidth(0, std::max(view.header()->sectionSizeHint(0), viewport - others));
    }
}

// The side list of places as wide as its widest entry ("Компьютер", a long folder name), up to
// half of the room it shares with the file list.
void FitSidebar(QFileDialog& dialog) {
    auto* side = dialog.findChild<QListView*>("sidebar");
    auto* splitter = dialog.findChild<QSplitter*>("splitter");
    if (!side || !side->model() || !splitter || splitter->count() < 2) return;
    int need = 0;
    for (int r = 0; r < side->model()->rowCount(); ++r)
        need = std::max(need, side->sizeHintForIndex(side->model()->index(r, 0)).width());
    // the frame, the item's margins and the scroll bar when the places outnumber the rows
    need += 2 * side->frameWidth() + 8;
    if (side->verticalScrollBar()->isVisible()) need += side->verticalScrollBar()->width();
    QList<int> sizes = splitter->sizes();
    const int total = sizes[0] + sizes[1];
    if (sizes[0] >= need || total <= 0) return;
    sizes[0] = std::min(need, total / 2);
    sizes[1] = total - sizes[0];
    splitter->setSizes(sizes);
}

// Fits the columns of each file dialog when it is shown.
class FileDialogWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QFileDialog*>(watched);
                dialog && !dialog->property("qorColumnsFitted").toBool()) {
                dialog->setProperty("qorColumnsFitted", true);
                FitFileDialogColumns(*dialog);
            }
        return false;
    }
};

// The file list's size, type and date columns as a Russian reader writes them. The toolkit
// writes them in the computer's locale and names an unknown type by its English description.
class RussianColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() < 1 || index.column() > 3)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QFileInfo info = files->fileInfo(source);
        const QLocale russian(QLocale::Russian, QLocale::Russia);
        switch (index.column()) {
        case 1:
            if (info.isDir()) return QString();
            return RussianSize(info.size());
        case 2: {
            if (info.isDir()) return QString::fromUtf8("Папка");
            const QString suffix = info.suffix().toUpper();
            return suffix.isEmpty() ? QString::fromUtf8("Файл")
                                    : QString::fromUtf8("Файл ") + suffix;
        }
        default:
            return russian.toString(files->lastModified(source), "dd.MM.yyyy HH:mm");
        }
    }

private:
    static QString RussianSize(qint64 bytes) {
        const QLocale russian(QLocale::Russian, QLocale::Russia);
        static const char* const units[] = {"байт", "КБ", "МБ", "ГБ", "ТБ"};
        double n = static_cast<double>(bytes);
        int unit = 0;
        while (n >= 1024 && unit < 4) n /= 1024, ++unit;
        return (unit == 0 ? russian.toString(bytes) : russian.toString(n, 'f', 1)) + " " +
               QString::fromUtf8(units[unit]);
    }
};

} // namespace

void RussianFileColumns(QFileDialog& dialog) {
    dialog.setProxyModel(new RussianColumns(&dialog));
}

void FitFileDialogColumns(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>("treeView");
    if (!view) return; // the desktop's own dialog: it sizes its columns itself
    auto* model = dialog.findChild<QFileSystemModel*>();
    FitSidebar(dialog);
    FitColumns(dialog, *view);
    if (model)
        QObject::connect(model, &QFileSystemModel::directoryLoaded, view,
                         [&dialog, view] { FitColumns(dialog, *view); });
}

void FitEveryFileDialog() {
    static FileDialogWatcher* watcher = nullptr;
    if (watcher || !qApp) return;
    watcher = new FileDialogWatcher(qApp);
    qApp->installEventFilter(watcher);
}

} // namespace qor::ui
