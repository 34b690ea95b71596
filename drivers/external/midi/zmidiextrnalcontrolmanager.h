#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include "drivers/external/midi/channel_midi.h"
#include "base/core/zexternalcontroltypes.h"
#include "base/core/zglobal.h"
#include "base/core/zinstance.h"

class QTimer;
class ZDataPack;
class ZPrePlanMediaItem;
class ZStageItem;

// Binds catalogue actions to keys of MIDI controllers (notes and control changes, one channel or
// omni), runs them from incoming messages, learns keys for the mapping page, and keeps the lights
// of the controller's pads in step with the actions' states. The table lives in
// "/ExternalControlConf_MIDI" of the application data folder. Main thread only.
class ZV_EXPORT ZMidiExtrnalControlManager : public QObject, public Instance<ZMidiExtrnalControlManager>
{
    Q_OBJECT
    friend class Instance<ZMidiExtrnalControlManager>;

public:
    using Table = QHash<int, st_MidiInvokeConfStru>;

    ~ZMidiExtrnalControlManager() override;

    // --- Input ---
    // One raw message from the invoker; not 3 bytes: ignored. Runs actions, learns, or drops it
    // (learning paused) by the study flags.
    void onControlInput(const QByteArray &message);

    // --- Table ---
    st_MidiInvokeConfStru invokeConf(ExternalControlID id) const;
    Table invokeConfs() const { return m_table; }
    // Stores the binding for ids 100001-100056 (others logged); the old key's light goes off and
    // the new key shows the action's status.
    void setInvokeConf(ExternalControlID id, const st_MidiInvokeConfStru &conf);
    // Ids whose key matches, in table order; invokeIdOf: the first, or ECID_None.
    QList<ExternalControlID> invokeIdsOf(const Channel_Midi &key) const;
    ExternalControlID invokeIdOf(const Channel_Midi &key) const;
    // Whether the key may not be bound to the action (only effect parameters share keys).
    bool isChannelOccupied(ExternalControlID id, const Channel_Midi &key) const;
    // Whether an action other than id, of the catalogue group, holds a matching key.
    bool isChannelUsedByGroup(int group, ExternalControlID id, const Channel_Midi &key) const;

    // --- Texts ---
    // "omni/C#0", "2/CC7"; empty for an unbound key.
    static QString channelText(const Channel_Midi &key);
    static QString ccText(int number);
    static QString noteText(int key);
    QString bindingName(const Channel_Midi &key) const;

    // --- Lights ---
    QString statusName(int status) const { return m_statusNames.value(status); }
    QList<MidiColorTable> colorTables() const { return m_colorTables; }
    // The colour string; empty for another type or an index outside 0-127.
    QString colorOf(int type, int index) const;
    QString colorTableName(int type) const;
    // 0 the current stage, 1 the real stage, 2 the pre-edit stage; null otherwise.
    static ZStageItem *stageOfMode(int mode);
    // The pre-plan last called on the side (the slot of non-zero invoke types first); null.
    static ZPrePlanMediaItem *lastPreplanOfSide(bool real);
    // Status of a pre-plan key (1-5, -1 when the key names no live pre-plan).
    int preplanStatus(ExternalControlID id) const;
    // The actual status of the action under the binding.
    int currentStatus(ExternalControlID id, const st_MidiInvokeConfStru &conf) const;
    void updateStatus(ExternalControlID id, const st_MidiInvokeConfStru &conf);
    void releaseStatus(ExternalControlID id, const st_MidiInvokeConfStru &conf);
    void resetStatuses();
    QHash<int, int> initialStatuses() const;
    QHash<int, int> preplanStatuses() const;
    void refreshLights();
    // Note-on 0x90|(chn-1), key, colour (sixteen for omni); nothing for colour > 127 or unbound.
    void sendLight(const Channel_Midi &key, int colour);
    // Note-off 0x80|(chn-1), key, 0 (sixteen for omni).
    void clearLight(const Channel_Midi &key);
    // The mode-select message to every output port named "APC40 mkII".
    void initControllers();
    // The status last recorded for the action; 0 when none.
    int lastStatus(ExternalControlID id) const { return m_lastStatus.value(id); }

    // --- File ---
    static QString configPath(const QString &path);
    // Reads the file (a foreign or broken file changes nothing), then sets the lights up.
    void loadConfig(const QString &path);
    // Writes the file atomically; false (nothing written) when it cannot be written.
    bool saveConfig(const QString &path);
    void writeConfigPack(ZDataPack &pack) const;
    void readConfigPack(const ZDataPack &pack);

    // Learning flags of the mapping page.
    bool studying = false;
    bool studyAccepting = false;

public slots:
    // Runs the actions bound to the message's key; false when no project is open.
    bool onChannelInvoke(const QByteArray &message);
    // The study step alone (skipped while learning is paused); false.
    bool onChannelStudy(const QByteArray &message);
    void onMidiOutDeviceChanged(ECD_Type type);
    void onMidiOutDeviceOpened(ECD_Type type, ECD_ID id);

signals:
    // The learnt key, 40 ms after the last accepted message.
    void channelStudy(Channel_Midi key);

protected:
    // The light messages of the program.
    void customEvent(QEvent *event) override;

private:
    ZMidiExtrnalControlManager();
    void addDefault(ExternalControlID id, int action, int mode, bool modeSelect, int range,
                    const QList<QPair<int, int>> &colours);
    void buildStatusNames();
    void buildColorTables();
    void studyStep(const QByteArray &message);
    bool valueFromNote(ExternalControlID id, bool pressed, int &out) const;
    bool valueFromCC(ExternalControlID id, quint8 value, int &out);
    static bool isLightBinding(const st_MidiInvokeConfStru &conf);
    void applyStatuses(const QHash<int, int> &statuses);

    Table m_table;
    QList<int> m_order;
    QTimer *m_studyTimer = nullptr;
    QHash<int, quint8> m_lastCCValues;
    bool m_running = false;
    bool m_projectOpen = false;
    QSet<QString> m_usedPreplans;
    QHash<int, int> m_lastStatus;
    QHash<int, QString> m_statusNames;
    QList<MidiColorTable> m_colorTables;
};
