#pragma once
// Enter in a dialog: a focused push button is clicked (so Enter on Cancel
// cancels), anywhere else it means OK. Escape is the window base's (cancel).

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>

namespace mousecfg {

// True when `event` was Enter and is dealt with; `accept` runs for OK.
template <class Accept> bool HandleDialogEnter(QWidget& dialog, QKeyEvent& event, Accept accept) {
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
        return false;
    if (auto* button = qobject_cast<QAbstractButton*>(dialog.focusWidget()))
        button->click();
    else
        accept();
    return true;
}

} // namespace mousecfg
