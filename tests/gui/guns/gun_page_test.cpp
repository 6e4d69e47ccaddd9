// The gun page through its real widgets: what it shows, fields and arrows
// stored in gun.bin and in the buttons that use the gun, locked guns never
// written, the bullet count, the folder and gun operations with the name
// dialog, imports and exports, and the pattern drawn beside the rows.

#include "guns/gun_fixture.h"
#include "uikit/language.h"
#include "uikit/menu_wnd.h"

#include <QComboBox>
#include <QMouseEvent>
#include <cstring>

namespace mousecfg::testing {
namespace {

using GunPage = GunPageFixture;

// Drives the gun page through its widgets on GunPageFixture. Selecting a list row loads that gun
// into the bullet rows. Edits are corrected while typing and, on KillFocus, written to gun.bin and
// to the buttons using the gun, with a refresh request and a profile save; locked guns only change
// the display. Folder and gun commands go through the name dialog, and confirmations and file
// choices come from dialogs_->answers and dialogs_->files, queued before each command and consumed
// in order. The plot draws a running path of the bullets and shares a hot mark with the rows.
TEST_F(GunPage, ListsFoldersAndGunsAndShowsTheSelectedGun) {
    auto* folders = Find<QComboBox>(QStringLiteral("gun_combo"));
    ASSERT_EQ(folders->count(), 2);
    EXPECT_EQ(folders->itemText(1), QStringLiteral("Pistols"));
    EXPECT_EQ(folders->currentIndex(), 0);
    // Folder items are 25 px high and list rows 30 px.
    EXPECT_EQ(folders->itemData(1, Qt::SizeHintRole).toSize().height(), 25);
    ASSERT_EQ(List()->count(), 2);
    EXPECT_EQ(List()->RowText(0), QStringLiteral("ak"));
    EXPECT_EQ(List()->item(0)->sizeHint().height(), 30);
    EXPECT_TRUE(List()->RowImage(0).isEmpty());
    EXPECT_TRUE(List()->RowImage(1).contains(QStringLiteral("skins/lock.png")));
    EXPECT_EQ(VisibleRows(), 0); // nothing selected yet
    EXPECT_EQ(page_.Plot()->Showing(), CGunPlot::Shows::kNothing);

    SelectRow(0);
    EXPECT_EQ(VisibleRows(), 3);
    // The count combo index is the bullet count minus one: index 2 means three bullets, 0 means
    // one and 29 means thirty.
    EXPECT_EQ(Find<QComboBox>(QStringLiteral("zidan_combo"))->currentIndex(), 2);
    EXPECT_EQ(Field("x", 2)->text(), QStringLiteral("-3"));
    EXPECT_EQ(Field("delay", 3)->text(), QStringLiteral("40"));
    EXPECT_EQ(Find<QLineEdit>(QStringLiteral("edit_gun_name"))->text(), QStringLiteral("ak"));
    EXPECT_EQ(page_.Plot()->Showing(), CGunPlot::Shows::kPattern);
    // The path has one more point than there are bullets, and point 3's y of 15 is the running sum
    // 5 + 4 + 6.
    ASSERT_EQ(page_.Plot()->Path().size(), 4u);
    EXPECT_EQ(page_.Plot()->Path()[3].y, 15);

    // A locked gun is shown cleared: its bullets never reach the fields.
    SelectRow(1);
    EXPECT_EQ(VisibleRows(), 0);
    EXPECT_EQ(Find<QComboBox>(QStringLiteral("zidan_combo"))->currentText(), QString());
    EXPECT_EQ(Field("x", 1)->text(), QStringLiteral("0"));
    // A cleared row shows x 0 and the minimum delay 10.
    EXPECT_EQ(Field("delay", 1)->text(), QStringLiteral("10"));
    EXPECT_TRUE(Find<QLineEdit>(QStringLiteral("edit_gun_name"))->text().isEmpty());
    EXPECT_EQ(page_.Plot()->Showing(), CGunPlot::Shows::kLocked);

    // setCurrentIndex emits the change signal just as a user's pick would.
    folders->setCurrentIndex(1); // as the user picks it
    ASSERT_EQ(List()->count(), 1);
    // ListRows holds library indices, so p1 appears as 4.
    EXPECT_EQ(page_.ListRows(), std::vector<std::size_t>{4});
    EXPECT_FALSE(page_.Editor().Gun());
}

TEST_F(GunPage, FieldsAndArrowsReachGunBinAndTheButtonThatUsesTheGun) {
    SelectRow(0);
    QLineEdit* x = Field("x", 1);
    x->clear();
    QTest::keyClicks(x, QStringLiteral("300"));
    EXPECT_EQ(x->text(), QStringLiteral("127")); // corrected while typing
    EXPECT_EQ(StoredGuns()[1].bullets[0].x, 2);  // stored only when left
    host_.SendNotify(x, NotifyType::KillFocus);
    EXPECT_EQ(StoredGuns()[1].bullets[0].x, 127);

    struct Case {
        const char* kind;
        int row;
        const char* typed;
        const char* shown;
    };
    // y −500 becomes −127, delay 5 is raised to 10 and 2000 lowered to 1270, and "a1" loses the
    // letter.
    for (const Case& c : {Case{"y", 2, "-500", "-127"}, Case{"delay", 1, "5", "10"},
                          Case{"delay", 2, "2000", "1270"}, Case{"x", 3, "a1", "1"}}) {
        TypeAndLeave(Field(c.kind, c.row), QLatin1String(c.typed));
        EXPECT_EQ(Field(c.kind, c.row)->text(), QLatin1String(c.shown)) << c.kind << c.typed;
    }
    Click(QStringLiteral("zidan_x_down_btn_2")); // -3 -> -2: down adds on x
    Click(QStringLiteral("zidan_y_up_btn_3"));   // 6 -> 7
    // A typed 2 is raised to 10, yet ten presses of the down arrow take the delay down to 1, below
    // the typed minimum.
    TypeAndLeave(Field("delay", 3), QStringLiteral("2"));
    EXPECT_EQ(Field("delay", 3)->text(), QStringLiteral("10"));
    for (int press = 0; press < 10; ++press)
        Click(QStringLiteral("zidan_delay_down_btn_3"));
    EXPECT_EQ(Field("delay", 3)->text(), QStringLiteral("1"));
    // The x value of row 3 goes from 1 to 2.
    QTest::keyClick(Field("x", 3), Qt::Key_Up); // Up steps like the "+" arrow

    const GunRecord stored = StoredGuns()[1];
    const GunBullet expected[] = {
        {127, 5, {0, 0}, 10}, {-2, -127, {0, 0}, 1270}, {2, 7, {0, 0}, 1}};
    EXPECT_EQ(std::memcmp(stored.bullets, expected, sizeof expected), 0);
    // The in-memory record must equal the stored one byte for byte.
    EXPECT_EQ(std::memcmp(&context_.stores.guns[1], &stored, sizeof stored), 0);
    const ButtonEntry& button = Entry(1, 16);
    EXPECT_EQ(std::memcmp(button.gun_steps, stored.bullets, sizeof button.gun_steps), 0);
    EXPECT_GT(context_.refreshes, 0);
    EXPECT_GT(context_.profile_saves, 0);
    const auto saved = context_.store.PathOf("profile.bin");
    std::ifstream file(saved, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    const ProfileList profiles = RecordsFromBytes<ProfileRecord>(bytes);
    EXPECT_EQ(std::memcmp(profiles[1].buttons[16].gun_steps, stored.bullets, 36), 0);
    // The pattern follows every change.
    EXPECT_EQ(page_.Plot()->Path()[3].x, 127 - 2 + 2);
}

// Index 0 leaves one row, one stored bullet, event_count 1 on the linked button and a two-point
// path; index 29 gives thirty rows.
TEST_F(GunPage, BulletCountShowsTheRowsAndIsStored) {
    SelectRow(0);
    auto* count = Find<QComboBox>(QStringLiteral("zidan_combo"));
    count->setCurrentIndex(0);
    EXPECT_EQ(VisibleRows(), 1);
    EXPECT_EQ(StoredGuns()[1].bullet_count, 1);
    EXPECT_EQ(Entry(1, 16).event_count, 1);
    EXPECT_EQ(page_.Plot()->Path().size(), 2u);
    count->setCurrentIndex(29);
    EXPECT_EQ(VisibleRows(), 30);
    EXPECT_EQ(StoredGuns()[1].bullet_count, 30);
}

// On the locked gun the rows, arrows and fields all respond on screen, yet gun.bin, profile 0's
// button 3 and the refresh count stay untouched.
TEST_F(GunPage, ALockedGunChangesOnlyTheDisplay) {
    const auto before = StoredGuns();
    const ButtonEntry entry = Entry(0, 3);
    SelectRow(1);
    Find<QComboBox>(QStringLiteral("zidan_combo"))->setCurrentIndex(3);
    EXPECT_EQ(VisibleRows(), 4);
    Click(QStringLiteral("zidan_y_up_btn_1"));
    EXPECT_EQ(Field("y", 1)->text(), QStringLiteral("1"));
    TypeAndLeave(Field("x", 2), QStringLiteral("50"));
    const auto after = StoredGuns();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(std::memcmp(after.data(), before.data(), after.size() * sizeof(GunRecord)), 0);
    EXPECT_EQ(std::memcmp(&Entry(0, 3), &entry, sizeof entry), 0);
    EXPECT_EQ(context_.refreshes, 0);
    EXPECT_EQ(page_.Plot()->Showing(), CGunPlot::Shows::kLocked);
}

TEST_F(GunPage, FoldersAndGunsAreAddedRenamedAndDeleted) {
    // "SMG s" becomes "SMGs"; the new folder becomes current at index 2 and is empty.
    AnswerName(QStringLiteral("SMG s"));
    Click(QStringLiteral("btn_add_gun_floder"));
    EXPECT_EQ(page_.FolderNames().back(), u"SMGs");
    EXPECT_EQ(page_.CurrentFolder(), 2);
    EXPECT_EQ(List()->count(), 0);

    AnswerName(QStringLiteral("mp5"));
    Click(QStringLiteral("btn_add_gun"));
    ASSERT_EQ(List()->count(), 1);
    // A new gun starts with 30 bullets of y 0 and delay 10.
    EXPECT_EQ(VisibleRows(), 30);
    EXPECT_EQ(Field("y", 30)->text(), QStringLiteral("0"));
    EXPECT_EQ(Field("delay", 30)->text(), QStringLiteral("10"));
    EXPECT_EQ(StoredGuns().back().bullet_count, 30);

    // Typing a name into the page's name field and leaving it asks for the
    // rename with that name.
    QString offered;
    WhenNameDialogUp([&](CGunNameWnd& dialog) {
        offered = dialog.FindControl<QLineEdit>(QStringLiteral("edit_name"))->text();
        QTest::mouseClick(dialog.FindControl(QStringLiteral("ok_btn")), Qt::LeftButton);
    });
    // Leaving the name field opens the rename dialog with the typed text, its space already
    // dropped.
    TypeAndLeave(Find<QLineEdit>(QStringLiteral("edit_gun_name")), QStringLiteral("mp 7"));
    EXPECT_EQ(offered, QStringLiteral("mp7"));
    EXPECT_EQ(List()->RowText(0), QStringLiteral("mp7"));
    EXPECT_EQ(ReadName(StoredGuns().back().gun_name), u"mp7");

    AnswerName(QStringLiteral("rifles")); // taken: refused, then cancelled below
    WhenNameDialogUp([](CGunNameWnd& dialog) {
        QTest::mouseClick(dialog.FindControl(QStringLiteral("cancel_btn")), Qt::LeftButton);
    });
    page_.HandleMenuCommand(QStringLiteral("rename_gun_dir"));

    // Answer 1 confirms the delete question.
    dialogs_->answers = {1};
    Click(QStringLiteral("btn_delete_gun"));
    EXPECT_EQ(List()->count(), 0);
    EXPECT_FALSE(page_.Editor().Gun());
    EXPECT_EQ(VisibleRows(), 0);

    // Deleting a gun a button uses withdraws it there.
    Find<QComboBox>(QStringLiteral("gun_combo"))->setCurrentIndex(0);
    SelectRow(0);
    dialogs_->answers = {1};
    Click(QStringLiteral("btn_delete_gun"));
    // The button that used ak gets action 25 once ak is gone.
    EXPECT_EQ(Entry(1, 16).action_id, 25);
    // Removing ak moves vault from index 2 to 1, and it stays selected.
    EXPECT_EQ(page_.ListRows(), std::vector<std::size_t>{1}); // vault, one place up
    EXPECT_EQ(page_.Editor().Gun(), 1u);

    dialogs_->answers = {1};
    // Deleting Rifles leaves Pistols and SMGs, and Pistols becomes current. The count check shows
    // the refused rename above was told only once.
    Click(QStringLiteral("btn_delete_gun_floder"));
    EXPECT_EQ(page_.FolderNames(), (std::vector<std::u16string>{u"Pistols", u"SMGs"}));
    EXPECT_EQ(page_.CurrentFolder(), 0);
    EXPECT_EQ(List()->RowText(0), QStringLiteral("p1"));
    EXPECT_EQ(std::count(dialogs_->asked.begin(), dialogs_->asked.end(),
                         QStringLiteral("same_macro_dir_text")),
              1);
}

TEST_F(GunPage, AFailedSaveIsToldAndThePageShowsWhatIsStored) {
    SelectRow(0);
    const auto data = home_path() / "Data";
    std::filesystem::rename(data, home_path() / "Data.moved");
    // With a plain file in place of the Data folder, every save fails.
    std::ofstream(data).put('x'); // a file where the folder was: nothing can be saved
    TypeAndLeave(Field("x", 1), QStringLiteral("9"));
    EXPECT_EQ(context_.save_failures, 1);
    // The page reports the failure once and shows the stored 2 again; memory and the selection are
    // unchanged.
    EXPECT_EQ(Field("x", 1)->text(), QStringLiteral("2"));
    EXPECT_EQ(context_.stores.guns[1].bullets[0].x, 2);
    EXPECT_EQ(page_.Editor().Gun(), 1u);
    EXPECT_EQ(List()->currentRow(), 0);
}

TEST_F(GunPage, ImportsAndExportsThroughTheMenus) {
    // Both menus hold their four commands.
    for (const auto& [button, items] :
         {std::pair{"btn_menu_gun",
                    QStringList{"rename_gun", "import_gun", "export_gun", "export_pw_gun"}},
          std::pair{"btn_menu_gun_floder", QStringList{"rename_gun_dir", "import_gun_dir",
                                                       "export_gun_dir", "export_pw_gun_dir"}}}) {
        Click(QLatin1String(button));
        ASSERT_NE(CMenuWnd::Current(), nullptr) << button;
        for (const QString& item : items)
            EXPECT_NE(CMenuWnd::Current()->FindItem(item), nullptr) << item.toStdString();
        CMenuWnd::CloseCurrent();
    }
    SelectRow(0);
    const QString ak = DataFile(QStringLiteral("ak.gbin"));
    const QString locked = DataFile(QStringLiteral("locked.gbin"));
    // The first file is used by export_gun and the second by export_pw_gun.
    dialogs_->files = {ak, locked};
    page_.HandleMenuCommand(QStringLiteral("export_gun"));
    page_.HandleMenuCommand(QStringLiteral("export_pw_gun"));
    EXPECT_EQ(dialogs_->filters.back().patterns, QStringLiteral("*.gbin;*.GBIN"));
    // Exporting as locked leaves the library gun unlocked.
    EXPECT_EQ(context_.stores.guns[1].locked, 0);

    // Importing ak twice next to the existing ak gives ak_1 and ak_2. The locked file keeps its
    // lock picture and ends up selected, which makes five rows: ak, vault, ak_1, ak_2, locked.
    dialogs_->files = {ak, ak, locked};
    for (int i = 0; i < 3; ++i)
        page_.HandleMenuCommand(QStringLiteral("import_gun"));
    ASSERT_EQ(List()->count(), 5);
    EXPECT_EQ(List()->RowText(2), QStringLiteral("ak_1"));
    EXPECT_EQ(List()->RowText(3), QStringLiteral("ak_2"));
    EXPECT_EQ(List()->RowText(4), QStringLiteral("locked"));
    EXPECT_TRUE(List()->RowImage(4).contains(QStringLiteral("lock.png")));
    EXPECT_EQ(List()->currentRow(), 4);

    // The exported folder imports as rifles_1 because Rifles exists; it becomes current and holds
    // the same five guns.
    const QString folder = DataFile(QStringLiteral("rifles.gbins"));
    dialogs_->files = {folder, folder};
    page_.HandleMenuCommand(QStringLiteral("export_gun_dir"));
    page_.HandleMenuCommand(QStringLiteral("import_gun_dir"));
    EXPECT_EQ(page_.FolderNames().back(), u"rifles_1");
    EXPECT_EQ(page_.CurrentFolder(), 2);
    EXPECT_EQ(List()->count(), 5);

    // A five-byte file is refused with import_gun_failed_text, and the library keeps its size.
    QFile bad(DataFile(QStringLiteral("bad.gbin")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("short");
    bad.close();
    const auto guns_before = context_.stores.guns.size();
    dialogs_->files = {bad.fileName()};
    page_.HandleMenuCommand(QStringLiteral("import_gun"));
    EXPECT_EQ(dialogs_->asked.back(), QStringLiteral("import_gun_failed_text"));
    EXPECT_EQ(context_.stores.guns.size(), guns_before);
}

TEST_F(GunPage, RowsAndPointsMarkEachOther) {
    SelectRow(0);
    CGunPlot* plot = page_.Plot();
    // The plot is given a size so that point positions are defined without a shown window.
    plot->resize(140, 320);
    const QPointF at = plot->PointPosition(1);
    QMouseEvent move(QEvent::MouseMove, at, plot->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(plot, &move);
    EXPECT_EQ(plot->HotRow(), 1);
    EXPECT_EQ(Row(2)->property("hot").toBool(), true);
    // The tip arguments match the first two bullets of ak: 2, −1 (2 − 3), 9 (5 + 4), the delay 20,
    // and 50 (30 + 20).
    EXPECT_EQ(plot->PointTip(1),
              LangText(QStringLiteral("gun_point_tip_text")).arg(2).arg(-1).arg(9).arg(20).arg(50));
    QEvent enter(QEvent::Enter);
    // Entering row 3 moves the hot mark to index 2 and clears row 2's mark.
    QCoreApplication::sendEvent(Row(3), &enter);
    EXPECT_EQ(plot->HotRow(), 2);
    EXPECT_EQ(Row(2)->property("hot").toBool(), false);
    EXPECT_EQ(Row(3)->property("hot").toBool(), true);
}

} // namespace
} // namespace mousecfg::testing
