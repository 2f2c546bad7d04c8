/*
 * Casts a hexagram by clicks and shows its text. The button starts a casting and reseeds the
 * coins. Each click on the casting area, or on the memo lying over it, throws three coins for one
 * line. After a 500 ms pause FinishLine draws that line, and after the sixth line a 1000 ms timer
 * puts the hexagram's text in the memo. The flags active_ (clicks are taken), idle_ (no throw is
 * in its pause) and ready_ (the button starts rather than closes) order these steps. All drawing
 * goes into buffer_, which the paint box only copies.
 */
#include "interp/OracleForm.h"

#include "core/Files.h"
#include "core/Text.h"
#include "interp/Report.h"
#include "ui/Canvas.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <chrono>

namespace qor::interp {

using namespace ui;

namespace {

constexpr int kWidth = 420, kHeight = 470, kPanelHeight = 44;
constexpr Colour kCoinColours[2] = {0x000000, 0x0000FF}; // value 0 black, 1 red
constexpr Colour kLineColour = 0xC0C0C0;
constexpr int kMemoGap = 140; // the strip of the casting area the memo leaves free (lines, coins)

// Runs a handler on each mouse release of a widget (the memo's text area).
class ReleaseFilter : public QObject {
public:
    ReleaseFilter(QObject* parent, std::function<void(int x, int y)> run)
        : QObject(parent), run_(std::move(run)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) {
            const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
            run_(p.x(), p.y());
        }
        // The release is passed on, not consumed, so the memo still handles it as usual.
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void(int, int)> run_;
};

} // namespace

TIZIN::TIZIN(shell::Program& p) : TForm("IZIN"), p_(p) {
    SetCaption("Оракул  И-Цзин"_cp);
    SetToolWindow(true);
    SetStoresSettings(true);
    SetHelpTopic("oracle.html");
    SetBorderStyle(BorderStyle::Dialog);
    SetColor(kWhite);
    const QRect work = Screen().WorkArea();
    SetBounds(work.x() + (work.width() - kWidth) / 2, work.y() + (work.height() - kHeight) / 2,
              kWidth, kHeight);

    PaintBox = Add<TPaintBox>("PaintBox");
    Panel = Add<TPanel>("Panel");
    SpeedButton = Add<TSpeedButton>("SpeedButton", Panel);
    SpeedButton->SetCaption("?");
    Label1 = Add<TLabel>("Label1", Panel);
    Label1->SetCaption("Задайте вопрос Оракулу"_cp);
    Memo = Add<TMemo>("Memo");
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    SetTag(Memo, 1); // the text is no setting
    Timer = Add<TTimer>("Timer");
    Timer->SetInterval(1000);
    PauseTimer = Add<TTimer>("PauseTimer");
    PauseTimer->SetInterval(500);

    PaintBox->OnPaint = [this](QPainter& g) {
        if (!buffer_.isNull()) g.drawImage(0, 0, buffer_);
    };
    PaintBox->OnMouseUp = [this](MouseButton, Shift, int x, int y) { ThrowOracleLine(x, y); };
    // The filter is given the memo as its Qt parent, so it is deleted with the memo.
    Memo->viewport()->installEventFilter(new ReleaseFilter(Memo, [this](int x, int y) {
        // Outside a casting a click on the memo does nothing; during one it hides the memo and
        // throws at the same point of the casting area.
        if (!active_) return;
        SetVisible(Memo, false);
        // The memo lies over the casting area but is not inside it: through the screen.
        const QPoint at = PaintBox->mapFromGlobal(Memo->viewport()->mapToGlobal(QPoint(x, y)));
        ThrowOracleLine(at.x(), at.y());
    }));
    SpeedButton->OnClick = [this] { SpeedButtonClick(); };
    Timer->OnTimer = [this] {
        Timer->SetEnabled(false);
        ShowHexagramText();
    };
    PauseTimer->OnTimer = [this] {
        PauseTimer->SetEnabled(false);
        FinishLine();
    };

    OnResize = [this] {
        const int w = Client()->width(), h = Client()->height();
        ui::SetBounds(Panel, 0, 0, w, kPanelHeight);
        ui::SetBounds(SpeedButton, 8, 6, 32, 32);
        ui::SetBounds(Label1, 50, 6, w - 58, 32);
        ui::SetBounds(PaintBox, 0, kPanelHeight, w, h - kPanelHeight);
        ui::SetBounds(Memo, 8, kPanelHeight + 8, w - 16, h - kPanelHeight - kMemoGap);
        // Resizing keeps what is drawn, through EnsureBuffer's copy into the new image.
        EnsureBuffer();
    };
    OnShow = [this] {
        EnsureBuffer();
        FontSpec font = FromQFont(Memo->font());
        font.color = kBlack;
        SetFontSpec(Memo, font);
        Memo->SetLines({GetMsgText(p_.s, 159)});
        SetVisible(Memo, true);
        Label1->SetCaption(GetMsgText(p_.s, 161));
        // The first button click after showing starts a casting; clicks are ignored until then.
        ready_ = true;
        active_ = false;
    };
    OnClose = [this](CloseAction& a) {
        // A throw in its pause and a text still to come are cancelled with their timers.
        active_ = false;
        PauseTimer->SetEnabled(false);
        Timer->SetEnabled(false);
        SetVisible(Memo, false);
        a = CloseAction::Free;
    };
}

// Keeps buffer_ the size of the paint box: a new white image with the old picture copied at its
// top left, cropped when the box shrank. An empty box or an unchanged size leaves buffer_ as it
// is.
void TIZIN::EnsureBuffer() {
    const QSize size = PaintBox->size();
    if (size.isEmpty() || buffer_.size() == size) return;
    QImage grown(size, QImage::Format_RGB32);
    grown.fill(Qt::white);
    if (!buffer_.isNull()) {
        QPainter g(&grown);
        g.drawImage(0, 0, buffer_);
    }
    buffer_ = grown;
}

void TIZIN::SpeedButtonClick() {
    // ready_ is set again only in OnShow, so any click after a casting began, including one during
    // it, closes the window.
    if (!ready_) {
        // The casting has ended: the button closes the window.
        Close();
        return;
    }
    PlayWav(p_.s, "Begin.wav");
    // A set Seed gives a repeatable casting; otherwise the clock's tick count, truncated to 32
    // bits, is used.
    random_.Seed(Seed ? *Seed
                      : static_cast<uint32_t>(
                            std::chrono::steady_clock::now().time_since_epoch().count()));
    EnsureBuffer();
    buffer_.fill(Qt::white);
    PaintBox->Invalidate();
    centreX_ = PaintBox->width() / 2;
    lineY_ = PaintBox->height() - 50;
    line_ = coin_ = 0;
    values_ = {};
    hexagram_ = 0;
    Label1->SetCaption(GetMsgText(p_.s, 162));
    Memo->SetLines({GetMsgText(p_.s, 160)});
    SetVisible(Memo, true);
    // idle_ lets the first click throw; ready_ false turns the button into a close button.
    active_ = idle_ = true;
    ready_ = false;
}

void TIZIN::ClearCoinRow() {
    Canvas c(buffer_);
    c.SetBrushColor(kWhite);
    c.FillRect(0, coinY_ - 10, buffer_.width(), coinY_ + 10);
}

void TIZIN::ThrowOracleLine(int x, int y) {
    // Only during a casting, only when no throw is in its pause, and at most six lines.
    if (!active_ || !idle_ || line_ >= 6) return;
    idle_ = false;
    EnsureBuffer();
    ++line_;
    // ClearCoinRow in FinishLine uses this same coinY_, so it wipes exactly the coins drawn here.
    coinY_ = PaintBox->height() - 20;
    int coinX = centreX_ - 40;
    ClearCoinRow();
    {
        Canvas c(buffer_);
        for (coin_ = 1; coin_ <= 3; ++coin_) {
            const int coin = CoinOf(random_.Bit(), x, y);
            c.SetPenColor(kCoinColours[coin]);
            c.SetBrushColor(kCoinColours[coin]);
            c.Ellipse(coinX - 10, coinY_ - 10, coinX + 10, coinY_ + 10);
            // A coin of 0 or 1 is stored as 2 or 3, so the three coins of a line sum to 6..9. For
            // example coins 1, 0, 1 give 3 + 2 + 3 = 8, a young yin.
            coins_[coin_ - 1][line_ - 1] = coin + 2;
            coinX += 40;
        }
    }
    values_[static_cast<std::size_t>(line_ - 1)] =
        coins_[0][line_ - 1] + coins_[1][line_ - 1] + coins_[2][line_ - 1];
    PaintBox->Invalidate();
    PlayWav(p_.s, "Stone.wav");
    // idle_ stays false until FinishLine, so clicks during the 500 ms pause are dropped.
    PauseTimer->SetEnabled(true);
}

void TIZIN::FinishLine() {
    // A pause timer firing after the window was closed draws nothing.
    if (!active_) return;
    DrawLine(values_[static_cast<std::size_t>(line_ - 1)]);
    // Between lines there is one sound; after the sixth, Oracl.wav plays instead.
    if (line_ < 6) PlayWav(p_.s, "Couto.wav");
    ClearCoinRow();
    PaintBox->Invalidate();
    if (line_ == 6) {
        // active_ false ends the casting, so the idle_ set below no longer lets clicks throw.
        hexagram_ = HexagramNumber(values_);
        Label1->SetCaption(GetMsgText(p_.s, 163));
        PlayWav(p_.s, "Oracl.wav");
        Timer->SetEnabled(true);
        active_ = false;
    }
    idle_ = true;
}

// Values 7 and 9 draw one solid bar 80 pixels wide; 6 and 8 draw two bars with a 26-pixel gap.
// Changing lines also get a dot at the centre.
void TIZIN::DrawLine(int value) {
    Canvas c(buffer_);
    const int cx = centreX_, y = lineY_;
    c.SetPenColor(kLineColour);
    c.SetBrushColor(kLineColour);
    if (value == 7 || value == 9) {
        c.Rectangle(cx - 40, y - 2, cx + 40, y + 2);
    } else {
        c.Rectangle(cx - 40, y - 2, cx - 13, y + 2);
        c.Rectangle(cx + 13, y - 2, cx + 40, y + 2);
    }
    if (value == 9 || value == 6) {
        // The changing lines: a white dot in the old yang, a grey one in the gap of the old yin.
        const Colour dot = value == 9 ? kWhite : kLineColour;
        c.SetBrushColor(dot);
        c.SetPenColor(dot);
        c.Ellipse(cx - 2, y - 2, cx + 2, y + 2);
    }
    lineY_ -= 15;
}

void TIZIN::ShowHexagramText() {
    ProgramState& s = p_.s;
    const std::string name = s.EnglishMode ? "oracle-eng.txt" : "oracle.txt";
    std::vector<std::string> file;
    // When TextReadCheck returns true, nothing more is done and the memo keeps its text and
    // visibility.
    if (TextReadCheck(s, ReadTextLines(s.DataPath(name), file, kTextFileMaxBytes), name)) return;
    Memo->SetLines(s.EnglishMode ? EnglishHexagramText(file, hexagram_, values_)
                                 : RussianHexagramText(file, hexagram_, values_));
    SetVisible(Memo, true);
}

} // namespace qor::interp
