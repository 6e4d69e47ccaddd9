/*
 * Builds the DPI overlay from its skin and keeps its text, which SetText may change before or
 * after InitWindow finds the label.
 */
#include "app/dpi_msg.h"

#include "model/dpi_text.h"
#include "uikit/language.h"

namespace mousecfg {

CDPIMsg::CDPIMsg(QString text, QWidget* owner) : WindowImplBase(owner), text_(std::move(text)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
}

Qt::WindowFlags CDPIMsg::GetWindowFlags() const {
    return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
           Qt::WindowDoesNotAcceptFocus;
}

void CDPIMsg::InitWindow() {
    label_ = FindControl(QStringLiteral("dpi_value_label"));
    // Without the skin's label the window keeps its default size and place, and the text waits in
    // text_.
    if (!label_)
        return;
    SetPlainText(label_, text_);
    setFixedSize(kDpiOverlaySize);
    move(kDpiOverlayPos);
}

void CDPIMsg::SetText(const QString& text) {
    text_ = text;
    if (label_)
        SetPlainText(label_, text_);
}

QString DpiOverlayText(int sensor_id, int value) {
    // A DpiText of "800" gives "DPI :800", with no space after the colon.
    return QStringLiteral("DPI :") + QString::fromStdString(DpiText(sensor_id, value));
}

} // namespace mousecfg
