#include "drivers/devices/zcctrlsplicermodule.h"

namespace CentralControl {

ZCCtrlSplicerModule::ZCCtrlSplicerModule(const QString &name, QObject *parent)
    : ZCCtrlCommonModule(name, 2, parent)
    , m_splicer(moduleData().dynamicCast<st_SplicerModuleStru>())
{
}

ZCCtrlSplicerModule::ZCCtrlSplicerModule(const QJsonObject &json, QObject *parent)
    : ZCCtrlSplicerModule(QString(), parent)
{
    fromJson(json);
}

ZCCtrlSplicerModule::~ZCCtrlSplicerModule()
{
    m_splicer.reset();
}

void ZCCtrlSplicerModule::initLinkageGroups(const CmdLetPtr &root)
{
    const CmdLetPtr group = createCmdLet(tr("组1"), 0, root);
    createCmdLet(tr("切换信号源联动切换音频"), 0, group);
    createCmdLet(tr("设置输出音量"), 0, group);
}

QJsonObject ZCCtrlSplicerModule::audioMatrixToJson() const
{
    QJsonArray sources;
    for (const auto &pair : m_splicer->audioMatrixInfo->signalSourceAudioInputMap)
        sources.append(QJsonObject{{QStringLiteral("signalSourceID"), pair.first},
                                   {QStringLiteral("audioInputID"), pair.second}});
    QJsonArray windows;
    for (const auto &pair : m_splicer->audioMatrixInfo->windowAudioOutputMap)
        windows.append(QJsonObject{{QStringLiteral("windowID"), pair.first},
                                   {QStringLiteral("audioOutputID"), pair.second}});
    return QJsonObject{{QStringLiteral("signalSourceAudioInputMap"), sources},
                       {QStringLiteral("windowAudioOutputMap"), windows}};
}

void ZCCtrlSplicerModule::audioMatrixFromJson(const QJsonObject &json)
{
    const auto readPairs = [&json](const QString &key, const QString &first, const QString &second,
                                   QList<QPair<QString, QString>> &target) {
        if (!json.contains(key))
            return;
        target.clear();
        for (const QJsonValue &value : json.value(key).toArray()) {
            const QJsonObject pair = value.toObject();
            target.append(qMakePair(pair.value(first).toString(), pair.value(second).toString()));
        }
    };
    st_AudioMatrixInfoStru &matrix = *m_splicer->audioMatrixInfo;
    readPairs(QStringLiteral("signalSourceAudioInputMap"), QStringLiteral("signalSourceID"),
              QStringLiteral("audioInputID"), matrix.signalSourceAudioInputMap);
    readPairs(QStringLiteral("windowAudioOutputMap"), QStringLiteral("windowID"), QStringLiteral("audioOutputID"),
              matrix.windowAudioOutputMap);
}

QJsonObject ZCCtrlSplicerModule::toJson() const
{
    QJsonObject json = ZCCtrlCommonModule::toJson();
    json.insert(QStringLiteral("company"), m_splicer->company);
    json.insert(QStringLiteral("deviceType"), m_splicer->deviceType);
    json.insert(QStringLiteral("connectionType"), m_splicer->connectionType);
    json.insert(QStringLiteral("address"), m_splicer->address);
    json.insert(QStringLiteral("port"), m_splicer->port);
    json.insert(QStringLiteral("com"), m_splicer->com);
    json.insert(QStringLiteral("baudRate"), m_splicer->baudRate);
    json.insert(QStringLiteral("audioMatrixInfo"), audioMatrixToJson());
    return json;
}

void ZCCtrlSplicerModule::fromJson(const QJsonObject &json)
{
    ZCCtrlCommonModule::fromJson(json);
    m_splicer->company = json.value(QStringLiteral("company")).toInt();
    m_splicer->deviceType = json.value(QStringLiteral("deviceType")).toInt();
    m_splicer->connectionType = json.value(QStringLiteral("connectionType")).toInt();
    m_splicer->address = json.value(QStringLiteral("address")).toString();
    m_splicer->port = json.value(QStringLiteral("port")).toInt();
    m_splicer->com = json.value(QStringLiteral("com")).toString();
    m_splicer->baudRate = json.value(QStringLiteral("baudRate")).toInt();
    audioMatrixFromJson(json.value(QStringLiteral("audioMatrixInfo")).toObject());
}

} // namespace CentralControl
