// The kit's own controls: list rows from an item skin with labels found by
// name, row and control pictures, colours, and the layers that start hidden.

#include "support/kit_fixture.h"
#include "uikit/color_palette.h"
#include "uikit/controls.h"
#include "uikit/skin_image.h"
#include "uikit/skin_list.h"
#include "uikit/skin_loader.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPixmapCache>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace mousecfg {
namespace {

TEST(Controls, ListRowsFromAnItemSkinHaveTheirLabelsByName) {
    testing::UseTestSkins();
    CList list;
    auto row = list.AddSkinRow(QStringLiteral("macrolistitem.xml"));
    ASSERT_TRUE(row.ok()) << row.error();
    for (const char* name : {"key", "action", "delay"})
        EXPECT_NE(list.RowControl<QLabel>(*row, QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(list.RowControl(*row, QStringLiteral("no_such_label")), nullptr);
    EXPECT_EQ(list.RowControl(7, QStringLiteral("key")), nullptr) << "a row that does not exist";
    EXPECT_EQ(list.item(*row)->sizeHint().height(), 30);

    EXPECT_FALSE(list.AddSkinRow(QStringLiteral("nosuchitem.xml")).ok());
    EXPECT_EQ(list.count(), 1);
}

TEST(Controls, RowAndControlPicturesComeFromTheSkinFolder) {
    testing::UseTestSkins();
    CList list;
    const int row = list.AddTextRow(QStringLiteral("Reload"), 30);
    list.SetRowImage(row, QStringLiteral("res='skins/lock.png' dest='250,0,280,30'"));
    EXPECT_EQ(list.RowImage(row), QStringLiteral("res='skins/lock.png' dest='250,0,280,30'"));

    auto image = ParseImageAttr(list.RowImage(row));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->file, QStringLiteral("skins/lock.png"));
    EXPECT_EQ(image->dest, QRect(250, 0, 30, 30));
    EXPECT_FALSE(SkinPixmap(image->file).isNull());
    EXPECT_EQ(ParseImageAttr(QStringLiteral("skins/move.png"))->dest, std::nullopt);
    EXPECT_FALSE(ParseImageAttr(QStringLiteral("res='x.png' dest='1,2,3'")).has_value());
    EXPECT_FALSE(ParseImageAttr(QString()).has_value());
    // Pairs are found among other text, with spaces around "=".
    image = ParseImageAttr(QStringLiteral("x; dest = '1,2,3,4' fade= '1' res ='a b.png' dest"));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->dest, QRect(1, 2, 2, 2));
    EXPECT_EQ(image->file, QStringLiteral("a b.png"));

    // A label with a picture behind its text paints it where dest says.
    QLabel label;
    label.resize(40, 30);
    SetBkImage(&label, QStringLiteral("res='skins/lock.png' dest='5,0,35,30'"));
    const QImage painted = label.grab().toImage();
    EXPECT_NE(painted.pixelColor(20, 20).alpha(), 0);
    EXPECT_EQ(painted.pixelColor(1, 1), label.palette().color(QPalette::Window))
        << "outside dest nothing is painted";
}

// Pictures are read by the type their extension names, one misnamed still
// reads, and what is no picture gives none; an icon keeps only the sizes asked.
TEST(Controls, PicturesAreReadByTheirNames) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage red(8, 6, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const auto file = [&](const char* name) { return folder.filePath(QLatin1String(name)); };
    ASSERT_TRUE(red.save(file("red.png"), "PNG"));
    ASSERT_TRUE(red.save(file("png_named.svg"), "PNG"));
    QFile garbage(file("garbage.png"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a picture");
    garbage.close();
    const struct {
        const char* name;
        bool reads;
    } cases[] = {
        {"red.png", true}, {"png_named.svg", true}, {"garbage.png", false}, {"missing.png", false}};
    for (const auto& c : cases) {
        const QImage image = ReadPicture(file(c.name));
        EXPECT_EQ(!image.isNull(), c.reads) << c.name;
        if (c.reads) {
            EXPECT_EQ(image.size(), QSize(8, 6)) << c.name;
        }
    }
    const QIcon icon = SizedIcon(file("red.png"), {16, 32});
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 12}, {32, 24}}));
    EXPECT_TRUE(SizedIcon(file("missing.png"), {16}).isNull());
}

// A skin's "bkimage" picture is painted behind its control, and its file is
// read only when the control is first painted.
TEST(Controls, ASkinPictureIsReadWhenFirstPainted) {
    testing::UseTestSkins();
    QPixmapCache::clear();
    QWidget host;
    auto root = LoadSkin(QStringLiteral("picturedemo.xml"), &host);
    ASSERT_TRUE(root.ok()) << root.error();
    auto* picture = (*root)->findChild<QLabel*>(QStringLiteral("picture"));
    ASSERT_NE(picture, nullptr);
    const QString file = FindSkinFile(QStringLiteral("skins/lock.png"));
    QPixmap cached;
    EXPECT_FALSE(QPixmapCache::find(file, &cached)) << "read before it was needed";
    const QImage painted = picture->grab().toImage();
    EXPECT_TRUE(QPixmapCache::find(file, &cached));
    QLabel plain;
    plain.resize(picture->size());
    EXPECT_NE(painted, plain.grab().toImage()) << "the picture is painted";
}

TEST(Controls, ColoursAndStartingStates) {
    CColorButton button;
    SetBkColor(&button, 0xFF00FF00);
    EXPECT_EQ(button.Color(), 0xFF00FF00u);
    EXPECT_EQ(BkColor(&button), 0xFF00FF00u);
    QLabel preview;
    SetBkColor(&preview, 0xFF102030);
    EXPECT_EQ(BkColor(&preview), 0xFF102030u);

    CColorPalette palette;
    palette.resize(220, 160);
    palette.SetSelectColor(0xFF0080FF);
    const QColor picked = QColor::fromRgba(palette.SelectColor());
    EXPECT_NEAR(picked.red(), 0x00, 2);
    EXPECT_NEAR(picked.green(), 0x80, 2);
    EXPECT_NEAR(picked.blue(), 0xFF, 2);

    QWidget window;
    auto* ring = new CBusyRing(&window);
    auto* cover = new CCoverLayer(&window);
    window.show();
    EXPECT_FALSE(ring->isVisible()) << "busy only when shown";
    EXPECT_FALSE(cover->isVisible()) << "covers only while a dialog is up";
}

// A group made one keyboard stop: the arrows, Home and End select and move
// the focus; Tab reaches the selected option only.
TEST(Controls, ArrowKeysWalkAnOptionGroup) {
    QWidget window;
    QList<COptionButton*> options;
    for (int i = 0; i < 3; ++i) {
        options << new COptionButton(&window);
        options.back()->SetGroup(QStringLiteral("page"));
    }
    options[0]->setChecked(true);
    MakeArrowKeyGroup(options);
    struct Case {
        Qt::Key key;
        int selected; // from the one selected before
    };
    const Case cases[] = {{Qt::Key_Down, 1}, {Qt::Key_Right, 2}, {Qt::Key_Down, 2},
                          {Qt::Key_Home, 0}, {Qt::Key_Up, 0},    {Qt::Key_End, 2},
                          {Qt::Key_Left, 1}};
    int at = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << c.key << " from " << at);
        QTest::keyClick(options[at], c.key);
        at = c.selected;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(options[i]->isChecked(), i == at) << i;
            EXPECT_EQ(bool(options[i]->focusPolicy() & Qt::TabFocus), i == at) << i;
        }
    }
}

} // namespace
} // namespace mousecfg
