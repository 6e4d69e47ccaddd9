// The profile bar: add, delete, rename, reset, import and export, each seen
// in the combo, the name box, the list and profile.bin.
#include "app/profile_bar.h"
#include "app_fixture.h"
#include "common/name_text.h"
#include "library/name_checks.h"
#include "model/store_files.h"
#include "uikit/controls.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QToolTip>

namespace mousecfg::testing {
namespace {

class ProfileBarTest : public AppFixture {
  protected:
    CMainWnd& StartBar() {
        CMainWnd& window = Start();
        combo_ = window.FindControl<QComboBox>("profile_combo");
        edit_ = window.FindControl<QLineEdit>("edit_profile_name");
        EXPECT_TRUE(combo_ && edit_);
        return window;
    }
    void Click(const char* name) {
        window_->SendNotify(window_->FindControl(name), NotifyType::Click);
    }
    void AddProfiles(int count) {
        for (int i = 0; i < count; ++i)
            Click("btn_add_profile");
    }
    void SelectRow(int row) { combo_->setCurrentIndex(row); }
    void Rename(const QString& text) {
        edit_->setText(text);
        window_->SendNotify(edit_, NotifyType::KillFocus);
    }

    QStringList ComboItems() const {
        QStringList items;
        for (int i = 0; i < combo_->count(); ++i)
            items << combo_->itemText(i);
        return items;
    }
    QStringList ListNames() const {
        QStringList names;
        for (const ProfileRecord& p : window_->Stores().profiles)
            names << QString::fromStdU16String(
                ReadName(std::span<const char16_t, kNameUnits>(p.profile_name)));
        return names;
    }
    // The names profile.bin holds now.
    QStringList SavedNames() const {
        window_->WaitForSaves();
        const LoadedStores saved = StoreFiles(Path("Data").toStdString()).LoadAll(3335, u"Profile");
        QStringList names;
        for (const ProfileRecord& p : saved.profiles)
            names << QString::fromStdU16String(
                ReadName(std::span<const char16_t, kNameUnits>(p.profile_name)));
        return names;
    }
    int Current() const { return window_->Stores().index.current_profile_index; }
    void ExpectShown(const QStringList& names, int current) {
        EXPECT_EQ(ListNames(), names);
        EXPECT_EQ(ComboItems(), names);
        EXPECT_EQ(Current(), current);
        EXPECT_EQ(combo_->currentIndex(), current);
        EXPECT_EQ(edit_->text(), names.value(current));
    }

    // A question that names the profile, says its verb and defaults to Cancel.
    static void ExpectDestructive(const MessageText& asked, const QString& name, const char* verb) {
        EXPECT_EQ(asked.args, QStringList{name});
        EXPECT_EQ(asked.confirm_key, verb);
        EXPECT_TRUE(asked.cancel_is_default);
    }

    QComboBox* combo_ = nullptr;
    QLineEdit* edit_ = nullptr;
};

TEST_F(ProfileBarTest, AddMakesTheNextFreeNameCurrentAndSavesIt) {
    StartBar();
    ExpectShown({"Profile1"}, 0);
    AddProfiles(1);
    ExpectShown({"Profile1", "Profile2"}, 1);
    // A third profile would be Profile3; one of that name exists already.
    Rename("Profile3");
    SelectRow(0);
    AddProfiles(1);
    ExpectShown({"Profile1", "Profile3", "Profile3_1"}, 2);
    EXPECT_EQ(SavedNames(), ListNames());
    EXPECT_EQ(edit_->maxLength(), 49);
    for (int row = 0; row < combo_->count(); ++row)
        EXPECT_EQ(combo_->view()->sizeHintForRow(row), kProfileItemHeight) << row;
}

TEST_F(ProfileBarTest, DeleteAsksAndSelectsTheNeighbour) {
    struct Case {
        const char* name;
        int deleted;
        QStringList left;
        int selected;
        int answer;
    };
    for (const Case& c : {Case{"first", 0, {"Profile2", "Profile3"}, 0, 1},
                          Case{"last", 2, {"Profile1", "Profile2"}, 1, 1},
                          Case{"middle", 1, {"Profile1", "Profile3"}, 1, 1},
                          Case{"declined", 1, {"Profile1", "Profile2", "Profile3"}, 1, 0}}) {
        SCOPED_TRACE(c.name);
        QFile::remove(Path("Data/profile.bin"));
        StartBar();
        AddProfiles(2);
        SelectRow(c.deleted);
        Asked().clear();
        dialogs_->answers = {c.answer};
        const int reloads = Page(PageId::Performance).reloads;
        const QString name = ComboItems().value(c.deleted);
        Click("btn_delete_profile");
        EXPECT_EQ(Asked(), std::vector<QString>{"delete_profile_text"});
        ExpectDestructive(dialogs_->said.back(), name, "delete_text");
        ExpectShown(c.left, c.selected);
        EXPECT_EQ(SavedNames(), c.left);
        EXPECT_EQ(Page(PageId::Performance).reloads > reloads, c.answer == 1);
        window_.reset();
    }
}

TEST_F(ProfileBarTest, TheLastProfileCannotBeDeleted) {
    StartBar();
    dialogs_->answers = {1};
    Click("btn_delete_profile");
    EXPECT_TRUE(Asked().empty());
    ExpectShown({"Profile1"}, 0);
}

TEST_F(ProfileBarTest, RenameStoresNewNamesOnlyAndRefusesClashes) {
    StartBar();
    AddProfiles(1); // Profile2 is current
    struct Case {
        const char* typed;
        QStringList names;
        const char* shown;
        std::vector<QString> told; // why a name was refused
    };
    for (const Case& c :
         {Case{"PROFILE2", {"Profile1", "Profile2"}, "PROFILE2", {}}, // case only: not stored
          Case{"profile1", {"Profile1", "Profile2"}, "Profile2", {kNameTakenKey}},
          Case{"", {"Profile1", "Profile2"}, "Profile2", {kNoNameKey}},
          Case{"Two\tWords", {"Profile1", "Profile2"}, "Profile2", {kNameInvalidKey}},
          Case{"Sniper", {"Profile1", "Sniper"}, "Sniper", {}}}) {
        SCOPED_TRACE(c.typed);
        Asked().clear();
        Rename(c.typed);
        EXPECT_EQ(ListNames(), c.names);
        EXPECT_EQ(ComboItems(), c.names);
        EXPECT_EQ(edit_->text(), c.shown);
        EXPECT_EQ(SavedNames(), c.names);
        EXPECT_EQ(Asked(), c.told);
    }
}

// The name box holds 49 characters and says so when more are typed; a name
// too wide for the combo is cut there with "…" and shown whole as a tip.
TEST_F(ProfileBarTest, LongNamesAreHeldToTheLimitAndShownWhole) {
    StartBar().ShowAtStart(true);
    edit_->setFocus();
    edit_->selectAll();
    QTest::keyClicks(edit_, QString(50, u'W'));
    EXPECT_EQ(edit_->text(), QString(49, u'W'));
    EXPECT_EQ(QToolTip::text(), "A name has at most 49 characters.");
    QTest::keyClick(edit_, Qt::Key_Return);
    EXPECT_EQ(ComboItems(), QStringList{QString(49, u'W')});
    auto* combo = qobject_cast<CComboBox*>(combo_);
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->ShownText().endsWith(u'…')) << combo->ShownText().toStdString();
    EXPECT_LT(combo->ShownText().size(), 49);
    EXPECT_EQ(combo->itemData(0, Qt::ToolTipRole).toString(), QString(49, u'W'));
    Rename("Short");
    EXPECT_EQ(combo->ShownText(), "Short");
    EXPECT_EQ(combo->itemData(0, Qt::ToolTipRole).toString(), "Short");
}

// The name box loses the focus to whatever is clicked next, so a name typed
// and then applied is stored before the download starts.
TEST_F(ProfileBarTest, ClickingAButtonAfterTypingStoresTheNameFirst) {
    StartBar().ShowAtStart(true);
    window_->activateWindow();
    edit_->setFocus();
    ASSERT_TRUE(WaitFor([&] { return edit_->hasFocus(); }));
    edit_->selectAll();
    QTest::keyClicks(edit_, "Arena");
    QTest::mouseClick(window_->FindControl("btn_apply"), Qt::LeftButton);
    EXPECT_EQ(ListNames(), QStringList{"Arena"});
    EXPECT_EQ(ComboItems(), QStringList{"Arena"});
    ASSERT_TRUE(WaitFor([&] { return !window_->DownloadRunning(); }, 20000));
    EXPECT_EQ(SavedNames(), QStringList{"Arena"});
}

TEST_F(ProfileBarTest, ResetKeepsTheNameAndSendsTheFactorySettings) {
    StartBar();
    Rename("Work");
    window_->CurrentProfile().dpi_stage_index = 5;
    window_->CurrentProfile().report_rate_index = 0;
    const int reloads = Page(PageId::Light).reloads;
    dialogs_->answers = {0, 1};
    Click("btn_reset_profile"); // declined
    EXPECT_EQ(window_->CurrentProfile().dpi_stage_index, 5);
    Click("btn_reset_profile");
    EXPECT_EQ(Asked(), (std::vector<QString>{"reset_profile_text", "reset_profile_text"}));
    ExpectDestructive(dialogs_->said.back(), "Work", "reset_text");
    EXPECT_EQ(Page(PageId::Light).reloads, reloads + 1);
    ProfileRecord expected = window_->Description().DefaultProfile();
    WriteName(expected.profile_name, u"Work");
    EXPECT_EQ(std::memcmp(&window_->CurrentProfile(), &expected, sizeof expected), 0);
    ASSERT_TRUE(WaitFor([&] { return !window_->DownloadRunning(); }, 20000));
    EXPECT_EQ(CountCalls("SET 08aaccee"), 1); // the download's closing frame
    EXPECT_EQ(SavedNames(), QStringList{"Work"});
}

TEST_F(ProfileBarTest, ImportTakesWholeRecordsOnlyAndExportWritesTheRecord) {
    StartBar();
    // Export the current profile, then import it twice: Profile1_1, Profile1_2.
    dialogs_->files = {Path("mine.pbin"), Path("mine.pbin"), Path("mine.pbin")};
    window_->CurrentProfile().dpi_value[0] = 77;
    SendAppMessage(kMsgMenuCommand, 0, 0, "export_profile");
    QFile exported(Path("mine.pbin"));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QByteArray bytes = exported.readAll();
    ASSERT_EQ(bytes.size(), static_cast<qsizetype>(sizeof(ProfileRecord)));
    EXPECT_EQ(std::memcmp(bytes.constData(), &window_->CurrentProfile(), sizeof(ProfileRecord)), 0);
    SendAppMessage(kMsgMenuCommand, 0, 0, "import_profile");
    SendAppMessage(kMsgMenuCommand, 0, 0, "Import_Profile");
    ExpectShown({"Profile1", "Profile1_1", "Profile1_2"}, 2);
    EXPECT_EQ(window_->CurrentProfile().dpi_value[0], 77);
    EXPECT_TRUE(Asked().empty());
    // Every dialog offered .pbin files, saving as .pbin, from the documents
    // folder; saving offers the profile's name.
    ASSERT_EQ(dialogs_->filters.size(), 3u);
    for (std::size_t i = 0; i < dialogs_->filters.size(); ++i) {
        EXPECT_EQ(dialogs_->filters[i].description, "Profile Data");
        EXPECT_EQ(dialogs_->filters[i].patterns, "*.pbin;*.PBIN");
        EXPECT_EQ(dialogs_->filters[i].default_suffix, "pbin");
    }
    EXPECT_EQ(dialogs_->folders,
              (std::vector<QString>{QDir(DocumentsFolder()).filePath("Profile1.pbin"),
                                    DocumentsFolder(), DocumentsFolder()}));

    // A file one byte short, and one byte long, is refused and said so.
    for (const qsizetype size : {bytes.size() - 1, bytes.size() + 1}) {
        QFile wrong(Path("wrong.pbin"));
        ASSERT_TRUE(wrong.open(QIODevice::WriteOnly | QIODevice::Truncate));
        wrong.write(QByteArray(size, '\0'));
        wrong.close();
        Asked().clear();
        dialogs_->files = {Path("wrong.pbin")};
        SendAppMessage(kMsgMenuCommand, 0, 0, "import_profile");
        EXPECT_EQ(Asked(), std::vector<QString>{kImportFailedKey});
        EXPECT_EQ(dialogs_->said.back().args,
                  (QStringList{"wrong.pbin", QLocale().toString(size), QLocale().toString(59088)}));
        ExpectShown({"Profile1", "Profile1_1", "Profile1_2"}, 2);
    }
    // A file that cannot be read at all is named too.
    dialogs_->files = {Path("gone.pbin")};
    SendAppMessage(kMsgMenuCommand, 0, 0, "import_profile");
    EXPECT_EQ(dialogs_->said.back(),
              (MessageText{kWarningTitleKey, kImportUnreadableKey, {"gone.pbin"}}));
    // A list that cannot be saved is told as that.
    Asked().clear();
    window_->WaitForSaves(); // saves run on the store writer's thread
    QFile::remove(Path("Data/profile.bin"));
    ASSERT_TRUE(QDir(Path("Data")).mkdir("profile.bin"));
    dialogs_->files = {Path("mine.pbin")};
    SendAppMessage(kMsgMenuCommand, 0, 0, "import_profile");
    window_->WaitForSaves();
    EXPECT_TRUE(WaitFor([&] { return !Asked().empty(); })); // the failure comes back as a message
    EXPECT_EQ(Asked(), std::vector<QString>{kSaveFailedKey});
    // Saves run behind the window: the import stays in the list, the old file
    // is untouched, and the next save writes it.
    ExpectShown({"Profile1", "Profile1_1", "Profile1_2", "Profile1_3"}, 3);
    ASSERT_TRUE(QDir(Path("Data")).rmdir("profile.bin"));
    // Cancelled dialogs change nothing.
    SendAppMessage(kMsgMenuCommand, 0, 0, "import_profile");
    SendAppMessage(kMsgMenuCommand, 0, 0, "export_profile");
    EXPECT_EQ(window_->Stores().profiles.size(), 4u);
    // A file that cannot be written is reported.
    Asked().clear();
    dialogs_->files = {Path("no/such/folder/x.pbin")};
    SendAppMessage(kMsgMenuCommand, 0, 0, "export_profile");
    EXPECT_EQ(Asked(), std::vector<QString>{kExportFailedKey});
    EXPECT_EQ(dialogs_->said.back().args, QStringList{"x.pbin"});
    // The program's own store is never an export's target.
    Asked().clear();
    const QStringList saved = SavedNames();
    dialogs_->files = {Path("Data/profile.bin")};
    SendAppMessage(kMsgMenuCommand, 0, 0, "export_profile");
    EXPECT_EQ(Asked(), std::vector<QString>{kExportRefusedKey});
    EXPECT_EQ(dialogs_->said.back().args, QStringList{"profile.bin"});
    EXPECT_EQ(SavedNames(), saved);
}

TEST(ProfileFileNames, OfferedNamesAreSafeForFileSystems) {
    struct Case {
        const char* name;
        const char* file;
    };
    for (const Case& c : {Case{"Work", "Work.pbin"}, Case{"a/b\\c:d*e?", "a_b_c_d_e_.pbin"},
                          Case{" .hidden ", "_.hidden.pbin"}, Case{"Tab\tStop", "Tab_Stop.pbin"},
                          Case{"", "_.pbin"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileNameFor(QString::fromUtf8(c.name), ProfileFileFilter()), c.file);
    }
}

} // namespace
} // namespace mousecfg::testing
