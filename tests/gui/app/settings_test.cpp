// The program's own settings: where they live, the settings dialog
// (language, start with the desktop, the tray notice), the themes of the
// "skin" button, and Qt's own texts in the chosen language.
#include "app/app_settings.h"
#include "app/setting_wnd.h"
#include "app_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QStyle>
#include <QTest>

namespace mousecfg::testing {
namespace {

// Reapplies the theme after each test and opens the settings dialog through the main window's
// button.
class SettingsTest : public AppFixture {
  protected:
    // The result of ApplyTheme is dropped; the call restores the theme a test may have switched
    // before the next test starts.
    void TearDown() override {
        (void)ApplyTheme(*qApp);
        AppFixture::TearDown();
    }

    // Opens the settings dialog with "setting_btn", lets `act` work on it and
    // returns whether OK stored it.
    void WithSettingsDialog(const std::function<void(CSettingWnd&)>& act) {
        // Queued before the click, so the callback runs once the dialog is up and acts on it from
        // there.
        QTimer::singleShot(0, [&] {
            CSettingWnd* dialog = nullptr;
            // Polls the top-level widgets until a visible CSettingWnd exists; a failed ASSERT
            // returns only from this lambda, so act is then skipped.
            ASSERT_TRUE(WaitFor([&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* d = qobject_cast<CSettingWnd*>(w); d && d->isVisible())
                        dialog = d;
                return dialog != nullptr;
            }));
            // Each caller ends by closing the dialog with OK, Cancel or Return.
            act(*dialog);
        });
        window_->SendNotify(window_->FindControl("setting_btn"), NotifyType::Click);
    }
    // A real mouse click, so the dialog handles it as user input.
    static void Press(CSettingWnd& dialog, const char* button) {
        QTest::mouseClick(dialog.FindControl(QLatin1String(button)), Qt::LeftButton);
    }
    // Returns null when no checkbox has that name.
    static QCheckBox* Check(CSettingWnd& dialog, const char* name) {
        return dialog.FindControl<QCheckBox>(QLatin1String(name));
    }
};

TEST_F(SettingsTest, TheDialogStoresLanguageAutostartAndNoticeInTheUsersConfig) {
    Start();
    const AppSettings settings;
    // The settings file sits under the test's home, at config/mousecfg/mousecfg.conf.
    EXPECT_EQ(QFileInfo(settings.FilePath()), QFileInfo(Path("config/mousecfg/mousecfg.conf")));
    // Autostart is off before the dialog is used.
    EXPECT_FALSE(AutostartEnabled());

    QStringList offered;
    WithSettingsDialog([&](CSettingWnd& dialog) {
        auto* languages = dialog.FindControl<QComboBox>("language_combo");
        for (int i = 0; i < languages->count(); ++i)
            offered << languages->itemText(i);
        EXPECT_TRUE(Check(dialog, "tray_notice_check")->isChecked());
        // Chosen by item data; the visible text of this item is "Deutsch".
        languages->setCurrentIndex(languages->findData("de"));
        Check(dialog, "autostart_check")->setChecked(true);
        Check(dialog, "tray_notice_check")->setChecked(false);
        Press(dialog, "ok_btn");
    });
    // Offered in this order: English first, then Deutsch.
    EXPECT_EQ(offered, (QStringList{"English", "Deutsch"}));
    EXPECT_EQ(AppSettings().Language(), "de");
    EXPECT_FALSE(AppSettings().TrayNotice());
    ASSERT_TRUE(AutostartEnabled());
    QFile entry(AutostartFile());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    // The entry starts the program with --tray and passes the test home through MOUSECFG_HOME.
    EXPECT_TRUE(text.contains(QCoreApplication::applicationFilePath() + " --tray"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("MOUSECFG_HOME=" + home_.path())) << text.toStdString();

    // Shown again as stored; Cancel keeps them, unticking removes the entry.
    WithSettingsDialog([&](CSettingWnd& dialog) {
        EXPECT_EQ(dialog.FindControl<QComboBox>("language_combo")->currentData(), "de");
        EXPECT_TRUE(Check(dialog, "autostart_check")->isChecked());
        EXPECT_FALSE(Check(dialog, "tray_notice_check")->isChecked());
        Check(dialog, "autostart_check")->setChecked(false);
        Press(dialog, "cancel_btn");
    });
    // Cancel kept the entry even though the box was unticked.
    EXPECT_TRUE(AutostartEnabled());
    WithSettingsDialog([&](CSettingWnd& dialog) {
        Check(dialog, "autostart_check")->setChecked(false);
        // Return acts as OK here: with the box unticked, the entry is removed.
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    EXPECT_FALSE(AutostartEnabled());
    EXPECT_TRUE(Asked().empty());
}

TEST_F(SettingsTest, MousecfgLangStillDecidesTheLanguage) {
    const QString folder = Path("Language");
    // Without the variable, "de" loads German; with MOUSECFG_LANG=en the same call loads English
    // and LanguageCode reports en.
    ASSERT_TRUE(LoadLanguage(folder, "de"));
    EXPECT_EQ(LangText("cancel_text"), "Abbrechen");
    qputenv("MOUSECFG_LANG", "en");
    ASSERT_TRUE(LoadLanguage(folder, "de"));
    EXPECT_EQ(LangText("cancel_text"), "Cancel");
    EXPECT_EQ(LanguageCode(), "en");

    Start();
    WithSettingsDialog([&](CSettingWnd& dialog) {
        // The combo is disabled and a hint names the variable and its value.
        EXPECT_FALSE(dialog.FindControl("language_combo")->isEnabled());
        EXPECT_EQ(ControlText(dialog.FindControl("language_hint")),
                  "MOUSECFG_LANG=en is set and decides the language.");
        Press(dialog, "ok_btn");
    });
    EXPECT_FALSE(AppSettings().FilePath().isEmpty());
    EXPECT_EQ(AppSettings().Language(), "en") << "the setting was left as it was";
    // Unset so the variable does not reach later tests.
    qunsetenv("MOUSECFG_LANG");
}

TEST_F(SettingsTest, AFailedWriteIsToldWithItsFile) {
    // A plain file where the settings folder belongs.
    QFile blocker(Path("config"));
    // An empty file named config stands where the settings folder must be created, so the write
    // fails.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Start();
    WithSettingsDialog([&](CSettingWnd& dialog) {
        Press(dialog, "ok_btn");
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays for another try";
        Press(dialog, "cancel_btn");
    });
    // Exactly one failure message, whose argument is the settings file's path.
    ASSERT_EQ(Asked(), std::vector<QString>{kSettingsFailedKey});
    EXPECT_EQ(dialogs_->said.back().args, QStringList{AppSettings().FilePath()});
}

TEST_F(SettingsTest, TheSkinButtonSwitchesThemesAndKeepsTheChoice) {
    ASSERT_TRUE(ApplyTheme(*qApp)); // as the program does before its window
    CMainWnd& window = Start();
    QWidget* root = window.Root();
    auto* add = window.FindControl<QPushButton>("btn_add_profile");
    const QString dark_sheet = root->styleSheet();
    // The icon's cache key changes when the theme puts in another icon.
    const qint64 dark_icon = add->icon().cacheKey();
    const QStyle* style = QApplication::style();
    window.SendNotify(window.FindControl("skin_btn"), NotifyType::Click);
    EXPECT_EQ(QApplication::style(), style) << "a new style would polish every widget again";
    EXPECT_EQ(QApplication::font(), ProgramFont());
    EXPECT_EQ(CurrentTheme(), "light");
    EXPECT_EQ(AppSettings().Theme(), "light");
    EXPECT_TRUE(root->styleSheet().contains("#eef0f4")) << "the frame's colour, exchanged";
    EXPECT_FALSE(root->styleSheet().contains("#121419"));
    EXPECT_NE(add->icon().cacheKey(), dark_icon);
    // Windows built later come in the light theme too.
    window_.reset();
    // A window built after the reset reads the stored theme.
    CMainWnd& again = Start();
    EXPECT_TRUE(again.Root()->styleSheet().contains("#eef0f4"));
    again.SendNotify(again.FindControl("skin_btn"), NotifyType::Click);
    EXPECT_EQ(CurrentTheme(), "dark");
    EXPECT_EQ(AppSettings().Theme(), "dark");
    // Switching back restores exactly the first dark sheet.
    EXPECT_EQ(again.Root()->styleSheet(), dark_sheet);
}

TEST_F(SettingsTest, ClosingTheWindowSaysOnceThatTheProgramKeepsRunning) {
    CMainWnd& window = Start();
    window.ShowAtStart(true);
    window.SendNotify(window.FindControl("exit_btn"), NotifyType::Click);
    EXPECT_FALSE(window.isVisible());
    // The first hide shows the notice in the tray.
    EXPECT_EQ(window.Tray().LastMessage(), LangText("tray_notice_text"));
    window_.reset();
    CMainWnd& later = Start(); // once means once, across starts
    later.ShowAtStart(true);
    later.close();
    // The second close shows no message.
    EXPECT_TRUE(later.Tray().LastMessage().isEmpty());
}

TEST(AutostartEntry, QuotesWhatTheDesktopWouldReadAsMore) {
    struct Case {
        const char* program;
        const char* home;
        const char* exec;
    };
    // A plain path stays unquoted; a space brings quotes; % is doubled and $ and " get
    // backslashes; a non-empty home adds env MOUSECFG_HOME="…"; an empty home adds nothing.
    const Case cases[] = {
        {"/opt/mousecfg/mousecfg", "", "Exec=/opt/mousecfg/mousecfg --tray"},
        {"/opt/my mouse/mousecfg", "", R"(Exec="/opt/my mouse/mousecfg" --tray)"},
        {"/opt/100%/a$b\"c", "", R"(Exec="/opt/100%%/a\\$b\\"c" --tray)"},
        {"/p/mousecfg", "/home/x/demo home",
         R"(Exec=env MOUSECFG_HOME="/home/x/demo home" /p/mousecfg --tray)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        // The newline in the name is written as a space, which keeps the Name line whole.
        const QString entry = AutostartEntry(c.program, c.home, "Mouse\nSettings");
        EXPECT_TRUE(entry.contains(QString(c.exec) + '\n')) << entry.toStdString();
        EXPECT_TRUE(entry.contains("Name=Mouse Settings\n"));
        EXPECT_TRUE(entry.startsWith("[Desktop Entry]\nType=Application\n"));
    }
}

// The file dialogs' own words come in the chosen language.
TEST(ToolkitTranslations, FileDialogsSpeakTheChosenLanguage) {
    struct Case {
        const char* code;
        const char* cancel;
    };
    for (const Case c : {Case{"de", "Abbrechen"}, Case{"en", "Cancel"}}) {
        ASSERT_TRUE(LoadToolkitTranslations(c.code)) << c.code;
        QFileDialog dialog;
        // Qt's own dialog, not the platform's, so findChild finds its button box.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), c.cancel);
    }
    // An unknown code fails, and the error names the missing qtbase_xx file.
    const Status missing = LoadToolkitTranslations("xx");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("qtbase_xx"), std::string::npos);
}

} // namespace
} // namespace mousecfg::testing
