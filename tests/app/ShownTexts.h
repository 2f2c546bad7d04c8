// The texts a window shows, searched for Cyrillic letters: captions, labels, buttons, list and
// combo items, tabs, panels, table headings and the fixed cells of grids, menus and hints.
#pragma once

#include "ui/Components.h"
#include "ui/Forms.h"
#include "ui/QtText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QResizeEvent>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QToolButton>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QTabBar>
#include <QTextItem>

#include <string>
#include <vector>

namespace qor::shell {

inline bool HasCyrillic(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF) return true;
    return false;
}
// A text of the program's code page.
inline bool HasCyrillic(std::string_view cp1251) { return HasCyrillic(ui::ToQ(cp1251)); }

// Every text a window shows in its controls, each with the control's name; with `edits` false,
// the texts of edit fields (values, not captions) are left out.
inline std::vector<std::pair<std::string, QString>> ShownTexts(ui::TForm& form,
                                                                bool edits = true) {
    std::vector<std::pair<std::string, QString>> shown;
    auto add = [&](const QObject* o, const QString& text) {
        if (!text.isEmpty()) shown.emplace_back(o->objectName().toStdString(), text);
    };
    add(&form, form.windowTitle());
    for (const QWidget* w : form.findChildren<QWidget*>()) {
        add(w, w->toolTip());
        if (auto* l = qobject_cast<const QLabel*>(w)) add(w, l->text());
        if (auto* b = qobject_cast<const QAbstractButton*>(w)) add(w, b->text());
        if (auto* g = qobject_cast<const QGroupBox*>(w)) add(w, g->title());
        if (auto* e = qobject_cast<const QLineEdit*>(w); e && edits) add(w, e->text());
        if (auto* c = qobject_cast<const QComboBox*>(w)) {
            add(w, c->currentText());
            for (int i = 0; i < c->count(); ++i) add(w, c->itemText(i));
        }
        // the glossary is Russian: its tabs are the letters of its sections
        if (auto* t = qobject_cast<const QTabBar*>(w); t && form.Name() != "Dict")
            for (int i = 0; i < t->count(); ++i) add(w, t->tabText(i));
        if (auto* l = qobject_cast<const QListWidget*>(w))
            for (int i = 0; i < l->count(); ++i) add(w, l->item(i)->text());
        if (auto* h = qobject_cast<const QHeaderView*>(w); h && h->model())
            for (int i = 0; i < h->count(); ++i)
                add(w, h->model()->headerData(i, h->orientation()).toString());
    }
    for (const QAction* a : form.findChildren<QAction*>()) {
        add(a, a->text());
        add(a, a->toolTip());
    }
    for (const ui::Component& c : form.Components()) {
        // a panel's caption (the status lines among them)
        if (c.kind == ui::Kind::Panel) add(c.object, ui::ToQ(ui::ComponentText(c)));
        // the fixed rows and columns of a grid are its headings
        if (c.kind == ui::Kind::DrawGrid) {
            const auto* g = c.as<ui::TDrawGrid>();
            for (int row = 0; row < g->RowCount(); ++row)
                for (int col = 0; col < g->ColCount(); ++col)
                    if (row < g->FixedRows() || col < g->FixedCols())
                        add(c.object, ui::ToQ(g->Cell(col, row)));
        }
    }
    return shown;
}

// "window/widget: text" for every shown text with Cyrillic letters.
inline std::vector<std::string> CyrillicTexts(ui::TForm& form) {
    std::vector<std::string> found;
    for (const auto& [where, text] : ShownTexts(form))
        if (HasCyrillic(text))
            found.push_back(form.Name() + "/" + where + ": " + text.toStdString());
    return found;
}

// "window/control: text" for captions wider than their control.
inline std::vector<std::string> CutCaptions(ui::TForm& form) {
    // laid out as when shown
    for (QWidget* w : form.findChildren<QWidget*>())
        if (w->layout()) w->layout()->activate();
    if (form.layout()) form.layout()->activate();
    std::vector<std::string> cut;
    for (const QWidget* w : form.findChildren<QWidget*>()) {
        QString text;
        if (auto* b = qobject_cast<const QAbstractButton*>(w))
            text = b->text();
        else if (auto* l = qobject_cast<const QLabel*>(w); l && !l->wordWrap())
            text = l->text();
        // a tab bar shows every tab whole, with no scroll arrows
        if (auto* t = dynamic_cast<const ui::TTabControl*>(w); t && t->TabCount() < 12 &&
                                                          t->Bar()->sizeHint().width() > t->width())
            cut.push_back(form.Name() + "/" + w->objectName().toStdString() + ": tabs (" +
                          std::to_string(t->Bar()->sizeHint().width()) + " > " +
                          std::to_string(t->width()) + ")");
        if (text.isEmpty() || text.contains('\n') || qobject_cast<const QToolButton*>(w)) continue;
        // what the style needs to show the text whole (a push button's hint has a floor of
        // its own: its text and margins are what must fit)
        QString shown = text;
        shown.remove('&');
        const int need = qobject_cast<const QPushButton*>(w)
                             ? w->fontMetrics().horizontalAdvance(shown) + 8
                             : w->sizeHint().width();
        if (need > w->width())
            cut.push_back(form.Name() + "/" + w->objectName().toStdString() + ": " +
                          text.toStdString() + " (" + std::to_string(need) + " > " +
                          std::to_string(w->width()) + ")");
    }
    return cut;
}

// "window/control: text (under other)" for captions of labels, check boxes and radio buttons
// that a control laid over them hides in part: the caption's extent (what the control needs to
// show it whole) meets a visible sibling made after it.
inline std::vector<std::string> CoveredCaptions(ui::TForm& form) {
    // laid out as a window that places its controls when it is sized
    QResizeEvent sized(form.size(), form.size());
    QApplication::sendEvent(&form, &sized);
    std::vector<std::string> covered;
    for (const QWidget* w : form.findChildren<QWidget*>()) {
        QString text;
        if (auto* l = qobject_cast<const QLabel*>(w); l && !l->wordWrap() && l->pixmap().isNull())
            text = l->text();
        else if (auto* b = qobject_cast<const QAbstractButton*>(w);
                 b && !qobject_cast<const QPushButton*>(w) && !qobject_cast<const QToolButton*>(w))
            text = b->text();
        if (text.isEmpty() || text.contains('\n') || !w->isVisibleTo(&form) || !w->parentWidget())
            continue;
        // the part of the control the caption takes: a right-aligned label ends at its right edge
        const int need = std::min(w->sizeHint().width(), w->width());
        const int high = std::min(w->fontMetrics().height(), w->height());
        QRect shown(QPoint(w->x(), w->y() + (w->height() - high) / 2), QSize(need, high));
        if (auto* l = qobject_cast<const QLabel*>(w); l && (l->alignment() & Qt::AlignRight))
            shown.moveRight(w->geometry().right());
        const QObjectList& siblings = w->parentWidget()->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(w)) + 1; i < siblings.size(); ++i) {
            auto* other = qobject_cast<const QWidget*>(siblings[i]);
            if (!other || other->isWindow() || !other->isVisibleTo(&form)) continue;
            if (other->geometry().intersects(shown)) {
                covered.push_back(form.Name() + "/" + w->objectName().toStdString() + ": " +
                                  text.toStdString() + " (under " +
                                  other->objectName().toStdString() + ")");
                break;
            }
        }
    }
    return covered;
}

// A paint device that keeps the texts drawn on it and nothing else: a window rendered on it
// gives every text its controls and its own painting draw (grid cells, painted headings).
class TextRecorder : public QPaintDevice {
public:
    TextRecorder(int width, int height) : width_(width), height_(height) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    const QStringList& Texts() const { return engine_.texts; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return width_;
        case PdmHeight: return height_;
        case PdmWidthMM: return width_ * 254 / 960;
        case PdmHeightMM: return height_ * 254 / 960;
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    struct Engine : QPaintEngine {
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override {
            texts.push_back(item.text());
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&,
                       Qt::ImageConversionFlags) override {}
        void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawRects(const QRectF*, int) override {}
        void drawRects(const QRect*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawLines(const QLine*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawEllipse(const QRect&) override {}
        void drawPoints(const QPointF*, int) override {}
        void drawPoints(const QPoint*, int) override {}
        Type type() const override { return QPaintEngine::User; }
        QStringList texts;
    };
    mutable Engine engine_;
    int width_, height_;
};

// "window (drawn): text" for every text with Cyrillic letters the window draws as it is now.
inline std::vector<std::string> CyrillicDrawnTexts(ui::TForm& form) {
    TextRecorder device(std::max(1, form.width()), std::max(1, form.height()));
    form.render(&device);
    std::vector<std::string> found;
    for (const QString& t : device.Texts())
        if (HasCyrillic(t)) found.push_back(form.Name() + " (drawn): " + t.toStdString());
    return found;
}

} // namespace qor::shell
