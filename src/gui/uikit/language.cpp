/*
 * Loads XML language tables and applies their texts to skin widgets. LoadLanguage reads the base
 * lan.xml and merges a lan_<code>.xml over it when a code comes from MOUSECFG_LANG or the caller.
 * It installs the result as the one global table and bumps a generation counter. LangText looks
 * keys up in that table and falls back to the key itself. ResolveSkinTexts walks a widget tree,
 * replacing "@key" properties and item texts and naming wordless controls for screen readers.
 */
#include "uikit/language.h"

#include "common/trace.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QListWidget>
#include <QLocale>
#include <QSet>
#include <QTabWidget>
#include <QTranslator>
#include <QWidget>
#include <QXmlStreamReader>
#include <algorithm>
#include <memory>

namespace mousecfg {
namespace {

LanguageTable& Table() {
    static LanguageTable table;
    return table;
}

QString& LanguageCodeInForce() {
    // Reported by LanguageCode. Each load resets it to "en", and it changes only when an overlay
    // file loads.
    static QString code = QStringLiteral("en");
    return code;
}

Error FileError(const QString& path, const QXmlStreamReader& xml, const QString& what) {
    return Error{
        QStringLiteral("%1 line %2: %3").arg(path).arg(xml.lineNumber()).arg(what).toStdString()};
}

// Only a plain code may become part of a file name.
bool IsLanguageCode(const QString& code) {
    const auto letter = [](QChar c) { return c.unicode() < 0x80 && c.isLetter(); };
    // A valid code starts with an ASCII letter, continues with letters, '_' or '-', and has at
    // most 16 characters. "pt_BR" passes, while "1en" and "../x" fail.
    if (code.isEmpty() || code.size() > 16 || !letter(code.front()))
        return false;
    return std::all_of(code.begin() + 1, code.end(),
                       [&](QChar c) { return letter(c) || c == u'_' || c == u'-'; });
}

// Text-like properties a skin may write as "@key".
constexpr const char* kTextProperties[] = {"text",  "toolTip",   "windowTitle", "placeholderText",
                                           "title", "statusTip", "whatsThis",   "accessibleName"};

// Buttons read "&" as the mark of a shortcut letter; their texts show it,
// unless the skin gives the button the property "mnemonic": then the text's
// "&" marks its Alt+letter, as on a label with a buddy.
bool MarksShortcuts(const QWidget* widget) {
    return qobject_cast<const QAbstractButton*>(widget) != nullptr;
}
bool HasMnemonic(const QWidget* widget) {
    return MarksShortcuts(widget) && widget->property("mnemonic").toBool();
}

void SetShownText(QWidget* widget, const char* property, QString text) {
    // Buttons without the "mnemonic" property get each '&' in "text" doubled, so "Save & Load"
    // shows its ampersand instead of marking a letter.
    if (MarksShortcuts(widget) && !HasMnemonic(widget) && qstrcmp(property, "text") == 0)
        text.replace(u'&', QStringLiteral("&&"));
    // A label without a buddy has no shortcut to mark: a text shared with a
    // button ("&Buttons") shows without its mark.
    if (const auto* label = qobject_cast<const QLabel*>(widget);
        label && !label->buddy() && qstrcmp(property, "text") == 0)
        text = WithoutMnemonic(text);
    widget->setProperty(property, text);
}

void ResolveProperties(QWidget* widget) {
    for (const char* name : kTextProperties) {
        const QVariant value = widget->property(name);
        // Only string-valued properties count. A property the widget lacks gives an invalid
        // variant and is skipped.
        if (value.typeId() != QMetaType::QString)
            continue;
        const QString raw = value.toString();
        if (!raw.startsWith(u'@'))
            continue;
        if (auto key = SkinTextKey(raw))
            widget->setProperty((QByteArray(name) + "Key").constData(), *key);
        SetShownText(widget, name, ResolveSkinText(raw));
    }
}

// A control with no words of its own (an icon button, an edit box) is named
// for screen readers by its tip, else by its placeholder; the skin may name
// it outright with "accessibleName".
void NameForScreenReaders(QWidget* widget) {
    if (!widget->accessibleName().isEmpty())
        return;
    // A button with words is named by them; its tip stays its description.
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !button->text().isEmpty())
        return;
    // The tooltip is tried before the placeholder, and the first non-empty one names the control.
    for (const char* source : {"toolTip", "placeholderText"}) {
        const QString text = widget->property(source).toString();
        if (!text.isEmpty()) {
            widget->setAccessibleName(text);
            return;
        }
    }
}

// Only combo boxes, tab widgets and list widgets have item texts resolved. Texts without '@' pass
// through unchanged.
void ResolveItems(QWidget* widget) {
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        for (int i = 0; i < combo->count(); ++i)
            combo->setItemText(i, ResolveSkinText(combo->itemText(i)));
    } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setTabText(i, ResolveSkinText(tabs->tabText(i)));
            tabs->setTabToolTip(i, ResolveSkinText(tabs->tabToolTip(i)));
        }
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setText(ResolveSkinText(list->item(i)->text()));
    }
}

} // namespace

Result<LanguageTable> LanguageTable::Load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString()};
    QXmlStreamReader xml(&file);
    LanguageTable table;
    // An empty file or a root other than <Language> is rejected before any entry is read.
    if (!xml.readNextStartElement() || xml.name() != u"Language")
        return FileError(path, xml, QStringLiteral("the root element must be <Language>"));
    while (xml.readNextStartElement()) {
        if (xml.name() != u"Text")
            return FileError(path, xml, QStringLiteral("unknown element <%1>").arg(xml.name()));
        const QString key = xml.attributes().value(QLatin1String("key")).toString();
        // The line is taken before readElementText moves the reader past the element, so a
        // duplicate-key error points at the element's start.
        const qint64 line = xml.lineNumber();
        const QString text = xml.readElementText();
        // A parse error ends the loop and is reported below with the reader's message.
        if (xml.hasError())
            break;
        if (key.isEmpty())
            return FileError(path, xml, QStringLiteral("<Text> without a key"));
        // A repeated key fails the whole load; it is never overwritten.
        if (table.texts_.contains(key))
            return Error{QStringLiteral("%1 line %2: duplicate key \"%3\"")
                             .arg(path)
                             .arg(line)
                             .arg(key)
                             .toStdString()};
        table.texts_.insert(key, text);
    }
    if (xml.hasError())
        return FileError(path, xml, xml.errorString());
    return table;
}

QString LanguageTable::Text(const QString& key) const {
    auto it = texts_.constFind(key);
    // An unknown key comes back as the key itself.
    return it == texts_.constEnd() ? key : *it;
}

void LanguageTable::Merge(const LanguageTable& over) {
    // Keys from over replace the same keys here, and all other entries are kept.
    for (auto it = over.texts_.constBegin(); it != over.texts_.constEnd(); ++it)
        texts_.insert(it.key(), it.value());
}

Status LoadLanguage(const QString& folder, const QString& preferred) {
    auto base = LanguageTable::Load(folder + QStringLiteral("/lan.xml"));
    // If the base file fails, the installed table and code stay as they were.
    if (!base)
        return Error{base.error()};
    LanguageTable table = std::move(*base);
    const QString from_environment = qEnvironmentVariable("MOUSECFG_LANG").trimmed();
    // The environment variable wins over the caller's preference. source names where the code came
    // from in error messages.
    const QString code = from_environment.isEmpty() ? preferred.trimmed() : from_environment;
    const QString source = from_environment.isEmpty() ? QStringLiteral("the language setting")
                                                      : QStringLiteral("MOUSECFG_LANG");
    Status status;
    LanguageCodeInForce() = QStringLiteral("en");
    // An empty code or "en" uses the base table alone. An invalid code or a failing overlay
    // returns an error, but the base table is still installed with code "en".
    if (!code.isEmpty() && code != u"en") {
        if (!IsLanguageCode(code)) {
            status = Error{
                QStringLiteral("%1 %2 is not a language code").arg(source, code).toStdString()};
        } else if (auto over =
                       LanguageTable::Load(folder + QStringLiteral("/lan_%1.xml").arg(code))) {
            table.Merge(*over);
            LanguageCodeInForce() = code;
        } else {
            status = Error{over.error()};
        }
    }
    SetLanguage(std::move(table));
    return status;
}

QString LanguageCode() {
    return LanguageCodeInForce();
}

Status LoadToolkitTranslations(const QString& code) {
    static QTranslator* installed = nullptr;
    // At most one translator is installed. The previous one is removed and deleted on every call,
    // so "en" or an empty code leaves none.
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    if (code.isEmpty() || code == u"en")
        return {};
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto translator = std::make_unique<QTranslator>();
    // Loads "qtbase" plus "_" and a name built from the locale, such as qtbase_de.qm, from Qt's
    // translations folder.
    if (!translator->load(QLocale(code), QStringLiteral("qtbase"), QStringLiteral("_"), folder))
        return Error{
            QStringLiteral("no Qt translation qtbase_%1.qm in %2").arg(code, folder).toStdString()};
    installed = translator.release();
    QCoreApplication::installTranslator(installed);
    return {};
}

bool LanguageFromEnvironment() {
    return !qEnvironmentVariable("MOUSECFG_LANG").trimmed().isEmpty();
}

QList<LanguageChoice> AvailableLanguages(const QString& folder) {
    QList<LanguageChoice> choices;
    const auto add = [&](const QString& file, const QString& code) {
        QFile xml_file(QDir(folder).filePath(file));
        if (!xml_file.open(QIODevice::ReadOnly))
            return;
        QXmlStreamReader xml(&xml_file);
        if (!xml.readNextStartElement() || xml.name() != u"Language")
            return;
        const QString name = xml.attributes().value(QLatin1String("name")).toString();
        // The root's name attribute is used, or the code when it is missing. Files that fail to
        // open or have another root are left out.
        choices.append({code, name.isEmpty() ? code : name});
    };
    add(QStringLiteral("lan.xml"), QStringLiteral("en"));
    const QStringList files =
        QDir(folder).entryList({QStringLiteral("lan_*.xml")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        // For "lan_de.xml", mid(4) drops "lan_" and chopped(4) drops ".xml", giving "de".
        // "lan_en.xml" is skipped because "en" already stands for the base file.
        const QString code = file.mid(4).chopped(4);
        if (IsLanguageCode(code) && code != u"en")
            add(file, code);
    }
    return choices;
}

namespace {
quint64 g_language_generation = 0;
} // namespace

void SetLanguage(LanguageTable table) {
    Table() = std::move(table);
    // Each install increments the counter, so callers can detect a change by comparing values.
    ++g_language_generation;
}

quint64 LanguageGeneration() {
    return g_language_generation;
}

const LanguageTable& Language() {
    return Table();
}

QString LangText(const QString& key) {
    if (!Table().Has(key) && !key.isEmpty()) {
        // Each missing key is traced once per run, and an empty key is never reported.
        static QSet<QString> reported;
        if (!reported.contains(key)) {
            reported.insert(key);
            DebugTrace("language key missing: %s\r\n", key.toUtf8().constData());
        }
    }
    return Table().Text(key);
}

QString LangText(const QString& key, const QStringList& args) {
    const QString text = LangText(key);
    if (args.isEmpty())
        return text;
    QString filled;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Only a single digit after '%' counts. "%1 of %2" with {"3","5"} gives "3 of 5". "%0", a
        // number beyond args, or a trailing '%' is copied as is, and "%10" becomes the first
        // argument followed by "0".
        const qsizetype number =
            i + 1 < text.size() && text[i] == u'%' ? text[i + 1].digitValue() : -1;
        if (number >= 1 && number <= args.size()) {
            filled += args[number - 1];
            ++i;
        } else {
            filled += text[i];
        }
    }
    return filled;
}

std::optional<QString> SkinTextKey(const QString& raw) {
    // "@dpi" gives the key "dpi". A lone "@" or text starting with "@@" is not a key.
    if (raw.size() < 2 || raw[0] != u'@' || raw[1] == u'@')
        return std::nullopt;
    return raw.mid(1);
}

QString ResolveSkinText(const QString& raw) {
    if (auto key = SkinTextKey(raw))
        return LangText(*key);
    // "@@" escapes a literal '@', so "@@home" shows "@home".
    if (raw.startsWith(QStringLiteral("@@")))
        return raw.mid(1);
    return raw;
}

void ResolveSkinTexts(QWidget* root) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // The root is prepended so its own properties are resolved too.
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        ResolveProperties(widget);
        ResolveItems(widget);
        NameForScreenReaders(widget);
    }
}

void SetTextKey(QWidget* control, const QString& key) {
    if (!control)
        return;
    SetShownText(control, "text", LangText(key));
    // Records the key under "textKey"; SetPlainText clears it.
    control->setProperty("textKey", key);
}

void SetPlainText(QWidget* control, const QString& text) {
    if (!control)
        return;
    SetShownText(control, "text", text);
    control->setProperty("textKey", QVariant());
}

QString ControlText(const QWidget* control) {
    if (!control)
        return {};
    QString text = control->property("text").toString();
    // For buttons, the shortcut marks are removed to give the text as it is shown.
    return MarksShortcuts(control) ? WithoutMnemonic(text) : text;
}

QString WithoutMnemonic(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&')
            ++i; // "&x" shows x, "&&" shows "&"
        if (i < text.size())
            plain += text[i];
    }
    return plain;
}

} // namespace mousecfg
