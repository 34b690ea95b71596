#pragma once

#include <QStringList>
#include <QVariantMap>

#include <QEvent>
#include <QList>
#include <QObject>
#include <QString>

#include "base/core/zinstance.h"
#include "base/core/znetdata.h"

// The network devices the operator entered by hand, kept in the per-user settings ("Zorvane Vox"
// with "\Display" or "\Study" for those variants, application "CustomDevices"): read once at
// construction, written back under "custom 0", "custom 1", ... at destruction. A setting change
// naming "ZorvaneDeviceRole" hands the role to the multi-host network when its client exists.
// Made by the main window; main thread.
class ZV_EXPORT ZCustomDeviceManager : public QObject, public Instance<ZCustomDeviceManager>
{
    Q_OBJECT
    friend class Instance<ZCustomDeviceManager>;

public:
    // Writes the devices back (the store is cleared first).
    ~ZCustomDeviceManager() override;

    // The organisation of the store for the variant named by "ExeName".
    static QString organisationName();
    // The devices as read, in the store's order.
    const QList<ZNetData> &devices() const { return m_devices; }

protected:
    // Message 1102 (the changed setting keys): the role change; other events are ignored.
    void customEvent(QEvent *event) override;

private:
    explicit ZCustomDeviceManager(QObject *parent = nullptr);
    void read();
    void write() const;

    QList<ZNetData> m_devices;
    // The address texts as stored (also those that are no address), by device
    QStringList m_addressTexts;
    // Every key and value of the store as read: the write at shutdown leaves a store alone that
    // another program (or variant) changed meanwhile
    QVariantMap m_readStore;
};
