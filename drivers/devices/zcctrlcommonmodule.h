#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QSharedPointer>

#include "drivers/devices/st_centralctrlmodulestru.h"
#include "drivers/devices/st_commandsendstru.h"
#include "drivers/devices/zabstractcentralctrlmodule.h"

namespace CentralControl {

// A module of command groups, packages and commands, kept as a tree of shared nodes under its
// record's root; written to and read from its JSON object of the "ModuleList". Main thread.
class ZV_EXPORT ZCCtrlCommonModule : public ZAbstractCentralCtrlModule
{
    Q_OBJECT

public:
    // A module of the name (splicer record for type 2); its GUID stays empty until it is read
    // back from JSON.
    ZCCtrlCommonModule(const QString &name, int moduleType, QObject *parent = nullptr);
    // Reads the object when the type is 0 (a splicer reads its own).
    ZCCtrlCommonModule(const QJsonObject &json, int moduleType, QObject *parent = nullptr);

    QJsonObject toJson() const override;
    QString moduleName() const override;
    void setModuleName(const QString &name) override;
    bool isEditable() const override { return true; }
    void setVisible(bool visible) override;
    // Appends what the object holds to the root; missing keys read as 0, "" or [].
    virtual void fromJson(const QJsonObject &json);

    QSharedPointer<st_CommonModuleStru> moduleData() const { return m_data; }
    CmdLetPtr rootNode() const { return m_data->rootNode; }
    QString guid() const { return m_data->guid; }

    // Whether one of the module's commands, its "#param1"/"#param2" filled with 1 to 10 of
    // [0-9A-Za-z_-], is the record: same connection and send type, the fields that connection
    // uses, the same text.
    bool matchesCommand(const st_CommandSendStru &command) const;

    // The JSON of one node: a command, a top-level group or a package; empty for other types.
    static QJsonObject nodeToJson(const CmdLetPtr &node);
    // Reads one node (group, package or command) and appends it to the parent's children; a
    // command of send type 2 is dropped.
    static void nodeFromJson(const QJsonObject &json, const CmdLetPtr &parent);

private:
    QSharedPointer<st_CommonModuleStru> m_data;
};

} // namespace CentralControl
