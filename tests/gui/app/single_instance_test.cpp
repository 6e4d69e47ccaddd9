// The one-copy rule inside one process: the lock decides who runs, so a copy
// that has started but does not listen yet is never joined by a second.
#include "app/single_instance.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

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

} // namespace
} // namespace mousecfg
