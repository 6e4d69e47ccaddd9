/*
 * Connects the Qt signals of each named control, and adds an event filter, so that clicks,
 * selections, slider moves, edits, colour drags, focus changes and hover changes become
 * notifications. All of them pass through Emit to the one sink given at construction. Wire walks a
 * widget tree, and WireControl picks the connections by the control's class. Each wired widget is
 * marked with a property, so a second pass adds nothing twice. The hub owns two pieces of state: a
 * set of sliders that have a pending keyboard or page action, and a hash of control timers keyed
 * by control and id.
 */
#include "uikit/notify_hub.h"

#include "uikit/color_palette.h"
#include "uikit/controls.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

namespace mousecfg {
namespace {

// A dynamic property set on a widget once it is wired. When Wire later covers the same tree,
// WireControl returns early and does not connect the signals again.
constexpr const char* kWiredProperty = "mousecfgWired";

// Widgets with no object name, or with names starting "qt_", are not treated as controls and get
// no wiring.
bool IsControlName(const QString& name) {
    return !name.isEmpty() && !name.startsWith(QStringLiteral("qt_"));
}

// Focus is reported for the controls text is typed into, and only when it
// moves between controls: a whole window being (de)activated or a popup
// opening is not an edit box losing or gaining focus.
bool ReportsFocus(const QWidget* widget) {
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget);
}

bool IsControlFocusChange(const QWidget* widget, const QEvent* event) {
    // Only the FocusIn and FocusOut cases call this, so the cast to QFocusEvent holds.
    const auto reason = static_cast<const QFocusEvent*>(event)->reason();
    return ReportsFocus(widget) && reason != Qt::ActiveWindowFocusReason &&
           reason != Qt::PopupFocusReason;
}

} // namespace

NotifyHub::NotifyHub(Sink sink, QObject* parent) : QObject(parent), sink_(std::move(sink)) {}

void NotifyHub::Emit(QWidget* sender, NotifyType type, intptr_t wParam, intptr_t lParam) {
    // With no sink, the notification is dropped.
    if (sink_)
        sink_(sender, type, wParam, lParam);
}

void NotifyHub::Wire(QWidget* root) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // Root is prepended so that it is wired first, and it counts as a control when it has a name.
    widgets.prepend(root);
    for (QWidget* widget : widgets)
        if (IsControlName(widget->objectName()))
            WireControl(widget);
}

void NotifyHub::WireControl(QWidget* w) {
    if (w->property(kWiredProperty).toBool())
        return;
    w->setProperty(kWiredProperty, true);

    // The order of these casts matters. COptionButton is tested before QRadioButton and
    // QAbstractButton, because the more general casts would also succeed on it.
    if (auto* option = qobject_cast<COptionButton*>(w)) {
        connect(option, &QAbstractButton::toggled, this, [this, option](bool on) {
            // Only the button being turned on reports. A button turned off by the same change
            // stays silent.
            if (on)
                Emit(option, NotifyType::SelectChanged, 1);
        });
    } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        connect(radio, &QAbstractButton::toggled, this, [this, radio](bool on) {
            if (on)
                Emit(radio, NotifyType::SelectChanged, 1);
        });
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        // A checkable push button is handled like a check box: it reports checkclick with its new
        // state rather than click.
        if (qobject_cast<QCheckBox*>(button) || button->isCheckable()) {
            connect(button, &QAbstractButton::clicked, this, [this, button](bool checked) {
                Emit(button, NotifyType::CheckClick, checked ? 1 : 0);
            });
        } else {
            connect(button, &QAbstractButton::clicked, this,
                    [this, button] { Emit(button, NotifyType::Click); });
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // The row that is current at wiring time becomes the "previous" row reported with the
        // first change.
        WireRowChoice(combo, &QComboBox::currentIndexChanged, combo->currentIndex());
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        WireRowChoice(list, &QListWidget::currentRowChanged, list->currentRow());
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(w)) {
        WireSlider(slider);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        connect(edit, &QLineEdit::textEdited, this,
                [this, edit] { Emit(edit, NotifyType::TextChanged); });
    } else if (auto* palette = qobject_cast<CColorPalette*>(w)) {
        connect(palette, &CColorPalette::colorDragged, this, [this, palette](QRgb argb) {
            Emit(palette, NotifyType::ColorChanged, intptr_t(argb));
        });
        connect(palette, &CColorPalette::colorReleased, this, [this, palette](QRgb argb) {
            Emit(palette, NotifyType::ColorChangedButtonUp, intptr_t(argb));
        });
    }
    // Every wired control gets the filter whatever its class; eventFilter decides which events
    // report.
    w->installEventFilter(this);
}

// A row chosen in a combo box or list reports "itemselect" with the new and
// the previous row; losing every row (-1) reports nothing.
template <class Control, class Signal>
void NotifyHub::WireRowChoice(Control* control, Signal changed, int current) {
    control->setProperty("mousecfgLastRow", current);
    connect(control, changed, this, [this, control](int row) {
        // The previous row is stored on the control itself. For example, moving from row 2 to row
        // 5 reports wParam 5 and lParam 2. A change to -1 stores -1 without reporting, so the next
        // choice reports previous -1.
        const int previous = control->property("mousecfgLastRow").toInt();
        control->setProperty("mousecfgLastRow", row);
        if (row >= 0)
            Emit(control, NotifyType::ItemSelect, row, previous);
    });
}

// Dragging reports "movevaluechanged" with each new value; release reports
// "valuechanged". Keyboard, wheel and page clicks report "valuechanged" once
// the value has moved. Values set by code report nothing.
void NotifyHub::WireSlider(QAbstractSlider* slider) {
    // actionTriggered fires before the value moves. A keyboard, wheel or page action whose target
    // position differs from the current value marks the slider, so the valueChanged that follows
    // reports. A setValue from code triggers no action and therefore reports nothing.
    connect(slider, &QAbstractSlider::actionTriggered, this, [this, slider](int) {
        if (!slider->isSliderDown() && slider->sliderPosition() != slider->value())
            slider_action_pending_.insert(slider);
    });
    connect(slider, &QAbstractSlider::valueChanged, this, [this, slider](int value) {
        if (slider->isSliderDown()) {
            Emit(slider, NotifyType::MoveValueChanged, value);
        } else if (slider_action_pending_.remove(slider)) {
            Emit(slider, NotifyType::ValueChanged, value);
        }
    });
    connect(slider, &QAbstractSlider::sliderReleased, this,
            [this, slider] { Emit(slider, NotifyType::ValueChanged, slider->value()); });
    // Clears the mark of a destroyed slider, so the set holds no pointer to a widget that is gone.
    connect(slider, &QObject::destroyed, this,
            [this, slider] { slider_action_pending_.remove(slider); });
}

bool NotifyHub::eventFilter(QObject* watched, QEvent* event) {
    // Only wired controls carry this filter, so the watched object is a QWidget.
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (IsControlFocusChange(widget, event))
            Emit(widget, NotifyType::SetFocus);
        break;
    case QEvent::FocusOut:
        if (IsControlFocusChange(widget, event))
            Emit(widget, NotifyType::KillFocus);
        break;
    case QEvent::Enter:
        if (qobject_cast<QAbstractButton*>(widget))
            Emit(widget, NotifyType::MouseEnter);
        break;
    case QEvent::Leave:
        if (qobject_cast<QAbstractButton*>(widget))
            Emit(widget, NotifyType::MouseLeave);
        break;
    default:
        break;
    }
    // Never consumes the event, so the control still handles it.
    return false;
}

void NotifyHub::SetTimer(QWidget* control, int id, int ms) {
    // Setting an id that already runs restarts it with the new interval instead of running two
    // timers.
    KillTimer(control, id);
    auto* timer = new QTimer(this);
    // The QPointer makes a timeout that arrives after the control is gone emit nothing.
    QPointer<QWidget> target(control);
    connect(timer, &QTimer::timeout, this, [this, target, id] {
        if (target)
            Emit(target, NotifyType::Timer, id);
    });
    // The timer is the connection's context, so this connection disappears once the timer is
    // deleted. A destroyed control takes its timers with it.
    connect(control, &QObject::destroyed, timer, [this, control, id] { KillTimer(control, id); });
    timers_.insert({control, id}, timer);
    timer->start(ms);
}

void NotifyHub::KillTimer(QWidget* control, int id) {
    if (QTimer* timer = timers_.take({control, id})) {
        timer->stop();
        // Deletion is deferred, so the timer is not destroyed while one of its own signals may
        // still be delivering.
        timer->deleteLater();
    }
}

} // namespace mousecfg
