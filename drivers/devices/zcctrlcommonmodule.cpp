#include "drivers/devices/zcctrlcommonmodule.h"

#include <QRegularExpression>

#include "base/core/zsafeobjectregistry.h"

namespace CentralControl {

namespace {
QString guidOrFresh(const QJsonObject &json)
{
    const QString guid = json.value(QStringLiteral("guid")).toString();
    return guid.isEmpty() ? ZSafeObjectRegistry::createGuid() : guid;
}

bool commandMatches(const st_CommonCmdLet &node, const st_CommandSendStru &command)
{
    if (node.nodeType != 1 || node.connectionType != command.connectionType
        || node.commandSendType != command.commandSendType)
        return false;
    if (command.connectionType == 0) {
        if (node.com != command.com || node.baudRate != command.baudRate)
            return false;
    } else if (node.address != command.address || node.port != command.port) {
        return false;
    }
    if (!node.commandText.contains(QLatin1String("#param")))
        return node.commandText == command.commandText;
    QString pattern = QRegularExpression::escape(node.commandText);
    const QString value = QStringLiteral("[0-9A-Za-z_-]{1,10}");
    for (const QString &placeholder : {QStringLiteral("#param1"), QStringLiteral("#param2")})
        pattern.replace(QRegularExpression::escape(placeholder), value);
    const QRegularExpression expression(QRegularExpression::anchoredPattern(pattern));
    return expression.match(command.commandText).hasMatch();
}

bool treeMatches(const CmdLetPtr &node, const st_CommandSendStru &command)
{
    if (commandMatches(*node, command))
        return true;
    for (const CmdLetPtr &child : node->children) {
        if (treeMatches(child, command))
            return true;
    }
    return false;
}
} // namespace

ZCCtrlCommonModule::ZCCtrlCommonModule(const QString &name, int moduleType, QObject *parent)
    : ZAbstractCentralCtrlModule(parent)
    , m_data(moduleType == 2 ? new st_SplicerModuleStru : new st_CommonModuleStru)
{
    ZAbstractCentralCtrlModule::setModuleType(moduleType);
    m_data->name = name;
    m_data->rootNode->nodeType = 0;
    m_data->rootNode->name = name;
}

ZCCtrlCommonModule::ZCCtrlCommonModule(const QJsonObject &json, int moduleType, QObject *parent)
    : ZCCtrlCommonModule(QString(), moduleType, parent)
{
    if (moduleType == 0)
        fromJson(json);
}

QString ZCCtrlCommonModule::moduleName() const
{
    return m_data->name;
}

void ZCCtrlCommonModule::setModuleName(const QString &name)
{
    m_data->name = name;
    ZAbstractCentralCtrlModule::setModuleName(name);
}

void ZCCtrlCommonModule::setVisible(bool visible)
{
    ZAbstractCentralCtrlModule::setVisible(visible);
    m_data->visible = visible;
}

QJsonObject ZCCtrlCommonModule::nodeToJson(const CmdLetPtr &node)
{
    if (node->nodeType == 1) {
        return QJsonObject{{QStringLiteral("name"), node->name},
                           {QStringLiteral("guid"), node->guid},
                           {QStringLiteral("connectionType"), node->connectionType},
                           {QStringLiteral("address"), node->address},
                           {QStringLiteral("port"), node->port},
                           {QStringLiteral("com"), node->com},
                           {QStringLiteral("baudRate"), node->baudRate},
                           {QStringLiteral("commandSendType"), node->commandSendType},
                           {QStringLiteral("commandText"), node->commandText},
                           {QStringLiteral("delayTime"), node->delayTime}};
    }
    if (node->nodeType != 0)
        return QJsonObject();
    const CmdLetPtr up = node->parent.toStrongRef();
    if (up && !up->parent.toStrongRef()) {
        // A top-level group: its packages; commands placed directly in it are not written
        QJsonArray packages;
        for (const CmdLetPtr &child : node->children) {
            if (child->nodeType != 0)
                continue;
            const QJsonObject object = nodeToJson(child);
            if (!object.isEmpty())
                packages.append(object);
        }
        return QJsonObject{{QStringLiteral("groupName"), node->name},
                           {QStringLiteral("guid"), node->guid},
                           {QStringLiteral("commandGroups"), QJsonArray()},
                           {QStringLiteral("commandPackages"), packages}};
    }
    QJsonArray commands;
    for (const CmdLetPtr &child : node->children) {
        const QJsonObject object = nodeToJson(child);
        if (!object.isEmpty())
            commands.append(object);
    }
    return QJsonObject{{QStringLiteral("packageName"), node->name},
                       {QStringLiteral("guid"), node->guid},
                       {QStringLiteral("commands"), commands}};
}

QJsonObject ZCCtrlCommonModule::toJson() const
{
    QJsonArray groups;
    for (const CmdLetPtr &child : m_data->rootNode->children) {
        const QJsonObject object = nodeToJson(child);
        if (!object.isEmpty())
            groups.append(object);
    }
    return QJsonObject{{QStringLiteral("moduleType"), moduleType()},
                       {QStringLiteral("moduleName"), m_data->name},
                       {QStringLiteral("guid"), m_data->guid},
                       {QStringLiteral("lineMaxNum"), m_data->lineMaxNum},
                       {QStringLiteral("orientation"), m_data->orientation},
                       {QStringLiteral("visible"), isVisible()},
                       {QStringLiteral("commandGroups"), groups}};
}

void ZCCtrlCommonModule::nodeFromJson(const QJsonObject &json, const CmdLetPtr &parent)
{
    CmdLetPtr node(new st_CommonCmdLet);
    node->parent = parent;
    node->guid = guidOrFresh(json);
    const bool isGroup = json.contains(QStringLiteral("groupName")) || json.contains(QStringLiteral("packageName"));
    if (isGroup) {
        node->nodeType = 0;
        node->name = json.contains(QStringLiteral("groupName")) ? json.value(QStringLiteral("groupName")).toString()
                                                                : json.value(QStringLiteral("packageName")).toString();
        node->connectionType = json.value(QStringLiteral("connectionType")).toInt();
        parent->children.append(node);
        for (const QString &key :
             {QStringLiteral("commands"), QStringLiteral("commandGroups"), QStringLiteral("commandPackages")}) {
            for (const QJsonValue &child : json.value(key).toArray())
                nodeFromJson(child.toObject(), node);
        }
        return;
    }
    node->nodeType = 1;
    node->name = json.value(QStringLiteral("name")).toString();
    node->address = json.value(QStringLiteral("address")).toString();
    node->port = json.value(QStringLiteral("port")).toInt();
    node->com = json.value(QStringLiteral("com")).toString();
    node->baudRate = json.value(QStringLiteral("baudRate")).toInt();
    node->commandSendType = json.value(QStringLiteral("commandSendType")).toInt();
    node->commandText = json.value(QStringLiteral("commandText")).toString();
    node->connectionType = json.value(QStringLiteral("connectionType")).toInt();
    node->delayTime = json.value(QStringLiteral("delayTime")).toInt();
    if (node->commandSendType != 2)
        parent->children.append(node);
}

void ZCCtrlCommonModule::fromJson(const QJsonObject &json)
{
    m_data->name = json.value(QStringLiteral("moduleName")).toString();
    m_data->rootNode->name = m_data->name;
    m_data->lineMaxNum = json.value(QStringLiteral("lineMaxNum")).toInt();
    m_data->orientation = json.value(QStringLiteral("orientation")).toInt();
    m_data->guid = guidOrFresh(json);
    const QJsonValue visible = json.value(QStringLiteral("visible"));
    setVisible(visible.isUndefined() ? true : visible.toBool());
    for (const QJsonValue &child : json.value(QStringLiteral("commandGroups")).toArray())
        nodeFromJson(child.toObject(), m_data->rootNode);
}

bool ZCCtrlCommonModule::matchesCommand(const st_CommandSendStru &command) const
{
    return treeMatches(m_data->rootNode, command);
}

} // namespace CentralControl
