#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include "base/core/zexternalcontroltypes.h"
#include "base/core/zglobal.h"
#include "base/core/zinstance.h"

class OscMessage;
class ZDataPack;

// One OSC mapping: the action's address; how the first float becomes the value (0 scale by range,
// 1 trigger with the integer part of a non-zero value, 2 switch 0/1); the work mode it acts in
// (0 either, 1 real-time only, 2 pre-edit only); whether the page offers the mode; the scale.
struct OscInvokeConf
{
    QString address;
    qint32 action = -1;
    qint32 mode = 0;
    bool modeSelect = false;
    qint32 range = 100;

    bool operator==(const OscInvokeConf &other) const
    {
        return address == other.address && action == other.action && mode == other.mode
            && modeSelect == other.modeSelect && range == other.range;
    }
    bool operator!=(const OscInvokeConf &other) const { return !(*this == other); }
};

// Whether the OSC address pattern (the incoming address: '*', '?', '[...]' with '!' and one range,
// '{a,b}') matches the configured name; no backtracking; an unclosed '[' or '{' matches nothing.
ZV_EXPORT bool oscPatternMatch(const QString &name, const QString &pattern);
// The value an OSC argument x gives under the mapping, clamped to int; false when it runs
// nothing (NaN, a trigger of 0, an unknown action).
ZV_EXPORT bool oscActionValue(const OscInvokeConf &conf, float x, int *value);
// The number a message acts on: its first argument when that is a float; false for a message
// without arguments or with another first argument (an int, a text...).
ZV_EXPORT bool oscFirstValue(const OscMessage &message, float *x);

// The table of OSC addresses of the 56 catalogue actions: matches each incoming message against
// it and runs the matched actions with the message's first float. The table lives in
// "/ExternalControlConf_OSC" of the application data folder. Main thread only.
class ZV_EXPORT ZOscManager : public QObject, public Instance<ZOscManager>
{
    Q_OBJECT
    friend class Instance<ZOscManager>;

public:
    using Table = QHash<int, OscInvokeConf>;

    ~ZOscManager() override;

    // A copy of the mapping, or {"", -1, 0, false, 100} for an id outside the table.
    OscInvokeConf invokeConf(int id) const;
    Table invokeConfs() const { return m_table; }
    // Stores the mapping for ids 100001-100056; other ids are logged and refused.
    void setInvokeConf(int id, const OscInvokeConf &conf);
    // The ids whose address the pattern matches, ascending.
    QList<int> matchInvokeIds(const QString &pattern) const;

    // Runs one message in the compact form of the OSC input; false when nothing was examined (no
    // project open, empty address, no argument, a first argument that is no float).
    bool invoke(const QByteArray &oriData);

    // The table into, and from, a pack laid out as the mapping file; foreign packs are ignored.
    void pack(ZDataPack &pack) const;
    void unpack(const ZDataPack &pack);
    // The mapping file (the default one for an empty path). save writes atomically, ids
    // ascending, and answers false when it cannot write; load leaves the table alone when the
    // file cannot be read.
    bool save(const QString &path);
    void load(const QString &path);

private:
    ZOscManager();
    void runDeferredUnlock();

    Table m_table;
    bool m_deferredUnlock = false;
};
