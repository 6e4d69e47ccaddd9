#pragma once
// Builds widgets from a Qt Designer .ui document, read in one pass straight
// into widgets. It reads what skins are written with: widgets nested in
// widgets, stacked pages and scroll areas, box and grid layouts with their
// margins, spacing and stretch, spacers, properties of the plain value types
// (string, number, bool, enum, set, size, rect, color, cstring) and pictures
// (iconset, pixmap) named relative to the document's folder, labels' buddies
// and the tab order.
//
// A property the widget does not have is set as a dynamic one when written
// with stdset="0", else skipped with a warning; so are a value that does not
// fit the property, an element of the format that is not read here and a
// tab stop or buddy that names no widget. A class neither the maker nor the
// reader (Qt's common widgets) knows becomes a plain QWidget, with a warning.
// Only a document that is not well-formed XML, or has no widget, fails; then
// nothing it built is left.

#include "common/result.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <functional>

class QByteArray;
class QWidget;

namespace mousecfg {

struct UiReadHooks {
    // Makes a widget of the class under PARENT; null for a class it leaves to
    // the reader.
    std::function<QWidget*(const QString& class_name, QWidget* parent)> make_widget;
    // Told of each picture file a widget's property names (an absolute path).
    std::function<void(QWidget* widget, const QString& path)> picture_named;
};

// Built under PARENT (which may be null). WARNINGS collects what was skipped.
Result<QWidget*> ReadUi(const QByteArray& document, QWidget* parent, const QDir& folder,
                        const UiReadHooks& hooks, QStringList& warnings);

} // namespace mousecfg
