/*
 * Builds a widget tree from a Qt Designer .ui document in one pass of a streaming XML reader.
 * ReadUi hands the bytes to a Reader, whose Read walks the top-level elements: the first <widget>
 * becomes the root, built recursively through ReadWidget, ReadLayout and ReadItem, with each
 * <property> read by ReadProperty and ReadValue into a Property and then set through Qt's
 * meta-object system. Anything not understood is skipped with a warning, carrying the XML line,
 * appended to the caller's list. Buddies and tab stops name other widgets, so they are collected
 * while reading and resolved in Finish once the whole tree exists; a parse error instead deletes
 * what was built and returns the error text with its line.
 */
#include "uikit/ui_reader.h"

#include "uikit/skin_image.h"

#include <QBoxLayout>
#include <QByteArray>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QScrollArea>
#include <QSize>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVariant>
#include <QXmlStreamReader>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace mousecfg {
namespace {

// Creates one Qt widget class under parent; it is the factory of each kQtClasses entry.
template <typename Widget> QWidget* Make(QWidget* parent) {
    return new Widget(parent);
}

struct QtClass {
    const char* name;
    QWidget* (*make)(QWidget* parent);
};
// Scanned in order by MakeQtWidget; a class neither here nor made by the hooks becomes a plain
// QWidget with a warning.
constexpr QtClass kQtClasses[] = {
    {"QWidget", &Make<QWidget>},
    {"QFrame", &Make<QFrame>},
    {"QLabel", &Make<QLabel>},
    {"QPushButton", &Make<QPushButton>},
    {"QToolButton", &Make<QToolButton>},
    {"QCheckBox", &Make<QCheckBox>},
    {"QRadioButton", &Make<QRadioButton>},
    {"QLineEdit", &Make<QLineEdit>},
    {"QTextEdit", &Make<QTextEdit>},
    {"QPlainTextEdit", &Make<QPlainTextEdit>},
    {"QComboBox", &Make<QComboBox>},
    {"QSpinBox", &Make<QSpinBox>},
    {"QSlider", &Make<QSlider>},
    {"QProgressBar", &Make<QProgressBar>},
    {"QGroupBox", &Make<QGroupBox>},
    {"QStackedWidget", &Make<QStackedWidget>},
    {"QScrollArea", &Make<QScrollArea>},
    {"QDialog", &Make<QDialog>},
};

// The Qt widget classes the reader makes itself; null for another.
QWidget* MakeQtWidget(const QString& class_name, QWidget* parent) {
    for (const QtClass& qt_class : kQtClasses)
        if (class_name == QLatin1String(qt_class.name))
            return qt_class.make(parent);
    return nullptr;
}

// A property as written: its value element ("string", "enum"...) and the
// value it holds; enum and set keys as text, pictures as absolute paths.
struct Property {
    QString name;
    // False only when the attribute is written stdset="0", which marks a dynamic property that
    // Apply may set although the class does not declare it.
    bool stdset = true;
    // The name of the value element, such as string, enum or iconset; ReadValue, ValueFor and
    // Apply choose their conversion by it.
    QString kind;
    QVariant value; // invalid when the value element could not be read
};

// Where an item sits in its layout.
struct Cell {
    int row = 0;
    int column = 0;
    int row_span = 1;
    int column_span = 1;
    // Empty unless the item gives an alignment, which leaves placement within the cell to the
    // layout.
    Qt::Alignment alignment;
};

// What the format writes of a layout that QLayout has no property for: the
// margins as properties, the stretch factors as attributes of <layout>.
struct LayoutExtras {
    // Unset sides keep the layout's current margin; FinishLayout writes the margins only when at
    // least one side was given.
    std::optional<int> margins[4]; // left, top, right, bottom
    QString stretch;               // box layouts: stretch="0,1"
    QString row_stretch;           // grid layouts: rowstretch, columnstretch
    QString column_stretch;
};

// Indexed like LayoutExtras::margins, so a property named topMargin lands in slot 1.
constexpr const char* kMarginNames[4] = {"leftMargin", "topMargin", "rightMargin", "bottomMargin"};

// Holds the keys' value in a variant of the enum or flags type itself.
std::optional<QVariant> EnumValue(const QMetaProperty& property, const QString& keys, bool set) {
    // Only enum properties stored in an int are handled, because the number is copied in as an int
    // below; anything else gives nullopt, which Apply reports as a warning.
    if (!property.isEnumType() || property.metaType().sizeOf() != sizeof(int))
        return std::nullopt;
    const QMetaEnum meta_enum = property.enumerator();
    bool ok = false;
    const QByteArray text = keys.toLatin1();
    // A set, or any flag-typed property, may join keys with '|', so keysToValue parses them all; a
    // plain enum takes a single key.
    const int number = set || property.isFlagType() ? meta_enum.keysToValue(text.constData(), &ok)
                                                    : meta_enum.keyToValue(text.constData(), &ok);
    if (!ok)
        return std::nullopt;
    // The variant has the property's own meta type and its bytes are overwritten with the int, so
    // write() receives the exact enum type rather than a bare int.
    QVariant value(property.metaType());
    std::memcpy(value.data(), &number, sizeof number);
    return value;
}

// The value for PROPERTY, converted to its type; nullopt when it does not fit.
std::optional<QVariant> ValueFor(const QMetaProperty& property, const Property& written) {
    // Enum and set values arrive as key text and need the property's enumerator, so they bypass
    // the generic conversion below.
    if (written.kind == u"enum" || written.kind == u"set")
        return EnumValue(property, written.value.toString(), written.kind == u"set");
    QVariant value = written.value;
    // Pictures arrive as absolute paths and become the icon or pixmap object only here, once a
    // declared property is to take them.
    if (written.kind == u"iconset")
        value = QIcon(written.value.toString());
    else if (written.kind == u"pixmap")
        value = QPixmap::fromImage(ReadPicture(written.value.toString()));
    const QMetaType type = property.metaType();
    // A property of type QVariant takes the value as it is, and an exact type match needs no
    // conversion.
    if (type == QMetaType::fromType<QVariant>() || value.metaType() == type)
        return value;
    // A value of another type is converted to the property's type, e.g. an int read from <number>
    // for a double property; a conversion that fails gives nullopt.
    if (!value.convert(type))
        return std::nullopt;
    return value;
}

// A set of alignment keys ("Qt::AlignLeft|Qt::AlignTop").
Qt::Alignment AlignmentOf(QStringView keys, bool* ok) {
    const QByteArray text = keys.toLatin1();
    // keysToValue reports failure through ok, and the empty alignment is returned so the caller
    // can warn and carry on.
    const int value = QMetaEnum::fromType<Qt::Alignment>().keysToValue(text.constData(), ok);
    return *ok ? Qt::Alignment(value) : Qt::Alignment();
}

// Reads one document; it keeps references to the caller's folder, hooks and warning list, so it
// lives only as long as the ReadUi call that makes it.
class Reader {
  public:
    Reader(const QByteArray& document, const QDir& folder, const UiReadHooks& hooks,
           QStringList& warnings)
        : xml_(document), folder_(folder), hooks_(hooks), warnings_(warnings) {}

    Result<QWidget*> Read(QWidget* parent) {
        // A QPointer, so a root deleted elsewhere during the read shows up as null in the delete
        // and return below.
        QPointer<QWidget> root;
        if (xml_.readNextStartElement()) {
            // raiseError puts the reader into its error state, so the loop below does not run and
            // the error path is taken.
            if (xml_.name() != u"ui")
                xml_.raiseError(QStringLiteral("the document is not a .ui file"));
            while (!xml_.hasError() && xml_.readNextStartElement()) {
                // Only the first <widget> is built; a second top-level one falls through to
                // SkipUnread and is warned about.
                if (xml_.name() == u"widget" && !root)
                    root = ReadWidget(parent);
                else if (xml_.name() == u"tabstops")
                    ReadTabStops();
                else if (xml_.name() == u"connections")
                    ReadConnections();
                else if (IsInformation(xml_.name()))
                    xml_.skipCurrentElement();
                else
                    SkipUnread();
            }
        }
        // A document without a widget counts as an error too, so success always comes with a
        // widget.
        if (!xml_.hasError() && !root)
            xml_.raiseError(QStringLiteral("no widget in the document"));
        if (xml_.hasError()) {
            // Deleting the partly built root deletes its children with it, so a failed read leaves
            // nothing of the document under parent.
            delete root;
            return Error{QStringLiteral("%1 (line %2)")
                             .arg(xml_.errorString())
                             .arg(xml_.lineNumber())
                             .toStdString()};
        }
        // Buddies and tab stops are resolved only now, since they may name widgets that come later
        // in the file.
        Finish(root);
        return root.data();
    }

  private:
    // Elements that describe the document and build nothing.
    static bool IsInformation(QStringView element) {
        // These are skipped without a warning; any other unknown top-level element is skipped with
        // one.
        return element == u"class" || element == u"resources" || element == u"customwidgets" ||
               element == u"author" || element == u"comment" || element == u"layoutdefault" ||
               element == u"exportmacro" || element == u"includes";
    }

    void Warn(const QString& text) {
        // Each warning is prefixed with the reader's current line, so it points at the element
        // being read.
        warnings_ << QStringLiteral("line %1: %2").arg(xml_.lineNumber()).arg(text);
    }

    void SkipUnread() {
        Warn(QStringLiteral("<%1> is not read").arg(xml_.name()));
        xml_.skipCurrentElement();
    }

    QString Attribute(QLatin1StringView name) const {
        return xml_.attributes().value(name).toString();
    }

    QWidget* MakeWidget(const QString& class_name, QWidget* parent) {
        // The hook is asked first, so it can supply custom classes and can also replace a standard
        // Qt class by name.
        QWidget* widget = hooks_.make_widget ? hooks_.make_widget(class_name, parent) : nullptr;
        if (!widget)
            widget = MakeQtWidget(class_name, parent);
        if (!widget) {
            Warn(QStringLiteral("unknown class %1: a plain QWidget instead").arg(class_name));
            // A plain QWidget in place of an unknown class keeps the tree intact, so the children,
            // layouts and names below it still load.
            widget = new QWidget(parent);
        }
        return widget;
    }

    // At <widget>: the widget, its properties, children and layout.
    QWidget* ReadWidget(QWidget* parent) {
        QWidget* widget = MakeWidget(Attribute(QLatin1StringView("class")), parent);
        widget->setObjectName(Attribute(QLatin1StringView("name")));
        // The first widget made is the document's top widget, since Read builds only one at top
        // level; ApplyToWidget treats that widget's geometry specially.
        if (!root_)
            root_ = widget;
        while (xml_.readNextStartElement()) {
            if (xml_.name() == u"property")
                ApplyToWidget(widget, ReadProperty());
            else if (xml_.name() == u"widget")
                AddChild(widget, ReadWidget(widget));
            else if (xml_.name() == u"layout")
                ReadLayout(widget, widget);
            else if (xml_.name() == u"item" && qobject_cast<QComboBox*>(widget))
                ReadComboItem(static_cast<QComboBox*>(widget));
            else
                SkipUnread();
        }
        return widget;
    }

    // At <item> of a combo box: its text and picture.
    void ReadComboItem(QComboBox* combo) {
        QString text;
        QIcon icon;
        while (xml_.readNextStartElement()) {
            if (xml_.name() != u"property") {
                SkipUnread();
                continue;
            }
            const Property property = ReadProperty();
            if (property.name == u"text")
                text = property.value.toString();
            else if (property.name == u"icon" && property.kind == u"iconset")
                icon = QIcon(property.value.toString());
            else
                Warn(QStringLiteral("combo box item property %1 is not read").arg(property.name));
        }
        // An item without a text property is still added, with empty text, so item indexes follow
        // the document's order.
        combo->addItem(icon, text);
    }

    static void AddChild(QWidget* container, QWidget* child) {
        // For any other container the parent given at construction is all the child gets.
        if (auto* stack = qobject_cast<QStackedWidget*>(container))
            stack->addWidget(child);
        else if (auto* scroll = qobject_cast<QScrollArea*>(container))
            scroll->setWidget(child);
    }

    // At <layout>: a layout whose widgets belong to OWNER; it is OWNER's own
    // when SET_ON is OWNER, else the caller adds it to an outer layout.
    std::unique_ptr<QLayout> ReadLayout(QWidget* owner, QWidget* set_on) {
        const QString class_name = Attribute(QLatin1StringView("class"));
        std::unique_ptr<QLayout> made;
        if (class_name == u"QHBoxLayout")
            made = std::make_unique<QHBoxLayout>();
        else if (class_name == u"QGridLayout")
            made = std::make_unique<QGridLayout>();
        else {
            // Any class other than the three known becomes a QVBoxLayout with a warning, so its
            // items are still laid out.
            if (class_name != u"QVBoxLayout")
                Warn(QStringLiteral("unknown layout %1: a QVBoxLayout instead").arg(class_name));
            made = std::make_unique<QVBoxLayout>();
        }
        QLayout* layout = made.get();
        layout->setObjectName(Attribute(QLatin1StringView("name")));
        // When set on a widget, the widget owns the layout and the returned unique_ptr is empty;
        // the raw pointer stays usable for the rest of this method.
        if (set_on) {
            set_on->setLayout(made.release());
        }
        LayoutExtras extras;
        // Stretch lists are attributes of <layout> itself and must be taken before its children
        // are read; they are applied in FinishLayout once the items they index exist.
        extras.stretch = Attribute(QLatin1StringView("stretch"));
        extras.row_stretch = Attribute(QLatin1StringView("rowstretch"));
        extras.column_stretch = Attribute(QLatin1StringView("columnstretch"));
        while (xml_.readNextStartElement()) {
            if (xml_.name() == u"property")
                ApplyToLayout(layout, ReadProperty(), extras);
            else if (xml_.name() == u"item")
                ReadItem(owner, layout);
            else
                SkipUnread();
        }
        FinishLayout(layout, extras);
        return made;
    }

    // At <item> of LAYOUT: a widget, layout or spacer and where it sits.
    void ReadItem(QWidget* owner, QLayout* layout) {
        // The cell comes from the attributes of <item>, read before moving into the item's
        // children.
        const Cell cell = ReadCell();
        while (xml_.readNextStartElement()) {
            if (xml_.name() == u"widget") {
                // Widgets in a layout are parented to OWNER, the widget holding the outermost
                // layout, however deep the layout is nested.
                QWidget* widget = ReadWidget(owner);
                if (auto* grid = qobject_cast<QGridLayout*>(layout))
                    grid->addWidget(widget, cell.row, cell.column, cell.row_span, cell.column_span,
                                    cell.alignment);
                else if (auto* box = qobject_cast<QBoxLayout*>(layout))
                    box->addWidget(widget, 0, cell.alignment);
            } else if (xml_.name() == u"layout") {
                // A nested layout is never set on a widget; the outer layout takes ownership of it
                // through release.
                std::unique_ptr<QLayout> inner = ReadLayout(owner, nullptr);
                if (auto* grid = qobject_cast<QGridLayout*>(layout))
                    grid->addLayout(inner.release(), cell.row, cell.column, cell.row_span,
                                    cell.column_span, cell.alignment);
                else if (auto* box = qobject_cast<QBoxLayout*>(layout))
                    box->addLayout(inner.release());
            } else if (xml_.name() == u"spacer") {
                QSpacerItem* spacer = ReadSpacer();
                if (auto* grid = qobject_cast<QGridLayout*>(layout))
                    grid->addItem(spacer, cell.row, cell.column, cell.row_span, cell.column_span,
                                  cell.alignment);
                else
                    layout->addItem(spacer);
            } else {
                SkipUnread();
            }
        }
    }

    Cell ReadCell() {
        Cell cell;
        // An absent attribute quietly gives the fallback; only present text that is not a number
        // warns, e.g. row="x" warns and uses 0.
        const auto number = [this](QLatin1StringView name, int fallback) {
            const QStringView text = xml_.attributes().value(name);
            bool ok = false;
            const int value = text.toInt(&ok);
            if (!text.isEmpty() && !ok)
                Warn(QStringLiteral("%1 \"%2\" is not a number").arg(name, text));
            return ok ? value : fallback;
        };
        cell.row = number(QLatin1StringView("row"), 0);
        cell.column = number(QLatin1StringView("column"), 0);
        cell.row_span = number(QLatin1StringView("rowspan"), 1);
        cell.column_span = number(QLatin1StringView("colspan"), 1);
        if (const QStringView keys = xml_.attributes().value(QLatin1StringView("alignment"));
            !keys.isEmpty()) {
            bool ok = false;
            cell.alignment = AlignmentOf(keys, &ok);
            if (!ok)
                Warn(QStringLiteral("alignment \"%1\" is not known").arg(keys));
        }
        return cell;
    }

    // At <spacer>: orientation, sizeType and sizeHint make the spacer item.
    QSpacerItem* ReadSpacer() {
        // Defaults when the properties are absent: horizontal, expanding, zero size.
        bool horizontal = true;
        QSizePolicy::Policy policy = QSizePolicy::Expanding;
        QSize size(0, 0);
        while (xml_.readNextStartElement()) {
            if (xml_.name() != u"property") {
                SkipUnread();
                continue;
            }
            const Property property = ReadProperty();
            if (property.name == u"orientation") {
                // Anything but exactly Qt::Vertical, including an empty value, counts as
                // horizontal.
                horizontal = property.value.toString() != u"Qt::Vertical";
            } else if (property.name == u"sizeType") {
                bool ok = false;
                const QString key = property.value.toString();
                const int value = QMetaEnum::fromType<QSizePolicy::Policy>().keyToValue(
                    key.toLatin1().constData(), &ok);
                if (ok)
                    policy = static_cast<QSizePolicy::Policy>(value);
                else
                    Warn(QStringLiteral("spacer sizeType \"%1\" is not known").arg(key));
            } else if (property.name == u"sizeHint") {
                size = property.value.toSize();
            } else {
                Warn(QStringLiteral("spacer property %1 is not read").arg(property.name));
            }
        }
        // The written policy applies along the spacer's own direction and Minimum across it, e.g.
        // a vertical Expanding spacer of 20x40 becomes QSpacerItem(20, 40, Minimum, Expanding).
        return horizontal
                   ? new QSpacerItem(size.width(), size.height(), policy, QSizePolicy::Minimum)
                   : new QSpacerItem(size.width(), size.height(), QSizePolicy::Minimum, policy);
    }

    // At <property>: its name and value; at its end afterwards.
    Property ReadProperty() {
        Property property;
        property.name = Attribute(QLatin1StringView("name"));
        // Only the literal "0" marks a dynamic property; a missing or other stdset value means a
        // declared one.
        property.stdset = xml_.attributes().value(QLatin1StringView("stdset")) != u"0";
        // A <property> without a value element leaves kind empty and value invalid, which
        // ApplyToWidget and ApplyToLayout then drop.
        if (!xml_.readNextStartElement()) {
            Warn(QStringLiteral("property %1 has no value").arg(property.name));
            return property;
        }
        property.kind = xml_.name().toString();
        property.value = ReadValue(property);
        xml_.skipCurrentElement(); // the end of <property>, past anything after the value
        return property;
    }

    // The text of each child element of the current one, by name.
    QHash<QString, QString> ReadFields() {
        QHash<QString, QString> fields;
        // Each readElementText moves to the end of its child; a repeated child name keeps the last
        // text, as insert overwrites.
        while (xml_.readNextStartElement())
            fields.insert(xml_.name().toString(), xml_.readElementText().trimmed());
        return fields;
    }

    int FieldNumber(const QHash<QString, QString>& fields, const char* name, bool& ok) {
        bool good = false;
        const int value = fields.value(QLatin1String(name)).toInt(&good);
        // ok is and-ed across calls, so one missing or non-numeric field makes the whole size,
        // rect or colour unreadable; a missing field reads as 0 with good false.
        ok = ok && good;
        return value;
    }

    // At a value element of PROPERTY: its value; invalid (with a warning)
    // when it cannot be read.
    QVariant ReadValue(const Property& property) {
        const QString& kind = property.kind;
        const auto unreadable = [&](const QString& text) {
            Warn(QStringLiteral("property %1: <%2> \"%3\" cannot be read")
                     .arg(property.name, kind, text));
            return QVariant();
        };
        // Enum and set keys stay text here; ValueFor turns them into numbers once the target
        // property is known.
        if (kind == u"string" || kind == u"enum" || kind == u"set")
            return xml_.readElementText();
        if (kind == u"cstring")
            return xml_.readElementText().toUtf8();
        if (kind == u"number" || kind == u"bool" || kind == u"double") {
            const QString text = xml_.readElementText().trimmed();
            bool ok = false;
            // Only the exact words true and false are accepted, so 1 or True is unreadable.
            if (kind == u"bool" && (text == u"true" || text == u"false"))
                return text == u"true";
            if (kind == u"number")
                if (const int value = text.toInt(&ok); ok)
                    return value;
            if (kind == u"double")
                if (const double value = text.toDouble(&ok); ok)
                    return value;
            return unreadable(text);
        }
        if (kind == u"iconset" || kind == u"pixmap") {
            // An iconset names its picture in <normaloff>, or as its own text.
            QString file;
            if (kind == u"pixmap") {
                file = xml_.readElementText().trimmed();
            } else {
                // Reads by hand to the iconset's end: the first non-empty text is the file,
                // <normaloff> overrides it, and other child elements are skipped.
                while (xml_.readNext() != QXmlStreamReader::EndElement && !xml_.atEnd()) {
                    if (xml_.isCharacters() && file.isEmpty())
                        file = xml_.text().trimmed().toString();
                    else if (xml_.isStartElement() && xml_.name() == u"normaloff")
                        file = xml_.readElementText().trimmed();
                    else if (xml_.isStartElement())
                        xml_.skipCurrentElement();
                }
            }
            // Relative names resolve against the skin folder, e.g. "img/ok.png" becomes the
            // folder's path followed by "/img/ok.png"; only the path is kept here and the picture
            // is made when applied.
            return file.isEmpty() ? unreadable(file) : QVariant(folder_.absoluteFilePath(file));
        }
        bool ok = true;
        if (kind == u"size") {
            const auto fields = ReadFields();
            const QSize size(FieldNumber(fields, "width", ok), FieldNumber(fields, "height", ok));
            return ok ? QVariant(size) : unreadable(QString());
        }
        if (kind == u"rect") {
            const auto fields = ReadFields();
            const QRect rect(FieldNumber(fields, "x", ok), FieldNumber(fields, "y", ok),
                             FieldNumber(fields, "width", ok), FieldNumber(fields, "height", ok));
            return ok ? QVariant(rect) : unreadable(QString());
        }
        if (kind == u"color") {
            const QStringView alpha_text = xml_.attributes().value(QLatin1StringView("alpha"));
            const auto fields = ReadFields();
            QColor colour(FieldNumber(fields, "red", ok), FieldNumber(fields, "green", ok),
                          FieldNumber(fields, "blue", ok));
            // An alpha attribute that is not a number also sets ok false, making the whole colour
            // unreadable.
            if (!alpha_text.isEmpty())
                colour.setAlpha(alpha_text.toInt(&ok));
            return ok && colour.isValid() ? QVariant(colour) : unreadable(QString());
        }
        // Any other kind gives an invalid value, which ApplyToWidget and ApplyToLayout then drop.
        Warn(QStringLiteral("property %1: values of <%2> are not read").arg(property.name, kind));
        xml_.skipCurrentElement();
        return {};
    }

    void ApplyToWidget(QWidget* widget, const Property& property) {
        // Each invalid value was warned about when read, so it is dropped here without a second
        // warning.
        if (!property.value.isValid())
            return;
        if (property.name == u"buddy" && qobject_cast<QLabel*>(widget)) {
            // The buddy may come later in the document, so the pair waits for Finish; the QPointer
            // lets Finish notice a label deleted meanwhile.
            buddies_.emplace_back(static_cast<QLabel*>(widget), property.value.toString());
            return;
        }
        if (widget == root_ && property.name == u"geometry") {
            widget->resize(property.value.toRect().size()); // where it sits is its parent's call
            return;
        }
        // The hook receives the widget and the picture's absolute path before the property is set.
        if ((property.kind == u"iconset" || property.kind == u"pixmap") && hooks_.picture_named)
            hooks_.picture_named(widget, property.value.toString());
        Apply(widget, property);
    }

    void ApplyToLayout(QLayout* layout, const Property& property, LayoutExtras& extras) {
        if (!property.value.isValid())
            return;
        // Margins are only collected here and set in FinishLayout, so sides the document leaves
        // out keep the layout's own values.
        for (int side = 0; side < 4; ++side) {
            if (property.name == QLatin1String(kMarginNames[side])) {
                extras.margins[side] = property.value.toInt();
                return;
            }
        }
        auto* grid = qobject_cast<QGridLayout*>(layout);
        // Grid spacing goes through its own setters; every other layout property is set by name
        // through Apply.
        if (grid && property.name == u"horizontalSpacing")
            grid->setHorizontalSpacing(property.value.toInt());
        else if (grid && property.name == u"verticalSpacing")
            grid->setVerticalSpacing(property.value.toInt());
        else
            Apply(layout, property);
    }

    void FinishLayout(QLayout* layout, const LayoutExtras& extras) {
        int margins[4];
        // Starting from the current margins means a document giving only leftMargin=4 changes just
        // that side, e.g. 9,9,9,9 becomes 4,9,9,9.
        layout->getContentsMargins(&margins[0], &margins[1], &margins[2], &margins[3]);
        bool any = false;
        for (int side = 0; side < 4; ++side) {
            if (extras.margins[side]) {
                margins[side] = *extras.margins[side];
                any = true;
            }
        }
        if (any)
            layout->setContentsMargins(margins[0], margins[1], margins[2], margins[3]);
        const auto each_stretch = [this](const QString& list, auto set) {
            if (list.isEmpty())
                return;
            const QStringList parts = list.split(u',');
            // Position i sets the stretch of item, row or column i; a bad entry warns and the
            // others still apply, so "0,x,2" sets indexes 0 and 2.
            for (qsizetype i = 0; i < parts.size(); ++i) {
                bool ok = false;
                const int value = parts[i].trimmed().toInt(&ok);
                if (ok)
                    set(static_cast<int>(i), value);
                else
                    Warn(QStringLiteral("stretch \"%1\" is not a list of numbers").arg(list));
            }
        };
        // Each layout gets only its own kind of stretch list; a box layout ignores rowstretch and
        // columnstretch, and a grid ignores stretch.
        if (auto* box = qobject_cast<QBoxLayout*>(layout))
            each_stretch(extras.stretch, [box](int i, int v) { box->setStretch(i, v); });
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            each_stretch(extras.row_stretch, [grid](int i, int v) { grid->setRowStretch(i, v); });
            each_stretch(extras.column_stretch,
                         [grid](int i, int v) { grid->setColumnStretch(i, v); });
        }
    }

    // Sets a property the object's class declares, converted to its type;
    // one it does not declare only when written as dynamic (stdset="0").
    void Apply(QObject* object, const Property& property) {
        const QByteArray name = property.name.toLatin1();
        const QMetaObject* meta = object->metaObject();
        // The lookup covers inherited properties and those a custom class declares, as the
        // object's meta-object lists them all.
        const int index = meta->indexOfProperty(name.constData());
        if (index < 0) {
            // An undeclared name written as declared is only warned about; written as dynamic it
            // is stored as read, except that an iconset path becomes a QIcon.
            if (property.stdset)
                Warn(QStringLiteral("%1 has no property %2")
                         .arg(QLatin1String(meta->className()), property.name));
            else
                object->setProperty(name.constData(),
                                    property.kind == u"iconset"
                                        ? QVariant(QIcon(property.value.toString()))
                                        : property.value);
            return;
        }
        const QMetaProperty meta_property = meta->property(index);
        const std::optional<QVariant> value = ValueFor(meta_property, property);
        // A failed conversion and a refused write give the same warning, naming the property,
        // class, kind and written text.
        if (!value || !meta_property.write(object, *value))
            Warn(QStringLiteral("property %1 of %2 cannot take <%3> \"%4\"")
                     .arg(property.name, QLatin1String(meta->className()), property.kind,
                          property.value.toString()));
    }

    // At <connections>: signals are connected in code, so any written here is
    // told of rather than silently lost.
    void ReadConnections() {
        while (xml_.readNextStartElement())
            SkipUnread();
    }

    // At <tabstops>: the names in the order Tab visits them.
    void ReadTabStops() {
        while (xml_.readNextStartElement()) {
            if (xml_.name() == u"tabstop")
                tab_stops_ << xml_.readElementText().trimmed();
            else
                SkipUnread();
        }
    }

    static QWidget* Named(QWidget* root, const QString& name) {
        // The root itself may be named, which findChild would miss since it searches only
        // descendants.
        if (root->objectName() == name)
            return root;
        return root->findChild<QWidget*>(name);
    }

    // What names other widgets is resolved once every widget is there.
    void Finish(QWidget* root) {
        for (const auto& [label, name] : buddies_) {
            // label is checked as well, because its QPointer is null if the label was deleted
            // after reading.
            if (QWidget* buddy = Named(root, name); buddy && label)
                label->setBuddy(buddy);
            else
                warnings_
                    << QStringLiteral("the buddy %1 is not a widget of the document").arg(name);
        }
        QWidget* previous = nullptr;
        // Each widget found is chained after the previous one found, so a missing name is skipped
        // without breaking the chain: for a, missing, c the order becomes a then c.
        for (const QString& name : tab_stops_) {
            QWidget* widget = Named(root, name);
            if (!widget) {
                warnings_
                    << QStringLiteral("the tab stop %1 is not a widget of the document").arg(name);
                continue;
            }
            if (previous)
                QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
    }

    QXmlStreamReader xml_;
    QWidget* root_ = nullptr; // the document's widget, once made
    // The folder, hooks and warning list are the caller's; the Reader only refers to them.
    const QDir& folder_;
    const UiReadHooks& hooks_;
    QStringList& warnings_;
    std::vector<std::pair<QPointer<QLabel>, QString>> buddies_;
    QStringList tab_stops_;
};

} // namespace

Result<QWidget*> ReadUi(const QByteArray& document, QWidget* parent, const QDir& folder,
                        const UiReadHooks& hooks, QStringList& warnings) {
    // The Reader is a temporary, so its references last only for this call; warnings gathered
    // before a failure stay in the caller's list.
    return Reader(document, folder, hooks, warnings).Read(parent);
}

} // namespace mousecfg
