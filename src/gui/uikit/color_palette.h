#pragma once
// The colour palette: a saturation/value field for the current hue and a hue
// strip beside it. Dragging reports "colorchanged"; releasing the button
// reports "colorchangedbuttonup". Colours are 0xFFRRGGBB.

#include <QImage>
#include <QRgb>
#include <QWidget>

namespace mousecfg {

class CColorPalette : public QWidget {
    Q_OBJECT

  public:
    explicit CColorPalette(QWidget* parent = nullptr);

    QRgb SelectColor() const;
    // Sets the selection without reporting it.
    void SetSelectColor(QRgb argb);

    QSize sizeHint() const override { return {220, 160}; }

  signals:
    void colorDragged(QRgb argb);
    void colorReleased(QRgb argb);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    enum class Part { None, Field, Strip };
    QRect FieldRect() const;
    QRect StripRect() const;
    void PickAt(QPoint pos);
    void RebuildField();

    float hue_ = 0.0f; // 0..1
    float sat_ = 1.0f;
    float val_ = 1.0f;
    Part dragging_ = Part::None;
    QImage field_;
};

} // namespace mousecfg
