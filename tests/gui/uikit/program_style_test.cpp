// The program's style keeps the standard pictures it makes, small.

#include "uikit/program_style.h"

#include <QPixmap>
#include <QStyleOption>
#include <gtest/gtest.h>

namespace mousecfg {
namespace {

TEST(ProgramStyle, KeepsEachStandardPictureAtTheSizesWidgetsDraw) {
    ProgramStyle style;
    const QIcon folder = style.standardIcon(QStyle::SP_DirIcon);
    EXPECT_EQ(style.standardIcon(QStyle::SP_DirIcon).cacheKey(), folder.cacheKey()) << "made once";
    EXPECT_NE(style.standardIcon(QStyle::SP_FileIcon).cacheKey(), folder.cacheKey());
    const QList<QSize> sizes = folder.availableSizes();
    ASSERT_FALSE(sizes.isEmpty());
    for (const QSize& size : sizes)
        EXPECT_LE(size.width(), 32) << "Fusion's 128 px image is dropped";
    EXPECT_FALSE(folder.pixmap(16).isNull());

    // Asked with an option, a picture may differ by it: made as Fusion makes it.
    QStyleOption option;
    option.direction = Qt::RightToLeft;
    EXPECT_NE(style.standardIcon(QStyle::SP_ArrowBack, &option).cacheKey(),
              style.standardIcon(QStyle::SP_ArrowBack).cacheKey());
}

TEST(ProgramStyle, SmallSizesLeavesPicturesWithoutLargeImagesAsTheyAre) {
    QPixmap small(16, 16);
    small.fill(Qt::red);
    QIcon only_small(small);
    EXPECT_EQ(SmallSizes(only_small).cacheKey(), only_small.cacheKey());
    EXPECT_TRUE(SmallSizes(QIcon()).isNull());
}

} // namespace
} // namespace mousecfg
