#pragma once
// One running copy per user. The first start listens on a local socket named
// after "Mosue Driver Configure Quendrel" (spelled so: two builds must find
// each other); a later start connects, hands over message 1037, waits until
// the first copy has handled it and then ends. A socket left behind by a copy
// that crashed answers no one and is replaced.

#include <QObject>
#include <QString>

class QLocalServer;

namespace mousecfg {

inline constexpr char kInstanceName[] = "Mosue Driver Configure Quendrel";

// The socket's name for this user: the name above plus the user id.
QString InstanceSocketName();

class SingleInstance : public QObject {
    Q_OBJECT

  public:
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this is the only copy (it now listens). False when another
    // copy answered: it has been sent 1037 and has handled it.
    bool Acquire();

  private:
    bool HandOver();
    void Serve();

    QLocalServer* server_ = nullptr;
};

} // namespace mousecfg
