/*
 * Lets the user pick a colour by hue, saturation and value. A saturation/value image for the
 * current hue is rebuilt whenever the hue or the widget size changes, and it is painted beside a
 * hue gradient strip. A press decides which part is dragged until the button is released. Presses
 * and moves emit colorDragged and the release emits colorReleased, while SetSelectColor only
 * updates the state and repaints.
 */
#include "uikit/color_palette.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace mousecfg {
namespace {

constexpr int kStripWidth = 16;
constexpr int kGap = 10;

// Maps a pixel offset to 0..1 over a span of pixels, so the first pixel gives 0 and the last gives
// 1: offset 49 of span 50 gives 1.0. Spans of 0 or 1 give 0, which avoids dividing by zero.
float Fraction(int offset, int span) {
    return span <= 1 ? 0.0f : qBound(0.0f, float(offset) / float(span - 1), 1.0f);
}

} // namespace

CColorPalette::CColorPalette(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::CrossCursor);
    setMinimumSize(80, 60);
}

QRgb CColorPalette::SelectColor() const {
    return QColor::fromHsvF(hue_, sat_, val_).rgb() | 0xFF000000u;
}

void CColorPalette::SetSelectColor(QRgb argb) {
    const QColor color = QColor::fromRgb(argb);
    const float hue = color.hsvHueF();
    if (hue >= 0)
        hue_ = hue; // grey keeps the hue the strip showed
    sat_ = color.hsvSaturationF();
    val_ = color.valueF();
    RebuildField();
    update();
}

QRect CColorPalette::FieldRect() const {
    // The field takes the width left after the strip and the gap, but never less than 1 pixel.
    return {0, 0, qMax(1, width() - kStripWidth - kGap), height()};
}

QRect CColorPalette::StripRect() const {
    return {width() - kStripWidth, 0, kStripWidth, height()};
}

void CColorPalette::RebuildField() {
    const QRect field = FieldRect();
    field_ = QImage(field.size(), QImage::Format_RGB32);
    for (int y = 0; y < field.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(field_.scanLine(y));
        // The top row has value 1 and the bottom row value 0, while saturation rises from left to
        // right.
        const float value = 1.0f - Fraction(y, field.height());
        for (int x = 0; x < field.width(); ++x)
            line[x] = QColor::fromHsvF(hue_, Fraction(x, field.width()), value).rgb();
    }
}

void CColorPalette::resizeEvent(QResizeEvent*) {
    RebuildField();
}

void CColorPalette::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect field = FieldRect();
    const QRect strip = StripRect();
    painter.drawImage(field.topLeft(), field_);

    QLinearGradient hues(strip.topLeft(), strip.bottomLeft());
    // Seven stops sit at sixths of the strip. The last stop, at 1.0, uses hue 0, so red appears at
    // both ends.
    for (int i = 0; i <= 6; ++i)
        hues.setColorAt(i / 6.0, QColor::fromHsvF(i / 6.0f > 0.999f ? 0.0f : i / 6.0f, 1, 1));
    painter.fillRect(strip, hues);

    // Markers: a ring on the field, a bar on the strip.
    const QPointF spot(field.left() + sat_ * (field.width() - 1),
                       field.top() + (1.0f - val_) * (field.height() - 1));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawEllipse(spot, 6, 6);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawEllipse(spot, 6, 6);
    const qreal y = strip.top() + hue_ * (strip.height() - 1);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawRoundedRect(QRectF(strip.left() - 2, y - 3, strip.width() + 4, 6), 2, 2);
}

void CColorPalette::PickAt(QPoint pos) {
    if (dragging_ == Part::Field) {
        const QRect field = FieldRect();
        sat_ = Fraction(pos.x() - field.left(), field.width());
        val_ = 1.0f - Fraction(pos.y() - field.top(), field.height());
    } else if (dragging_ == Part::Strip) {
        // The hue spans the whole widget height. A press at the bottom gives 1, which wraps to 0,
        // so the stored hue stays below 1. The field is rebuilt because its colours depend on the
        // hue.
        hue_ = Fraction(pos.y(), height());
        if (hue_ >= 1.0f)
            hue_ = 0.0f;
        RebuildField();
    }
    update();
}

void CColorPalette::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    // The strip's hit area reaches half the gap to its left, so a press just beside the strip
    // still picks a hue. Any other press drags the field.
    dragging_ = StripRect().adjusted(-kGap / 2, 0, 0, 0).contains(pos) ? Part::Strip : Part::Field;
    PickAt(pos);
    emit colorDragged(SelectColor());
}

void CColorPalette::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_ == Part::None)
        return;
    PickAt(event->position().toPoint());
    emit colorDragged(SelectColor());
}

void CColorPalette::mouseReleaseEvent(QMouseEvent* event) {
    if (dragging_ == Part::None || event->button() != Qt::LeftButton)
        return;
    PickAt(event->position().toPoint());
    dragging_ = Part::None;
    emit colorReleased(SelectColor());
}

} // namespace mousecfg
