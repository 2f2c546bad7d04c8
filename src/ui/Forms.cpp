/*
 * TForm wraps a Qt main window with a named list of components, a close path that handlers can
 * refuse or turn into freeing, a modal loop of its own, and key handling through an
 * application-wide event filter. FormScreen holds the live forms with the most recently added or
 * activated one first. It makes forms through registered class factories, some only on their first
 * lookup. Pointer keeps a program-side cursor position and can glide it step by step, optionally
 * moving the real cursor. The free functions at the end name, close and list modal windows and
 * forms.
 */
#include "ui/Forms.h"

#include "core/Text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QFontMetrics>
#include <QMenuBar>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <cstdlib>

namespace qor::ui {

namespace {

// The client area: paints through the form's OnPaint.
class ClientArea : public QWidget {
public:
    explicit ClientArea(TForm* f) : QWidget(f), form_(f) {}

protected:
    // Nothing is painted here unless the form has an OnPaint handler.
    void paintEvent(QPaintEvent*) override {
        if (!form_->OnPaint) return;
        QPainter p(this);
        form_->OnPaint(p);
    }

private:
    TForm* form_;
};

} // namespace

// --- TForm --------------------------------------------------------------------------------------

TForm::TForm(std::string_view name, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    // Closing never deletes the form by itself; freeing goes only through Close with
    // CloseAction::Free.
    setAttribute(Qt::WA_DeleteOnClose, false);
    client_ = new ClientArea(this);
    client_->setObjectName("client");
    setCentralWidget(client_);
    // As an application-wide filter, the form sees key presses and mouse moves of every widget;
    // eventFilter keeps those of its own window.
    if (qApp) qApp->installEventFilter(this);
    Screen().Added(this);
}

TForm::~TForm() {
    // freed while its modal loop runs (its owner went, say): the loop ends with the result so far
    if (modalLoop_) {
        // The result goes to ShowModal's local variable, because the form's own members are gone
        // when ShowModal notices through its QPointer that the form was freed.
        if (modalOut_) *modalOut_ = modalResult_;
        modalLoop_->quit();
    }
    for (const auto& c : components_) {
        // Stops the destroyed handler from Register, so that children dying later in this teardown
        // do not edit components_.
        QObject::disconnect(c.object, &QObject::destroyed, this, nullptr);
        // The window's own part is gone already: a field that loses the focus while the
        // widgets are taken down must not run the window's check of it.
        if (auto* edit = dynamic_cast<TEdit*>(c.object)) edit->OnExit = nullptr;
    }
    components_.clear();
    if (qApp) qApp->removeEventFilter(this);
    Screen().Removed(this);
}

std::string TForm::Caption() const {
    return FromQLossy(windowTitle());
}
void TForm::SetCaption(const std::string& text) {
    setWindowTitle(ToQ(text));
    FitTitle();
}

int TForm::TitleWidth() const {
    // the icon, the minimize, maximize and close buttons and the bar's margins
    constexpr int kTitleBarFrame = 132;
    QFont bold = QApplication::font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(windowTitle()) + kTitleBarFrame;
}

void TForm::FitTitle() {
    // Only Single and Dialog borders widen the window to fit the title.
    if (border_ != BorderStyle::Single && border_ != BorderStyle::Dialog) return;
    int need = TitleWidth();
    // The needed width is capped at the screen's available width, so a long title never pushes the
    // window past the screen.
    if (const QScreen* s = screen()) need = std::min(need, s->availableGeometry().width());
    if (width() < need) resize(need, height());
}

// Linear search by Qt object name; with duplicate names the first registered component wins.
const Component* TForm::FindComponent(std::string_view name) const {
    const QString q = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    for (const auto& c : components_)
        if (c.object && c.object->objectName() == q) return &c;
    return nullptr;
}

// The object name set here is what FindComponent and the English texts look components up by.
void TForm::Register(QObject* c, Kind kind, std::string_view name) {
    c->setObjectName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    components_.push_back({c, kind});
    // a component deleted by the window itself leaves the list
    QObject::connect(c, &QObject::destroyed, this, [this](QObject* gone) {
        std::erase_if(components_, [gone](const Component& x) { return x.object == gone; });
    });
}

TMenuItem* TForm::AddMenuItem(std::string_view name, const std::string& caption, QObject* under) {
    auto* item = new TMenuItem(this);
    item->SetCaption(caption);
    Register(item, Kind::MenuItem, name);
    // With no parent, the item goes on the menu bar; a TMenuItem parent gets it in its submenu; a
    // QMenu parent adds it directly. Any other parent leaves it registered but not shown.
    if (!under)
        menuBar()->addAction(item);
    else if (auto* parentItem = dynamic_cast<TMenuItem*>(under))
        parentItem->SubMenu()->addAction(item);
    else if (auto* menu = qobject_cast<QMenu*>(under))
        menu->addAction(item);
    return item;
}

void TForm::SetToolWindow(bool on) {
    tool_ = on;
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
}

void TForm::SetBorderStyle(BorderStyle b) {
    border_ = b;
    setWindowFlag(Qt::FramelessWindowHint, b == BorderStyle::None);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, b == BorderStyle::Dialog);
    FitTitle();
}

void TForm::SetWindowState(WindowState s) {
    switch (s) {
    case WindowState::Normal:
        setWindowState(Qt::WindowNoState);
        break;
    case WindowState::Maximized:
        setWindowState(Qt::WindowMaximized);
        break;
    case WindowState::Minimized:
        setWindowState(Qt::WindowMinimized);
        break;
    }
}

WindowState TForm::State() const {
    if (windowState() & Qt::WindowMinimized) return WindowState::Minimized;
    if (windowState() & Qt::WindowMaximized) return WindowState::Maximized;
    return WindowState::Normal;
}

void TForm::SetBounds(int left, int top, int w, int h) {
    move(left, top);
    resize(w, h);
    FitTitle();
}

void TForm::SetFormFont(const FontSpec& f) {
    setFont(ToQFont(f));
}
void TForm::SetColor(uint32_t bgr) {
    ui::SetColor(client_, bgr);
}

void TForm::Close() {
    // closing_ blocks re-entry while settings are stored and the window hides.
    if (closing_) return;
    bool can = true;
    if (OnCloseQuery) OnCloseQuery(can);
    if (!can) return;
    // OnCloseQuery can refuse the close, and OnClose can pick None (keep the window), Hide (the
    // default) or Free.
    CloseAction action = CloseAction::Hide;
    if (OnClose) OnClose(action);
    if (action == CloseAction::None) return;
    closing_ = true;
    if (storesSettings_ && Screen().StoreSettings) Screen().StoreSettings(*this);
    hide();
    closing_ = false;
    if (Screen().Closed) Screen().Closed(*this);
    if (action == CloseAction::Free) {
        // a modal window is freed once its loop has ended, never under the running loop
        if (modalLoop_)
            freeAfterModal_ = true;
        else
            deleteLater();
    }
    // A running modal loop ends after each close that goes through, including a refused one from
    // OnClose only when it reaches this point.
    if (modalLoop_) modalLoop_->quit();
}

int TForm::ShowModal() {
    modalResult_ = mrNone;
    // When MayOpenModal refuses, the form is never shown and the result is mrCancel.
    if (!Screen().MayOpenModal(Name(), Caption())) return modalResult_ = mrCancel;
    if (modalLoop_) return mrCancel; // already waiting in its own loop
    freeAfterModal_ = false;
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    int result = mrNone;
    modalLoop_ = &loop;
    modalOut_ = &result;
    QPointer<TForm> self(this);
    // The loop runs only if the form is still visible after show(), since an OnShow handler may
    // already have closed it.
    if (isVisible()) loop.exec();
    if (!self) return result == mrNone ? mrCancel : result; // freed inside the loop
    modalLoop_ = nullptr;
    modalOut_ = nullptr;
    if (isVisible()) hide();
    setWindowModality(Qt::NonModal);
    // A loop ended without a result, for example by the title bar's close button, counts as
    // mrCancel.
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    result = modalResult_;
    if (freeAfterModal_) {
        freeAfterModal_ = false;
        deleteLater();
    }
    return result;
}

void TForm::SetModalResult(int r) {
    modalResult_ = r;
    // Storing a result closes the form only while it waits in ShowModal; mrNone never closes it.
    if (r == mrNone || !modalLoop_) return;
    Close();
    if (isVisible()) modalResult_ = mrNone; // the close was refused: the window stays, undecided
}

void TForm::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Show events sent by the window system, such as a restore from minimized, do not count as the
    // window opening.
    if (e->spontaneous()) return;
    Screen().Activated(this);
    if (OnShow) OnShow();
}

void TForm::hideEvent(QHideEvent* e) {
    QMainWindow::hideEvent(e);
    if (e->spontaneous()) return; // minimized: the window stays as it is
    if (OnHide) OnHide();
    // A hidden window keeps its picture buffer (as large as the window) until it is shown
    // again; with dozens of windows opened in a session that is most of the program's memory.
    // Once the hiding is over, a window still hidden lets its window-system side go; showing
    // it makes that again, where it was.
    if (isWindow())
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Checked again when the queued call runs, because the window may have been shown
                // again, become modal or never have had its native side created.
                if (!isVisible() && isWindow() && !modalLoop_ &&
                    testAttribute(Qt::WA_WState_Created))
                    destroy(true, true);
            },
            Qt::QueuedConnection);
}

void TForm::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    if (OnResize) OnResize();
}

void TForm::closeEvent(QCloseEvent* e) {
    // the window manager's close button: the same path as Close()
    e->ignore();
    Close();
}

void TForm::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && OnStateChange) OnStateChange();
    // Runs only when the window gains activation, not when it loses it.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        Screen().Activated(this);
        if (OnActivate) OnActivate();
    }
}

bool TForm::HandleKey(QKeyEvent* e, bool preview) {
    const int code = VirtualKeyOf(*e);
    // In preview, OnKeyDown can swallow a key by setting it to 0, and OnKeyPress can do the same
    // by zeroing the character. The character reaches OnKeyPress only when the key typed one
    // character that UnicodeToCp1251 maps to a byte above 0.
    if (preview && keyPreview_) {
        if (OnKeyDown && code) {
            int key = code;
            OnKeyDown(key, ShiftOf(e->modifiers()));
            if (key == 0) return true;
        }
        if (OnKeyPress && e->text().size() == 1) {
            const int b = UnicodeToCp1251(e->text().at(0).unicode());
            if (b > 0) {
                char ch = static_cast<char>(b);
                OnKeyPress(ch);
                if (ch == 0) return true;
            }
        }
    }
    // Esc closes only tool windows and only without modifiers.
    if (code == vk::Escape && tool_ && e->modifiers() == Qt::NoModifier) {
        Close();
        return true;
    }
    // F1 is consumed whenever the form has a help topic, even when no ShowHelp handler is set.
    if (code == vk::F1 && !helpTopic_.empty()) {
        if (Screen().ShowHelp) Screen().ShowHelp(*this, helpTopic_);
        return true;
    }
    return false;
}

void TForm::keyPressEvent(QKeyEvent* e) {
    // Without key preview, OnKeyDown sees only keys that reach the form itself, either with the
    // focus on the form or passed up from a control.
    if (!keyPreview_ && OnKeyDown) {
        int key = VirtualKeyOf(*e);
        if (key) OnKeyDown(key, ShiftOf(e->modifiers()));
        if (key == 0) return e->accept();
    }
    if (HandleKey(e, false)) return e->accept();
    QMainWindow::keyPressEvent(e);
}

bool TForm::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    // Only key presses and mouse moves of widgets inside this window pass on; the rest go back to
    // Qt untouched.
    if (type != QEvent::KeyPress && type != QEvent::MouseMove) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this) return false;
    if (type == QEvent::MouseMove) {
        // the user's pointer is the program's pointer
        Screen().Cursor().Follow(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
        return false;
    }
    // The form's own keys are handled in keyPressEvent instead.
    if (watched == this) return false;
    // keys of this window's controls: the preview handlers, Esc and F1 come first. A key a
    // control ignores travels on to its parents; it is handled once, at the first.
    const bool travelling =
        e == lastKey_ && lastKeyReceiver_ && lastKeyReceiver_->parentWidget() == w;
    lastKey_ = e;
    lastKeyReceiver_ = w;
    if (travelling) return false;
    return HandleKey(static_cast<QKeyEvent*>(e), true);
}

// --- Pointer ------------------------------------------------------------------------------------

void Pointer::SetPos(QPoint p) {
    // The program-side position is always updated; the real cursor moves only with MoveReal.
    pos_ = p;
    if (MoveReal) QCursor::setPos(p);
}

// Steps one unit along the longer axis and keeps an integer error term for the shorter one; the
// points include both ends. For example, (0,0) to (3,1) gives (0,0), (1,0), (2,1), (3,1).
std::vector<QPoint> GlidePoints(QPoint from, QPoint to) {
    std::vector<QPoint> pts;
    int x = from.x(), y = from.y();
    const int dx = std::abs(to.x() - x), dy = std::abs(to.y() - y);
    const int sx = to.x() >= x ? 1 : -1, sy = to.y() >= y ? 1 : -1;
    pts.emplace_back(x, y);
    if (dx <= dy) {
        int err = 2 * dx - dy;
        for (int i = 0; i < dy; ++i) {
            y += sy;
            if (err < 0) {
                err += 2 * dx;
            } else {
                err += 2 * dx - 2 * dy;
                x += sx;
            }
            pts.emplace_back(x, y);
        }
    } else {
        int err = 2 * dy - dx;
        for (int i = 0; i < dx; ++i) {
            x += sx;
            if (err < 0) {
                err += 2 * dy;
            } else {
                err += 2 * dy - 2 * dx;
                y += sy;
            }
            pts.emplace_back(x, y);
        }
    }
    return pts;
}

// Each point counts as a step. With MoveReal, pending non-input events are processed and the
// thread sleeps 500 microseconds between points, so the movement can be seen.
void Pointer::Glide(QPoint from, QPoint to) {
    for (const QPoint& p : GlidePoints(from, to)) {
        SetPos(p);
        ++Steps;
        if (OnStep) OnStep(pos_);
        if (MoveReal) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            QThread::usleep(500);
        }
    }
}

QPoint Pointer::CentreOf(const QWidget* w) {
    // Integer halving: a 5-pixel-wide widget has its centre 2 pixels from its left edge.
    return w->mapToGlobal(QPoint(0, 0)) + QPoint(w->width() / 2, w->height() / 2);
}

void Pointer::GlideToControl(const QWidget* w) {
    GlideTo(CentreOf(w));
}

// --- FormScreen ---------------------------------------------------------------------------------

FormScreen::FormScreen()
    : defaultDialogs_(std::make_unique<QtDialogs>()),
      gated_([this]() -> Dialogs& { return dialogs_ ? *dialogs_ : *defaultDialogs_; },
             [this](const std::string& what, const std::string& text) {
                 // gated_ gets the same MayOpenModal check that ShowModal makes before showing a
                 // form.
                 return MayOpenModal(what, text);
             }) {}
FormScreen::~FormScreen() = default;

// The first match in forms_, which is the most recently added or activated form of that name.
TForm* FormScreen::LiveForm(std::string_view name) const {
    const QString q = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    for (TForm* f : forms_)
        if (f->objectName() == q) return f;
    return nullptr;
}

// A deferred form is made on its first lookup, and FirstUse runs on it rather than ApplySettings.
TForm* FormScreen::FindForm(std::string_view name) {
    if (TForm* f = LiveForm(name)) return f;
    const auto it = deferred_.find(name);
    if (it == deferred_.end()) return nullptr;
    // Unmarked before it is made: its constructor may look itself up.
    deferred_.erase(it);
    TForm* f = classes_->Make(name);
    if (f && FirstUse) FirstUse(*f);
    return f;
}

int FormScreen::Width() const {
    // A width or height set above 0 overrides the screen; without a primary screen the size is
    // 1024×768.
    if (width_ > 0) return width_;
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 1024;
}

int FormScreen::Height() const {
    if (height_ > 0) return height_;
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 768;
}

QRect FormScreen::WorkArea() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    // With an overridden size, the work area is that whole size at the origin.
    if (width_ > 0 || !s) return QRect(0, 0, Width(), Height());
    return s->availableGeometry();
}

namespace {
template <class T> T* Captioned(T* c, const std::string& caption) {
    c->SetCaption(caption);
    return c;
}
} // namespace

TCheckBox* TForm::AddCheck(std::string_view name, const std::string& caption, QRect bounds,
                           QWidget* parent, bool on) {
    auto* c = Captioned(Add<TCheckBox>(name, bounds, parent), caption);
    c->SetChecked(on);
    return c;
}

TRadioButton* TForm::AddRadio(std::string_view name, const std::string& caption, QRect bounds,
                              QWidget* parent, bool on) {
    auto* b = Captioned(Add<TRadioButton>(name, bounds, parent), caption);
    // SetChecked is called only for true; an off radio button is left as it was made.
    if (on) b->SetChecked(true);
    return b;
}

TGroupBox* TForm::AddGroup(std::string_view name, const std::string& caption, QRect bounds,
                           QWidget* parent) {
    return Captioned(Add<TGroupBox>(name, bounds, parent), caption);
}

TLabel* TForm::AddLabel(std::string_view name, const std::string& caption, QRect bounds,
                        QWidget* parent) {
    return Captioned(Add<TLabel>(name, bounds, parent), caption);
}

TEdit* TForm::AddEdit(std::string_view name, const std::string& text, QRect bounds,
                      QWidget* parent) {
    auto* e = Add<TEdit>(name, bounds, parent);
    e->SetText(text);
    return e;
}

TButton* TForm::AddButton(std::string_view name, const std::string& caption, QRect bounds,
                          QWidget* parent) {
    return Captioned(Add<TButton>(name, bounds, parent), caption);
}

TForm* FormClasses::Make(std::string_view name) const {
    const auto it = classes_.find(name);
    // An unknown name or an empty factory gives nullptr.
    return it == classes_.end() || !it->second ? nullptr : it->second();
}

std::vector<std::string> FormClasses::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, make] : classes_) out.push_back(name);
    return out;
}

void FormScreen::RegisterFormClass(const std::string& name, std::function<TForm*()> make) {
    classes_->Register(name, std::move(make));
}

bool FormScreen::HasFormClass(std::string_view name) const {
    return classes_->Has(name);
}

std::vector<std::string> FormScreen::FormClassNames() const {
    return classes_->Names();
}

TForm* FormScreen::CreateForm(std::string_view name) {
    // A deferred name goes through FindForm, so it gets FirstUse and not ApplySettings.
    if (IsDeferred(name)) return FindForm(name); // made as on first use: none exists yet
    TForm* f = classes_->Make(name);
    if (f && ApplySettings) ApplySettings(*f);
    return f;
}

TForm* FormScreen::Ensure(std::string_view name) {
    if (TForm* f = FindForm(name)) return f;
    return CreateForm(name);
}

void FormScreen::Added(TForm* f) {
    // New forms go to the front, so the newest counts as the latest until another form is
    // activated.
    forms_.insert(forms_.begin(), f);
}

void FormScreen::Removed(TForm* f) {
    std::erase(forms_, f);
}

void FormScreen::Activated(TForm* f) {
    const auto it = std::find(forms_.begin(), forms_.end(), f);
    // An unknown form or one already first leaves the order unchanged.
    if (it == forms_.end() || it == forms_.begin()) return;
    forms_.erase(it);
    forms_.insert(forms_.begin(), f);
}

FormScreen& Screen() {
    // Made on the first call and shared by every later caller.
    static FormScreen screen;
    return screen;
}

namespace {

std::string ModalNameOf(const QWidget* w) {
    // A TForm gives its own name; other widgets get the name of the first table entry they inherit
    // from, then their object name, and "Dialog" last.
    if (const auto* f = dynamic_cast<const TForm*>(w)) return f->Name();
    static const std::pair<const char*, const char*> kDialogs[] = {
        {"QMessageBox", "MessageBox"},   {"QInputDialog", "InputBox"},
        {"QFileDialog", "FileDialog"},   {"QFontDialog", "FontDialog"},
        {"QColorDialog", "ColorDialog"}, {"QAbstractPrintDialog", "PrintDialog"},
        {"QPageSetupDialog", "PageSetupDialog"}};
    for (const auto& [cls, name] : kDialogs)
        if (w->inherits(cls)) return name;
    const std::string own = w->objectName().toStdString();
    return own.empty() ? "Dialog" : own;
}

} // namespace

std::string ModalWindowName() {
    const QWidget* w = QApplication::activeModalWidget();
    return w ? ModalNameOf(w) : std::string();
}

bool CloseModalWindow(const std::string& name) {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || name.empty() || ModalNameOf(w) != name) return false;
    // A TForm closes through Close, so its handlers can still refuse; a QDialog is rejected; other
    // widgets are closed.
    if (auto* f = dynamic_cast<TForm*>(w))
        f->Close();
    else if (auto* d = qobject_cast<QDialog*>(w))
        d->reject();
    else
        w->close();
    return true;
}

void CloseModalWindows() {
    std::string name = ModalWindowName();
    // Runs at most 16 rounds. It stops when no modal window is left (an empty name fails
    // CloseModalWindow), a close is refused, or the next modal window has the same name.
    for (int i = 0; i < 16 && CloseModalWindow(name); ++i) {
        const std::string next = ModalWindowName();
        if (next == name) break;
        name = next;
    }
}

std::vector<std::string> DumpForms(const std::vector<TForm*>& forms) {
    std::vector<std::string> out;
    for (const TForm* f : forms) {
        // One line per form, such as Main "Title", followed by one line per component: two blanks,
        // name, two blanks, its KindClassName and its quoted text.
        out.push_back(f->Name() + " \"" + f->Caption() + "\"");
        for (const auto& c : f->Components())
            out.push_back("  " + c.Name() + "  " + KindClassName(c.kind) + " \"" +
                          ComponentText(c) + "\"");
    }
    return out;
}

} // namespace qor::ui
