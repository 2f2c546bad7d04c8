/*
 * Converts between the program's font, filter and colour forms and Qt's, and answers the program's
 * dialog requests in three ways. QtDialogs shows real Qt message, input, file, font and colour
 * dialogs over the active window, with Russian words on their buttons and labels unless
 * SetLanguage chose English. AnsweringDialogs shows nothing: it records each request in `asked`
 * and answers from queues filled beforehand, falling back to a fixed answer or a refusal when a
 * queue is empty. GatedDialogs asks its `may_` callback first and passes an allowed request on to
 * the dialogs `target_` returns. UseToolkitLanguage sets the process-wide Qt translation apart
 * from these per-object language flags.
 */
#include "ui/Dialogs.h"
#include "ui/FileDialogColumns.h"

#include "ui/QtText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

namespace qor::ui {

// A size of 0 or below falls back to 8 points, and each of the four style bits maps to one QFont
// flag.
QFont ToQFont(const FontSpec& f) {
    QFont q(ToQ(f.name));
    q.setPointSize(f.size > 0 ? f.size : 8);
    q.setBold(f.style & fsBold);
    q.setItalic(f.style & fsItalic);
    q.setUnderline(f.style & fsUnderline);
    q.setStrikeOut(f.style & fsStrikeOut);
    return q;
}

// Starts from `like`, so fields QFont does not carry keep their values. A family name FromQ cannot
// convert restores like's name, and a font with no point size (pointSize() is -1) keeps like's
// size. The style is rebuilt from the four flags alone, so any other bits of like.style are
// dropped.
FontSpec FromQFont(const QFont& q, const FontSpec& like) {
    FontSpec f = like;
    if (!FromQ(q.family(), f.name)) f.name = like.name;
    f.size = q.pointSize() > 0 ? q.pointSize() : like.size;
    f.style = (q.bold() ? fsBold : 0) | (q.italic() ? fsItalic : 0) |
              (q.underline() ? fsUnderline : 0) | (q.strikeOut() ? fsStrikeOut : 0);
    return f;
}

// Example: "Text|*.txt;*.log|All|*.*" gives "Text (*.txt *.log);;All (*.*)". A last description
// with no pattern after it is dropped, and an empty filter gives an empty string.
QString QtFilter(const std::string& filter) {
    // "Description|pattern|Description|pattern" to Qt's "Description (pattern);;..."
    const QStringList parts = ToQ(filter).split('|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        // a description that names its patterns already ("PDF (*.pdf)") keeps them once
        const QString named = " (" + patterns + ")";
        out << (parts[i].endsWith(named, Qt::CaseInsensitive) ? parts[i] : parts[i] + named);
    }
    return out.join(";;");
}

namespace {

// Null when no window of the program is active; the dialogs then open without a parent.
QWidget* ActiveParent() {
    return QApplication::activeWindow();
}

// The program's own words on the buttons of a dialog in Russian mode, so that they are Russian
// even where the toolkit's translation is not installed.
void RussianButtons(QWidget& dialog) {
    static const std::pair<QDialogButtonBox::StandardButton, const char*> words[] = {
        {QDialogButtonBox::Ok, "ОК"},          {QDialogButtonBox::Cancel, "Отмена"},
        {QDialogButtonBox::Yes, "Да"},         {QDialogButtonBox::No, "Нет"},
        {QDialogButtonBox::Open, "Открыть"},   {QDialogButtonBox::Save, "Сохранить"},
        {QDialogButtonBox::Close, "Закрыть"},  {QDialogButtonBox::Help, "Справка"},
        {QDialogButtonBox::Reset, "Сбросить"}, {QDialogButtonBox::Apply, "Применить"}};
    // findChildren searches every descendant, and a standard button a box lacks is skipped by the
    // null check.
    for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
        for (const auto& [which, word] : words)
            if (QAbstractButton* button = box->button(which))
                button->setText(QString::fromUtf8(word));
}

} // namespace

// Any earlier translator is removed and deleted first, so repeated calls never stack translations.
// English, or no application object yet, leaves none installed; a failed load deletes the new
// translator and leaves the toolkit untranslated.
void UseToolkitLanguage(bool english) {
    static QTranslator* translator = nullptr; // one per process, replaced on a change
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
    if (english || !QCoreApplication::instance()) return;
    auto* t = new QTranslator;
    if (t->load(QLocale(QLocale::Russian), "qtbase", "_",
                QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(t);
        translator = t;
    } else {
        delete t;
    }
}

// Only records the choice, which the dialogs shown afterwards read; the toolkit's translator is
// left alone.
void QtDialogs::SetLanguage(bool english) {
    english_ = english;
}

// YesNo and YesNoDefaultNo show the same two buttons; only the latter makes No the default. Any
// result other than Ok, Yes or No, such as closing the box, is reported as Cancel.
MsgResult QtDialogs::Message(MsgKind kind, const std::string& text, MsgButtons buttons) {
    QMessageBox::StandardButtons b = QMessageBox::Ok;
    switch (buttons) {
    case MsgButtons::Ok:
        b = QMessageBox::Ok;
        break;
    case MsgButtons::OkCancel:
        b = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoDefaultNo:
        b = QMessageBox::Yes | QMessageBox::No;
        break;
    case MsgButtons::YesNoCancel:
        b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    }
    QMessageBox::Icon icon = QMessageBox::Information;
    if (kind == MsgKind::Warning) icon = QMessageBox::Warning;
    if (kind == MsgKind::Error) icon = QMessageBox::Critical;
    if (kind == MsgKind::Confirmation) icon = QMessageBox::Question;
    QMessageBox box(icon, QApplication::applicationName(), ToQ(text), b, ActiveParent());
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (buttons == MsgButtons::YesNoDefaultNo) box.setDefaultButton(QMessageBox::No);
    if (!english_) RussianButtons(box);
    switch (box.exec()) {
    case QMessageBox::Ok:
        return MsgResult::Ok;
    case QMessageBox::Yes:
        return MsgResult::Yes;
    case QMessageBox::No:
        return MsgResult::No;
    default:
        return MsgResult::Cancel;
    }
}

// The value changes only when the dialog is accepted and its text converts to the code page; a
// text FromQ cannot convert returns false as a cancel would.
bool QtDialogs::Input(const std::string& caption, const std::string& prompt, std::string& value) {
    QInputDialog dialog(ActiveParent());
    dialog.setWindowTitle(ToQ(caption));
    dialog.setLabelText(ToQ(prompt));
    dialog.setTextValue(ToQ(value));
    if (!english_) {
        dialog.setOkButtonText(QString::fromUtf8("ОК"));
        dialog.setCancelButtonText(QString::fromUtf8("Отмена"));
    }
    if (dialog.exec() != QDialog::Accepted) return false;
    // Converted into a temporary so that a failed conversion leaves `value` as it was.
    std::string v;
    if (!FromQ(dialog.textValue(), v)) return false;
    value = v;
    return true;
}

bool QtDialogs::ChooseFile(bool save, const std::string& caption, const std::string& filter,
                           std::filesystem::path& file) {
    QFileDialog dialog(ActiveParent(), ToQ(caption), QString::fromStdString(file.string()),
                       QtFilter(filter));
    // the toolkit's own dialog, whose words the program sets; the program asks before a file
    // is written over, so the dialog does not ask as well
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // ExistingFile lets an open dialog accept only a file that exists, while AnyFile lets a save
    // dialog name a new one.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!english_) {
        dialog.setLabelText(QFileDialog::LookIn, QString::fromUtf8("Папка:"));
        dialog.setLabelText(QFileDialog::FileName, QString::fromUtf8("Имя файла:"));
        dialog.setLabelText(QFileDialog::FileType, QString::fromUtf8("Тип файлов:"));
        dialog.setLabelText(QFileDialog::Accept, QString::fromUtf8(save ? "Сохранить" : "Открыть"));
        dialog.setLabelText(QFileDialog::Reject, QString::fromUtf8("Отмена"));
        RussianFileColumns(dialog);
    }
    // An accepted dialog with no selection, or an empty first selection, returns false and leaves
    // `file` unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    const QString s = dialog.selectedFiles().front();
    if (s.isEmpty()) return false;
    file = s.toStdString();
    return true;
}

// OpenFile and SaveFile differ only in the mode they pass to ChooseFile.
bool QtDialogs::OpenFile(const std::string& caption, const std::string& filter,
                         std::filesystem::path& file) {
    return ChooseFile(false, caption, filter, file);
}

bool QtDialogs::SaveFile(const std::string& caption, const std::string& filter,
                         std::filesystem::path& file) {
    return ChooseFile(true, caption, filter, file);
}

bool QtDialogs::ChooseFont(FontSpec& font) {
    QFontDialog dialog(ToQFont(font), ActiveParent());
    if (!english_) RussianButtons(dialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The old font is the pattern, so fields the dialog does not set keep their values.
    font = FromQFont(dialog.selectedFont(), font);
    return true;
}

// Red is the low byte: 0x00FF8000 starts the dialog at red 0x00, green 0x80, blue 0xFF, and the
// chosen colour is packed back the same way without alpha.
bool QtDialogs::ChooseColor(uint32_t& color) {
    const QColor start(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    QColorDialog dialog(start, ActiveParent());
    if (!english_) RussianButtons(dialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QColor c = dialog.selectedColor();
    if (!c.isValid()) return false;
    color = static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
            (static_cast<uint32_t>(c.blue()) << 16);
    return true;
}

// A queued answer is returned whatever buttons the box has. With the queue empty, Ok and OkCancel
// boxes get Ok and every other box gets Yes.
MsgResult AnsweringDialogs::Message(MsgKind kind, const std::string& text, MsgButtons buttons) {
    asked.push_back({"Message", text, kind});
    if (!messageAnswers.empty()) {
        const MsgResult r = messageAnswers.front();
        messageAnswers.pop_front();
        return r;
    }
    return buttons == MsgButtons::Ok || buttons == MsgButtons::OkCancel ? MsgResult::Ok
                                                                        : MsgResult::Yes;
}

bool AnsweringDialogs::Input(const std::string& caption, const std::string& prompt,
                             std::string& value) {
    // Only the prompt is recorded, not the caption.
    asked.push_back({"Input", prompt});
    if (inputAnswers.empty()) return false;
    std::string a = inputAnswers.front();
    inputAnswers.pop_front();
    // A lone escape character in the queue stands for pressing Cancel and leaves `value`
    // unchanged.
    if (a == "\x1b") return false;
    value = a;
    return true;
}

// Open and save requests take their answers from the one fileAnswers queue in the order asked, and
// the filter is never looked at. An empty path answers as a cancel.
bool AnsweringDialogs::NextFile(const std::string& what, const std::string& caption,
                                std::filesystem::path& file) {
    asked.push_back({what, caption});
    if (fileAnswers.empty()) return false;
    const auto a = fileAnswers.front();
    fileAnswers.pop_front();
    if (a.empty()) return false;
    file = a;
    return true;
}

bool AnsweringDialogs::OpenFile(const std::string& caption, const std::string&,
                                std::filesystem::path& file) {
    return NextFile("OpenFile", caption, file);
}

bool AnsweringDialogs::SaveFile(const std::string& caption, const std::string&,
                                std::filesystem::path& file) {
    return NextFile("SaveFile", caption, file);
}

// The current face name is recorded, and a queued answer replaces the whole font.
bool AnsweringDialogs::ChooseFont(FontSpec& font) {
    asked.push_back({"ChooseFont", font.name});
    if (fontAnswers.empty()) return false;
    font = fontAnswers.front();
    fontAnswers.pop_front();
    return true;
}

bool AnsweringDialogs::ChooseColor(uint32_t& color) {
    asked.push_back({"ChooseColor", {}});
    if (colorAnswers.empty()) return false;
    color = colorAnswers.front();
    colorAnswers.pop_front();
    return true;
}

// The texts of the Message requests only, in the order they were asked.
std::vector<std::string> AnsweringDialogs::Messages() const {
    std::vector<std::string> out;
    for (const auto& a : asked)
        if (a.what == "Message") out.push_back(a.text);
    return out;
}

// --- GatedDialogs -------------------------------------------------------------------------------

MsgResult GatedDialogs::CautiousAnswer(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgResult::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoDefaultNo:
        return MsgResult::No;
    default:
        return MsgResult::Cancel;
    }
}

MsgResult GatedDialogs::Message(MsgKind kind, const std::string& text, MsgButtons buttons) {
    // Information messages reach the gate as "Information"; warnings, errors and confirmations as
    // "Message". When refused, target_ is not called.
    if (!may_(kind == MsgKind::Information ? "Information" : "Message", text))
        return CautiousAnswer(buttons);
    return target_().Message(kind, text, buttons);
}

bool GatedDialogs::Input(const std::string& caption, const std::string& prompt,
                         std::string& value) {
    // The gate hears the prompt, or the caption when the prompt is empty. The && stops a refused
    // request before target_ is asked, so `value` stays unchanged.
    return may_("Input", prompt.empty() ? caption : prompt) &&
           target_().Input(caption, prompt, value);
}

bool GatedDialogs::OpenFile(const std::string& caption, const std::string& filter,
                            std::filesystem::path& file) {
    return may_("OpenFile", caption) && target_().OpenFile(caption, filter, file);
}

bool GatedDialogs::SaveFile(const std::string& caption, const std::string& filter,
                            std::filesystem::path& file) {
    return may_("SaveFile", caption) && target_().SaveFile(caption, filter, file);
}

bool GatedDialogs::ChooseFont(FontSpec& font) {
    return may_("ChooseFont", font.name) && target_().ChooseFont(font);
}

// Like the file and font requests, a refusal returns false without calling target_; the gate hears
// an empty text here.
bool GatedDialogs::ChooseColor(uint32_t& color) {
    return may_("ChooseColor", "") && target_().ChooseColor(color);
}

// Forwarded without asking may_, to the dialogs target_ returns at this call.
void GatedDialogs::SetLanguage(bool english) {
    target_().SetLanguage(english);
}

} // namespace qor::ui
