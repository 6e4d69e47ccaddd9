#pragma once
// Pictures and colours painted behind a control. A picture is given the way
// the program names it: "res='skins/lock.png' dest='250,0,280,30'" (file in
// the skin folder; destination left,top,right,bottom inside the control), or
// just "skins/lock.png" to fill the control.

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QRgb>
#include <QString>
#include <initializer_list>
#include <optional>

class QPainter;
class QWidget;

namespace mousecfg {

struct SkinImage {
    QString file;
    std::optional<QRect> dest; // none: the whole control
};

std::optional<SkinImage> ParseImageAttr(const QString& attr);
// Reads the picture at PATH by the type its extension names (a picture named
// for another type is still read, the slow way). Null when it cannot be
// read. Qt's own reader, not told the type, loads every image plug-in to ask
// each whether it reads a PNG before its built-in reader does.
QImage ReadPicture(const QString& path);
// The picture at PATH at each of SIDES (square, smoothly scaled), for icons
// the desktop shows at several sizes; the full-size picture is not kept.
QIcon SizedIcon(const QString& path, std::initializer_list<int> sides);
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
