#pragma once
// The tray icon. Mouse clicks on it reach the receiver (the main window) as
// message 1025 with lParam = the mouse message: 514 left button up, 517 right
// button up (515 left double click, 520 middle button up).

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <cstdint>

class QSystemTrayIcon;

namespace mousecfg {

inline constexpr intptr_t kTrayLeftButtonUp = 514;
inline constexpr intptr_t kTrayLeftDoubleClick = 515;
inline constexpr intptr_t kTrayRightButtonUp = 517;
inline constexpr intptr_t kTrayMiddleButtonUp = 520;

class CTrayIcon : public QObject {
    Q_OBJECT

  public:
    explicit CTrayIcon(QObject* parent = nullptr);
    ~CTrayIcon() override;

    void CreateTrayIcon(QObject* receiver, const QIcon& icon, const QString& tooltip);
    void DeleteTrayIcon();
    void SetTooltipText(const QString& tooltip);
    void SetIcon(const QIcon& icon);
    // A passing note beside the icon (the desktop's notification or Qt's
    // balloon); the last one shown is kept for tests.
    void ShowMessage(const QString& title, const QString& text);
    QString LastMessage() const { return last_message_; }
    bool IsVisible() const;
    QString Tooltip() const;
    QIcon Icon() const;
    // Where the icon sits on the screen, when the tray tells.
    QRect Geometry() const;

  private:
    QSystemTrayIcon* icon_ = nullptr;
    QPointer<QObject> receiver_;
    QString last_message_;
};

} // namespace mousecfg
