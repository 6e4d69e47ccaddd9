// The tray icon on a real X server with a real system tray: a left and a
// right click made with the real pointer (xdotool) reach the receiver as
// message 1025 with the mouse messages 514 and 517.

#include "support/kit_fixture.h"
#include "uikit/tray_icon.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTest>
#include <gtest/gtest.h>

namespace mousecfg {
namespace {

QIcon TestIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setBrush(QColor(0xFF, 0x3D, 0x57));
    painter.drawEllipse(2, 2, 28, 28);
    return QIcon(pixmap);
}

void RealClick(QPoint where, int button) {
    const int rc = QProcess::execute(QStringLiteral("xdotool"),
                                     {QStringLiteral("mousemove"), QString::number(where.x()),
                                      QString::number(where.y()), QStringLiteral("click"),
                                      QString::number(button)});
    ASSERT_EQ(rc, 0) << "xdotool failed";
}

TEST(TrayE2E, RealLeftAndRightClicksArriveAs1025With514And517) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_TRUE(testing::WaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 15000))
        << "no system tray";

    testing::MessageSink sink;
    CTrayIcon tray;
    tray.CreateTrayIcon(&sink, TestIcon(), QStringLiteral("mousecfg"));
    ASSERT_TRUE(testing::WaitFor([&] { return tray.Geometry().width() > 0; }, 15000))
        << "icon never docked";

    // The tray may still be moving the icon into place when it first reports
    // a geometry: a click that found nothing is repeated at the icon's
    // current place.
    auto click_until = [&](int button, qsizetype count) {
        for (int attempt = 0; attempt < 5 && sink.messages.size() < count; ++attempt) {
            RealClick(tray.Geometry().center(), button);
            testing::WaitFor([&] { return sink.messages.size() >= count; }, 2000);
        }
        return sink.messages.size() >= count;
    };
    ASSERT_TRUE(click_until(1, 1))
        << "left click lost; icon at " << tray.Geometry().x() << "," << tray.Geometry().y();
    // Far enough apart that the two clicks are never one double click.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    ASSERT_TRUE(click_until(3, 2)) << "right click lost";
    QTest::qWait(200);

    ASSERT_EQ(sink.messages.size(), 2);
    EXPECT_EQ(sink.messages[0].msg, unsigned(kMsgTray));
    EXPECT_EQ(sink.messages[0].lParam, kTrayLeftButtonUp);
    EXPECT_EQ(sink.messages[1].msg, unsigned(kMsgTray));
    EXPECT_EQ(sink.messages[1].lParam, kTrayRightButtonUp);
    EXPECT_TRUE(tray.IsVisible());
}

} // namespace
} // namespace mousecfg
