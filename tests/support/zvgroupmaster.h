#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

#include "base/core/zcommandbase.h"
#include "base/core/zdatapack.h"
#include "apps/launcher/zlauncherclient.h"

class ZConnection;

// Client options for a test host on 127.0.0.1: any free port, quick timers.
ZLauncherClient::Options zvGroupOptions(const QByteArray &key, const QString &program, QList<quint16> peerPorts = {});

// A second host of this host's group, run as a second process on 127.0.0.1 (the test program
// started again in a child role). This host gets a real network client of its role, loaded into
// the network manager (and its project counts as open: commands from the group are taken only
// then); the two connect over the group key's handshake and talk over the real channels. The test
// and the second process speak lines on its standard input and output. Main thread only.
class ZvGroupPeer : public QObject
{
public:
    ~ZvGroupPeer() override;

    // Connected, and related the way the host asked.
    bool ready() const { return m_ready; }
    ZLauncherClient *client() const { return m_local.get(); }
    // This host's identity as the second host names it (of a host that is no display host).
    static QString localName();
    // This host's identity as the second host names it when this host has the role.
    static QString nameOf(int role);

protected:
    // Starts the child role with the environment; this host listens on any free port, or on port.
    ZvGroupPeer(const QString &childRole, int role, QMap<QString, QString> env, QList<quint16> peerPorts = {});
    // After the child said "ready" too, waits until related (the condition) or the time runs out.
    void waitReady(const std::function<bool()> &related);
    void write(const QByteArray &line);
    // A line from the second process, without its "ready".
    virtual void onLine(const QList<QByteArray> &words) = 0;

    std::unique_ptr<ZLauncherClient> m_local;

private:
    void onOutput();

    QProcess m_process;
    QByteArray m_buffer;
    bool m_started = false;
    bool m_childReady = false;
    bool m_ready = false;
};

// The master of this host's group: it connects this host, sends it commands over the command
// channel and meets it at the synchronisation points as the root host. Each meeting the master
// receives is told back to the test, which chooses the master's answer: a value of its own, this
// host's own value (the master wakes with no value), none, or leaving the meeting. A point's opening
// meeting (step 0, which lasts 500 ms) the master answers at once with no value.
class ZvGroupMaster : public ZvGroupPeer
{
public:
    // role: this host's role (8 slave, 4 backup, 16 display); bits: the relation the master asks for. Ready
    // once the master is this host's upstream host.
    explicit ZvGroupMaster(int role = 8, int bits = 8);
    // The master sends the command; true once this host ran it (or refused it) after it came.
    bool run(const ZCMD::ZCommandPtr &command, int timeoutMs = 30000);
    // The master sends a command of the type and pack to the related hosts of the bits.
    bool run(int type, const ZDataPack &pack, int timeoutMs = 30000);
    // The master's identity as this host names it.
    static QString masterName();

    // Every meeting the master received, as "<point name>:<step>", in order; steps of a point left
    // for its outer one (half steps) are not meetings.
    QStringList meetings;
    // The master's value for a step; unlisted steps wake with this host's own value.
    QMap<int, QVariant> answers;
    // Or a step's answer from this host's value is not known to the master: chosen per step.
    std::function<QVariant(int step, bool *given)> answerFor;
    // Steps at which the master leaves the meeting: this host goes on alone with its own value.
    QList<int> leaves;
    // Steps the master lets pass without an answer: a wait there runs out of time.
    QList<int> silences;
    // Runs at each meeting (point name, step) before the master answers, while this host waits.
    std::function<void(const QString &name, int step)> onMeeting;
    // Meetings of the point, as "<method>:<step>" (the method read from the point's name).
    QStringList meetingsOf(const QString &method) const;

private:
    void onLine(const QList<QByteArray> &words) override;
};

// A downstream host of this host (this host the master, role 2), in this process: a second real
// network client on 127.0.0.1, connected to this host's over the group key's handshake. It records
// every command it receives and every wake-up this host sends it (read where they arrive). By
// default it takes part in no meeting, breaking with this host at its first point (its own run went
// elsewhere), so this host's points go on alone at once; ahead in a point, it is found there far on,
// so this host's every step there wakes it with this host's own value. In this process, so that it
// answers within the first meeting's 500 ms however busy the machine is. The commands it receives
// are refused by this host's own command layer (a master takes no commands from the group).
class ZvGroupSlave : public QObject
{
public:
    // role: the second host's role (8 slave, 4 backup, 16 display), the relation asked for.
    explicit ZvGroupSlave(int role = 8);
    ~ZvGroupSlave() override;
    bool ready() const { return m_ready; }
    ZLauncherClient *client() const { return m_local.get(); }
    static QString slaveName();

    struct Received
    {
        int type;
        ZDataPack pack;
    };
    // The commands that reached the slave, in order.
    QList<Received> received;
    // Their types.
    QList<int> receivedTypes() const;
    // From the next command on, the slave is far on in the point of that name.
    void aheadIn(const QString &pointName) { m_ahead = pointName; }

    struct Wake
    {
        QString name;
        double step;
        QVariant value;
    };
    // The wake-ups that reached the slave, in order.
    QList<Wake> wakes;
    // The value of the first wake-up at the point's step; invalid for none.
    QVariant wokenWith(const QString &pointName, int step) const;
    // The whole steps of the point this host woke the slave at, in order (half steps only tell
    // that an inner point was left).
    QList<int> wokenSteps(const QString &pointName) const;
    // Runs the call inside a command of this host that goes to the slave (synchronisation on for
    // it), the slave far on in the point of that name; returns once the slave has read all this
    // host sent meanwhile, the wake-ups in wakes. False when it did not in time.
    bool runWithin(const QString &pointName, const std::function<void()> &call);

protected:
    // Message 2520: a command the slave received.
    void customEvent(QEvent *event) override;

private:
    std::unique_ptr<ZLauncherClient> m_slave;
    std::unique_ptr<ZLauncherClient> m_local;
    QMap<int, std::function<QVariant(ZConnection *, const ZDataPack &)>> m_handlers;
    QString m_ahead;
    bool m_marked = false;
    bool m_ready = false;
};
