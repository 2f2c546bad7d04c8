/*
 * Builds two windows and registers them with the program: a viewer that shows one picture or plays
 * the Moon frames on a timer, and a gallery that browses folders and lists their pictures. The
 * gallery's folder tree is a file-system model of folders only; its current item drives SetFolder,
 * which refills the file list. A click in the list finds or makes the viewer and hands it a path
 * through ShowPicturePath. Every load in the viewer ends in PictureLayout, which sizes and places
 * the window for the picture. Window state, the last height laid out and the animation flag decide
 * when the window is resized or moved.
 */
#include "interp/PictureForms.h"

#include "core/Files.h"
#include "core/Text.h"
#include "interp/Pictures.h"
#include "shell/Tech.h"
#include "ui/QtText.h"

#include <QAbstractFileIconProvider>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListWidget>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>

namespace qor::interp {

using namespace ui;

namespace {

// Used as the viewer timer's interval, so one Moon frame is loaded about every 200 ms.
constexpr int kFrameMs = 200;
// The gallery's starting size in pixels; kTreeHeight caps the folder tree's height when the window
// is resized.
constexpr int kGalleryWidth = 300, kGalleryHeight = 520, kTreeHeight = 300;

QString QPath(const fs::path& p) {
    return QString::fromStdString(p.string());
}
fs::path FsPath(const QString& p) {
    return fs::path(p.toStdString());
}

// The folder tree's icons and types. The model asks for both for every entry of every folder it
// has read, files included, again whenever a folder changes; for a file the default looks up its
// MIME type, reading its contents, on the window's thread. The tree shows folders alone: a file
// gets neither an icon nor a type, a folder the model's own.
class FolderIcons : public QAbstractFileIconProvider {
public:
    // Files get an empty icon, so no per-file icon lookup is done.
    QIcon icon(const QFileInfo& info) const override {
        return info.isDir() ? QAbstractFileIconProvider::icon(info) : QIcon();
    }
    QString type(const QFileInfo& info) const override {
        return info.isDir() ? QAbstractFileIconProvider::type(info) : QString();
    }
    using QAbstractFileIconProvider::icon;
};

} // namespace

// TImage adds nothing of its own; its mouse events are routed to the viewer through the handlers
// the viewer sets.
TImage::TImage(QWidget* parent) : WithMouse<QLabel>(parent) {}

// --- The viewer ---------------------------------------------------------------------------------

TPicture::TPicture(shell::Program& p) : TForm("Picture"), p_(p) {
    SetHelpTopic("picture_gallery.html");
    SetToolWindow(true);
    SetColor(kBlack);
    SetBounds(100, 100, 640, 480);
    // The scroll area fills the client through OnResize; it is not resizable, so the label keeps
    // the picture's own size and bars appear when it is larger.
    ScrollBox = new QScrollArea(Client());
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget { background: black; }");
    ScrollBox->setWidgetResizable(false);
    Image1 = new TImage;
    Register(Image1, Kind::Other, "Image1");
    ScrollBox->setWidget(Image1);
    ScrollBox->show();
    Timer2 = Add<TTimer>("Timer2");
    Timer2->SetInterval(kFrameMs);
    // Timer2 is created disabled here as far as this code goes; only NextFrame turns it on.
    Timer2->OnTimer = [this] { NextFrame(); };

    Image1->OnMouseDown = [this](MouseButton, Shift, int x, int y) {
        press_ = QPoint(x, y);
        dragging_ = true;
    };
    // The picture's point under the pointer stays under it.
    Image1->OnMouseMove = [this](Shift, int x, int y) {
        if (!dragging_) return;
        QScrollBar* h = ScrollBox->horizontalScrollBar();
        QScrollBar* v = ScrollBox->verticalScrollBar();
        // x and y are in the label's coordinates, which shift with the scroll, so press_ never
        // needs updating. Example: press at x=100, pointer moves 10 left to x=90, the bar goes up
        // by 10, and the label shifts so the same screen point is at x=100 again.
        h->setValue(h->value() - (x - press_.x()));
        v->setValue(v->value() - (y - press_.y()));
    };
    Image1->OnMouseUp = [this](MouseButton b, Shift, int, int) {
        dragging_ = false;
        // The button is released before closing, so a drag never outlives the window.
        if (b == MouseButton::Right) Close();
    };
    OnResize = [this] { ui::SetBounds(ScrollBox, 0, 0, Client()->width(), Client()->height()); };
    // Maximizing centres the picture, restoring sizes the window to it again.
    OnStateChange = [this] {
        const bool maximized = State() == WindowState::Maximized;
        // Only a real change between maximized and not re-lays out; lastMaximized_ starts true in
        // the constructor so the first maximize counts as no change.
        if (maximized == lastMaximized_) return;
        lastMaximized_ = maximized;
        // Forces PictureLayout to resize even when the picture's height is unchanged.
        lastHeight_ = -1;
        PictureLayout();
    };
    OnShow = [this] {
        // A picture chosen in the gallery is loaded by ShowPicturePath, so showing again does not
        // reload it; during the animation ShowPicture returns at once.
        if (chosen_.empty()) ShowPicture();
    };
    OnClose = [this](CloseAction& a) {
        // The timer stops before the form is freed, so no tick reaches a freed window.
        Timer2->SetEnabled(false);
        a = CloseAction::Free;
    };
    lastMaximized_ = true;
    // The viewer opens maximized, so PictureLayout only centres until the user restores it.
    SetWindowState(WindowState::Maximized);
}

void TPicture::ShowPicture() {
    // While the Moon animation runs, the timer owns the picture and the program's picture is not
    // shown.
    if (moon_) return;
    if (!chosen_.empty()) {
        PictureLoadPath(chosen_);
        return;
    }
    // Without a shell Tech nothing is loaded and the caption stays as it was.
    if (p_.Tech) {
        SetCaption(p_.Tech->PictureCaption);
        PictureLoad(p_.Tech->PictureFileName);
    }
}

void TPicture::ShowPicturePath(const fs::path& path, const std::string& caption) {
    // Choosing a file stops the animation: the flag is cleared and the timer disabled before the
    // load.
    moon_ = false;
    Timer2->SetEnabled(false);
    chosen_ = path;
    SetCaption(caption);
    PictureLoadPath(path);
}

void TPicture::StartMoonMovie() {
    moon_ = true;
    // Clearing chosen_ lets a later OnShow fall through to ShowPicture, which returns while moon_
    // is set.
    chosen_.clear();
    SetCaption(Lang(p_.s, "Лунный месяц"_cp, "The lunar month"));
    frame_ = 0;
    NextFrame();
}

void TPicture::NextFrame() {
    // The timer is off during the load and restarted after it, so the interval counts from the end
    // of each load and ticks do not queue behind a slow one.
    Timer2->SetEnabled(false);
    PictureLoad(MoonFrameName(frame_));
    frame_ = NextMoonFrame(frame_);
    Timer2->SetEnabled(true);
}

void TPicture::PictureLoad(const std::string& programName) {
    // An empty name becomes an empty path, which PictureLoadPath shows as no picture; any other
    // name is looked up through the data path.
    PictureLoadPath(programName.empty() ? fs::path() : p_.s.DataPath(programName));
}

void TPicture::PictureLoadPath(const fs::path& path) {
    // Recorded even when the load fails, so LoadedPath tells what was last tried.
    loaded_ = path;
    picture_ = path.empty() ? QImage() : PictureFromFile(path);
    if (picture_.isNull()) {
        Image1->setPixmap(QPixmap());
        // A failed or empty load shrinks the label to nothing, so no old picture stays visible.
        Image1->resize(0, 0);
    } else {
        Image1->setPixmap(QPixmap::fromImage(picture_));
        Image1->resize(picture_.size());
    }
    PictureLayout();
}

void TPicture::PictureLayout() {
    const bool maximized = State() == WindowState::Maximized;
    // Maximized, the picture sits centred; otherwise it starts at the top left, matching a window
    // sized to it.
    ScrollBox->setAlignment(maximized ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    // A maximized window or no picture leaves the size and position alone.
    if (maximized || picture_.isNull()) return;
    const QRect work = Screen().WorkArea();
    // The frame's extra width and height, so the window's outer size fits the work area.
    const int frameW = frameGeometry().width() - width();
    const int frameH = frameGeometry().height() - height();
    // Resizing only when the height changes keeps Moon frames of one height from resizing the
    // window on every tick. Example: a 2000×1000 picture, a 1920×1040 work area and a 10×30 frame
    // give w 1910 and h 1000; only the horizontal bar is needed, so the height becomes min(1000
    // plus the bar's height, 1010).
    if (picture_.height() != lastHeight_) {
        lastHeight_ = picture_.height();
        // The window takes the picture's size; a picture larger than the screen is scrolled.
        const int w = std::min(picture_.width(), work.width() - frameW);
        const int h = std::min(picture_.height(), work.height() - frameH);
        // A scroll bar is added only on the side that was cut, and the sum is clipped to the work
        // area again.
        const int barW =
            h < picture_.height() ? ScrollBox->verticalScrollBar()->sizeHint().width() : 0;
        const int barH =
            w < picture_.width() ? ScrollBox->horizontalScrollBar()->sizeHint().height() : 0;
        resize(std::min(w + barW, work.width() - frameW),
               std::min(h + barH, work.height() - frameH));
    }
    // During the animation the window stays where it is.
    if (moon_) return;
    if (TForm* art = Screen().FindForm("Art")) {
        // Placed just right of the gallery's frame at the work area's top; otherwise centred in
        // the work area.
        move(art->frameGeometry().right() + 1, work.top());
    } else {
        const QRect f = frameGeometry();
        move(work.left() + (work.width() - f.width()) / 2,
             work.top() + (work.height() - f.height()) / 2);
    }
}

// --- The gallery --------------------------------------------------------------------------------

TArt::TArt(shell::Program& p) : TForm("Art"), p_(p) {
    SetHelpTopic("picture_gallery.html");
    SetCaption(Lang(p.s, "Галерея"_cp, "Art Gallery"));
    SetToolWindow(true);
    // The gallery stores its settings; the viewer does not.
    SetStoresSettings(true);
    // Key preview sends keys to OnKeyDown before the focused child sees them, which lets Esc close
    // the viewer from here.
    SetKeyPreview(true);
    SetBounds(0, 0, kGalleryWidth, kGalleryHeight);

    // Where the folder tree starts: the program's pictures first, then wider places the user
    // may go to (on this system the file system has one root, no drives).
    DriveComboBox1 = Add<TComboBox>("DriveComboBox1");
    DriveComboBox1->SetItems({Lang(p.s, "Картинки программы"_cp, "The program's pictures"),
                              Lang(p.s, "Папка программы"_cp, "The program's folder"),
                              Lang(p.s, "Домашняя папка"_cp, "Home folder"),
                              Lang(p.s, "Весь диск"_cp, "The whole disk")});
    // Only the four listed places can be chosen.
    DriveComboBox1->SetTypingAllowed(false);
    model_ = new QFileSystemModel(this);
    // one for every gallery, never freed: the model keeps a plain pointer to it
    static FolderIcons* const folderIcons = new FolderIcons;
    model_->setIconProvider(folderIcons);
    // Folders only, without "." and "..", so files never enter the model and the tree lists
    // folders alone.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    DirectoryListBox1 = new QTreeView(Client());
    Register(DirectoryListBox1, Kind::Other, "DirectoryListBox1");
    DirectoryListBox1->setModel(model_);
    // Every column but the name is hidden, along with the header.
    for (int c = 1; c < model_->columnCount(); ++c) DirectoryListBox1->hideColumn(c);
    DirectoryListBox1->header()->hide();
    DirectoryListBox1->show();
    FileListBox1 = new QListWidget(Client());
    Register(FileListBox1, Kind::Other, "FileListBox1");
    FileListBox1->show();
    // The program's pictures: its folders of pictures alone at the top of the tree.
    QObject::connect(model_, &QFileSystemModel::rowsInserted, this,
                     [this](const QModelIndex& parent) {
                         // The model adds rows to the root later and in batches, so each batch
                         // must be filtered again at place 0.
                         if (parent == DirectoryListBox1->rootIndex()) HideOtherFolders();
                     });
    DriveComboBox1->OnChange = [this] { SetPlace(DriveComboBox1->ItemIndex()); };

    QObject::connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged,
                     this, [this](const QModelIndex& i) {
                         // Each new current folder in the tree refills the file list.
                         if (i.isValid()) SetFolder(FsPath(model_->filePath(i)));
                     });
    QObject::connect(FileListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // A single click is enough to open the picture.
        FileListBox1DblClick(FileListBox1->row(item));
    });
    OnKeyDown = [this](int& key, Shift s) {
        // Esc closes the viewer first, then the gallery.
        if (key != vk::Escape || s != Shift{}) return;
        if (TForm* viewer = Screen().FindForm("Picture")) {
            viewer->Close();
            // Setting key to 0 consumes the Esc, so only the viewer closes; with no viewer open
            // the key goes on as usual.
            key = 0;
        }
    };
    OnResize = [this] {
        const int w = Client()->width(), h = Client()->height();
        const int top = DriveComboBox1->sizeHint().height() + 4;
        // The tree takes half of what is left below the combo box, at most kTreeHeight. Example: a
        // 24-pixel combo gives top 28; a 500-pixel client gives a tree of min(300, 236) = 236, and
        // the list starts at 268 with height 232.
        const int tree = std::min(kTreeHeight, (h - top) / 2);
        ui::SetBounds(DriveComboBox1, 0, 0, w, top - 4);
        ui::SetBounds(DirectoryListBox1, 0, top, w, tree);
        ui::SetBounds(FileListBox1, 0, top + tree + 4, w, h - top - tree - 4);
    };
    OnClose = [](CloseAction& a) { a = CloseAction::Free; };

    DriveComboBox1->SetItemIndex(0);
    // SetItemIndex alone is not relied on to fire OnChange, so the first place is set here
    // directly.
    SetPlace(0);
    // The tree's folders arrive a level at a time, after the window is made: each level on
    // the way down to the folder shown brings the tree back to it.
    QObject::connect(
        model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
            const fs::path level = FsPath(loaded);
            const auto [end, _] =
                std::mismatch(level.begin(), level.end(), folder_.begin(), folder_.end());
            // Only a loaded folder on the path to folder_, and not folder_ itself, is acted on.
            // Example: with folder_ /a/b/c, loading /a/b reselects and expands the tree one level
            // down; loading /a/x does nothing.
            if (end == level.end() && level != folder_) ShowFolderInTree();
        });
}

fs::path TArt::PlaceFolder(int place) const {
    switch (place) {
    case 0:
    case 1:
        // Places 0 and 1 share a root; they differ in the rows HideOtherFolders hides and in the
        // first folder shown.
        return p_.s.ProgramFolder;
    case 2:
        return FsPath(QDir::homePath());
    default:
        return FsPath(QDir::rootPath());
    }
}

void TArt::SetPlace(int place) {
    place_ = place;
    const fs::path top = PlaceFolder(place);
    // setRootPath makes the model start reading the place; the rows appear later, through
    // rowsInserted and directoryLoaded.
    model_->setRootPath(QPath(top));
    DirectoryListBox1->setRootIndex(model_->index(QPath(top)));
    HideOtherFolders();
    fs::path folder = top;
    if (place == 0) {
        const fs::path pictures = ResolvePath(p_.s.ProgramFolder, "Pictures");
        std::error_code ec;
        // A failed check counts as no Pictures folder, and the program folder is shown instead.
        if (fs::is_directory(pictures, ec)) folder = pictures;
    }
    SetFolder(folder);
}

bool TArt::IsPictureFolder(const QString& name) {
    // The comparison ignores case, so "jpg" and "PICTURES" are picture folders too.
    return name.compare("JPG", Qt::CaseInsensitive) == 0 ||
           name.compare("Pictures", Qt::CaseInsensitive) == 0;
}

void TArt::HideOtherFolders() {
    const QModelIndex root = DirectoryListBox1->rootIndex();
    for (int row = 0; row < model_->rowCount(root); ++row)
        DirectoryListBox1->setRowHidden(
            row, root,
            place_ == 0 && !IsPictureFolder(model_->fileName(model_->index(row, 0, root))));
}

void TArt::ShowFolderInTree() {
    const QModelIndex index = model_->index(QPath(folder_));
    // A folder the model has not reached yet has no index; directoryLoaded calls back in as the
    // levels arrive.
    if (!index.isValid()) return;
    // Setting the index only when it differs avoids a second currentChanged, which would run
    // SetFolder again.
    if (DirectoryListBox1->currentIndex() != index) DirectoryListBox1->setCurrentIndex(index);
    DirectoryListBox1->expand(index);
    DirectoryListBox1->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void TArt::SetFolder(const fs::path& folder) {
    folder_ = folder;
    // a folder picked in the tree stays where the user sees it
    if (DirectoryListBox1->currentIndex() != model_->index(QPath(folder))) ShowFolderInTree();
    FileListBox1->clear();
    QDir dir(QPath(folder));
    // Only readable files are listed, sorted by name without regard to case; a missing folder
    // gives an empty list.
    const QStringList names = dir.entryList({"*.jpg", "*.bmp"}, QDir::Files | QDir::Readable,
                                            QDir::Name | QDir::IgnoreCase);
    FileListBox1->addItems(names);
}

void TArt::FileListBox1DblClick(int row) {
    // A click arriving while an earlier one is still being shown is ignored, as is a row outside
    // the list.
    if (!idle_ || row < 0 || row >= FileListBox1->count()) return;
    idle_ = false;
    const QString name = FileListBox1->item(row)->text();
    // The item text is a bare file name, joined to the folder shown.
    const fs::path path = folder_ / FsPath(name);
    auto* viewer = dynamic_cast<TPicture*>(Screen().FindForm("Picture"));
    // Ensure makes a viewer when none exists; a form that is not a TPicture shows nothing.
    if (!viewer) viewer = dynamic_cast<TPicture*>(Screen().Ensure("Picture"));
    if (viewer) {
        viewer->ShowPicturePath(path, FromQLossy(name));
        viewer->show();
        viewer->raise();
    }
    // Focus returns to the list, so the keyboard stays in the gallery after the viewer is raised.
    FileListBox1->setFocus();
    idle_ = true;
}

void RegisterPictureWindows(shell::Program& p) {
    // The factories hold p by reference, so the Program must outlive every form they make.
    p.FormClasses.Register("Picture", [&p] { return new TPicture(p); });
    p.FormClasses.Register("Art", [&p] { return new TArt(p); });
    // The chart menu's clip of the lunar month.
    p.Svc.MoonMovie = [] {
        // Reuses an open viewer or makes one; the animation replaces whatever picture it was
        // showing.
        auto* viewer = dynamic_cast<TPicture*>(Screen().Ensure("Picture"));
        if (!viewer) return;
        viewer->StartMoonMovie();
        viewer->show();
        viewer->raise();
    };
}

} // namespace qor::interp
