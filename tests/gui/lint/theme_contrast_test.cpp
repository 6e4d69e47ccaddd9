// The themes' colours: every text on its background reaches 4.5:1 in both
// themes (the theme's sheet and every skin's own sheet, rule by rule), the
// light theme names every colour a sheet uses, and its colour file is read
// strictly.

#include "support/kit_fixture.h"
#include "uikit/skin_loader.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace mousecfg {
namespace {

// Parses style sheets with the small Rules class and checks each text colour against the
// background it resolves to, using the sRGB relative luminance and contrast-ratio formulas. The
// contrast test reads each theme's sheet into one Rules. It then maps each skin's styleSheet
// strings through MapColours and layers them over a copy of the theme rules, reporting only the
// skin's own selectors. The light-theme test requires every six-digit colour of the dark sheet and
// the skin sheets to be a key of the light map. The last test writes its own theme files to pin
// the colour file format, the mapping and url rewriting.
const QString kRes = QStringLiteral(MOUSECFG_SOURCE_DIR "/res");
constexpr double kNormalText = 4.5;

// The style sheets the skins carry themselves, by file.
QList<QPair<QString, QString>> SkinSheets() {
    QList<QPair<QString, QString>> sheets;
    for (const QString& name : QDir(kRes).entryList({QStringLiteral("*.ui")}, QDir::Files)) {
        QFile file(QDir(kRes).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        QXmlStreamReader xml(&file);
        bool in_sheet = false;
        // in_sheet follows the latest <property> start, so every <string> after a styleSheet
        // property, up to the next property, is taken as a sheet.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"property")
                in_sheet = xml.attributes().value(QLatin1String("name")) == u"styleSheet";
            else if (xml.isStartElement() && xml.name() == u"string" && in_sheet)
                sheets.append({name, xml.readElementText()});
        }
    }
    return sheets;
}

QStringList Colours(const QString& value) {
    // Only exact six-digit colours match: the lookahead rejects "#aabbccdd" outright, "#abc" never
    // matches, and results are lowercased, so "#AABBCC" gives "#aabbcc".
    static const QRegularExpression colour(QStringLiteral("#[0-9a-fA-F]{6}(?![0-9a-fA-F])"));
    QStringList found;
    for (auto it = colour.globalMatch(value); it.hasNext();)
        found << it.next().captured().toLower();
    return found;
}

double Luminance(const QString& colour) {
    const auto channel = [&](int at) {
        // at is 1, 3 or 5, just past the '#'; each channel is linearised, so #ffffff gives 1.0 and
        // #000000 gives 0 before weighting.
        const double c = colour.mid(at, 2).toInt(nullptr, 16) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(1) + 0.7152 * channel(3) + 0.0722 * channel(5);
}

double Contrast(const QString& a, const QString& b) {
    const double la = Luminance(a), lb = Luminance(b);
    // The ratio is at least 1 whichever colour comes first; white on black gives 1.05 / 0.05 = 21,
    // and #777777 (luminance about 0.185) on #ffffff gives 1.05 / 0.235 ≈ 4.48, just under
    // kNormalText.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The rules of some sheets read in order, one set of declarations per
// selector, later declarations winning as they do in Qt.
class Rules {
  public:
    // Comments are stripped first so braces or commas inside them cannot split rules. Every
    // selector of a comma list gets the same declarations, and order_ records a selector only on
    // first sight across all Read calls. A later value replaces an earlier one, so
    // "a{color:#111111} a{color:#222222}" leaves #222222.
    void Read(QString sheet) {
        static const QRegularExpression comment(QStringLiteral(R"(/\*.*?\*/)"),
                                                QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression rule(QStringLiteral(R"(([^{}]+)\{([^}]*)\})"));
        sheet.remove(comment);
        for (auto it = rule.globalMatch(sheet); it.hasNext();) {
            const auto match = it.next();
            for (const QString& raw : match.captured(1).split(u',')) {
                const QString selector = raw.simplified();
                if (!rules_.contains(selector))
                    order_ << selector;
                for (const QString& declaration : match.captured(2).split(u';')) {
                    // Splits at the first colon only, so a value such as url(file:y.png) keeps its
                    // own colon; colon > 0 skips pieces with no colon or no name, like the empty
                    // one after the last ';'.
                    const qsizetype colon = declaration.indexOf(u':');
                    if (colon > 0)
                        rules_[selector][declaration.left(colon).trimmed()] =
                            declaration.mid(colon + 1).trimmed();
                }
            }
        }
    }
    const QStringList& Selectors() const { return order_; }
    QString Get(const QString& selector, const QString& property) const {
        return rules_.value(selector).value(property);
    }
    // The colours behind a selector's text: empty when transparent, none
    // when the rule says nothing of its background.
    std::optional<QStringList> Background(const QString& selector) const {
        // background is tried before background-color and the first non-empty one decides; a value
        // with no six-digit colour, such as transparent, yields an empty list rather than nullopt.
        for (const char* property : {"background", "background-color"}) {
            const QString value = Get(selector, QLatin1String(property));
            if (!value.isEmpty())
                return Colours(value);
        }
        return std::nullopt;
    }

  private:
    QHash<QString, QHash<QString, QString>> rules_;
    QStringList order_;
};

// The same selector without its states (":hover", ":checked"; "::item" stays).
QString WithoutStates(QString selector) {
    // A single colon that is not part of "::", followed by lowercase letters or hyphens, is
    // removed, so "QTabBar::tab:selected" becomes "QTabBar::tab".
    static const QRegularExpression state(QStringLiteral("(?<!:):(?!:)[a-z-]+"));
    return selector.remove(state);
}

bool IsPanel(const QString& selector) {
    static const QRegularExpression panel(QStringLiteral(R"(^QWidget\[skin="\w+"\]$)"));
    return panel.match(selector).hasMatch();
}

// Parts that hold no text, and disabled controls, which need not stand out.
bool HoldsNoText(const QString& selector) {
    // Matched as substrings, so any selector mentioning one of these anywhere, such as
    // "QSlider::handle:hover", is skipped.
    for (const char* part : {"::groove", "::handle", "::sub-page", "::add-page", "::indicator",
                             "::separator", "::drop-down", "::down-arrow", "::right-arrow",
                             "QScrollBar", "QSlider", "CColorButton", ":disabled"})
        if (selector.contains(QLatin1String(part)))
            return true;
    return false;
}

// Every text colour against the background it is drawn on: the rule's own,
// else that of the same selector without states, else every panel of the
// theme; a rule with only a background is read with its selector's text
// colour, else the sheet's "*" one.
// Only `report` selectors are checked when given (a skin's own).
QStringList FaintTexts(const Rules& rules, const QString& where,
                       const QStringList* report = nullptr) {
    // Backgrounds of skin panels, QListView and QMenu serve as the fallback backgrounds for a rule
    // that sets its own text colour but resolves no background.
    QSet<QString> panels;
    for (const QString& selector : rules.Selectors())
        if (IsPanel(selector) || selector == u"QListView" || selector == u"QMenu")
            for (const QString& colour : rules.Background(selector).value_or(QStringList{}))
                panels.insert(colour);
    const QStringList star = Colours(rules.Get(QStringLiteral("*"), QStringLiteral("color")));
    QStringList faint;
    // Every text colour is paired with every background, and a failing pair is reported like
    // "theme: QLabel #777777 on #ffffff is 4.48:1".
    const auto check = [&](const QString& selector, const QStringList& texts,
                           const QStringList& backgrounds) {
        for (const QString& text : texts)
            for (const QString& background : backgrounds)
                if (const double ratio = Contrast(text, background); ratio < kNormalText)
                    faint << QStringLiteral("%1: %2 %3 on %4 is %5:1")
                                 .arg(where, selector, text, background)
                                 .arg(ratio, 0, 'f', 2);
    };
    for (const QString& selector : rules.Selectors()) {
        // When report is given, selectors the skin does not declare itself are skipped, though
        // their theme rules still act as fallbacks.
        if (HoldsNoText(selector) || (report && !report->contains(selector)))
            continue;
        const QString plain = WithoutStates(selector);
        const QStringList own_text = Colours(rules.Get(selector, QStringLiteral("color")));
        const auto own_background = rules.Background(selector);
        QStringList text = own_text;
        if (text.isEmpty())
            text = Colours(rules.Get(plain, QStringLiteral("color")));
        if (text.isEmpty())
            text = star;
        // The rule's own background wins even when it is empty (transparent); only when it has
        // none is the stateless selector's background used.
        QStringList background =
            own_background.value_or(rules.Background(plain).value_or(QStringList{}));
        // Panels are assumed only for a rule with its own text colour; a rule that inherits its
        // text and finds no background gets no pairs.
        if (background.isEmpty())
            background = own_text.isEmpty() ? QStringList{} : panels.values();
        // A rule is checked only when it sets its own text colour or its own background; a panel
        // rule with only a background is left to the rules drawn on it.
        if (!own_text.isEmpty() || (own_background && !IsPanel(selector)))
            check(selector, text, background);
        const QString selection = rules.Get(selector, QStringLiteral("selection-background-color"));
        if (!selection.isEmpty()) {
            QStringList selected = Colours(rules.Get(selector, QStringLiteral("selection-color")));
            check(selector + QStringLiteral(" (selection)"), selected.isEmpty() ? text : selected,
                  Colours(selection));
        }
    }
    return faint;
}

TEST(ThemeContrast, EveryTextReachesFourAndAHalfToOneInBothThemes) {
    SetSkinFolders({kRes});
    for (const QString& theme : ThemeNames()) {
        SCOPED_TRACE(theme.toStdString());
        const auto sheet = ThemeStyleSheet(theme);
        const auto colours = ThemeColourMap(theme);
        ASSERT_TRUE(sheet.ok() && colours.ok());
        Rules app;
        app.Read(*sheet);
        QStringList faint = FaintTexts(app, QStringLiteral("theme"));
        // own is read alone just to learn which selectors the skin declares; skin is the theme's
        // rules with the mapped skin sheet read after them, so the skin's declarations win.
        for (const auto& [file, skin_sheet] : SkinSheets()) {
            const QString mapped = MapColours(skin_sheet, *colours);
            Rules own;
            own.Read(mapped);
            Rules skin = app;
            skin.Read(mapped);
            faint << FaintTexts(skin, file, &own.Selectors());
        }
        faint.removeDuplicates();
        EXPECT_TRUE(faint.isEmpty()) << faint.join(u'\n').toStdString();
    }
    EXPECT_GE(ThemeNames().size(), 2);
    SetSkinFolders({});
}

// A colour the light theme does not name would stay dark in it.
TEST(ThemeContrast, TheLightThemeNamesEveryColourOfTheSheets) {
    SetSkinFolders({kRes});
    const auto light = ThemeColourMap(QStringLiteral("light"));
    ASSERT_TRUE(light.ok()) << light.error();
    const auto dark = ThemeStyleSheet(QLatin1String(kDarkTheme));
    ASSERT_TRUE(dark.ok());
    QStringList used = Colours(*dark);
    for (const auto& [file, sheet] : SkinSheets())
        used << Colours(sheet);
    QStringList unnamed;
    for (const QString& colour : used)
        if (!light->contains(colour))
            unnamed << colour;
    unnamed.removeDuplicates();
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(u' ').toStdString();
    SetSkinFolders({});
}

TEST(ThemeColours, AreExchangedWholeAndTheirFileIsReadStrictly) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto write = [&](const char* name, const char* text) {
        QFile file(QDir(folder.path()).filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // A ';' starts a comment, blank lines pass, and an uppercase source colour is accepted.
    write("theme_good.colors", "; comment\n#AABBCC -> #112233 ; note\n\n");
    write("theme_bad.colors", "#aabbcc -> #112233\n#aabbcc => #000000\n");
    SetSkinFolders({folder.path()});
    const auto good = ThemeColourMap(QStringLiteral("good"));
    ASSERT_TRUE(good.ok()) << good.error();
    struct Case {
        const char* sheet;
        const char* mapped;
    };
    // Matching ignores case, eight-digit and three-digit colours are left alone, and a colour one
    // digit off (#aabbcd) is not mapped.
    for (const Case c : {Case{"a { color: #aabbcc; }", "a { color: #112233; }"},
                         Case{"a { color: #AaBbCc }", "a { color: #112233 }"},
                         Case{"a { color: #aabbccdd; }", "a { color: #aabbccdd; }"},
                         Case{"a { color: #abc; b: #aabbcd }", "a { color: #abc; b: #aabbcd }"}})
        EXPECT_EQ(MapColours(QLatin1String(c.sheet), *good), QLatin1String(c.mapped));
    const auto bad = ThemeColourMap(QStringLiteral("bad"));
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.error().find("theme_bad.colors line 2"), std::string::npos) << bad.error();
    EXPECT_FALSE(ThemeColourMap(QStringLiteral("missing")).ok());
    EXPECT_EQ(ThemeNames(), (QStringList{"dark", "bad", "good"}));

    // A sheet's relative urls name files of its own folder.
    write("theme.qss", "a { image: url( x.png); } b { image: url(/abs.png) url(:/r.png) "
                       "url(file:y.png) url(sub/z.png) }");
    // Relative urls, trimmed, gain the folder's absolute path; absolute paths, ":/" resources and
    // urls with a scheme such as file: are left as written.
    const auto sheet = ThemeStyleSheet(QStringLiteral("dark"));
    ASSERT_TRUE(sheet.ok()) << sheet.error();
    const QString dir = QDir(folder.path()).absolutePath();
    EXPECT_EQ(*sheet, QStringLiteral("a { image: url(%1/x.png); } b { image: url(/abs.png) "
                                     "url(:/r.png) url(file:y.png) url(%1/sub/z.png) }")
                          .arg(dir));
    SetSkinFolders({});
}

} // namespace
} // namespace mousecfg
