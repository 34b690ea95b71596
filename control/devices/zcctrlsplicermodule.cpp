#include "zcctrlsplicermodule.h"

namespace CentralControl {

ZCCtrlSplicerModule::ZCCtrlSplicerModule(const QString &name, QObject *parent)
    : ZCCtrlCommonModule(name, 2, parent)
{
}

ZCCtrlSplicerModule::ZCCtrlSplicerModule(const QJsonObject &json, QObject *parent)
    : ZCCtrlCommonModule(QString(), 2, parent)
{
    fromJson(json);
}

QJsonObject ZCCtrlSplicerModule::toJson() const
{
    QJsonObject json = ZCCtrlCommonModule::toJson();
    json.insert(QStringLiteral("company"), m_company);
    json.insert(QStringLiteral("deviceType"), m_deviceType);
    json.insert(QStringLiteral("connectionType"), m_connectionType);
    json.insert(QStringLiteral("address"), m_address);
    json.insert(QStringLiteral("port"), m_port);
    json.insert(QStringLiteral("com"), m_com);
    json.insert(QStringLiteral("baudRate"), m_baudRate);
    json.insert(QStringLiteral("audioMatrixInfo"), m_audioMatrix);
    return json;
}

void ZCCtrlSplicerModule::fromJson(const QJsonObject &json)
{
    ZCCtrlCommonModule::fromJson(json);
    m_company = json.value(QStringLiteral("company")).toInt();
    m_deviceType = json.value(QStringLiteral("deviceType")).toInt();
    m_connectionType = json.value(QStringLiteral("connectionType")).toInt();
    m_address = json.value(QStringLiteral("address")).toString();
    m_port = json.value(QStringLiteral("port")).toInt();
    m_com = json.value(QStringLiteral("com")).toString();
    m_baudRate = json.value(QStringLiteral("baudRate")).toInt();
    const QJsonObject matrix = json.value(QStringLiteral("audioMatrixInfo")).toObject();
    for (const QString &key : {QStringLiteral("signalSourceAudioInputMap"), QStringLiteral("windowAudioOutputMap")}) {
        if (matrix.contains(key))
            m_audioMatrix.insert(key, matrix.value(key).toArray());
    }
}

void ZCCtrlSplicerModule::createDefaultCommands()
{
    addGroup(tr("组1"), {tr("切换信号源联动切换音频"), tr("设置输出音量")});
}

} // namespace CentralControl
