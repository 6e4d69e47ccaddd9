// Language files: loading and its errors, the language chosen by
// MOUSECFG_LANG, and texts in skins and set by code.

#include "support/kit_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace mousecfg {
namespace {

// Folder of the test language files; the first two tests read every file from it, whether directly
// through LanguageTable::Load or by language code through LoadLanguage.
const QString kLangDir = QStringLiteral(MOUSECFG_TEST_DATA "/lang");

// Sets or clears MOUSECFG_LANG for one case. Its destructor calls UseTestSkins, which clears the
// variable again and reloads the shipped English texts, so no case's language is left loaded for
// the next case or test.
class EnvGuard {
  public:
    explicit EnvGuard(const char* value) {
        // A null value stands for the variable not being set at all, the "(unset)" case below.
        if (value)
            qputenv("MOUSECFG_LANG", value);
        else
            qunsetenv("MOUSECFG_LANG");
    }
    ~EnvGuard() { testing::UseTestSkins(); }
};

TEST(Language, BrokenFilesAreRefusedNamingFileAndLine) {
    struct Case {
        const char* file;
        const char* says;
    };
    // Each "says" text only has to appear somewhere in the error, so "missing.xml" merely checks
    // that a file which cannot be opened is named.
    const Case cases[] = {
        {"duplicate.xml", "line 3: duplicate key \"a_text\""},
        {"unclosed.xml", "unclosed.xml line"},
        {"unknown_element.xml", "unknown element <Txt>"},
        {"no_key.xml", "without a key"},
        {"wrong_root.xml", "root element must be <Language>"},
        {"missing.xml", "missing.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto table = LanguageTable::Load(kLangDir + u'/' + QLatin1String(c.file));
        ASSERT_FALSE(table.ok());
        EXPECT_NE(table.error().find(c.says), std::string::npos) << table.error();
    }
}

TEST(Language, EnvironmentChoosesTheLanguageWithEnglishUnderneath) {
    struct Case {
        const char* lang;
        const char* greeting;
        bool ok;
    };
    // Both failing cases still expect the English greeting: the status reports the failure while
    // the texts fall back to English.
    const Case cases[] = {
        {nullptr, "Hello", true},   {"en", "Hello", true}, {"de", "Hallo", true},
        {"fr", "Hello", false},     // no lan_fr.xml: English, and the caller hears why
        {"../lan", "Hello", false}, // not a language code: never part of a path
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang ? c.lang : "(unset)");
        // Declared inside the loop body, so the guard's destructor restores English at the end of
        // each iteration, before the next case sets its own value.
        EnvGuard env(c.lang);
        const Status status = LoadLanguage(kLangDir);
        EXPECT_EQ(status.ok(), c.ok) << status.error();
        EXPECT_EQ(LangText(QStringLiteral("greeting_text")), QLatin1String(c.greeting));
        // "Goodbye" is expected in every case, "de" included, so a key comes from English when the
        // chosen language gives no other text.
        EXPECT_EQ(LangText(QStringLiteral("farewell_text")), QStringLiteral("Goodbye"));
        EXPECT_EQ(LangText(QStringLiteral("key_Page Up")), QStringLiteral("Page Up"));
        // An unknown key is returned unchanged as its own text.
        EXPECT_EQ(LangText(QStringLiteral("no_such_text")), QStringLiteral("no_such_text"));
    }
}

TEST(Language, SkinTextsAreResolvedOnLoad) {
    testing::UseTestSkins();
    testing::SkinWindow window(QStringLiteral("kitdemo.xml"));
    ASSERT_TRUE(window.Create().ok());
    struct Case {
        const char* control;
        QString shown;
    };
    // The "shown" values are the texts after loading; the trailing comments give the skin's raw
    // text for each control.
    const Case cases[] = {
        {"label_title", QStringLiteral("Gaming Mouse Settings")}, // "@mouse_name_text"
        {"btn_apply", QStringLiteral("Apply")},                   // "@apply_text", "&Apply"
        {"label_missing", QStringLiteral("demo_missing_text")}, // a key lan.xml lacks shows itself
        {"label_literal", QStringLiteral("@literal")},          // "@@literal"
        {"mouse_dpi_value_1", QStringLiteral("1600")},          // plain text stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        EXPECT_EQ(ControlText(window.FindControl(QLatin1String(c.control))), c.shown);
    }
    // The control keeps the key it was resolved from, without the leading "@", in its "textKey"
    // property.
    EXPECT_EQ(window.FindControl(QStringLiteral("label_title"))->property("textKey").toString(),
              QStringLiteral("mouse_name_text"));
    // A button with the "mnemonic" property takes Alt+A from "&Apply".
    EXPECT_EQ(window.FindControl<QPushButton>(QStringLiteral("btn_apply"))->shortcut(),
              QKeySequence(Qt::ALT | Qt::Key_A));
}

TEST(Language, CodeSetsTextsAsKeysOrPlain) {
    testing::UseTestSkins();
    QLabel label;
    SetTextKey(&label, QStringLiteral("warning_title_text"));
    EXPECT_EQ(label.text(), QStringLiteral("Warning"));
    SetTextKey(&label, QStringLiteral("unknown_key_text"));
    EXPECT_EQ(label.text(), QStringLiteral("unknown_key_text"));
    SetPlainText(&label, QStringLiteral("warning_title_text"));
    EXPECT_EQ(label.text(), QStringLiteral("warning_title_text")) << "plain text is not looked up";
    QPushButton button;
    SetTextKey(&button, QStringLiteral("ok_text"));
    EXPECT_EQ(button.text(), QStringLiteral("OK"));
    SetTextKey(&button, QStringLiteral("menu_macro_text")); // "Macro & recoil"
    EXPECT_EQ(ControlText(&button), QStringLiteral("Macro & recoil"))
        << "an ampersand is shown, not a shortcut mark";
    // A null control must be ignored; the test passes as long as this call returns.
    SetTextKey(nullptr, QStringLiteral("ok_text")); // a control the skin lacks
}

// Controls without words of their own are named for screen readers by their
// tip, else their placeholder; a button's words stay its name.
TEST(Language, WordlessControlsAreNamedByTheirTipOrPlaceholder) {
    testing::UseTestSkins();
    QWidget root;
    auto* icon = new QPushButton(&root);
    icon->setToolTip(QStringLiteral("@setting_tip_text"));
    auto* worded = new QPushButton(QStringLiteral("@ok_text"), &root);
    worded->setToolTip(QStringLiteral("@setting_tip_text"));
    auto* edit = new QLineEdit(&root);
    edit->setPlaceholderText(QStringLiteral("@profile_name_hint_text"));
    auto* named = new QLineEdit(&root);
    named->setAccessibleName(QStringLiteral("@profile_combo_name_text"));
    named->setToolTip(QStringLiteral("@setting_tip_text"));
    // Resolves the "@" keys of every control under root in one pass; the expectations below read
    // only the names it derives.
    ResolveSkinTexts(&root);
    EXPECT_EQ(icon->accessibleName(), QStringLiteral("Settings"));
    // A button with its own words gets no accessible name from its tip.
    EXPECT_EQ(worded->accessibleName(), QString());
    EXPECT_EQ(edit->accessibleName(), QStringLiteral("Profile name"));
    // An accessible name set in the skin is resolved and wins over the tip.
    EXPECT_EQ(named->accessibleName(), QStringLiteral("Profile"));
}

} // namespace
} // namespace mousecfg
