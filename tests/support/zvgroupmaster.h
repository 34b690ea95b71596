#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

#include "zcommandbase.h"

class ZLauncherClient;

// The master of this host's group, run as a second process on 127.0.0.1 (the test program started
// again in the "group-master" role). This host gets a real network client of the role given,
// loaded into the network manager; the master connects it over the group key's handshake, sends it
// commands over the command channel (this host's project counts as open: commands are taken only
// then) and meets it at the synchronisation points as the root host.
// Each meeting the master receives is told back to the test, which chooses the master's answer: a
// value of its own, this host's own value (the master wakes with no value), or leaving the meeting.
// Main thread only.
class ZvGroupMaster : public QObject
{
public:
    // role: this host's role (8 slave, 4 backup); bits: the relation the master asks for.
    explicit ZvGroupMaster(int role = 8, int bits = 8);
    ~ZvGroupMaster() override;

    // The master is connected and is this host's upstream host.
    bool ready() const { return m_ready; }
    // The master sends the command; true once this host ran it (or refused it) after it came.
    bool run(const ZCMD::ZCommandPtr &command, int timeoutMs = 30000);
    // The master sends a command of the type and pack to the related hosts of the bits.
    bool run(int type, const ZDataPack &pack, int timeoutMs = 30000);
    // This host's identity and the master's, as each names the other.
    static QString localName();
    static QString masterName();
    ZLauncherClient *client() const { return m_local.get(); }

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
    void onOutput();
    void write(const QByteArray &line);

    std::unique_ptr<ZLauncherClient> m_local;
    QProcess m_master;
    QByteArray m_buffer;
    bool m_ready = false;
};
