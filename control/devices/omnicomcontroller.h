#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>

#include "st_omnidevinfostru.h"
#include "zinstance.h"

class QIODevice;

// The Omni devices that report over serial control devices, and the two commands sent back to
// them. Reports, commands and reads on the main thread; OmniDevRemove from any thread.
class ZV_EXPORT OmniComController : public QObject, public Instance<OmniComController>
{
    Q_OBJECT
    friend class Instance<OmniComController>;

public:
    // First status report of a control device: appends a record, keeps the list sorted by
    // device number, emits OmniDevsChanged.
    void OmniDevAdd(int devNo, int width, int height, QString devId, bool isOn);
    // Later report: updates the first record of devId whose size or switch state differs;
    // emits OmniDevResolutionRatioChanged when the reported number is the stored one.
    void OmniDevUpdate(int devNo, int width, int height, QString devId, bool isOn);
    // The control device went away. Handed to the main thread when called elsewhere.
    void OmniDevRemove(QString devId);

    // Switch and resolution commands; false when nothing was sent (no open port for devId,
    // or a resolution index outside the list).
    bool switchInsideOmniDev(QString devId, bool isOn);
    bool setOmniDevResolutionRatio(QString devId, int index);

    // The record of devId, or null.
    QSharedPointer<st_OmniDevInfoStru> findOmniDev(QString devId) const;
    QList<QSharedPointer<st_OmniDevInfoStru>> insideOmniDevs() const;
    QList<QSharedPointer<st_OmniDevInfoStru>> outsideOmniDevs() const;
    // "3840*2160", "3840*1080", "1920*1080", "7680*1080"; the position is the resolution code.
    const QStringList &resolutionRatios() const { return m_resolutions; }

    // The serial device layer hands over the open port of a control device and its text
    // ("COM3"). The port is not owned; once it is gone or closed, commands to devId send nothing.
    void attachPort(const QString &devId, QIODevice *port, const QString &portText);
    void detachPort(const QString &devId);
    // The name the controller gave the control device, empty when none.
    QString deviceName(const QString &devId) const { return m_ports.value(devId).name; }

    // Ten-byte console frames: 14 FF <code> 0A 00 <arg> 00 <sum of bytes 0..6> 0D 0A.
    static QByteArray switchFrame(bool isOn);
    static QByteArray resolutionFrame(int index);

signals:
    void OmniDevsChanged(bool inside);
    void OmniDevResolutionRatioChanged(bool inside, QString devId);

private:
    struct Port
    {
        QPointer<QIODevice> device;
        QString text;
        QString name;
    };

    OmniComController();
    static QByteArray commandFrame(quint8 code, quint8 argument);
    static QString nameOf(int devNo, int width, int height);
    bool send(const QString &devId, const QByteArray &frame);
    void sortDevices();

    QList<QSharedPointer<st_OmniDevInfoStru>> m_devices;
    QStringList m_resolutions;
    QMap<QString, Port> m_ports;
};
