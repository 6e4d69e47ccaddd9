#pragma once
// The timeline above the action list: each key or button a bar from press to
// release on a lane of its own, pointer moves as marks, and the time one play
// of the macro takes. Redrawn whenever the actions change.

#include "macros/macro_timeline.h"

#include <QRectF>
#include <QWidget>
#include <algorithm>

namespace mousecfg {

class CMacroTimelineView : public QWidget {
    Q_OBJECT

  public:
    explicit CMacroTimelineView(QWidget* parent = nullptr);

    void SetActions(const MacroActions& actions);
    const MacroTimeline& Timeline() const { return timeline_; }
    // The total as shown: "850 ms", "12.4 s".
    QString TotalText() const;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Layout {
        static constexpr int kLaneGap = 2;
        int top = 0;
        int lane_height = 0;
        double left = 0;
        double span = 0;
        double X(std::int64_t ms, std::int64_t total) const {
            return left + span * double(ms) / double(std::max<std::int64_t>(total, 1));
        }
        int LaneTop(int lane) const { return top + lane * (lane_height + kLaneGap); }
    };
    Layout Lanes() const;
    QRectF BarRect(const Layout& layout, const TimelineBar& bar) const;

    MacroTimeline timeline_;
};

} // namespace mousecfg
