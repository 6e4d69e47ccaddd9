// The gun name dialog: its texts by mode, spaces removed while typing, the
// OK checks with their messages, and the keys that close it.

#include "guns/gun_fixture.h"
#include "uikit/language.h"

namespace mousecfg::testing {
namespace {

using GunNameWnd = GunPageFixture;

// Tests CGunNameWnd::Ask against the fixture's library. For each case a handler queued with
// WhenNameDialogUp records the title, prompt and starting text, types the name, presses Return,
// and presses Escape if the dialog stayed open. The optional result and any question asked are
// then compared. The cases show that spaces are dropped ("New Folder" gives "NewFolder"), that
// names already taken in the same place are refused regardless of case while "ak" is accepted in
// Pistols, and that renaming ak to "AK" returns nothing without a message. They also show that an
// empty name is told no_name_text and that 60 characters come back as 49.
TEST_F(GunNameWnd, ChecksTheNameAgainstTheLibrary) {
    using enum NameDialogMode;
    struct Case {
        NameDialogMode mode;
        std::u16string folder;
        std::u16string name;
        QString typed; // then OK; a refused name is followed by Escape
        std::optional<std::u16string> result;
        const char* title;
        QString message; // told before the dialog closed, if any
    };
    const Case cases[] = {
        {kAddFolder, u"", u"", QStringLiteral("New Folder"), u"NewFolder", "add_gun_dir_text", {}},
        {kAddFolder,
         u"",
         u"",
         QStringLiteral("PISTOLS"),
         {},
         "add_gun_dir_text",
         QStringLiteral("same_macro_dir_text")},
        {kAddItem,
         u"Rifles",
         u"",
         QStringLiteral("AK"),
         {},
         "add_gun_text",
         QStringLiteral("same_macro_text")},
        {kAddItem, u"Pistols", u"", QStringLiteral("ak"), u"ak", "add_gun_text", {}},
        {kRenameFolder,
         u"",
         u"Rifles",
         QStringLiteral("Carbines"),
         u"Carbines",
         "rename_gun_dir_text",
         {}},
        {kRenameItem, u"Rifles", u"ak", QStringLiteral("AK"), {}, "rename_gun_text", {}},
        {kRenameItem,
         u"Rifles",
         u"ak",
         QString(),
         {},
         "rename_gun_text",
         QStringLiteral("no_name_text")},
        {kRenameItem,
         u"Rifles",
         u"ak",
         QString(60, u'z'),
         std::u16string(49, u'z'),
         "rename_gun_text",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Cleared per case, so each case sees only its own question.
        dialogs_->asked.clear();
        QString title, prompt, start;
        WhenNameDialogUp([&](CGunNameWnd& dialog) {
            title = ControlText(dialog.FindControl(QStringLiteral("label_title")));
            prompt = ControlText(dialog.FindControl(QStringLiteral("label_string")));
            auto* edit = dialog.FindControl<QLineEdit>(QStringLiteral("edit_name"));
            start = edit->text();
            edit->clear();
            QTest::keyClicks(edit, c.typed);
            QTest::keyClick(edit, Qt::Key_Return);
            // Escape is pressed only when a refused name has left the dialog open, so the result
            // is empty.
            if (dialog.isVisible())
                QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        // Built anew for each case from the stores as they stand.
        const GunLibrary library(context_.stores.guns, context_.stores.profiles,
                                 context_.stores.index.current_profile_index, context_.store);
        const auto result = CGunNameWnd::Ask(&host_, library, context_.dialogs,
                                             {c.mode, c.folder, c.name, std::nullopt});
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(title, LangText(QLatin1String(c.title)));
        EXPECT_FALSE(prompt.isEmpty());
        EXPECT_EQ(start, QString::fromStdU16String(c.name));
        EXPECT_EQ(dialogs_->asked,
                  c.message.isEmpty() ? std::vector<QString>{} : std::vector<QString>{c.message});
    }
}

// Typing "a b" leaves "ab" with the cursor at 2, after the space was dropped. exit_btn then closes
// the dialog without a result.
TEST_F(GunNameWnd, SpacesGoAsTheyAreTyped) {
    QString shown;
    int cursor = -1;
    WhenNameDialogUp([&](CGunNameWnd& dialog) {
        auto* edit = dialog.FindControl<QLineEdit>(QStringLiteral("edit_name"));
        QTest::keyClicks(edit, QStringLiteral("a b"));
        shown = edit->text();
        cursor = edit->cursorPosition();
        QTest::mouseClick(dialog.FindControl(QStringLiteral("exit_btn")), Qt::LeftButton);
    });
    const GunLibrary library(context_.stores.guns, context_.stores.profiles,
                             context_.stores.index.current_profile_index, context_.store);
    EXPECT_FALSE(CGunNameWnd::Ask(&host_, library, context_.dialogs,
                                  {NameDialogMode::kAddFolder, {}, {}, std::nullopt}));
    EXPECT_EQ(shown, QStringLiteral("ab"));
    EXPECT_EQ(cursor, 2);
}

} // namespace
} // namespace mousecfg::testing
