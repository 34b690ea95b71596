#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVector>

#include "drivers/external/dmx/st_dmxinvokeconfstru.h"
#include "base/core/zexternalcontroltypes.h"
#include "base/core/zglobal.h"
#include "base/core/zinstance.h"

class QTimer;
class ZDataPack;

// Binds catalogue actions to DMX channels: compares each frame with the previous one and runs the
// actions of the changed channels, or, while the mapping page learns, reports the channel. The
// table lives in "/ExternalControlConf_DMX" of the application data folder. Main thread only.
class ZV_EXPORT ZDmxManager : public QObject, public Instance<ZDmxManager>
{
    Q_OBJECT
    friend class Instance<ZDmxManager>;

public:
    using Table = QHash<int, st_DmxInvokeConfStru>;

    ~ZDmxManager() override;

    // One frame of the universe from the invoker; frames of other lengths than 512 are ignored.
    void onControlInput(const QByteArray &data);

    // A copy of the action's entry, or the default value.
    st_DmxInvokeConfStru invokeConf(ExternalControlID id) const;
    Table invokeConfs() const { return m_table; }
    // Stores the record for ids 100001-100056; other ids are logged.
    void setInvokeConf(ExternalControlID id, const st_DmxInvokeConfStru &conf);
    // Unbinds the action (other fields kept) for ids 100001-100056; other ids are logged.
    void clearInvokeConf(ExternalControlID id);
    // Action ids bound to the channel, in table order; invokeIdOf: the first, or ECID_None.
    QList<ExternalControlID> invokeIdsOf(int chno) const;
    ExternalControlID invokeIdOf(int chno) const;
    // Whether an action other than id, of the catalogue group, holds the channel.
    bool isChannelUsedByGroup(int group, ExternalControlID id, int chno) const;
    // Whether the channel may not be bound to the action (only effect parameters share channels).
    bool isChannelOccupied(ExternalControlID id, int chno) const;

    // "Ch<n+1>"; empty for -1 and for 512 and above.
    static QString channelText(int chno);
    // The display name of the action bound to the channel; empty when none.
    QString bindingName(int chno) const;

    // The default file (application data folder + "/ExternalControlConf_DMX") for an empty path.
    static QString configPath(const QString &path);
    // Reads the file; a missing, empty or foreign file leaves the table as it is.
    void loadConfig(const QString &path);
    // Writes the file atomically; false (nothing written) when it cannot be written.
    bool saveConfig(const QString &path);
    void writeConfigPack(ZDataPack &pack) const;
    void readConfigPack(const ZDataPack &pack);

    // Learning flags of the mapping page.
    bool studying() const { return m_studying; }
    void setStudying(bool on) { m_studying = on; }
    bool studyAccepting() const { return m_studyAccepting; }
    void setStudyAccepting(bool on) { m_studyAccepting = on; }

public slots:
    // Runs the actions bound to a channel that changed; false when no project is open.
    bool onChannelValueChanged(int chno, char val, char lastVal);
    // Restarts the 40 ms study timer for the channel (unless learning is paused); false.
    bool onChannelStudy(int chno);

signals:
    // The learnt channel, 40 ms after the last change reported while learning.
    void channelStudy(int chno);

private:
    ZDmxManager();
    void restartStudy(int chno);
    // The channel -> bound ids index, in table order; rebuilt after every table change.
    void rebuildIndex();

    Table m_table;
    QList<int> m_order;
    QVector<QList<ExternalControlID>> m_channelIds;
    // The byte last received on each channel; -1 before the first frame
    QVector<qint16> m_lastValues = QVector<qint16>(512, -1);
    bool m_studying = false;
    bool m_studyAccepting = false;
    bool m_running = false;
    QTimer *m_studyTimer = nullptr;
};
