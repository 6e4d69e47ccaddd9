#pragma once
// The timeline above the action list: each key or button a bar from press to
// release on a lane of its own, pointer moves as marks, and the time one play
// of the macro takes. Redrawn whenever the actions change.

#include "macros/macro_timeline.h"

#include <QWidget>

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
    void paintEvent(QPaintEvent* event) override;

  private:
    MacroTimeline timeline_;
};

} // namespace mousecfg
