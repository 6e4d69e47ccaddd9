// The one-copy rule inside one process: the lock decides who runs, so a copy
// that has started but does not listen yet is never joined by a second.
#include "app/single_instance.h"
#include "common/messages.h"
#include "uikit/app_message.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace mousecfg {
namespace {

class SingleInstanceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.isValid());
        saved_tmpdir_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmp_.path().toUtf8()); // the lock and socket live here
    }
    void TearDown() override { qputenv("TMPDIR", saved_tmpdir_); }

    QTemporaryDir tmp_;
    QByteArray saved_tmpdir_;
};

TEST_F(SingleInstanceTest, ACopyStillStartingKeepsTheNextOneOut) {
    // The first copy has its lock but is not listening yet.
    const QByteArray path = QFile::encodeName(InstanceLockPath());
    const int first = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(first, 0);
    ASSERT_EQ(::flock(first, LOCK_EX | LOCK_NB), 0);
    {
        SingleInstance second;
        EXPECT_FALSE(second.Acquire());
        EXPECT_FALSE(second.HandedOver()) << "nobody listens yet";
    }
    // Once the first copy is gone, the next start is the one copy, and a
    // socket it left behind is taken over.
    ::close(first);
    QFile leftover(QDir(tmp_.path()).filePath(InstanceSocketName()));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    SingleInstance next;
    EXPECT_TRUE(next.Acquire());
}

// What a later copy, or anything else, writes on the socket: only the line
// "1037" is answered and handed to the window; anything else is dropped
// unanswered, and the copy keeps listening.
TEST_F(SingleInstanceTest, OnlyTheHandOverLineIsAnsweredAndHandedOn) {
    SingleInstance first;
    ASSERT_TRUE(first.Acquire());
    // The window the message goes to counts what it is handed.
    struct Window : QObject {
        std::vector<unsigned> messages;
        bool event(QEvent* event) override {
            if (event->type() == AppMessageEvent::EventType())
                messages.push_back(static_cast<AppMessageEvent*>(event)->message().msg);
            return QObject::event(event);
        }
    } window;
    SetAppMessageWindow(&window);

    const auto exchange = [&](const QByteArray& sent) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(QDir(tmp_.path()).filePath(InstanceSocketName()));
        std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::write(fd, sent.constData(), static_cast<std::size_t>(sent.size())),
                  sent.size());
        ::shutdown(fd, SHUT_WR);
        QByteArray reply;
        QElapsedTimer waited;
        waited.start();
        for (bool open = true; open && waited.elapsed() < 5000;) {
            QCoreApplication::processEvents();
            pollfd readable{fd, POLLIN, 0};
            if (::poll(&readable, 1, 10) <= 0)
                continue;
            char chunk[32];
            const ssize_t got = ::read(fd, chunk, sizeof chunk);
            open = got > 0;
            if (open)
                reply.append(chunk, got);
        }
        ::close(fd);
        QCoreApplication::processEvents();
        return reply;
    };
    EXPECT_EQ(exchange("hello\n"), "");
    EXPECT_EQ(exchange(QByteArray(200, 'x')), "") << "a line too long to be ours";
    EXPECT_EQ(exchange(""), "") << "closed without a word";
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(exchange(QByteArray::number(kMsgSecondInstance) + "\n"), "handled\n");
    EXPECT_EQ(window.messages, std::vector<unsigned>{kMsgSecondInstance});
    ReleaseAppMessageWindow(&window);
}

} // namespace
} // namespace mousecfg
