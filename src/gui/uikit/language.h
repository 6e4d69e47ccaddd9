#pragma once
// Language texts. The program holds language keys ("warning_title_text"); the
// words come from Language/lan.xml beside the program:
//
//   <Language name="English" code="en">
//     <Text key="warning_title_text">Warning</Text>
//   </Language>
//
// MOUSECFG_LANG=<code> lays Language/lan_<code>.xml over lan.xml, so a key
// the translation lacks still shows the English text. A key missing from
// both shows as the key itself: nothing is ever blank.
//
// In skins a text property written "@key" is a language key and is resolved
// on load; "@@" starts a literal "@"; anything else is shown as written. A
// button shows "&" as written unless its skin sets the property "mnemonic":
// then "&" marks its Alt+letter ("&&" shows one "&").

#include "common/result.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace mousecfg {

class LanguageTable {
  public:
    // Reads one language file; fails on a parse error, an unknown element,
    // an empty or duplicate key, naming the file and line.
    static Result<LanguageTable> Load(const QString& path);

    bool Has(const QString& key) const { return texts_.contains(key); }
    // The text of `key`, or the key itself when the table lacks it.
    QString Text(const QString& key) const;
    QStringList Keys() const { return texts_.keys(); }
    // Entries of `over` replace or extend this table.
    void Merge(const LanguageTable& over);

  private:
    QHash<QString, QString> texts_;
};

// Loads `folder`/lan.xml and, when MOUSECFG_LANG or else `preferred` (the
// user's setting) names another language, its lan_<code>.xml on top, into
// the process-wide table. On failure the table keeps what could be read
// (keys then show as themselves).
Status LoadLanguage(const QString& folder, const QString& preferred = {});
// The code of the language in force ("en" unless a translation was laid on).
QString LanguageCode();
// Qt's own texts (file dialogs, standard buttons) in the language `code`,
// from the translations Qt is installed with; English needs none. Replaces
// those loaded before. Fails, naming the file, when Qt has none for it.
Status LoadToolkitTranslations(const QString& code);
// Whether MOUSECFG_LANG decides the language (a setting then does not).
bool LanguageFromEnvironment();

// The languages `folder` offers: English (lan.xml) first, then every
// lan_<code>.xml, each with the name its file gives itself.
struct LanguageChoice {
    QString code;
    QString name;
    bool operator==(const LanguageChoice&) const = default;
};
QList<LanguageChoice> AvailableLanguages(const QString& folder);
// Replaces the process-wide table (tests).
void SetLanguage(LanguageTable table);
const LanguageTable& Language();
// Counts the tables set: texts resolved under another one may be stale.
quint64 LanguageGeneration();

// The process-wide text of `key` (the key itself when missing).
QString LangText(const QString& key);
// The text of `key` with %1, %2, ... replaced by `args` in one pass (an
// argument that itself holds "%2" stays as it is).
QString LangText(const QString& key, const QStringList& args);

// The language key a skin text refers to, if it is written as one.
std::optional<QString> SkinTextKey(const QString& raw);
// A skin text as it is shown: a key resolved, "@@" unescaped, else as is.
QString ResolveSkinText(const QString& raw);
// Resolves every key-written text, tooltip, title and item text under `root`;
// a control without an accessible name takes its tip or placeholder as one.
void ResolveSkinTexts(QWidget* root);

// Sets a control's text from a language key, or as plain text (no lookup).
void SetTextKey(QWidget* control, const QString& key);
void SetPlainText(QWidget* control, const QString& text);
// The text a control shows, without the mark of a shortcut letter.
QString ControlText(const QWidget* control);
// "&Apply" -> "Apply", "A && B" -> "A & B".
QString WithoutMnemonic(const QString& text);

} // namespace mousecfg
