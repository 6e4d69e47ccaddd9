#pragma once
// Pictures and colours painted behind a control. A picture is given the way
// the program names it: "res='skins/lock.png' dest='250,0,280,30'" (file in
// the skin folder; destination left,top,right,bottom inside the control), or
// just "skins/lock.png" to fill the control.

#include <QPixmap>
#include <QRect>
#include <QRgb>
#include <QString>
#include <optional>

class QPainter;
class QWidget;

namespace mousecfg {

struct SkinImage {
    QString file;
    std::optional<QRect> dest; // none: the whole control
};

std::optional<SkinImage> ParseImageAttr(const QString& attr);
// The picture from the skin folders (cached); null when missing.
QPixmap SkinPixmap(const QString& file);
void PaintSkinImage(QPainter& painter, const SkinImage& image, const QRect& target);

// Paints `attr` behind the control's own drawing; an empty attr removes it.
void SetBkImage(QWidget* control, const QString& attr);
// Shows a colour (0xFFRRGGBB) as the control's background. A CColorButton
// takes it as its colour.
void SetBkColor(QWidget* control, QRgb argb);
QRgb BkColor(const QWidget* control);

} // namespace mousecfg
