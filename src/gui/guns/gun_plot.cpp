/*
 * Draws a recoil pattern as a line through numbered points and maps the pointer to the bullet row
 * under it. SetPattern turns the bullets into path_: entry 0 is the start and entry i + 1 belongs
 * to bullet row i. ShowNothing leaves only the start, and paintEvent then shows a message instead
 * of the pattern. All drawing and hit testing goes through Position, which uses FrameFor to fit
 * the whole path into the margin-reduced widget at one scale, so a resize moves every point
 * together. Pointer moves change hot_row_ and emit HotRowChanged through ChangeHotRow, while the
 * public SetHotRow changes the mark without a signal.
 */
#include "guns/gun_plot.h"

#include "uikit/language.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace mousecfg {
namespace {

// Inset on each side of the widget; FrameFor fits the path into what remains.
constexpr double kMargin = 16;      // between the frame and the outermost point
// FrameFor scales each axis as if it spanned at least this much: a pattern 4 units wide is laid
// out as if 24 wide, so it stays small and centred.
constexpr double kMinimumSpan = 24; // units shown at least, so a tiny pattern is not blown up
// Pointer distance in pixels within which RowAt counts a point as hit; a point exactly this far
// away still counts, because the test is <=.
constexpr double kHitRadius = 8;
constexpr double kPointRadius = 3.5;

const QColor kBackground(0x14, 0x16, 0x1b);
const QColor kBorder(0x2a, 0x2e, 0x38);
const QColor kAxis(0x30, 0x35, 0x40);
const QColor kAccent(0xff, 0x3d, 0x57);
const QColor kPoint(0xf4, 0xf5, 0xf8);
const QColor kNumber(0x8f, 0x96, 0xa3);

} // namespace

CGunPlot::CGunPlot(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setMinimumSize(100, 160);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Rows are path_.size() - 1, since entry 0 is the start. A hot row past the new pattern is cleared
// without a signal: hot row 7 with a new 5-bullet path of 6 entries becomes -1.
void CGunPlot::SetPattern(std::span<const GunBullet> bullets, int count) {
    path_ = PatternPath(bullets, count);
    shows_ = Shows::kPattern;
    if (hot_row_ >= static_cast<int>(path_.size()) - 1)
        hot_row_ = -1;
    update();
}

// One point at the origin is kept instead of an empty path, so minmax_element in FrameFor always
// has an element to dereference and path_.front() stays valid.
void CGunPlot::ShowNothing(Shows why) {
    path_.assign(1, PatternPoint{});
    shows_ = why;
    hot_row_ = -1;
    update();
}

// A row outside 0..rows-1 becomes -1. It repaints only on a change and emits nothing, so a row
// marked from the page is not reported back to it.
void CGunPlot::SetHotRow(int row) {
    const int rows = static_cast<int>(path_.size()) - 1;
    const int hot = row >= 0 && row < rows ? row : -1;
    if (hot == hot_row_)
        return;
    hot_row_ = hot;
    update();
}

// Emits only on a real change, so moving within one point's hit radius does not repeat the signal.
void CGunPlot::ChangeHotRow(int row) {
    if (row == hot_row_)
        return;
    hot_row_ = row;
    update();
    emit HotRowChanged(row);
}

QRectF CGunPlot::PlotArea() const {
    return QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

// One scale for x and y, the whole path inside the area, centred.
CGunPlot::Frame CGunPlot::FrameFor(const QRectF& area) const {
    // The extremes are taken over every point, the start included, so the start is always inside
    // the area.
    auto [min_x, max_x] = std::minmax_element(
        path_.begin(), path_.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    auto [min_y, max_y] = std::minmax_element(
        path_.begin(), path_.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
    const double span_x = std::max<double>(max_x->x - min_x->x, kMinimumSpan);
    const double span_y = std::max<double>(max_y->y - min_y->y, kMinimumSpan);
    Frame frame;
    // The smaller of the two fits wins. Area 200x300 with x from -10 to 30 (span 40) and y from 0
    // to 150: scale = min(5, 2) = 2. The middle (10, 75) goes to the centre, so origin = centre -
    // (20, 150). The floor of 0.01 keeps the scale positive for a degenerate area.
    frame.scale = std::max(0.01, std::min(area.width() / span_x, area.height() / span_y));
    const double mid_x = (static_cast<double>(min_x->x) + static_cast<double>(max_x->x)) / 2;
    const double mid_y = (static_cast<double>(min_y->y) + static_cast<double>(max_y->y)) / 2;
    frame.origin = area.center() - QPointF(mid_x * frame.scale, mid_y * frame.scale);
    return frame;
}

// The frame is recomputed from the current size on every call, so positions follow a resize with
// no stored state.
QPointF CGunPlot::Position(const PatternPoint& point) const {
    const Frame frame = FrameFor(PlotArea());
    return frame.origin + QPointF(static_cast<double>(point.x) * frame.scale,
                                  static_cast<double>(point.y) * frame.scale);
}

// Row r's point is path_[r + 1]; an index past the path gives (0, 0).
QPointF CGunPlot::PointPosition(int row) const {
    const auto index = static_cast<std::size_t>(row + 1);
    return index < path_.size() ? Position(path_[index]) : QPointF();
}

// Fills the language text's placeholders in order: bullet number, x, y, delay and time passed.
QString CGunPlot::PointTip(int row) const {
    const auto index = static_cast<std::size_t>(row + 1);
    if (row < 0 || index >= path_.size())
        return {};
    const PatternPoint& point = path_[index];
    return LangText(QStringLiteral("gun_point_tip_text"))
        .arg(point.bullet)
        .arg(point.x)
        .arg(point.y)
        .arg(point.delay_ms)
        .arg(point.time_ms);
}

// Gives the row (path index minus one) of the nearest point within kHitRadius pixels, or -1 when
// none is that close. The start at index 0 is never a hit.
int CGunPlot::RowAt(QPointF position) const {
    int best = -1;
    double best_distance = kHitRadius;
    for (std::size_t i = 1; i < path_.size(); ++i) {
        const QPointF delta = Position(path_[i]) - position;
        const double distance = std::hypot(delta.x(), delta.y());
        if (distance <= best_distance) { // a later bullet on the same spot wins
            best_distance = distance;
            best = static_cast<int>(i) - 1;
        }
    }
    return best;
}

void CGunPlot::mouseMoveEvent(QMouseEvent* event) {
    // While a message is shown, no row can be hot, so both the tool tip and the page's row mark
    // stay off.
    const int row = shows_ == Shows::kPattern ? RowAt(event->position()) : -1;
    ChangeHotRow(row);
    if (row >= 0)
        ShowTip(row);
    else
        QToolTip::hideText();
    QWidget::mouseMoveEvent(event);
}

// The tip sits below the point and, where it would leave the window, to the
// left of it.
void CGunPlot::ShowTip(int row) {
    const QString tip = PointTip(row);
    const QFontMetrics metrics(QToolTip::font());
    int width = 0;
    // The widest line of the tip sets its width for the edge test below.
    for (const QString& line : tip.split(u'\n'))
        width = std::max(width, metrics.horizontalAdvance(line));
    width += 24; // the tip's frame and padding
    QPoint at = mapToGlobal(PointPosition(row).toPoint()) + QPoint(10, 10);
    // The right edge of the top-level window in global coordinates. A point at x 900 gives a tip
    // at 910; with a tip 200 wide and the edge at 1000, 910 + 200 > 1000, so the tip moves to 690.
    const int right = window()->mapToGlobal(QPoint(window()->width(), 0)).x();
    if (at.x() + width > right)
        at.rx() -= width + 20;
    QToolTip::showText(at, tip, this);
}

// No mouse move follows a leave, so the mark is cleared here and the page is told.
void CGunPlot::leaveEvent(QEvent* event) {
    ChangeHotRow(-1);
    QWidget::leaveEvent(event);
}

void CGunPlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the one-pixel border lies inside the widget and is not clipped at
    // its edge.
    const QRectF frame_rect = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(kBorder);
    painter.setBrush(kBackground);
    painter.drawRoundedRect(frame_rect, 8, 8);

    // A locked gun or no selection shows a wrapped language text instead of the pattern.
    if (shows_ != Shows::kPattern) {
        painter.setPen(kNumber);
        const QString key = shows_ == Shows::kLocked ? QStringLiteral("gun_locked_text")
                                                     : QStringLiteral("gun_plot_empty_text");
        painter.drawText(frame_rect.adjusted(10, 10, -10, -10), Qt::AlignCenter | Qt::TextWordWrap,
                         LangText(key));
        return;
    }

    // The start, as a cross through the whole frame.
    const QPointF start = Position(path_.front());
    painter.setPen(QPen(kAxis, 1, Qt::DashLine));
    painter.drawLine(QPointF(frame_rect.left() + 4, start.y()),
                     QPointF(frame_rect.right() - 4, start.y()));
    painter.drawLine(QPointF(start.x(), frame_rect.top() + 4),
                     QPointF(start.x(), frame_rect.bottom() - 4));

    // One stroke runs from the start through each bullet's point in order.
    QPainterPath line(start);
    for (std::size_t i = 1; i < path_.size(); ++i)
        line.lineTo(Position(path_[i]));
    painter.setPen(QPen(kAccent, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(line);

    QFont small = font();
    small.setPointSizeF(6.5);
    painter.setFont(small);
    // Points are drawn after the line so they sit on top of it. The hot point is larger, hollow
    // and ringed in the accent colour, and its number turns bright; each number is placed just
    // right of its dot.
    for (std::size_t i = 1; i < path_.size(); ++i) {
        const QPointF at = Position(path_[i]);
        const bool hot = static_cast<int>(i) - 1 == hot_row_;
        painter.setPen(hot ? QPen(kAccent, 2) : QPen(kBackground, 1));
        painter.setBrush(hot ? kBackground : kPoint);
        const double radius = hot ? kPointRadius + 2.5 : kPointRadius;
        painter.drawEllipse(at, radius, radius);
        painter.setPen(hot ? kPoint : kNumber);
        painter.drawText(at + QPointF(radius + 2, -2), QString::number(path_[i].bullet));
    }
    // The start dot is drawn last, so it stays visible over the line and over any point at the
    // origin.
    painter.setPen(kAccent);
    painter.setBrush(kAccent);
    painter.drawEllipse(start, 2.5, 2.5);
}

} // namespace mousecfg
