#pragma once

#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <tuple>

#include "base/core/zglobal.h"
#include "base/common/znetpointer.h"

class ZClient;


// One host's side of the synchronisation points: its own progress stack, the progress each
// downstream host last reported, and its upstream host. Progress flows up as the least advanced
// point of each subtree; the root wakes the tree once all agree (requests -9 up, -8 down, -7 to
// break). Owned by the network client; every call runs on the client's thread.
class ZV_EXPORT ZInnerPointer : public QObject
{
    Q_OBJECT

public:
    struct Pointer
    {
        QString name;
        double schedule = 0;
        bool operator==(const Pointer &other) const { return name == other.name && schedule == other.schedule; }
    };
    using Stack = QVector<Pointer>;
    enum CompareResult { Behind = 0, Ahead = 1, Equal = 2, Diverged = 3 };

    explicit ZInnerPointer(ZClient *client);
    ~ZInnerPointer() override;

    // Starts a synchronisation when none runs: upstream from the client unless direct; every
    // candidate host of a role among the bits becomes a downstream host, its stack the report it
    // sent before this host's point began (empty without one).
    void beginSync(bool direct, int relationBits);
    // This host reached the schedule in the point; fn gives this host's value for a wake-up.
    void updateSelf(const QString &name, double schedule, const std::function<QVariant()> &fn);
    // This host left its innermost point.
    void finish();
    // This host stops synchronising: breaks with every neighbour.
    void quitSync();
    // The point ran out of time: logs it with the hosts it still waited for, then quits.
    void timeOut(const QString &name);
    // Progress from a downstream host (request -9). One that comes from a connected downstream
    // host while this host is in no point is kept for the point that begins next.
    void updateConnection(const QString &child, const QString &name, double schedule);
    // The wake-up at a point: passed down the tree and posted as message 2521.
    void wakeDone(const QString &name, double schedule, const QVariant &value);
    // A neighbour breaks (request -7), or its connection was lost.
    void breakConnection(const QString &peer);
    bool inBreak(const QString &peer) const { return m_breakSet.contains(peer); }

    static CompareResult compare(const Stack &a, const Stack &b);
    static void updateStack(Stack &stack, const QString &name, double schedule);

    // For tests and traces.
    const Stack &stack() const { return m_stack; }
    QString parentName() const { return m_parentName; }
    QStringList childNames() const { return m_children.keys(); }
    Stack childStack(const QString &name) const { return m_children.value(name); }
    QStringList earlyNames() const { return m_early.keys(); }
    Pointer reported() const { return m_reported; }

private:
    Pointer getMinimumSchedule() const;
    void updateSchedule();
    void requestBreak(const QString &peer);
    QVariant result() const;
    void send(const QString &peer, int id, const QVariantList &arguments, std::function<void()> done);

    QString m_parentName;
    Stack m_stack;
    QMap<QString, Stack> m_children;
    // Reports of downstream hosts that came before this host's point began
    QMap<QString, Stack> m_early;
    ZClient *m_client = nullptr;
    std::function<QVariant()> m_resultFn;
    Pointer m_reported;
    bool m_wakePending = false;
    QSet<QString> m_breakSet;
};
