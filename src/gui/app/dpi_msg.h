#pragma once
// The DPI overlay: a small top-most window near the screen's top-left corner
// showing "DPI :" and the new DPI after the mouse changed stage. It never
// takes the focus; the main window keeps at most one and closes it 2000 ms
// after the last change (timer 52).

#include "uikit/window_base.h"

namespace mousecfg {

inline constexpr int kDpiOverlayMs = 2000;
inline constexpr QPoint kDpiOverlayPos{20, 20};
inline constexpr QSize kDpiOverlaySize{150, 150};

class CDPIMsg : public WindowImplBase {
    Q_OBJECT

  public:
    explicit CDPIMsg(QString text, QWidget* owner = nullptr);

    void SetText(const QString& text);
    QString Text() const { return text_; }
    // A passing note, read out but never focused.
    QAccessible::Role AccessibleRole() const override { return QAccessible::ToolTip; }

  protected:
    QString GetSkinFile() const override { return QStringLiteral("dpi.xml"); }
    QString GetWindowClassName() const override { return QStringLiteral("DPIWnd"); }
    Qt::WindowFlags GetWindowFlags() const override;
    void InitWindow() override;

  private:
    QString text_;
    QWidget* label_ = nullptr;
};

// "DPI :" followed by the DPI text of stage value `value` on `sensor_id`.
QString DpiOverlayText(int sensor_id, int value);

} // namespace mousecfg
