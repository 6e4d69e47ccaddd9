#include "app/single_instance.h"

#include "common/messages.h"
#include "common/trace.h"
#include "uikit/app_message.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace mousecfg {
namespace {

// The hand-over on the socket: the later copy writes the message number as
// a line; the first copy answers at once that it has taken it, and then
// handles it. The handler may show a message box for as long as the user
// leaves it open, so the later copy never waits for the handler itself, and
// for the answer at most a second.
constexpr int kConnectTimeoutMs = 1000;
constexpr int kReplyTimeoutMs = 1000;
const QByteArray kTakenReply = QByteArrayLiteral("handled\n");

} // namespace

QString InstanceSocketName() {
    return QStringLiteral("%1-%2")
        .arg(QLatin1String(kInstanceName))
        .arg(static_cast<qulonglong>(::getuid()));
}

// Beside the socket, which lives in the temporary folder.
QString InstanceLockPath() {
    return QDir(QDir::tempPath()).filePath(InstanceSocketName() + QStringLiteral(".lock"));
}

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() {
    if (server_)
        server_->close();
    if (lock_fd_ >= 0)
        ::close(lock_fd_);
}

bool SingleInstance::Acquire() {
    const QByteArray lock_path = QFile::encodeName(InstanceLockPath());
    lock_fd_ = ::open(lock_path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock_fd_ >= 0 && ::flock(lock_fd_, LOCK_EX | LOCK_NB) != 0) {
        const bool held_elsewhere = errno == EWOULDBLOCK;
        ::close(lock_fd_);
        lock_fd_ = -1;
        if (held_elsewhere) {
            // Another copy runs. One still starting does not listen yet: it
            // is sent nothing, and this copy ends all the same.
            HandOver();
            return false;
        }
    }
    if (lock_fd_ < 0) {
        // No lock to be had here: the socket alone decides.
        DebugTrace("single instance: no lock %s\r\n", lock_path.constData());
        if (HandOver())
            return false;
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(InstanceSocketName())) {
        // This copy holds the lock, so the socket is a crashed copy's leftover.
        QLocalServer::removeServer(InstanceSocketName());
        if (!server_->listen(InstanceSocketName()))
            DebugTrace("single instance: %s\r\n", qPrintable(server_->errorString()));
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::Serve);
    return true;
}

// The later copy: true when a running copy was sent the message. It waits
// for the answer a second at most: a copy that does not answer in that time
// is busy, and this one ends all the same.
bool SingleInstance::HandOver() {
    QLocalSocket socket;
    socket.connectToServer(InstanceSocketName());
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    handed_over_ = true;
    socket.write(QByteArray::number(kMsgSecondInstance) + '\n');
    socket.flush();
    QElapsedTimer waited;
    waited.start();
    while (socket.state() == QLocalSocket::ConnectedState && !socket.canReadLine() &&
           waited.elapsed() < kReplyTimeoutMs)
        socket.waitForReadyRead(static_cast<int>(kReplyTimeoutMs - waited.elapsed()));
    if (!socket.canReadLine())
        DebugTrace("single instance: the running copy did not answer\r\n");
    return true;
}

void SingleInstance::Serve() {
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QLocalSocket::readyRead, client, [client] {
            if (!client->canReadLine())
                return;
            const bool ok = client->readLine().trimmed().toUInt() == kMsgSecondInstance;
            client->write(kTakenReply);
            client->flush();
            client->disconnectFromServer();
            // Handled outside the socket's own signal and after the answer:
            // the handler may run a message box.
            if (ok)
                QMetaObject::invokeMethod(
                    qApp, [] { SendAppMessage(kMsgSecondInstance); }, Qt::QueuedConnection);
        });
    }
}

} // namespace mousecfg
