/*
 * Wraps Fusion in a proxy style that caches standard icons, trimmed to sizes of 32 px or less, in
 * a hash keyed by picture and layout direction. Only requests that come without an option and on
 * the UI thread use the cache. Any other request goes straight to Fusion, and the hash is left
 * untouched.
 */
#include "uikit/program_style.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStyleFactory>
#include <QThread>

namespace mousecfg {

ProgramStyle::ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

QIcon ProgramStyle::standardIcon(StandardPixmap picture, const QStyleOption* option,
                                 const QWidget* widget) const {
    if (option || QThread::currentThread() != QCoreApplication::instance()->thread())
        return QProxyStyle::standardIcon(picture, option, widget);
    // The picture value is shifted up one bit, and the low bit is set for right to left. For
    // example, picture 3 gives key 6, or key 7 under right to left.
    const quint64 key =
        (quint64{picture} << 1) | (QGuiApplication::layoutDirection() == Qt::RightToLeft ? 1 : 0);
    auto kept = icons_.constFind(key);
    if (kept == icons_.cend())
        kept = icons_.insert(key, SmallSizes(QProxyStyle::standardIcon(picture, nullptr, widget)));
    return *kept;
}

QIcon SmallSizes(const QIcon& icon) {
    constexpr int kLargest = 32;
    QIcon small;
    bool dropped = false;
    // Both the Off and On states are copied, so a toggled icon keeps its second picture.
    for (const QIcon::State state : {QIcon::Off, QIcon::On}) {
        for (const QSize& size : icon.availableSizes(QIcon::Normal, state)) {
            if (size.width() > kLargest || size.height() > kLargest)
                dropped = true;
            else
                small.addPixmap(icon.pixmap(size, 1.0, QIcon::Normal, state), QIcon::Normal, state);
        }
    }
    // When nothing was dropped, or every size was too large, the original icon is returned
    // unchanged.
    return dropped && !small.isNull() ? small : icon;
}

} // namespace mousecfg
