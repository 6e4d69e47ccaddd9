#include "uikit/skin_image.h"

#include "uikit/controls.h"
#include "uikit/skin_loader.h"

#include <QEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QWidget>

namespace mousecfg {
namespace {

constexpr const char* kImageProperty = "mousecfgBkImage";
constexpr const char* kColorProperty = "mousecfgBkColor";

// Paints the background picture or colour before the control paints itself.
class BackgroundPainter : public QObject {
  public:
    static BackgroundPainter* Instance() {
        static BackgroundPainter painter;
        return &painter;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint)
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        QPainter painter(widget);
        painter.setRenderHint(QPainter::Antialiasing);
        const QVariant color = widget->property(kColorProperty);
        if (color.isValid()) {
            painter.setPen(QPen(QColor(255, 255, 255, 60), 1));
            painter.setBrush(QColor::fromRgba(color.value<QRgb>()));
            painter.drawRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        }
        if (auto image = ParseImageAttr(widget->property(kImageProperty).toString()))
            PaintSkinImage(painter, *image, widget->rect());
        return false;
    }
};

void Watch(QWidget* control) {
    control->removeEventFilter(BackgroundPainter::Instance());
    control->installEventFilter(BackgroundPainter::Instance());
    control->update();
}

} // namespace

std::optional<SkinImage> ParseImageAttr(const QString& attr) {
    const QString text = attr.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    static const QRegularExpression pair(QStringLiteral(R"((\w+)\s*=\s*'([^']*)')"));
    SkinImage image;
    bool any = false;
    for (auto it = pair.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        any = true;
        if (match.captured(1) == u"res" || match.captured(1) == u"file") {
            image.file = match.captured(2);
        } else if (match.captured(1) == u"dest") {
            const QStringList parts = match.captured(2).split(u',');
            if (parts.size() != 4)
                return std::nullopt;
            int v[4];
            for (int i = 0; i < 4; ++i) {
                bool ok = false;
                v[i] = parts[i].trimmed().toInt(&ok);
                if (!ok)
                    return std::nullopt;
            }
            image.dest = QRect(QPoint(v[0], v[1]), QPoint(v[2] - 1, v[3] - 1));
        }
    }
    if (!any)
        image.file = text;
    if (image.file.isEmpty())
        return std::nullopt;
    return image;
}

QPixmap SkinPixmap(const QString& file) {
    const QString path = FindSkinFile(file);
    if (path.isEmpty())
        return {};
    QPixmap pixmap;
    if (!QPixmapCache::find(path, &pixmap)) {
        pixmap.load(path);
        QPixmapCache::insert(path, pixmap);
    }
    return pixmap;
}

void PaintSkinImage(QPainter& painter, const SkinImage& image, const QRect& target) {
    const QPixmap pixmap = SkinPixmap(image.file);
    if (pixmap.isNull())
        return;
    const QRect dest = image.dest ? image.dest->translated(target.topLeft()) : target;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(dest, pixmap);
    painter.restore();
}

void SetBkImage(QWidget* control, const QString& attr) {
    if (!control)
        return;
    control->setProperty(kImageProperty, attr.isEmpty() ? QVariant() : QVariant(attr));
    Watch(control);
}

void SetBkColor(QWidget* control, QRgb argb) {
    if (!control)
        return;
    if (auto* button = qobject_cast<CColorButton*>(control)) {
        button->SetColor(argb);
        return;
    }
    control->setProperty(kColorProperty, QVariant::fromValue(argb));
    Watch(control);
}

QRgb BkColor(const QWidget* control) {
    if (!control)
        return 0;
    if (auto* button = qobject_cast<const CColorButton*>(control))
        return button->Color();
    return control->property(kColorProperty).value<QRgb>();
}

} // namespace mousecfg
