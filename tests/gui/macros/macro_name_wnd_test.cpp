// The macro name dialog through its widgets: texts by mode, spaces dropped
// while typing, and what OK does with each kind of name.

#include "page_host.h"

#include <gmock/gmock.h>

namespace mousecfg::testing {
namespace {

// Drives CMacroNameWnd through its real widgets over a MacroLibrary built from records_, which
// holds folder Games with macro reload, and folder Other. Run creates the dialog, types into
// edit_name key by key with QTest, then either clicks ok_btn or queues the given key. A zero-delay
// timer runs inside ShowModal's loop, sends that key, and closes the dialog with 0 if it is still
// open, so no case can block. Each Outcome carries the modal result, AcceptedName and the message
// keys ScriptedDialogs recorded. The tests table what OK does with names in each mode, and check
// titles, prompts, the length limit, Return and Escape.
class MacroNameWndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UseTestSkins();
        records_ = {Folder(u"Games"), Macro(u"Games", u"reload"), Folder(u"Other")};
    }

    struct Outcome {
        int result = -1;
        std::u16string name;
        std::vector<QString> told;
        QString shown; // the field's text when OK was pressed
    };

    // Opens the dialog, types `typed` key by key, presses OK (or the key
    // given), and cancels if it is still open.
    Outcome Run(LibraryNameRequest request, const QString& typed, Qt::Key key = Qt::Key_unknown) {
        auto script = std::make_shared<ScriptedDialogs::Shared>();
        ScriptedDialogs answers(script);
        CMacroNameWnd dialog(nullptr, library_, answers, std::move(request));
        const Status created = dialog.Create();
        EXPECT_TRUE(created);
        auto* edit = dialog.FindControl<QLineEdit>(QStringLiteral("edit_name"));
        // Cleared first so only the typed text counts.
        edit->clear();
        QTest::keyClicks(edit, typed);
        Outcome outcome;
        outcome.shown = edit->text();
        // With no key given, OK is clicked before ShowModal; whatever still leaves the dialog
        // visible is closed with 0 by the timer, which is the result the refused cases expect.
        if (key == Qt::Key_unknown)
            QTest::mouseClick(dialog.FindControl<QAbstractButton>(QStringLiteral("ok_btn")),
                              Qt::LeftButton);
        QTimer::singleShot(0, &dialog, [&dialog, edit, key] {
            if (key != Qt::Key_unknown)
                QTest::keyClick(edit, key);
            if (dialog.isVisible())
                dialog.Close(0);
        });
        outcome.result = dialog.ShowModal();
        outcome.name = dialog.AcceptedName();
        outcome.told = script->asked;
        return outcome;
    }

    MacroList records_;
    ProfileList profiles_{MakeDefaultRecord(3335)};
    std::int32_t current_ = 0;
    QTemporaryDir data_;
    StoreFiles store_{std::filesystem::path(data_.path().toStdString()) / "Data"};
    // Declared last so records_, profiles_, current_ and store_ exist before it is built from
    // them; store_ in turn follows data_, whose path it uses.
    MacroLibrary library_{records_, profiles_, current_, store_};
};

TEST_F(MacroNameWndTest, OkAcceptsNewNamesAndRefusesEmptyAndTakenOnes) {
    using M = NameDialogMode;
    struct Case {
        const char* what;
        LibraryNameRequest request;
        QString typed;
        int result;
        std::u16string name;
        std::vector<QString> told;
    };
    // Traced: "spaces go" types "My Folder" and gets MyFolder; "only the letter case" renames
    // reload to RELOAD and is refused with no message; "taken in its folder" adds Reload to Games,
    // which holds reload, and is told same_macro_text.
    const Case cases[] = {
        {"new macro", {M::kAddItem, u"Other", u"", u""}, "Reload", 1, u"Reload", {}},
        {"taken in its folder",
         {M::kAddItem, u"Games", u"", u""},
         "Reload",
         0,
         u"",
         {"same_macro_text"}},
        {"spaces go", {M::kAddFolder, u"", u"", u""}, "My Folder", 1, u"MyFolder", {}},
        {"nothing typed when adding", {M::kAddFolder, u"", u"", u""}, "", 0, u"", {}},
        {"only the letter case", {M::kRenameItem, u"Games", u"reload", u""}, "RELOAD", 0, u"", {}},
        {"cleared", {M::kRenameItem, u"Games", u"reload", u""}, "", 0, u"", {"no_name_text"}},
        {"folder taken",
         {M::kRenameFolder, u"", u"Games", u""},
         "other",
         0,
         u"",
         {"same_macro_dir_text"}},
        {"folder renamed", {M::kRenameFolder, u"", u"Games", u""}, "Shooters", 1, u"Shooters", {}},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Run(c.request, c.typed);
        EXPECT_EQ(outcome.result, c.result) << c.what;
        EXPECT_EQ(outcome.name, c.name) << c.what;
        EXPECT_EQ(outcome.told, c.told) << c.what;
        // Spaces are dropped as they are typed, so the field never shows one.
        EXPECT_FALSE(outcome.shown.contains(' ')) << c.what;
    }
}

TEST_F(MacroNameWndTest, TextsFollowTheModeAndTheKeyboardWorks) {
    struct Case {
        NameDialogMode mode;
        const char* title;
        const char* prompt;
    };
    const Case cases[] = {
        {NameDialogMode::kAddFolder, "add_macro_dir_text", "input_macro_dir_text"},
        {NameDialogMode::kAddItem, "add_macro_text", "input_macro_text"},
        {NameDialogMode::kRenameFolder, "rename_macro_dir_text", "input_macro_dir_text"},
        {NameDialogMode::kRenameItem, "rename_macro_text", "input_macro_text"},
    };
    for (const Case& c : cases) {
        ScriptedDialogs answers(std::make_shared<ScriptedDialogs::Shared>());
        CMacroNameWnd dialog(nullptr, library_, answers, {c.mode, u"Games", u"reload", u""});
        ASSERT_TRUE(dialog.Create());
        EXPECT_EQ(ControlText(dialog.FindControl(QStringLiteral("label_title"))),
                  LangText(c.title));
        EXPECT_EQ(ControlText(dialog.FindControl(QStringLiteral("label_string"))),
                  LangText(c.prompt));
        // The name field takes at most 49 characters in every mode.
        EXPECT_EQ(dialog.FindControl<QLineEdit>(QStringLiteral("edit_name"))->maxLength(), 49);
    }
    // Return accepts like OK, and Escape cancels with 0.
    const Outcome entered =
        Run({NameDialogMode::kAddItem, u"Other", u"", u""}, "Fire", Qt::Key_Return);
    EXPECT_EQ(entered.result, 1);
    EXPECT_EQ(entered.name, u"Fire");
    const Outcome escaped =
        Run({NameDialogMode::kAddItem, u"Other", u"", u""}, "Fire", Qt::Key_Escape);
    EXPECT_EQ(escaped.result, 0);
}

} // namespace
} // namespace mousecfg::testing
