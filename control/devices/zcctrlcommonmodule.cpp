#include "zcctrlcommonmodule.h"

#include <QUuid>

namespace CentralControl {

namespace {
QString freshGuid()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}
} // namespace

ZCCtrlCommonModule::ZCCtrlCommonModule(const QString &name, int moduleType, QObject *parent)
    : ZAbstractCentralCtrlModule(parent)
    , m_name(name)
{
    setModuleType(moduleType);
}

ZCCtrlCommonModule::ZCCtrlCommonModule(const QJsonObject &json, int moduleType, QObject *parent)
    : ZCCtrlCommonModule(QString(), moduleType, parent)
{
    if (moduleType == 0)
        fromJson(json);
}

QJsonObject ZCCtrlCommonModule::toJson() const
{
    return QJsonObject{{QStringLiteral("moduleType"), moduleType()},
                       {QStringLiteral("moduleName"), m_name},
                       {QStringLiteral("guid"), m_guid},
                       {QStringLiteral("lineMaxNum"), m_lineMaxNum},
                       {QStringLiteral("orientation"), m_orientation},
                       {QStringLiteral("visible"), isVisible()},
                       {QStringLiteral("commandGroups"), m_groups}};
}

void ZCCtrlCommonModule::fromJson(const QJsonObject &json)
{
    m_name = json.value(QStringLiteral("moduleName")).toString();
    m_lineMaxNum = json.value(QStringLiteral("lineMaxNum")).toInt();
    m_orientation = json.value(QStringLiteral("orientation")).toInt();
    m_guid = json.value(QStringLiteral("guid")).toString();
    if (m_guid.isEmpty())
        m_guid = freshGuid();
    setVisible(json.contains(QStringLiteral("visible")) ? json.value(QStringLiteral("visible")).toBool() : true);
    for (const QJsonValue &group : json.value(QStringLiteral("commandGroups")).toArray())
        m_groups.append(group);
}

void ZCCtrlCommonModule::setModuleName(const QString &name)
{
    m_name = name;
    ZAbstractCentralCtrlModule::setModuleName(name);
}

void ZCCtrlCommonModule::addGroup(const QString &name)
{
    addGroup(name, {});
}

void ZCCtrlCommonModule::addGroup(const QString &name, const QStringList &packages)
{
    QJsonArray packageObjects;
    for (const QString &package : packages)
        packageObjects.append(QJsonObject{{QStringLiteral("packageName"), package},
                                          {QStringLiteral("guid"), freshGuid()},
                                          {QStringLiteral("commands"), QJsonArray()}});
    m_groups.append(QJsonObject{{QStringLiteral("groupName"), name},
                                {QStringLiteral("guid"), freshGuid()},
                                {QStringLiteral("commandGroups"), QJsonArray()},
                                {QStringLiteral("commandPackages"), packageObjects}});
}

} // namespace CentralControl
