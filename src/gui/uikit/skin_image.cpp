/*
 * Parses picture attributes written as key='value', reads and caches skin pictures, and paints a
 * picture or colour behind a control. SetBkImage and SetBkColor store the attribute or colour as
 * dynamic properties on the control and install one shared event filter. On each paint event, that
 * filter draws the colour as a rounded rectangle and then the parsed picture, before the control
 * paints itself. Pictures are found in the skin folders and kept in QPixmapCache by path.
 */
#include "uikit/skin_image.h"

#include "uikit/controls.h"
#include "uikit/skin_loader.h"

#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <QWidget>

namespace mousecfg {
namespace {

constexpr const char* kImageProperty = "mousecfgBkImage";
constexpr const char* kColorProperty = "mousecfgBkColor";

// Paints the background picture or colour before the control paints itself.
class BackgroundPainter : public QObject {
  public:
    // A single function-local instance, shared by every control and living until the program
    // exits.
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
            // A faint 1 px white outline. The rectangle is inset by half a pixel so the
            // antialiased line lands on whole pixels inside the widget.
            painter.setPen(QPen(QColor(255, 255, 255, 60), 1));
            painter.setBrush(QColor::fromRgba(color.value<QRgb>()));
            painter.drawRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        }
        // The attribute is parsed again on every paint. A missing property gives an empty string,
        // and so no picture.
        if (auto image = ParseImageAttr(widget->property(kImageProperty).toString()))
            PaintSkinImage(painter, *image, widget->rect());
        return false;
    }
};

void Watch(QWidget* control) {
    // Removing and then installing keeps the painter in the control's filter list just once.
    // Because the most recently installed filter runs first, the painter also runs first.
    control->removeEventFilter(BackgroundPainter::Instance());
    control->installEventFilter(BackgroundPainter::Instance());
    // Repaints so that a changed picture or colour shows at once.
    control->update();
}

bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// The next "key='value'" (spaces allowed around "=") at or after `at`,
// skipping whatever is not one; `at` moves past it.
struct QuotedPair {
    QStringView key;
    QStringView value;
};
std::optional<QuotedPair> NextQuotedPair(QStringView text, qsizetype& at) {
    const qsizetype size = text.size();
    while (at < size) {
        // Advances to the start of a word. A word that is not followed by = and a quote is passed
        // over, and scanning resumes after it.
        if (!IsWordChar(text[at])) {
            ++at;
            continue;
        }
        const qsizetype key_start = at;
        while (at < size && IsWordChar(text[at]))
            ++at;
        const QStringView key = text.mid(key_start, at - key_start);
        qsizetype i = at;
        while (i < size && text[i].isSpace())
            ++i;
        if (i == size || text[i] != u'=')
            continue;
        ++i;
        while (i < size && text[i].isSpace())
            ++i;
        if (i == size || text[i] != u'\'')
            continue;
        // With no closing quote, this key is skipped and scanning goes on from after it.
        const qsizetype close = text.indexOf(u'\'', i + 1);
        if (close < 0)
            continue;
        at = close + 1;
        return QuotedPair{key, text.mid(i + 1, close - i - 1)};
    }
    return std::nullopt;
}

} // namespace

std::optional<SkinImage> ParseImageAttr(const QString& attr) {
    // Trace of "res='a.png' dest='1,2,3,4'": the first pair sets the file to "a.png", the second
    // sets dest, and the loop then ends with nullopt.
    const QStringView text = QStringView(attr).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    SkinImage image;
    bool any = false;
    qsizetype at = 0;
    while (const auto pair = NextQuotedPair(text, at)) {
        any = true;
        if (pair->key == u"res" || pair->key == u"file") {
            image.file = pair->value.toString();
        } else if (pair->key == u"dest") {
            const auto parts = pair->value.split(u',');
            if (parts.size() != 4)
                return std::nullopt;
            int v[4];
            for (int i = 0; i < 4; ++i) {
                bool ok = false;
                v[i] = parts[i].trimmed().toInt(&ok);
                if (!ok)
                    return std::nullopt;
            }
            // Right and bottom are exclusive. For example, dest='250,0,280,30' becomes the rect
            // from (250,0) to (279,29), which is 30 by 30.
            image.dest = QRect(QPoint(v[0], v[1]), QPoint(v[2] - 1, v[3] - 1));
        }
    }
    // Text with no key='value' pair is taken whole as the file name, for example "skins/lock.png".
    if (!any)
        image.file = text.toString();
    // Pairs without res or file, such as a lone dest, give no picture.
    if (image.file.isEmpty())
        return std::nullopt;
    return image;
}

QImage ReadPicture(const QString& path) {
    // The format comes from the lower-cased extension, and auto-detection is off, so Qt tries only
    // that reader.
    QImageReader reader(path, QFileInfo(path).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    // The fallback applies only to files that exist, so a missing path costs a single attempt.
    if (image.isNull() && QFileInfo(path).isFile()) {
        // Named for another type than it holds: Qt's guessing finds it.
        image = QImageReader(path).read();
    }
    return image;
}

QIcon SizedIcon(const QString& path, std::initializer_list<int> sides) {
    const QImage full = ReadPicture(path);
    if (full.isNull())
        return {};
    QIcon icon;
    // Each side gets one pixmap, fitted inside a side-by-side square while keeping the aspect
    // ratio.
    for (const int side : sides)
        icon.addPixmap(QPixmap::fromImage(
            full.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return icon;
}

QPixmap SkinPixmap(const QString& file) {
    const QString path = FindSkinFile(file);
    if (path.isEmpty())
        return {};
    QPixmap pixmap;
    // The cache is keyed by the resolved path. If QPixmapCache has evicted an entry, the file is
    // read again.
    if (!QPixmapCache::find(path, &pixmap)) {
        pixmap = QPixmap::fromImage(ReadPicture(path));
        QPixmapCache::insert(path, pixmap);
    }
    return pixmap;
}

void PaintSkinImage(QPainter& painter, const SkinImage& image, const QRect& target) {
    const QPixmap pixmap = SkinPixmap(image.file);
    if (pixmap.isNull())
        return;
    // dest is relative to the control, so it is moved to the target's top-left corner. Without a
    // dest, the picture stretches over the whole target.
    const QRect dest = image.dest ? image.dest->translated(target.topLeft()) : target;
    // save() and restore() keep the smoothing hint from carrying over into the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(dest, pixmap);
    painter.restore();
}

void SetBkImage(QWidget* control, const QString& attr) {
    if (!control)
        return;
    // An empty attr stores an invalid QVariant, so painting finds no picture. The filter itself
    // stays installed.
    control->setProperty(kImageProperty, attr.isEmpty() ? QVariant() : QVariant(attr));
    Watch(control);
}

void SetBkColor(QWidget* control, QRgb argb) {
    if (!control)
        return;
    // A CColorButton keeps its own colour and is not watched.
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
    // A control with no colour set gives 0.
    return control->property(kColorProperty).value<QRgb>();
}

} // namespace mousecfg
