#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QStringList>

#include "drivers/devices/st_omnidevinfostru.h"
#include "base/core/zinstance.h"

// The Omni devices that report over serial control devices, and the two commands sent back to
// them. Reports, commands and reads on the main thread; OmniDevRemove from any thread.
class ZV_EXPORT OmniComController : public QObject, public Instance<OmniComController>
{
    Q_OBJECT
    friend class Instance<OmniComController>;

public:
    // First status report of a control device: appends a record (its port text from the live
    // control device, which gets the record's name), keeps the list sorted by device number,
    // emits OmniDevsChanged.
    void OmniDevAdd(int devNo, int width, int height, QString devId, bool isOn);
    // Later report: updates the first record of devId whose size or switch state differs;
    // emits OmniDevResolutionRatioChanged when the reported number is the stored one.
    void OmniDevUpdate(int devNo, int width, int height, QString devId, bool isOn);
    // The control device went away. Handed to the main thread when called elsewhere.
    void OmniDevRemove(QString devId);

    // Switch and resolution commands through the console protocol of the serial control device
    // of that GUID; false when nothing was sent (no such live device, no console protocol, or a
    // resolution index outside the list).
    bool switchInsideOmniDev(QString devId, bool isOn);
    bool setOmniDevResolutionRatio(QString devId, int index);

    // The record of devId, or null.
    QSharedPointer<st_OmniDevInfoStru> findOmniDev(QString devId) const;
    QList<QSharedPointer<st_OmniDevInfoStru>> insideOmniDevs() const;
    QList<QSharedPointer<st_OmniDevInfoStru>> outsideOmniDevs() const;
    // "3840*2160", "3840*1080", "1920*1080", "7680*1080"; the position is the resolution code.
    const QStringList &resolutionRatios() const { return m_resolutions; }


    // Ten-byte console frames: 14 FF <code> 0A 00 <arg> 00 <sum of bytes 0..6> 0D 0A.
    static QByteArray switchFrame(bool isOn);
    static QByteArray resolutionFrame(int index);

signals:
    void OmniDevsChanged(bool inside);
    void OmniDevResolutionRatioChanged(bool inside, QString devId);

private:
    OmniComController();
    static QByteArray commandFrame(quint8 code, quint8 argument);
    static QString nameOf(int devNo, int width, int height);
    // Names the live control device of devId; its port text, empty when there is none.
    static QString nameDevice(const QString &devId, const QString &name);
    void sortDevices();

    QList<QSharedPointer<st_OmniDevInfoStru>> m_devices;
    QStringList m_resolutions;
};
