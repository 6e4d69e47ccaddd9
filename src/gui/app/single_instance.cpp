#include "app/single_instance.h"

#include "common/messages.h"
#include "common/trace.h"
#include "uikit/app_message.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace mousecfg {

// A later copy's connection, until its line is read and answered.
struct SingleInstance::Client {
    int fd = -1;
    QByteArray received;
    QSocketNotifier* readable = nullptr;
};

namespace {

// The hand-over on the socket: the later copy writes the message number as
// a line; the first copy answers at once that it has taken it, and then
// handles it. The handler may show a message box for as long as the user
// leaves it open, so the later copy never waits for the handler itself, and
// for the answer at most a second.
constexpr int kReplyTimeoutMs = 1000;
constexpr char kTakenReply[] = "handled\n";
constexpr std::size_t kLongestLine = 64; // a longer one is not ours

QByteArray SocketPath() {
    return QFile::encodeName(QDir(QDir::tempPath()).filePath(InstanceSocketName()));
}

// False when the path does not fit a socket address.
bool SocketAddress(const QByteArray& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(path.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    return true;
}

// A socket that never blocks and is not inherited by the updater.
int NewSocket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

bool WaitUntilReadable(int fd, int timeout_ms) {
    pollfd wanted{fd, POLLIN, 0};
    return ::poll(&wanted, 1, std::max(timeout_ms, 0)) > 0;
}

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
    for (const auto& client : clients_)
        ::close(client->fd);
    if (listen_fd_ >= 0)
        ::close(listen_fd_);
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
    Listen();
    return true;
}

// Listens for later copies; a socket that cannot be made only costs them the
// hand-over (the trace says why).
void SingleInstance::Listen() {
    const QByteArray path = SocketPath();
    sockaddr_un address;
    if (!SocketAddress(path, address)) {
        DebugTrace("single instance: socket path too long: %s\r\n", path.constData());
        return;
    }
    listen_fd_ = NewSocket();
    const auto bind_to_path = [&] {
        return ::bind(listen_fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    };
    bool bound = listen_fd_ >= 0 && bind_to_path();
    if (listen_fd_ >= 0 && !bound) {
        // This copy holds the lock, so what is there is a crashed copy's leftover.
        ::unlink(path.constData());
        bound = bind_to_path();
    }
    if (!bound || ::chmod(path.constData(), S_IRWXU) != 0 || ::listen(listen_fd_, 8) != 0) {
        DebugTrace("single instance: %s\r\n", std::strerror(errno));
        if (listen_fd_ >= 0)
            ::close(listen_fd_);
        listen_fd_ = -1;
        return;
    }
    listening_ = new QSocketNotifier(listen_fd_, QSocketNotifier::Read, this);
    connect(listening_, &QSocketNotifier::activated, this, &SingleInstance::Serve);
}

// The later copy: true when a running copy was sent the message. It waits
// for the answer a second at most: a copy that does not answer in that time
// is busy, and this one ends all the same.
bool SingleInstance::HandOver() {
    sockaddr_un address;
    if (!SocketAddress(SocketPath(), address))
        return false;
    const int fd = NewSocket();
    if (fd < 0)
        return false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }
    handed_over_ = true;
    const QByteArray line = QByteArray::number(kMsgSecondInstance) + '\n';
    QByteArray reply;
    if (::send(fd, line.constData(), static_cast<std::size_t>(line.size()), MSG_NOSIGNAL) ==
        line.size()) {
        QElapsedTimer waited;
        waited.start();
        while (!reply.contains('\n') &&
               WaitUntilReadable(fd, kReplyTimeoutMs - static_cast<int>(waited.elapsed()))) {
            char chunk[32];
            const ssize_t got = ::read(fd, chunk, sizeof chunk);
            if (got <= 0)
                break;
            reply.append(chunk, got);
        }
    }
    if (!reply.contains('\n'))
        DebugTrace("single instance: the running copy did not answer\r\n");
    ::close(fd);
    return true;
}

void SingleInstance::Serve() {
    for (;;) {
        const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return; // none left (or the peer went already)
        auto client = std::make_unique<Client>();
        client->fd = fd;
        client->readable = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        Client* at = client.get();
        connect(client->readable, &QSocketNotifier::activated, this, [this, at] { Receive(*at); });
        clients_.push_back(std::move(client));
    }
}

void SingleInstance::Receive(Client& client) {
    char chunk[32];
    const ssize_t got = ::read(client.fd, chunk, sizeof chunk);
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (got > 0)
        client.received.append(chunk, got);
    const qsizetype end = client.received.indexOf('\n');
    if (end < 0 && got > 0 && static_cast<std::size_t>(client.received.size()) <= kLongestLine)
        return; // more to come
    const bool ok = end >= 0 && client.received.left(end).trimmed().toUInt() == kMsgSecondInstance;
    if (ok)
        ::send(client.fd, kTakenReply, sizeof kTakenReply - 1, MSG_NOSIGNAL);
    Drop(client);
    // Handled outside the socket's notification and after the answer: the
    // handler may run a message box.
    if (ok)
        QMetaObject::invokeMethod(
            qApp, [] { SendAppMessage(kMsgSecondInstance); }, Qt::QueuedConnection);
}

void SingleInstance::Drop(const Client& client) {
    client.readable->setEnabled(false);
    client.readable->deleteLater(); // it is still notifying
    ::close(client.fd);
    std::erase_if(clients_, [&](const auto& held) { return held.get() == &client; });
}

} // namespace mousecfg
