#pragma once

#include <QJsonArray>

#include "zabstractcentralctrlmodule.h"

namespace CentralControl {

// A module of command groups. Its name, GUID, layout hints and visibility are fields; the
// command groups are kept as their JSON array until the command editor reads them. Main thread.
class ZV_EXPORT ZCCtrlCommonModule : public ZAbstractCentralCtrlModule
{
    Q_OBJECT

public:
    // A module of the name; its GUID stays empty until it is read back from JSON.
    ZCCtrlCommonModule(const QString &name, int moduleType, QObject *parent = nullptr);
    // Reads the object when the type is 0 (a splicer reads its own).
    ZCCtrlCommonModule(const QJsonObject &json, int moduleType, QObject *parent = nullptr);

    QJsonObject toJson() const override;
    virtual void fromJson(const QJsonObject &json);
    QString moduleName() const override { return m_name; }
    void setModuleName(const QString &name) override;
    QString guid() const { return m_guid; }
    QJsonArray commandGroups() const { return m_groups; }
    // Appends a top-level group without packages, with a fresh GUID.
    void addGroup(const QString &name);
    // Appends a top-level group holding empty packages of the names.
    void addGroup(const QString &name, const QStringList &packages);

private:
    QString m_name;
    QString m_guid;
    int m_lineMaxNum = 4;
    int m_orientation = 1;
    QJsonArray m_groups;
};

} // namespace CentralControl
