// The four dialogs of the button page through their real skins: what they
// show at the start, what the user's input makes of the result, the
// preselection of the selection dialogs, key capture from the field and from
// the hook plug-in, and a whole run from the page with the window covered.

#include "button_page_fixture.h"
#include "guns/fire_click_wnd.h"
#include "guns/gun_library.h"
#include "guns/select_gun_wnd.h"
#include "macros/macro_library.h"
#include "macros/select_macro_wnd.h"
#include "macros/shortcut_wnd.h"
#include "uikit/controls.h"
#include "uikit/menu_wnd.h"
#include "uikit/skin_list.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <thread>

namespace mousecfg::testing {
namespace {

// A missing control is reported as a failure with its name, but the null pointer is still returned
// to the caller.
template <class T = QWidget> T* Find(WindowImplBase& window, const char* name) {
    auto* control = window.FindControl<T>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// Gives `control` the keyboard focus the way a user does: in the active window.
void FocusIn(QWidget* window, QWidget* control) {
    window->show();
    window->activateWindow();
    // Activation arrives asynchronously from the window system. Setting the focus before the
    // window is active may not give the control real keyboard focus.
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == window; }));
    control->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(WaitFor([&] { return control->hasFocus(); }));
}

// The dialogs on the page's context, created but not run.
class ButtonDialogs : public ButtonPageTest {
  protected:
    // ASSERT inside this helper returns only from Create, not from the test. A failed creation is
    // reported with the Status's error text, and the test goes on.
    template <class Dialog> void Create(Dialog& dialog) {
        const Status created = dialog.Create();
        ASSERT_TRUE(created) << created.error();
    }
    // Both library helpers view the context's stores through the current profile's index. The
    // LibraryChoice wraps that view together with the index of the preselected item.
    LibraryChoice MacroChoiceOf(std::int32_t selected) {
        LoadedStores& stores = context_.Stores();
        const MacroLibrary library(stores.macros, stores.profiles,
                                   stores.index.current_profile_index, context_.Store());
        return LibraryChoice(library, selected);
    }
    LibraryChoice GunChoiceOf(std::int32_t selected) {
        LoadedStores& stores = context_.Stores();
        const GunLibrary library(stores.guns, stores.profiles, stores.index.current_profile_index,
                                 context_.Store());
        return LibraryChoice(library, selected);
    }
    // Waits out the preselection timer.
    static void Preselect(CSelectItemWnd& dialog) {
        // Preselection is started by a timer; waiting its delay plus a 60 ms margin lets the
        // folder and row be set before the test reads them.
        dialog.StartPreselection();
        QTest::qWait(kPreselectDelayMs + 60);
    }
};

TEST_F(ButtonDialogs, ShortcutFlagsAndTheLastKeyPressedInTheField) {
    // The starting flags 5 have bits 0 and 2 set, which the dialog shows as flags 1 and 3 checked,
    // and no key yet.
    CShortcutWnd dialog(&context_.Window(), {5, 0}, MakeFieldKeySource());
    Create(dialog);
    const std::array<bool, 4> shown = {Find<QCheckBox>(dialog, "check_flag_1")->isChecked(),
                                       Find<QCheckBox>(dialog, "check_flag_2")->isChecked(),
                                       Find<QCheckBox>(dialog, "check_flag_3")->isChecked(),
                                       Find<QCheckBox>(dialog, "check_flag_4")->isChecked()};
    EXPECT_EQ(shown, (std::array<bool, 4>{true, false, true, false}));
    auto* field = Find<QLineEdit>(dialog, "edit_key");
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(field->toolTip().contains("Alt+Tab")) << "the field says what it cannot catch";

    dialog.show();
    QTest::mouseClick(Find(dialog, "check_flag_1"), Qt::LeftButton); // Ctrl off
    QTest::mouseClick(Find(dialog, "check_flag_2"), Qt::LeftButton); // Shift on
    FocusIn(&dialog, field);
    QTest::keyClick(field, Qt::Key_A);
    QTest::keyClick(field, Qt::Key_Control, Qt::NoModifier);
    QTest::keyClick(field, Qt::Key_K, Qt::ControlModifier);
    // The flags come only from the check boxes: Ctrl held while pressing K does not put Ctrl back.
    // Only the last key pressed counts, K as code 14.
    EXPECT_EQ(dialog.Choice(), (ShortcutChoice{kModifierShift | kModifierAlt, 14}));
    EXPECT_EQ(field->text(), "K");

    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_FALSE(field->hasFocus()) << "Tab leaves the field";
    QTest::keyClick(&dialog, Qt::Key_B);
    EXPECT_EQ(dialog.Choice().key, 14) << "keys outside the field are not captured";
}

TEST_F(ButtonDialogs, KeyEventsBecomeKeyCodes) {
    // Each row is a Qt key, its modifiers and the expected code. The keypad modifier separates
    // keypad keys from the main block, a bare modifier key has a code of its own, and a key
    // without a code, such as Ö, gives 0.
    const std::tuple<int, Qt::KeyboardModifiers, int> rows[] = {
        {Qt::Key_K, Qt::NoModifier, 14},          {Qt::Key_F4, Qt::NoModifier, 61},
        {Qt::Key_Delete, Qt::NoModifier, 76},     {Qt::Key_5, Qt::KeypadModifier, 93},
        {Qt::Key_Plus, Qt::KeypadModifier, 87},   {Qt::Key_Control, Qt::NoModifier, 224},
        {Qt::Key_Underscore, Qt::NoModifier, 45}, {Qt::Key_Escape, Qt::NoModifier, 41},
        {Qt::Key_Odiaeresis, Qt::NoModifier, 0},
    };
    for (const auto& [key, modifiers, code] : rows) {
        const QKeyEvent event(QEvent::KeyPress, key, modifiers);
        EXPECT_EQ(KeyCodeOfEvent(event), code) << key;
    }
}

// A hook plug-in in memory: keyboard reports go to whoever installed it.
namespace fake_hook {
// The fake hook keeps what Install received, so the test can see whether a hook is installed and
// can call it as a plug-in would. Remove clears only the callback, and the test checks only that.
HookMessageCallback callback = nullptr;
void* context = nullptr;
int AbiVersion() {
    return HOOK_ABI_VERSION;
}
void Install(HookMessageCallback cb, void* ctx) {
    callback = cb;
    context = ctx;
}
void Remove() {
    callback = nullptr;
}
void Nothing() {}
void Enable(int) {}
void InstallMouse(HookMessageCallback, void*) {}
// An AZERTY layout: the key of virtual key A lies where Q lies on US keyboards.
unsigned ScanCode(unsigned vk) {
    return vk == 'A' ? 16 : 0;
}
} // namespace fake_hook

TEST_F(ButtonDialogs, TheHookCapturesPressesWhileTheFieldHasTheFocus) {
    // The table is filled by position; Enable and Nothing each fill two of its slots.
    HookFunctions functions{&fake_hook::AbiVersion, &fake_hook::Install,      &fake_hook::Enable,
                            &fake_hook::Remove,     &fake_hook::InstallMouse, &fake_hook::Enable,
                            &fake_hook::Nothing,    &fake_hook::Nothing,      &fake_hook::ScanCode};
    HookLibrary hook = HookLibrary::Bind(functions, "fake hook");
    ASSERT_TRUE(hook.available()) << hook.unavailable_reason();
    CShortcutWnd dialog(&context_.Window(), {}, MakeHookKeySource(std::move(hook)));
    Create(dialog);
    auto* field = Find<QLineEdit>(dialog, "edit_key");
    // With the hook as the key source, the field's tooltip drops the note about keys it cannot
    // catch.
    EXPECT_FALSE(field->toolTip().contains("Alt+Tab"));
    EXPECT_EQ(fake_hook::callback, nullptr) << "no hook before the field has the focus";
    FocusIn(&dialog, field);
    ASSERT_NE(fake_hook::callback, nullptr);

    // The reports come from a thread other than the GUI thread, as a real plug-in's would. The
    // dialog takes them over asynchronously, hence the WaitFor rather than an immediate check.
    std::thread plugin([] {
        fake_hook::callback(fake_hook::context, HOOK_MSG_KEYBOARD, 'A', 0); // press
        fake_hook::callback(fake_hook::context, HOOK_MSG_KEYBOARD, 162, 0); // left Ctrl
        fake_hook::callback(fake_hook::context, HOOK_MSG_KEYBOARD, 'A', 0);
        fake_hook::callback(fake_hook::context, HOOK_MSG_KEYBOARD, 162, 1); // its release
        fake_hook::callback(fake_hook::context, HOOK_MSG_KEYBOARD, 9, 0);   // Tab
    });
    plugin.join();
    // ScanCode maps the virtual key 'A' to 16, and the dialog turns that key position into code
    // 20.
    ASSERT_TRUE(WaitFor([&] { return dialog.Choice().key == 20; }));
    // The extra 50 ms lets the later reports arrive, so the check shows that the Ctrl press, the
    // release and Tab left code 20 in place.
    QTest::qWait(50);
    EXPECT_EQ(dialog.Choice().key, 20)
        << "the layout's A is the key of Q; releases and Tab are no keys";
    // Moving the focus off the field must remove the hook again.
    Find(dialog, "check_flag_1")->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitFor([] { return fake_hook::callback == nullptr; })) << "removed on leaving";
}

TEST_F(ButtonDialogs, FireClickFieldsAreCorrectedWhenLeftAndOnOk) {
    // Each row is typed times, typed delay, expected times, expected delay. Times are kept within
    // 0 to 255: 300 becomes 255, "12ab" keeps its leading 12, and -4 becomes 0. Delay is kept
    // within 1 to 255: 0 and "x" both become 1.
    const std::tuple<const char*, const char*, int, int> rows[] = {
        {"300", "0", 255, 1}, {"12ab", "x", 12, 1}, {"-4", "255", 0, 255}};
    for (const auto& [typed_times, typed_delay, times_value, delay_value] : rows) {
        CFireClickWnd dialog(&context_.Window(), {0, 2});
        Create(dialog);
        auto* times = Find<QLineEdit>(dialog, "edit_time");
        auto* delay = Find<QLineEdit>(dialog, "edit_delay");
        EXPECT_EQ(times->text(), "0");
        EXPECT_EQ(delay->text(), "2");
        FocusIn(&dialog, times);
        times->setText(QLatin1String(typed_times));
        delay->setFocus(Qt::TabFocusReason); // times loses the focus
        EXPECT_EQ(times->text(), QString::number(times_value)) << typed_times;
        delay->setText(QLatin1String(typed_delay));
        // ShowModal blocks in its own event loop; the zero-delay timer makes the Return press run
        // inside that loop.
        QTimer::singleShot(0, [delay] { QTest::keyClick(delay, Qt::Key_Return); });
        EXPECT_EQ(dialog.ShowModal(), 1) << "Enter is OK";
        EXPECT_EQ(delay->text(), QString::number(delay_value)) << typed_delay;
        EXPECT_EQ(dialog.Choice(), (FireClickChoice{times_value, delay_value}));
    }
    CFireClickWnd dialog(&context_.Window(), {0, 2});
    Create(dialog);
    // With the Cancel button focused, Return activates Cancel rather than the dialog's default OK.
    FocusIn(&dialog, Find(dialog, "cancel_btn"));
    QTimer::singleShot(0, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Return); });
    EXPECT_EQ(dialog.ShowModal(), 0) << "Enter on Cancel cancels";
}

TEST_F(ButtonDialogs, MacroSelectionPreselectsTheButtonsMacroAndItsColour) {
    int picked = 0;
    // Selected item 4 is Work/Mail, the fifth of FillLibraries' macro records. The colour is held
    // as 0xBBGGRR and the picker works in 0xAARRGGBB. Green reads the same either way, but the
    // picker's blue 0xFF0000FF comes back into the choice as 0xFF0000.
    CSelectMacroWnd dialog(&context_.Window(), MacroChoiceOf(4), {4, 2, true, 0x00FF00},
                           [&](std::uint32_t& color) {
                               ++picked;
                               EXPECT_EQ(color, 0xFF00FF00u) << "the picker starts on green";
                               color = 0xFF0000FF; // blue
                               return true;
                           });
    Create(dialog);
    auto* combo = Find<QComboBox>(dialog, "macro_combo");
    auto* list = Find<CList>(dialog, "macro_list");
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentIndex(), -1) << "no folder before the preselection";
    // Mode 2 shows as repeat_3 because the option buttons are numbered from 1 and the modes from
    // 0.
    EXPECT_TRUE(Find<COptionButton>(dialog, "repeat_3")->IsSelected());
    EXPECT_TRUE(Find<QCheckBox>(dialog, "check_left_macro")->isChecked());
    // The page of tab_macro follows check_left_macro: page 1 while it is checked, page 0 once it
    // is cleared.
    EXPECT_EQ(Find<QStackedWidget>(dialog, "tab_macro")->currentIndex(), 1);
    EXPECT_EQ(Find<CColorButton>(dialog, "btn_gun_color")->Color(), 0xFF00FF00u);

    Preselect(dialog);
    // Work holds its folder record and one macro, so the list has a single row and the
    // preselection selects it.
    EXPECT_EQ(combo->currentText(), "Work");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(list->RowImage(0), QLatin1String(kLockedRowImage)) << "a locked macro is marked";
    EXPECT_EQ(dialog.Choice(), (MacroChoice{4, 2, true, 0x00FF00}));

    QTest::mouseClick(Find(dialog, "btn_gun_color"), Qt::LeftButton);
    QTest::mouseClick(Find(dialog, "check_left_macro"), Qt::LeftButton, {}, QPoint(4, 8));
    QTest::mouseClick(Find(dialog, "repeat_1"), Qt::LeftButton);
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(Find<QStackedWidget>(dialog, "tab_macro")->currentIndex(), 0);
    // repeat_1 gives mode 0, and the picker's blue is stored in the choice as 0xFF0000.
    EXPECT_EQ(dialog.Choice(), (MacroChoice{4, 0, false, 0xFF0000}));

    combo->setCurrentIndex(0); // another folder clears the choice
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(dialog.Choice().macro_index, -1);
    list->SelectRow(0);
    // Games lists Reload and Empty. Row 0 is Reload, and the choice holds its index in the macro
    // store (1), not the row number.
    EXPECT_EQ(dialog.Choice().macro_index, 1);
}

TEST_F(ButtonDialogs, GunSelectionWithoutAGunStartsEmpty) {
    // Without a gun, no folder and no row are preselected. Colour 0xFF in the 0xBBGGRR order shows
    // on the button as opaque red.
    CSelectGunWnd dialog(&context_.Window(), GunChoiceOf(-1), {-1, 0, 0xFF}, nullptr);
    Create(dialog);
    Preselect(dialog);
    EXPECT_EQ(Find<QComboBox>(dialog, "gun_combo")->currentIndex(), -1);
    EXPECT_EQ(Find<CList>(dialog, "gun_list")->count(), 0);
    EXPECT_TRUE(Find<COptionButton>(dialog, "repeat_1")->IsSelected());
    EXPECT_EQ(Find<CColorButton>(dialog, "btn_gun_color")->Color(), 0xFFFF0000u) << "red";
    QTest::mouseClick(Find(dialog, "btn_gun_color"), Qt::LeftButton); // no picker: nothing
    Find<QComboBox>(dialog, "gun_combo")->setCurrentIndex(0);
    Find<CList>(dialog, "gun_list")->SelectRow(1);
    // Row 1 of Rifles is m4, whose index in the gun store is 2.
    EXPECT_EQ(dialog.Choice(), (GunChoice{2, 0, 0xFF}));

    CSelectGunWnd stored_badly(&context_.Window(), GunChoiceOf(-1), {-1, 7, 0xFF}, nullptr);
    Create(stored_badly);
    EXPECT_TRUE(Find<COptionButton>(stored_badly, "repeat_3")->IsSelected());
    // The stored mode 7 is clamped to 2, the highest mode, and shown as repeat_3.
    EXPECT_EQ(stored_badly.Choice().mode, 2) << "a mode out of range shows as the nearest";
}

// The page runs the real gun dialog over its covered window; OK applies it.
TEST(ButtonPageDialogs, APageRunOfTheGunDialog) {
    // No scripted dialogs here: the page is built with its default dialogs, so the real
    // CSelectGunWnd runs.
    FakePageContext context_;
    FillLibraries(context_.Stores());
    auto page = std::make_unique<CButtonPage>();
    context_.Attach(*page, PageId::Button);
    auto Profile = [&]() -> ProfileRecord& { return context_.CurrentProfile(); };
    Profile().buttons[8].action_id = 121;
    // The button's stored gun index 2 is m4, so the open dialog is expected to preselect the m4
    // row.
    Profile().buttons[8].gun_index = 2;
    bool covered = false;
    QString preselected;
    // This runs inside the dialog's modal loop. It polls the top-level widgets until the gun
    // dialog is visible, then reads the state of the cover and of the list before choosing.
    QTimer::singleShot(0, [&] {
        CSelectGunWnd* open = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* gun = qobject_cast<CSelectGunWnd*>(w); gun && gun->isVisible())
                    open = gun;
            return open != nullptr;
        }));
        covered = context_.CoverShown();
        auto* list = open->FindControl<CList>(QStringLiteral("gun_list"));
        ASSERT_TRUE(WaitFor([&] { return list->currentRow() >= 0; }));
        preselected = list->RowText(list->currentRow());
        // Row 0 is ak, at store index 1, and repeat_2 is mode 1; both show in the profile once OK
        // returns.
        list->SelectRow(0);
        QTest::mouseClick(open->FindControl(QStringLiteral("repeat_2")), Qt::LeftButton);
        QTest::mouseClick(open->FindControl(QStringLiteral("ok_btn")), Qt::LeftButton);
    });
    // HandleMenuCommand runs the dialog modally and returns only after the scripted OK, so the
    // checks below see the applied result.
    page->OpenActionMenu(8);
    page->HandleMenuCommand(QStringLiteral("select_gun"));
    CMenuWnd::CloseCurrent();
    EXPECT_TRUE(covered);
    EXPECT_FALSE(context_.CoverShown());
    EXPECT_EQ(preselected, "m4");
    EXPECT_EQ(Profile().buttons[8].gun_index, 1);
    EXPECT_EQ(Profile().buttons[8].macro_mode, 1);
}

} // namespace
} // namespace mousecfg::testing
