// What screen readers see: every window as the program shows it (the main
// window on each of its pages with this build's pages, the message box, the
// settings dialog, the colour picker) walked through its QAccessible tree.
// Every interactive object has a name, and windows say what they are.
#include "app/setting_wnd.h"
#include "app_fixture.h"
#include "pagekit/select_color_wnd.h"
#include "uikit/msg_wnd.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QTest>

namespace mousecfg::testing {
namespace {

using AccessibilityTest = AppFixture;

bool IsInteractive(QAccessible::Role role) {
    static const QList<QAccessible::Role> kRoles = {
        QAccessible::PushButton, QAccessible::CheckBox,     QAccessible::RadioButton,
        QAccessible::ComboBox,   QAccessible::EditableText, QAccessible::Slider,
        QAccessible::SpinBox,    QAccessible::ButtonMenu,   QAccessible::ButtonDropDown,
        QAccessible::List,       QAccessible::PageTab,      QAccessible::Link};
    return kRoles.contains(role);
}

// The shown interactive objects under `node` that have no name.
void Unnamed(QAccessibleInterface* node, const QString& where, QStringList& found) {
    if (!node || node->state().invisible)
        return;
    if (IsInteractive(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty())
        found << QStringLiteral("%1: %2 (role %3)")
                     .arg(where, node->object() ? node->object()->objectName() : QString())
                     .arg(node->role());
    for (int i = 0; i < node->childCount(); ++i)
        Unnamed(node->child(i), where, found);
}

QAccessibleInterface* Accessible(QWidget* window) {
    return QAccessible::queryAccessibleInterface(window);
}

// Runs `inspect` on the first visible top-level window of type T once it is
// up, then closes it with Escape.
template <class T> void WhenUp(const std::function<void(T&)>& inspect) {
    QTimer::singleShot(0, [inspect] {
        T* window = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
                    window = t;
            return window != nullptr;
        }));
        inspect(*window);
        QTest::keyClick(window, Qt::Key_Escape);
    });
}

TEST_F(AccessibilityTest, TheMainWindowNamesEveryControlOnEveryPage) {
    CMainWnd& window = Start({.real_pages = true});
    window.ShowAtStart(true);
    QAccessibleInterface* root = Accessible(&window);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->role(), QAccessible::Window);
    EXPECT_EQ(root->text(QAccessible::Name), "Gaming Mouse Settings");
    QStringList unnamed;
    for (const char* selector :
         {"key_btn", "performance_btn", "light_btn", "macro_btn", "gun_btn"}) {
        window.FindControl<QAbstractButton>(selector)->click();
        Unnamed(root, QLatin1String(selector), unnamed);
    }
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(u'\n').toStdString();
    // The page entries and the title bar's and profile bar's buttons are
    // reached from the keyboard too.
    for (const char* name :
         {"logo_btn", "skin_btn", "setting_btn", "min_btn", "exit_btn", "btn_add_profile",
          "btn_delete_profile", "btn_reset_profile", "btn_menu_profile", "gun_btn"})
        EXPECT_TRUE(window.FindControl(name)->focusPolicy() & Qt::ClickFocus) << name;
}

TEST_F(AccessibilityTest, DialogsSayWhatTheyAreAndNameTheirControls) {
    CMainWnd& window = Start();
    window.ShowAtStart(true);
    struct Seen {
        QAccessible::Role role{};
        QString name, description;
        QStringList unnamed;
    };
    const auto look = [](QWidget& dialog, const QString& where) {
        Seen seen;
        QAccessibleInterface* node = Accessible(&dialog);
        seen.role = node->role();
        seen.name = node->text(QAccessible::Name);
        seen.description = node->text(QAccessible::Description);
        Unnamed(node, where, seen.unnamed);
        return seen;
    };

    Seen box;
    WhenUp<CMsgWnd>([&](CMsgWnd& dialog) { box = look(dialog, "msg"); });
    CMsgWnd::MessageBox(&window, QLatin1String(kWarningTitleKey),
                        QStringLiteral("save_failed_text"));
    EXPECT_EQ(box.role, QAccessible::AlertMessage);
    EXPECT_EQ(box.name, "Warning");
    EXPECT_EQ(box.description, LangText("save_failed_text"));
    EXPECT_TRUE(box.unnamed.isEmpty()) << box.unnamed.join(u'\n').toStdString();

    Seen settings;
    WhenUp<CSettingWnd>([&](CSettingWnd& dialog) { settings = look(dialog, "settings"); });
    window.SendNotify(window.FindControl("setting_btn"), NotifyType::Click);
    EXPECT_EQ(settings.role, QAccessible::Dialog);
    EXPECT_EQ(settings.name, "Settings");
    EXPECT_TRUE(settings.unnamed.isEmpty()) << settings.unnamed.join(u'\n').toStdString();

    Seen picker;
    WhenUp<CSelectColorWnd>([&](CSelectColorWnd& dialog) { picker = look(dialog, "colour"); });
    std::uint32_t colour = 0x0000FF;
    PickColor(window, colour);
    EXPECT_EQ(picker.role, QAccessible::Dialog);
    EXPECT_FALSE(picker.name.isEmpty());
    EXPECT_TRUE(picker.unnamed.isEmpty()) << picker.unnamed.join(u'\n').toStdString();
}

} // namespace
} // namespace mousecfg::testing
