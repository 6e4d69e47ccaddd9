// The colour picker run as the pages run it: over the page's window with
// its covering layer, palette and edits kept in step, OK returning the
// colour and every other way out leaving the caller's colour alone.

#include "model/profile_defaults.h"
#include "pagekit/select_color_wnd.h"
#include "support/page_fixture.h"
#include "uikit/color_palette.h"
#include "uikit/controls.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace mousecfg {
namespace {

// Returns the first top-level picker that is visible, or null while none is up; pickers that are
// hidden are skipped.
CSelectColorWnd* OpenPicker() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* picker = qobject_cast<CSelectColorWnd*>(w); picker && picker->isVisible())
            return picker;
    return nullptr;
}

QString EditText(CSelectColorWnd* picker, const char* name) {
    return picker->FindControl<QLineEdit>(QLatin1String(name))->text();
}

// Once the picker is up: runs `use` on it, then clicks `button`.
void WhenUp(const char* button, std::function<void(CSelectColorWnd*)> use) {
    // PickColor only returns once a button has closed the picker, so these steps are queued with a
    // zero delay before the call and run while it waits.
    QTimer::singleShot(0, [button, use] {
        // A failed ASSERT only leaves this lambda, so if no picker appears, no button is clicked.
        ASSERT_TRUE(testing::WaitFor([] { return OpenPicker() != nullptr; }));
        CSelectColorWnd* picker = OpenPicker();
        use(picker);
        QTest::mouseClick(picker->FindControl(QLatin1String(button)), Qt::LeftButton);
    });
}

TEST(SelectColor, OpensOnTheStartingColourAndClampsTypedComponents) {
    testing::FakePageContext context;
    // Stored 0x0080FF opens as red 255, green 128, blue 0, which is ARGB 0xFFFF8000: the stored
    // low byte is red.
    std::uint32_t color = StoredColorToUi(0x0080FF); // orange as the profile stores it
    QStringList shown;
    bool covered = false;
    QString rewritten;
    std::uint32_t preview = 0;
    WhenUp("ok_btn", [&](CSelectColorWnd* picker) {
        // Checked while the picker is up; once PickColor returns, the cover must be gone again.
        covered = context.CoverShown();
        for (const char* edit : {"r_edit", "g_edit", "b_edit"})
            shown << EditText(picker, edit);
        auto* blue = picker->FindControl<QLineEdit>(QStringLiteral("b_edit"));
        blue->selectAll();
        // Typing 999 over blue is clamped to 255, so the preview becomes 0xFFFF80FF, and OK hands
        // that colour back.
        QTest::keyClicks(blue, QStringLiteral("999"));
        rewritten = blue->text();
        preview =
            picker->FindControl<CColorButton>(QStringLiteral("current_color_control"))->Color();
    });
    ASSERT_TRUE(PickColor(context, color));
    EXPECT_TRUE(covered);
    EXPECT_FALSE(context.CoverShown());
    EXPECT_EQ(shown, (QStringList{"255", "128", "0"}));
    EXPECT_EQ(rewritten, QStringLiteral("255"));
    EXPECT_EQ(preview, 0xFFFF80FFu);
    EXPECT_EQ(color, 0xFFFF80FFu);
}

TEST(SelectColor, PaletteFeedsTheEditsAndOnlyOkKeepsTheChoice) {
    for (const char* button : {"ok_btn", "cancel_btn", "exit_btn"}) {
        SCOPED_TRACE(button);
        testing::FakePageContext context;
        std::uint32_t color = 0xFF102030;
        QStringList shown;
        WhenUp(button, [&](CSelectColorWnd* picker) {
            auto* palette = picker->FindControl<CColorPalette>(QStringLiteral("color_Pallet"));
            // Whichever button closes it, a palette colour of 0xFF00FF7F fills the edits with 0,
            // 255 and 127.
            picker->SendNotify(palette, NotifyType::ColorChanged, 0xFF00FF7F);
            for (const char* edit : {"r_edit", "g_edit", "b_edit"})
                shown << EditText(picker, edit);
        });
        const bool chosen = PickColor(context, color);
        EXPECT_EQ(shown, (QStringList{"0", "255", "127"}));
        // Only ok_btn makes PickColor return true; cancel_btn and exit_btn leave color at
        // 0xFF102030.
        EXPECT_EQ(chosen, button == std::string("ok_btn"));
        EXPECT_EQ(color, chosen ? 0xFF00FF7Fu : 0xFF102030u);
    }
}

} // namespace
} // namespace mousecfg
