#pragma once
// Maps the Qt signals and events of a window's controls, once, to the
// notifications named in notify.h and hands each to the window.

#include "uikit/notify.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <functional>

class QAbstractSlider;
class QTimer;

namespace mousecfg {

class NotifyHub : public QObject {
  public:
    using Sink =
        std::function<void(QWidget* sender, NotifyType type, intptr_t wParam, intptr_t lParam)>;

    explicit NotifyHub(Sink sink, QObject* parent = nullptr);

    // Wires every named control under `root` (and root itself); controls
    // already wired are left alone.
    void Wire(QWidget* root);
    void WireControl(QWidget* control);

    // Control timers: "timer" notifications every `ms` until killed.
    void SetTimer(QWidget* control, int id, int ms);
    void KillTimer(QWidget* control, int id);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void WireSlider(QAbstractSlider* slider);
    template <class Control, class Signal>
    void WireRowChoice(Control* control, Signal changed, int current);
    void Emit(QWidget* sender, NotifyType type, intptr_t wParam = 0, intptr_t lParam = 0);

    Sink sink_;
    QSet<QAbstractSlider*> slider_action_pending_;
    QHash<QPair<QWidget*, int>, QTimer*> timers_;
};

} // namespace mousecfg
