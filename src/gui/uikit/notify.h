#pragma once
// Notifications: what a control of a skin reports, as one small value. Each
// Qt signal or event is mapped once, in NotifyHub, to the meaning below:
//
//   click                 a push button was clicked
//   selectchanged         an option button became selected (also when code
//                         selects it); wParam 1
//   itemselect            a list or combo row was chosen (also by code);
//                         wParam new row, lParam previous row
//   checkclick            the user ticked or cleared a check box; wParam state
//   valuechanged          a slider was released, or moved by keyboard/wheel/
//                         page click; wParam value
//   movevaluechanged      a slider is being dragged; wParam value
//   textchanged           the user edited an edit box's text
//   killfocus / setfocus  an edit box lost / gained the keyboard focus (not
//                         when the whole window is (de)activated)
//   mouseenter/mouseleave the pointer entered / left a button
//   timer                 a control timer fired; wParam timer id
//   colorchanged          a colour palette is being dragged; wParam 0xFFRRGGBB
//   colorchangedbuttonup  a colour palette was released; wParam 0xFFRRGGBB

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace mousecfg {

enum class NotifyType {
    Click,
    SelectChanged,
    ItemSelect,
    CheckClick,
    ValueChanged,
    MoveValueChanged,
    TextChanged,
    KillFocus,
    SetFocus,
    MouseEnter,
    MouseLeave,
    Timer,
    ColorChanged,
    ColorChangedButtonUp,
};
inline constexpr std::size_t kNotifyTypeCount = 14;

// "click", "selectchanged", ...
const char* NotifyName(NotifyType type);
std::optional<NotifyType> NotifyTypeFromName(const QString& name);

struct Notification {
    NotifyType type = NotifyType::Click;
    QPointer<QWidget> sender;
    QString name; // the sender's control name
    QString page; // the registered page the sender lies in, empty for none
    intptr_t wParam = 0;
    intptr_t lParam = 0;

    const char* typeName() const { return NotifyName(type); }
};

// A page's table of handlers: notification type -> handler. A type without
// a handler is ignored by the page.
class CNotifyPump {
  public:
    using Handler = std::function<void(const Notification&)>;

    virtual ~CNotifyPump() = default;

    void On(NotifyType type, Handler handler);
    template <class Page> void On(NotifyType type, void (Page::*member)(const Notification&)) {
        Page* page = static_cast<Page*>(this);
        On(type, [page, member](const Notification& n) { (page->*member)(n); });
    }

    // Runs the handler for the notification's type; false when none is listed.
    bool NotifyPump(const Notification& notification) const;

  private:
    std::array<Handler, kNotifyTypeCount> handlers_;
};

} // namespace mousecfg
