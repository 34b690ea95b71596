#pragma once

#include "zcctrlcommonmodule.h"

namespace CentralControl {

// A video-wall splicer module (type 2): a common module with the splicer's connection and its
// audio matrix. Main thread.
class ZV_EXPORT ZCCtrlSplicerModule : public ZCCtrlCommonModule
{
    Q_OBJECT

public:
    explicit ZCCtrlSplicerModule(const QString &name, QObject *parent = nullptr);
    explicit ZCCtrlSplicerModule(const QJsonObject &json, QObject *parent = nullptr);

    QJsonObject toJson() const override;
    // Every splicer key is read, present or not (missing: 0 or empty).
    void fromJson(const QJsonObject &json) override;
    // The group "组1" with the two linkage packages.
    void createDefaultCommands();

private:
    int m_company = 0;
    int m_deviceType = 0;
    int m_connectionType = 1;
    QString m_address;
    int m_port = 56000;
    QString m_com = QStringLiteral("COM1");
    int m_baudRate = 115200;
    QJsonObject m_audioMatrix{{QStringLiteral("signalSourceAudioInputMap"), QJsonArray()},
                              {QStringLiteral("windowAudioOutputMap"), QJsonArray()}};
};

} // namespace CentralControl
