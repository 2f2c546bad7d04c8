// The export of the screen: the bitmap as a BMP file under "Wrk", the clipboard, and the chart
// page on a printer or into a PDF file.
#include "shell/MainForm.h"
#include "shell/Printing.h"

#include "core/Files.h"
#include "core/Strings.h"
#include "core/Text.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace qor::shell {

using namespace ui;

// Saves only when a bitmap is buffered: proposes "noname.bmp" under "Wrk", lets the user pick a
// name, encodes the bitmap as BMP in memory, then writes it with SaveFileAtomic; true only when
// IOCheck on that write returns false.
bool TForm1::SaveBitmapClick() {
    ProgramState& s = p_.s;
    if (!p_.BufBitmap) return false;
    const fs::path wrk = s.DataPath("Wrk");
    std::error_code ec;
    fs::create_directories(wrk, ec);
    // Checked after create_directories, so both a failed creation and a non-directory already at
    // that path end here with the warning.
    if (!fs::is_directory(wrk, ec)) {
        Screen().Dlg().Message(MsgKind::Warning, GetMsgText(s, 70, wrk.string()), MsgButtons::Ok);
        return false;
    }
    SaveDialog->Filter = GetMsgText(s, 134, "(*.bmp)|*.BMP");
    SaveDialog->FileName = wrk / "noname.bmp";
    if (!SaveDialog->Execute()) return false;
    fs::path file = SaveDialog->FileName;
    // Trims the leaf and adds ".bmp" only when it has no dot: "chart " becomes "chart.bmp", while
    // "chart.png" keeps its name and still receives BMP bytes.
    std::string leaf = Trim(file.filename().string());
    if (leaf.find('.') == std::string::npos) leaf += ".bmp";
    file = file.parent_path() / leaf;
    // Only Yes goes on; No and Cancel both return without writing.
    if (fs::exists(file, ec) &&
        Screen().Dlg().Message(MsgKind::Confirmation, GetMsgText(s, 69, file.string()),
                               MsgButtons::YesNoCancel) != MsgResult::Yes)
        return false;
    // Encoding into memory first means a failed encode returns before the file is touched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!p_.BufBitmap->image().save(&buffer, "BMP")) return false;
    return !IOCheck(s, SaveFileAtomic(file, std::string_view(bytes.constData(), bytes.size())),
                    file.string());
}

void TForm1::CopyToClipboard() {
    if (p_.BufBitmap) QGuiApplication::clipboard()->setImage(p_.BufBitmap->image());
    // The status text is set even when no bitmap was there to copy.
    SetStatus(p_.s, GetMsgText(p_.s, 10));
}

bool TForm1::PrintClick() {
    ProgramState& s = p_.s;
    // Before the start-up has finished there is no chart to print: no job, no file.
    if (!p_.Flags.Ready) {
        Screen().Dlg().Message(MsgKind::Warning,
                               Lang(s, "Печать невозможна: программа ещё не готова"_cp,
                                    "Cannot print: the program is not ready yet"),
                               MsgButtons::Ok);
        return false;
    }
    PrintRequest r;
    // Falls back to the fixed title when the main title is empty.
    r.title = s.MainTitle.empty() ? "QOR 5.12" : s.MainTitle;
    // The chart's page is titled by the chart's person (the name's first line).
    if (p_.Svc.PrintPage) {
        // Keeps the first line only: "Name\r\nnote" gives "Name"; without a line break, npos keeps
        // the whole string.
        std::string name = s.ChartName.substr(0, s.ChartName.find_first_of("\r\n"));
        name = Trim(name);
        if (!name.empty()) r.title = name;
    }
    r.landscape = true;
    r.onePage = true;
    r.pdfName = "chart.pdf";
    // A PrintPage service draws the page itself; the lambda below is used only without one.
    if (p_.Svc.PrintPage) {
        r.render = [this](QPrinter& printer) { return p_.Svc.PrintPage(printer); };
        return PrintDocument(p_, this, r);
    }
    r.render = [this](QPrinter& printer) {
        QPainter painter;
        if (!painter.begin(&printer)) return false;
        // On a printer the painter's origin is the printable area's corner, so the area is that
        // rectangle's size placed at 0,0.
        const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
        const QRect area(0, 0, page.width(), page.height());
        const ScreenHandler* screen = p_.Svc.ScreenOf(p_.Flags.ScreenMode);
        // The current screen's own Print comes first; otherwise the bitmap is drawn scaled.
        if (screen && screen->Print) {
            screen->Print(painter, area);
        } else if (p_.BufBitmap) {
            const QImage& img = p_.BufBitmap->image();
            // Keeps the proportions: an 800x500 image in a 1000x700 area scales by 1.25 to
            // 1000x625.
            const QSize size = img.size().scaled(area.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRect(QPoint(0, 0), size), img);
        }
        return painter.end();
    };
    return PrintDocument(p_, this, r);
}

} // namespace qor::shell
