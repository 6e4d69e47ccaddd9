#pragma once
// One running copy per user. The first start takes a lock file and listens
// on a local socket, both named after "Mosue Driver Configure Quendrel"
// (spelled so: two builds must find each other); a later start finds the
// lock taken, connects, hands over message 1037, waits until the first copy
// has taken it (a second at most: never for a message box the first copy
// shows) and then ends. The lock, not the socket, decides who runs,
// so two copies started at once never both stay. A lock or socket left
// behind by a copy that crashed is free again (the system lets go of a dead
// process's lock) and is replaced.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace mousecfg {

inline constexpr char kInstanceName[] = "Mosue Driver Configure Quendrel";

// The socket's name for this user: the name above plus the user id. The
// socket itself is a Unix-domain socket of that name in the temporary folder.
QString InstanceSocketName();
// The lock file beside the socket.
QString InstanceLockPath();

class SingleInstance : public QObject {
    Q_OBJECT

  public:
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this is the only copy (it now listens). False when another
    // copy runs: it has been sent 1037 (HandedOver()), or, when it is still
    // starting and not yet listening, it has been sent nothing.
    bool Acquire();
    bool HandedOver() const { return handed_over_; }

  private:
    struct Client;

    bool HandOver();
    void Listen();
    void Serve();
    void Receive(Client& client);
    void Drop(const Client& client);

    int lock_fd_ = -1;   // holds the lock while this copy runs
    int listen_fd_ = -1; // the socket later copies connect to
    QSocketNotifier* listening_ = nullptr;
    std::vector<std::unique_ptr<Client>> clients_;
    bool handed_over_ = false;
};

} // namespace mousecfg
