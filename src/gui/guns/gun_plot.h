#pragma once
// The pattern drawn: the path the pointer takes while a recoil pattern plays,
// from the start through the sum of the corrections after each bullet, each
// point numbered, x to the right and y downwards at one scale for both. The
// pointer over a point marks it, tells its bullet's delay and the time passed
// in a tool tip, and reports the bullet's row; the page marks a row's point
// the other way round.

#include "guns/gun_pattern.h"

#include <QPointF>
#include <QString>
#include <QWidget>
#include <span>
#include <vector>

namespace mousecfg {

class CGunPlot : public QWidget {
    Q_OBJECT

  public:
    enum class Shows {
        kNothing, // no gun selected
        kLocked,  // a locked gun: nothing of it is shown
        kPattern,
    };

    explicit CGunPlot(QWidget* parent = nullptr);

    void SetPattern(std::span<const GunBullet> bullets, int count);
    void ShowNothing(Shows why);
    // Marks the point of row `row` (0-based), -1 none; reports nothing.
    void SetHotRow(int row);

    Shows Showing() const { return shows_; }
    int HotRow() const { return hot_row_; }
    const std::vector<PatternPoint>& Path() const { return path_; }
    // Where bullet row `row`'s point is drawn, in widget coordinates.
    QPointF PointPosition(int row) const;
    // The tool tip of row `row`'s point.
    QString PointTip(int row) const;

  signals:
    // The pointer moved onto the point of row `row`, or off every point (-1).
    void HotRowChanged(int row);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    QSize sizeHint() const override { return {140, 320}; }

  private:
    struct Frame {
        double scale = 1;
        QPointF origin; // where (0, 0) is drawn
    };
    Frame FrameFor(const QRectF& area) const;
    QRectF PlotArea() const;
    QPointF Position(const PatternPoint& point) const;
    int RowAt(QPointF position) const;
    void ChangeHotRow(int row);
    void ShowTip(int row);

    std::vector<PatternPoint> path_{PatternPoint{}};
    Shows shows_ = Shows::kNothing;
    int hot_row_ = -1;
};

} // namespace mousecfg
