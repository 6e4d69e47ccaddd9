// The window base: skin errors, modal runs and their results, the covering
// layer, and application messages to a window.

#include "support/kit_fixture.h"
#include "uikit/controls.h"

#include <QApplication>
#include <QBackingStore>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <link.h>
#include <string>
#include <thread>
#include <vector>

namespace mousecfg {
namespace {

using testing::SkinWindow;

TEST(WindowBase, MissingOrBrokenSkinIsAnErrorNamingTheFile) {
    // Skins are looked up in the folder of broken test skins for this test only; the argument-free
    // call at its end restores the default folder for the tests after it.
    testing::UseTestSkins(QStringLiteral(MOUSECFG_TEST_DATA "/skin_broken"));
    // Each case names a skin by its .xml file and a fragment the error must contain; the fragment
    // names the .ui file, so the error has to mention the file that was looked for or failed to
    // load.
    struct Case {
        const char* skin;
        const char* says;
    };
    const Case cases[] = {
        {"nowhere.xml", "nowhere.ui not found"},
        {"broken.xml", "broken.ui is broken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        SkinWindow window{QLatin1String(c.skin)};
        // Create reports the failure through its Status and shows no window; the text is searched
        // with find, so context around the file name is allowed.
        const Status status = window.Create();
        ASSERT_FALSE(status.ok());
        EXPECT_NE(status.error().find(c.says), std::string::npos) << status.error();
    }
    testing::UseTestSkins();
}

// Skins use no designer plug-in: loading one loads none of those installed
// (nor what they pull in), and leaves Qt's library paths as they were.
TEST(WindowBase, SkinsLoadNoDesignerPlugIn) {
    testing::UseTestSkins();
    // Taken before Create, so any path added or removed while the skin loads shows up as a
    // difference.
    const QStringList library_paths = QCoreApplication::libraryPaths();
    SkinWindow window{QStringLiteral("kitdemo.xml")};
    ASSERT_TRUE(window.Create().ok());
    EXPECT_EQ(QCoreApplication::libraryPaths(), library_paths);
    std::vector<std::string> designer;
    // dl_iterate_phdr calls the lambda once for each loaded shared object; returning 0 keeps the
    // walk going, and a null name is read as empty. Any object with /designer/ in its path counts
    // as a designer plug-in or something one pulled in.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (name.find("/designer/") != std::string::npos)
                static_cast<std::vector<std::string>*>(found)->push_back(name);
            return 0;
        },
        &designer);
    // GoogleTest streams the message only when the expectation fails, so front() is read only when
    // the list holds at least one name.
    EXPECT_TRUE(designer.empty()) << designer.front();
}

TEST(WindowBase, ModalRunReturnsTheCloseResultAndCoversTheOwner) {
    testing::UseTestSkins();
    SkinWindow owner(QStringLiteral("kitdemo.xml"));
    ASSERT_TRUE(owner.Create().ok());
    owner.show();
    // The cover is a control of the owner's skin, found by its fixed name, and must start hidden.
    QWidget* cover = owner.FindControl(QLatin1String(kCoverControlName));
    ASSERT_NE(cover, nullptr);
    EXPECT_FALSE(cover->isVisible());

    struct Case {
        const char* what;
        std::function<void(SkinWindow&)> close;
        int result;
    };
    // Each case ends the modal run a different way and gives the value ShowModal must return;
    // Escape and closing the window both give 0.
    const Case cases[] = {
        {"Close(1)", [](SkinWindow& d) { d.Close(1); }, 1},
        {"Close(0)", [](SkinWindow& d) { d.Close(0); }, 0},
        {"Escape", [](SkinWindow& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 0},
        {"window closed", [](SkinWindow& d) { d.close(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkinWindow dialog(QStringLiteral("msg.xml"), &owner);
        ASSERT_TRUE(dialog.Create().ok());
        bool covered_meanwhile = false;
        // A zero-delay timer fires from the event loop ShowModal runs, so the lambda sees the
        // dialog and the owner's cover while the run is in progress and then ends it; without it
        // ShowModal would never return.
        QTimer::singleShot(0, [&] {
            covered_meanwhile = cover->isVisible() && dialog.isVisible();
            c.close(dialog);
        });
        EXPECT_EQ(dialog.ShowModal(/*cover_owner=*/true), c.result);
        EXPECT_TRUE(covered_meanwhile);
        // Whichever way the run ended, the cover must be hidden again and the dialog closed once
        // ShowModal returns.
        EXPECT_FALSE(cover->isVisible());
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(WindowBase, ClosedDuringInitialisationReturnsAtOnce) {
    testing::UseTestSkins();
    SkinWindow dialog(QStringLiteral("msg.xml"));
    // on_init closes the dialog before ShowModal enters its loop; the result 1 must come back at
    // once, otherwise the test would wait with nothing left to close it.
    dialog.on_init = [&] { dialog.Close(1); };
    ASSERT_TRUE(dialog.Create().ok());
    EXPECT_EQ(dialog.ShowModal(), 1);
}

TEST(WindowBase, CoverSpansItsParentAndSwallowsClicks) {
    testing::UseTestSkins();
    SkinWindow window(QStringLiteral("kitdemo.xml"));
    ASSERT_TRUE(window.Create().ok());
    window.show();
    QWidget* cover = window.FindControl(QLatin1String(kCoverControlName));
    {
        // ScopedCover shows the cover for the lifetime of this block; leaving the block hides it
        // again, as checked after the block.
        ScopedCover shown(&window);
        EXPECT_TRUE(cover->isVisible());
        // The cover fills its whole parent, so no part of the parent can be reached around it.
        EXPECT_EQ(cover->geometry(), cover->parentWidget()->rect());
        // own is emptied first, so afterwards it holds only what this click produced.
        window.own.clear();
        QWidget* apply = window.FindControl(QStringLiteral("btn_apply"));
        // The click goes to the root widget at the centre of btn_apply's geometry, where the cover
        // lies over the button.
        QTest::mouseClick(window.Root(), Qt::LeftButton, {}, apply->geometry().center());
        EXPECT_TRUE(window.own.empty()) << "a click on the cover reaches nothing beneath";
    }
    EXPECT_FALSE(cover->isVisible());
}

// What the window shows: its backing store, where its last frame lies.
QImage OnScreen(QWidget& window) {
    for (int i = 0; i < 3; ++i) // a paint asked for while handling events comes next round
        QCoreApplication::processEvents();
    // On a raster backing store the paint device is the QImage holding the last frame; both
    // helpers convert to the same premultiplied format so images compare pixel by pixel.
    const auto* frame = static_cast<const QImage*>(window.backingStore()->paintDevice());
    return frame->convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// What the window looks like painted afresh.
QImage Painted(QWidget& window) {
    // grab() renders the widget again, independent of what its backing store holds.
    return window.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage Shaded(QImage image, const QColor& shade) {
    // The temporary QPainter is destroyed at the end of this statement, which ends painting before
    // the image is returned; with the default SourceOver mode a translucent shade blends over the
    // picture.
    QPainter(&image).fillRect(image.rect(), shade);
    return image;
}

// Counts the paints a widget gets.
class PaintCounter : public QObject {
  public:
    // The filter returns false, so every event still reaches the widget; it only counts Paint
    // events.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// The cover shades the window as it is, changes beneath show through it, and
// once it goes the window shows exactly what it would painted afresh: no shade
// left over, nothing stale where something changed meanwhile. Coming and going
// paints nothing beneath that did not change.
TEST(WindowBase, CoverShadesTheWindowAsItIsAndLeavesItUpToDate) {
    testing::UseTestSkins();
    struct Case {
        const char* what;
        std::function<void(QPushButton&)> before; // just before the cover comes
        std::function<void(QPushButton&)> meanwhile;
        bool painted_meanwhile; // else the change waits to be painted as the cover goes
    };
    const auto retitle = [](const char* text) {
        return [text](QPushButton& button) { button.setText(QLatin1String(text)); };
    };
    const auto nothing = [](QPushButton&) {};
    // Each case changes btn_apply at a different moment; the last one changes it while covered but
    // reads no screen before the cover goes, so the change is still waiting to be painted then.
    const Case cases[] = {
        {"nothing changes", nothing, nothing, true},
        {"a change still waiting to be painted as it comes", retitle("Waiting"), nothing, true},
        {"a button changes while covered", nothing, retitle("Changed"), true},
        {"a button goes while covered", nothing, [](QPushButton& b) { b.hide(); }, true},
        {"a change still waiting to be painted as it goes", nothing, retitle("Late"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkinWindow window(QStringLiteral("kitdemo.xml"));
        ASSERT_TRUE(window.Create().ok());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto* cover = window.FindControl<CCoverLayer>(QLatin1String(kCoverControlName));
        auto* button = window.FindControl<QPushButton>(QStringLiteral("btn_apply"));
        QWidget* elsewhere = window.FindControl(QStringLiteral("btn_msg"));
        ASSERT_TRUE(cover && button && elsewhere);
        // The expected images use the colour read from the cover's shade property, the one it
        // paints with.
        const QColor shade = cover->property("shade").value<QColor>();
        // A baseline: before anything changes the screen must already match a fresh paint, or the
        // later comparisons would prove nothing.
        ASSERT_EQ(OnScreen(window), Painted(window));

        c.before(*button);
        // Taken after the before step, so a change still waiting to be painted is part of what the
        // cover is expected to shade.
        const QImage look = Painted(window);
        // btn_msg never changes, so any paint it gets while the cover comes and goes counts as a
        // needless repaint and fails the check below.
        const PaintCounter counter(elsewhere);
        cover->show();
        EXPECT_EQ(OnScreen(window), Shaded(look, shade));
        c.meanwhile(*button);
        // Reading the screen processes events and so paints the change; the last case skips it.
        const QImage covered = c.painted_meanwhile ? OnScreen(window) : QImage();
        cover->hide();
        const QImage after = OnScreen(window);
        EXPECT_EQ(counter.paints, 0);

        const QImage fresh = Painted(window);
        // Once the cover is gone the screen must equal a fresh paint exactly: no shade left over
        // and no stale button.
        EXPECT_EQ(after, fresh);
        if (c.painted_meanwhile) {
            EXPECT_EQ(covered, Shaded(fresh, shade));
        }
    }
}

// Posts from other threads arrive on the UI thread in order; a send returns
// the handler's answer at once; with no window nothing is delivered.
TEST(AppMessages, PostFromThreadsAndSendSynchronously) {
    testing::MessageSink sink;
    SetAppMessageWindow(&sink);
    // Four threads post 200 messages each; wParam carries the thread number and lParam the
    // message's position within that thread.
    constexpr int kThreads = 4, kEach = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i)
                PostAppMessage(kMsgDeviceEvent, uintptr_t(t), i);
        });
    for (auto& thread : threads)
        thread.join();
    // Posts are delivered through the UI thread's event loop, so the test waits until all 800 have
    // arrived.
    ASSERT_TRUE(testing::WaitFor([&] { return sink.messages.size() == kThreads * kEach; }));
    // next holds, per thread, the lParam expected next; every message must carry exactly that
    // value, so each thread's messages arrive in posting order while threads may interleave.
    std::vector<intptr_t> next(kThreads, 0);
    for (const WindowMessage& m : sink.messages) {
        ASSERT_EQ(m.msg, unsigned(kMsgDeviceEvent));
        EXPECT_EQ(m.lParam, next[m.wParam]++) << "per-thread order kept";
    }

    sink.messages.clear();
    sink.reply = 42;
    // A send returns the handler's reply directly, here the 42 set on the sink, and records
    // exactly one message.
    EXPECT_EQ(SendAppMessage(kMsgButtonRefresh, 0, 0), 42);
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_EQ(sink.messages[0].msg, unsigned(kMsgButtonRefresh));

    ReleaseAppMessageWindow(&sink);
    // After the release there is no window: a post reports false and a send returns 0.
    EXPECT_FALSE(PostAppMessage(kMsgTray, 0, 514));
    EXPECT_EQ(SendAppMessage(kMsgTray, 0, 514), 0);
    // Processing events gives any queued post the chance to arrive; the count must stay at the one
    // message from the send.
    QCoreApplication::processEvents();
    EXPECT_EQ(sink.messages.size(), 1);
}

TEST(AppMessages, WindowReceivesThemInItsCustomMessageHandler) {
    testing::UseTestSkins();
    struct Receiver : SkinWindow {
        Receiver() : SkinWindow(QStringLiteral("msg.xml")) {}
        std::vector<WindowMessage> got;
        intptr_t HandleCustomMessage(const WindowMessage& m, bool& handled) override {
            got.push_back(m);
            // handled is set only for kMsgButtonRefresh, yet the menu command is still recorded,
            // so the handler sees messages whether or not it marks them handled.
            handled = m.msg == kMsgButtonRefresh;
            return 7;
        }
    } window;
    ASSERT_TRUE(window.Create().ok());
    SetAppMessageWindow(&window);
    // The send returns the handler's 7 synchronously and becomes got[0].
    EXPECT_EQ(SendAppMessage(kMsgButtonRefresh), 7);
    // The text travels with the posted message and is read back as got[1].text once the event loop
    // delivers it.
    PostAppMessage(kMsgMenuCommand, 0, 0, QStringLiteral("exit"));
    ASSERT_TRUE(testing::WaitFor([&] { return window.got.size() == 2; }));
    EXPECT_EQ(window.got[1].text, QStringLiteral("exit"));
    // The window stops being the message target before it goes out of scope.
    ReleaseAppMessageWindow(&window);
}

} // namespace
} // namespace mousecfg
