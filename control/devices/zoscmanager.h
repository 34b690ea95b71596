#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include "zdatapack.h"
#include "zglobal.h"
#include "zinstance.h"

// The OSC mapping manager's entry for the invoker. Mapping OSC addresses to actions is not built
// yet: packets are counted and the mapping file "/ExternalControlConf_OSC" is read and kept.
// Main thread.
class ZV_EXPORT ZOscManager : public QObject, public Instance<ZOscManager>
{
    Q_OBJECT
    friend class Instance<ZOscManager>;

public:
    ~ZOscManager() override;

    // One raw OSC packet from the invoker: counted and kept as the last one.
    void onControlInput(const QByteArray &packet);
    int receivedCount() const { return m_received; }
    QByteArray lastPacket() const { return m_last; }

    // Reads the mapping file (the default one for an empty path); false when it cannot be read.
    bool loadConfig(const QString &path);
    // The pack read last; null before a file was read.
    ZDataPack configPack() const { return m_config; }

private:
    ZOscManager();

    int m_received = 0;
    QByteArray m_last;
    ZDataPack m_config = ZDataPack::nullPack();
};
