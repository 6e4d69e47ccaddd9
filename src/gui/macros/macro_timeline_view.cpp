/*
 * Draws a macro's actions as a timeline strip with a header. SetActions turns the actions into a
 * timeline with BuildTimeline and asks for a repaint. Lanes derives the geometry from the widget
 * size, and both paintEvent and the tooltip handling in event use it through BarRect, so a hovered
 * spot always matches a drawn bar. Key and button presses are bars in their lanes; pointer moves
 * are diamonds on the last lane.
 */
#include "macros/macro_timeline_view.h"

#include "macros/macro_actions.h"
#include "model/key_codes.h"
#include "uikit/language.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>

namespace mousecfg {
namespace {

constexpr int kHeaderHeight = 14;
constexpr int kMargin = 8;
constexpr int kMaxLaneHeight = 12;
const QColor kBackground(0x11, 0x13, 0x18);
const QColor kBorder(0x31, 0x36, 0x42);
const QColor kKeyBar(0xff, 0x3d, 0x57);
const QColor kButtonBar(0x4d, 0x9f, 0xff);
const QColor kMoveMark(0xf5, 0xc2, 0x42);
const QColor kMuted(0x8f, 0x96, 0xa3);

QString KeyLabel(std::uint8_t code) {
    const LabelText name = KeyName(code);
    const QString text = QString::fromStdString(name.text);
    // Language keys are looked up as translations; any other name is shown as it is.
    return name.is_language_key ? LangText(text) : text;
}

} // namespace

CMacroTimelineView::CMacroTimelineView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("macro_timeline_view"));
    setMinimumHeight(40);
}

void CMacroTimelineView::SetActions(const MacroActions& actions) {
    timeline_ = BuildTimeline(actions);
    update();
}

QString CMacroTimelineView::TotalText() const {
    const std::int64_t ms = timeline_.total_ms;
    // Below ten seconds the total is whole milliseconds, e.g. 9500 gives "9500 ms"; from then on
    // it is seconds with one decimal, e.g. 12345 gives "12.3 s".
    if (ms < 10000)
        return QStringLiteral("%1 ms").arg(ms);
    return QStringLiteral("%1 s").arg(double(ms) / 1000.0, 0, 'f', 1);
}

// The geometry the painting and the tooltips share.
CMacroTimelineView::Layout CMacroTimelineView::Lanes() const {
    Layout layout;
    layout.top = kHeaderHeight + 2;
    // The lanes fill the height below the header, minus 4 px at the bottom.
    const int area = height() - layout.top - 4;
    // With no lanes, one is assumed so the division below cannot be by zero.
    const int lanes = std::max(timeline_.lanes, 1);
    layout.lane_height =
        std::clamp((area - (lanes - 1) * Layout::kLaneGap) / lanes, 2, kMaxLaneHeight);
    layout.left = kMargin;
    layout.span = width() - 2.0 * kMargin;
    return layout;
}

QRectF CMacroTimelineView::BarRect(const Layout& layout, const TimelineBar& bar) const {
    const double x0 = layout.X(bar.start_ms, timeline_.total_ms);
    // A bar is at least 3 px wide, so a very short press stays visible and can be hovered.
    const double x1 = std::max(layout.X(bar.end_ms, timeline_.total_ms), x0 + 3.0);
    return {x0, double(layout.LaneTop(bar.lane)), x1 - x0, double(layout.lane_height)};
}

bool CMacroTimelineView::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const Layout layout = Lanes();
    for (const TimelineBar& bar : timeline_.bars) {
        // The hit box is 2 px larger on every side, making thin bars easier to point at.
        if (BarRect(layout, bar).adjusted(-2, -2, 2, 2).contains(help->pos())) {
            QToolTip::showText(
                help->globalPos(),
                QStringLiteral("%1: %2 ms").arg(KeyLabel(bar.code)).arg(bar.end_ms - bar.start_ms),
                this);
            return true;
        }
    }
    // Off every bar, any shown tooltip is hidden and the event still counts as handled.
    QToolTip::hideText();
    event->ignore();
    return true;
}

void CMacroTimelineView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1 px border crisp and inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(kBorder);
    painter.setBrush(kBackground);
    painter.drawRoundedRect(frame, 6, 6);

    QFont small = font();
    small.setPointSizeF(7.5);
    painter.setFont(small);
    painter.setPen(kMuted);
    const QRect header(kMargin, 1, width() - 2 * kMargin, kHeaderHeight);
    painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter,
                     LangText(QStringLiteral("macro_timeline_text")));
    painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter, TotalText());

    // The frame and header are drawn even for an empty timeline.
    if (timeline_.lanes == 0 || timeline_.total_ms <= 0)
        return;
    const Layout layout = Lanes();
    for (const TimelineBar& bar : timeline_.bars) {
        const QRectF box = BarRect(layout, bar);
        painter.setPen(Qt::NoPen);
        painter.setBrush(IsButtonCode(bar.code) ? kButtonBar : kKeyBar);
        painter.drawRoundedRect(box, 2, 2);
        const QString label = KeyLabel(bar.code);
        // A label is drawn only when the lane is at least 9 px high and the text plus 6 px of
        // padding fits inside the bar.
        if (layout.lane_height >= 9 &&
            painter.fontMetrics().horizontalAdvance(label) + 6 < box.width()) {
            painter.setPen(Qt::white);
            painter.drawText(box.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, label);
        }
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(kMoveMark);
    const int move_lane = timeline_.lanes - 1;
    for (const TimelineMark& mark : timeline_.moves) {
        const double cx = layout.X(mark.at_ms, timeline_.total_ms);
        const double cy = layout.LaneTop(move_lane) + layout.lane_height / 2.0;
        // The diamond's radius is half a lane, but never under 2 px.
        const double r = std::max(2.0, layout.lane_height / 2.0);
        QPainterPath diamond;
        diamond.moveTo(cx, cy - r);
        diamond.lineTo(cx + r, cy);
        diamond.lineTo(cx, cy + r);
        diamond.lineTo(cx - r, cy);
        diamond.closeSubpath();
        painter.drawPath(diamond);
    }
}

} // namespace mousecfg
