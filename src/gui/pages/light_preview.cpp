#include "pages/light_preview.h"

#include "settings/light_preview.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace mousecfg {
namespace {

constexpr int kFrameMs = 40; // 25 frames a second is smooth enough for a preview

// The mouse seen from above, pointing right: a rounded body in RECT.
QPainterPath Body(const QRectF& rect) {
    QPainterPath path;
    path.addRoundedRect(rect, rect.height() * 0.48, rect.height() * 0.48);
    return path;
}

// Where light I of the ring sits: evenly round an ellipse inside the body,
// starting at the front and going round.
QPointF RingPoint(const QRectF& ring, int i) {
    const double angle = 2 * std::numbers::pi * (i + 0.5) / kPreviewRingLights;
    return {ring.center().x() + ring.width() / 2 * std::cos(angle),
            ring.center().y() + ring.height() / 2 * std::sin(angle)};
}

void DrawLight(QPainter& p, QPointF at, double radius, QColor color) {
    QColor halo = color;
    halo.setAlpha(70);
    p.setBrush(halo);
    p.drawEllipse(at, radius * 2, radius * 2);
    p.setBrush(color);
    p.drawEllipse(at, radius, radius);
}

} // namespace

CLightPreview::CLightPreview(ProfileSource profile, QWidget* parent)
    : QWidget(parent), profile_(std::move(profile)) {
    setMinimumSize(120, 90);
    timer_.setInterval(kFrameMs);
    connect(&timer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void CLightPreview::showEvent(QShowEvent* event) {
    clock_.start();
    timer_.start();
    QWidget::showEvent(event);
}

void CLightPreview::hideEvent(QHideEvent* event) {
    timer_.stop();
    QWidget::hideEvent(event);
}

void CLightPreview::paintEvent(QPaintEvent*) {
    const double seconds = clock_.isValid() ? clock_.elapsed() / 1000.0 : 0.0;
    const LightPreviewFrame frame = LightPreviewAt(profile_(), seconds);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(8, 8, -8, -8);
    const double height = std::min(area.height(), area.width() * 0.62);
    const QRectF body(area.center().x() - height / 0.62 / 2, area.center().y() - height / 2,
                      height / 0.62, height);
    p.setPen(QPen(QColor(0x3a, 0x40, 0x4c), 1.5));
    p.setBrush(QColor(0x24, 0x27, 0x30));
    p.drawPath(Body(body));
    // The split between the two main buttons at the front, and the wheel on it.
    p.drawLine(QPointF(body.right() - body.width() * 0.34, body.center().y()),
               QPointF(body.right() - 2, body.center().y()));
    const QSizeF wheel(body.width() * 0.13, body.height() * 0.12);
    p.setBrush(QColor(0x4a, 0x50, 0x5e));
    p.drawRoundedRect(
        QRectF(QPointF(body.right() - body.width() * 0.24, body.center().y() - wheel.height() / 2),
               wheel),
        wheel.height() / 2, wheel.height() / 2);

    p.setPen(Qt::NoPen);
    const QRectF ring = body.adjusted(body.width() * 0.1, body.height() * 0.14, -body.width() * 0.1,
                                      -body.height() * 0.14);
    const double radius = std::max(2.5, height * 0.055);
    for (int i = 0; i < kPreviewRingLights; ++i)
        DrawLight(p, RingPoint(ring, i), radius, QColor::fromRgb(frame.ring[std::size_t(i)]));
    DrawLight(p, QPointF(body.left() + body.width() * 0.36, body.center().y()), radius * 1.6,
              QColor::fromRgb(frame.logo));
}

} // namespace mousecfg
