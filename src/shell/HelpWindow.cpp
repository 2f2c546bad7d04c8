/*
 * A help window built on a text browser that, before loading each local page, reads the style
 * sheets the page links and installs them as the document's default sheet. THelpWindow puts back,
 * forward and open-in-browser buttons above the browser; back and forward follow the browser's
 * history signals. After every page change it retitles itself and enables or disables the browser
 * button. ShowInHelpWindow finds or creates the window for an existing file, and HelpTopics turns
 * a topic name into a page under the manual folder chosen by language.
 */
#include "shell/HelpWindow.h"

#include "core/Text.h"
#include "ui/QtText.h"

#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace qor::shell {

using namespace ui;

namespace {

// The text browser reads a linked style sheet only when the link names its type; the manual's
// pages link theirs plainly, so each page's sheets are read here and applied to it.
class HelpBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

protected:
    // The default style sheet affects only content set after it, so the CSS is gathered before the
    // base class loads the page.
    void doSetSource(const QUrl& url, QTextDocument::ResourceType type) override {
        QString css;
        if (url.isLocalFile()) {
            QFile page(url.toLocalFile());
            if (page.open(QIODevice::ReadOnly)) {
                const QString html = QString::fromUtf8(page.readAll());
                // The regexes are compiled once. The first finds each link tag whose rel is
                // stylesheet, quoted or not; the second takes its href, which must be quoted.
                static const QRegularExpression link(
                    R"(<link\b[^>]*\brel\s*=\s*["']?stylesheet["']?[^>]*>)",
                    QRegularExpression::CaseInsensitiveOption);
                static const QRegularExpression href(R"(\bhref\s*=\s*["']([^"']+)["'])",
                                                     QRegularExpression::CaseInsensitiveOption);
                for (auto it = link.globalMatch(html); it.hasNext();) {
                    const QRegularExpressionMatch m = href.match(it.next().captured(0));
                    if (!m.hasMatch()) continue;
                    // The href is resolved against the page URL, so a relative sheet is read from
                    // beside the page; sheets that cannot be opened are skipped, and several are
                    // joined in order.
                    QFile sheet(url.resolved(QUrl(m.captured(1))).toLocalFile());
                    if (sheet.open(QIODevice::ReadOnly)) css += QString::fromUtf8(sheet.readAll());
                }
            }
        }
        // The sheet is set even when empty, so a page without sheets does not keep the previous
        // page's styling.
        document()->setDefaultStyleSheet(css);
        QTextBrowser::doSetSource(url, type);
    }
};

} // namespace

// OpenInBrowser is static and replaceable; the default asks the desktop to open the page as a file
// URL and returns whether that worked.
std::function<bool(const std::filesystem::path&)> THelpWindow::OpenInBrowser =
    [](const std::filesystem::path& page) {
        return QDesktopServices::openUrl(
            QUrl::fromLocalFile(QString::fromStdString(page.string())));
    };

THelpWindow::THelpWindow(ProgramState& s) : TForm("HelpWindow"), s_(s) {
    SetBounds(120, 80, 820, 640);
    // Help is asked for from the tool windows too, which stay on top: it stays on top as
    // they do, so the page asked for comes up in front of the window that asked for it.
    SetToolWindow(true);
    auto* column = new QVBoxLayout(Client());
    column->setContentsMargins(4, 4, 4, 4);
    auto* row = new QHBoxLayout;
    column->addLayout(row);
    // The buttons get no bounds of their own; the row layout places them, and the stretch pushes
    // the browser button to the right edge.
    BackBtn = Add<TButton>("BackBtn");
    ForwardBtn = Add<TButton>("ForwardBtn");
    BrowserBtn = Add<TButton>("BrowserBtn");
    row->addWidget(BackBtn);
    row->addWidget(ForwardBtn);
    row->addStretch(1);
    row->addWidget(BrowserBtn);
    Browser = new HelpBrowser(Client());
    Register(Browser, Kind::Other, "Browser");
    // Links to other sites and to mail go to the desktop; the manual's own pages stay here.
    Browser->setOpenExternalLinks(true);
    column->addWidget(Browser, 1);

    BackBtn->OnClick = [this] { Browser->backward(); };
    ForwardBtn->OnClick = [this] { Browser->forward(); };
    BrowserBtn->OnClick = [this] { OpenInBrowserClick(); };
    QObject::connect(Browser, &QTextBrowser::sourceChanged, this, [this] { PageChanged(); });
    // Back and forward follow the browser's history signals and start disabled, since a new
    // browser has no history.
    QObject::connect(Browser, &QTextBrowser::backwardAvailable, BackBtn, &QWidget::setEnabled);
    QObject::connect(Browser, &QTextBrowser::forwardAvailable, ForwardBtn, &QWidget::setEnabled);
    BackBtn->setEnabled(false);
    ForwardBtn->setEnabled(false);
    SetCaptions();
    SetHelpTopic("index.html");
    // Captions are set again on every show, so a language change since the last show takes effect.
    OnShow = [this] { SetCaptions(); };
    OnKeyDown = [this](int& key, Shift) {
        if (key == 27) Close(); // Esc
    };
}

void THelpWindow::SetCaptions() {
    BackBtn->SetCaption(Lang(s_, "< Назад"_cp, "< Back"));
    ForwardBtn->SetCaption(Lang(s_, "Вперёд >"_cp, "Forward >"));
    BrowserBtn->SetCaption(Lang(s_, "Открыть в браузере"_cp, "Open in browser"));
    // each button as wide as its caption, also before the layout has first run
    for (TButton* b : {BackBtn, ForwardBtn, BrowserBtn}) {
        b->setMinimumWidth(b->sizeHint().width());
        b->resize(b->sizeHint());
    }
    // PageChanged reruns because the fallback caption for an untitled page depends on the
    // language.
    PageChanged();
}

void THelpWindow::ShowPage(const std::filesystem::path& file) {
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(file.string()));
    // The same page again is read afresh: the file may have changed.
    if (Browser->source() == url)
        Browser->reload();
    else
        Browser->setSource(url, QTextDocument::HtmlResource);
    // The caption and browser button are refreshed here directly as well as from sourceChanged.
    PageChanged();
    // A minimized window is restored before being shown, raised and activated, so the page comes
    // to the front.
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

std::filesystem::path THelpWindow::Page() const {
    const QUrl url = Browser->source();
    // A non-local source gives an empty path, which disables the browser button and makes
    // OpenInBrowserClick do nothing.
    if (!url.isLocalFile()) return {};
    return std::filesystem::path(url.toLocalFile().toStdString());
}

std::string THelpWindow::PageTitle() const {
    std::string title;
    FromQ(Browser->documentTitle().trimmed(), title);
    return title;
}

void THelpWindow::PageChanged() {
    const std::string title = PageTitle();
    SetCaption(title.empty() ? Lang(s_, "Справка"_cp, "Help") : title);
    BrowserBtn->setEnabled(!Page().empty());
}

void THelpWindow::OpenInBrowserClick() {
    const std::filesystem::path page = Page();
    if (page.empty()) return;
    // When no opener is set or it fails, the status line names the page's path instead.
    if (!OpenInBrowser || !OpenInBrowser(page))
        SetStatus(s_, Lang(s_, " Не удалось запустить браузер; страница справки: "_cp,
                           " No browser could be started; the help page is ") +
                          page.string());
}

bool ShowInHelpWindow(ProgramState& s, const std::filesystem::path& file) {
    std::error_code ec;
    // Only existing regular files are shown; the error_code overload keeps errors from throwing,
    // and any error counts as no file.
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    auto* w = dynamic_cast<THelpWindow*>(Screen().FindForm("HelpWindow"));
    // The window is found in this order: an existing help window, then one built through the
    // registered form class, then a plain one built here, with settings applied when the screen
    // has an ApplySettings hook.
    if (!w && Screen().HasFormClass("HelpWindow")) w = Screen().Ensure<THelpWindow>("HelpWindow");
    if (!w) {
        w = new THelpWindow(s);
        if (Screen().ApplySettings) Screen().ApplySettings(*w);
    }
    w->ShowPage(file);
    return true;
}

HelpTopics::HelpTopics(ProgramState& s) : s_(s) {
    // ShowHelpPage goes to the help window by default and can be replaced.
    ShowHelpPage = [this](const std::filesystem::path& page) { return ShowInHelpWindow(s_, page); };
}

bool HelpTopics::ShowHelpTopic(const std::string& topic) {
    // The language picks EManual or Manual with a backslash separator; for example, topic
    // font_editor.html in English mode gives EManual\font_editor.html, which DataPath resolves.
    const std::string page = (s_.EnglishMode ? "EManual\\" : "Manual\\") + topic;
    const std::filesystem::path file = s_.DataPath(page);
    std::error_code ec;
    if (topic.empty() || !std::filesystem::is_regular_file(file, ec)) {
        SetStatus(s_, Lang(s_, Cp(" Нет страницы справки ") + page, " No help page " + page));
        return false;
    }
    // The result is also false when no ShowHelpPage is set.
    return ShowHelpPage && ShowHelpPage(file);
}

} // namespace qor::shell
