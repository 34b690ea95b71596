#pragma once

#include <QJsonObject>
#include <QObject>
#include <QSharedPointer>

#include "base/core/zglobal.h"

namespace CentralControl {

// A named module of central-control commands (0 common, 2 splicer) as the central-control
// configuration keeps it. Main thread.
class ZV_EXPORT ZAbstractCentralCtrlModule : public QObject
{
    Q_OBJECT

public:
    explicit ZAbstractCentralCtrlModule(QObject *parent = nullptr) : QObject(parent) {}

    // The module's JSON object of the "ModuleList" envelope.
    virtual QJsonObject toJson() const = 0;
    virtual QString moduleName() const = 0;
    // Emits moduleNameChangedSignal.
    virtual void setModuleName(const QString &name);
    // Whether the configuration dialog offers an editor page for the module.
    virtual bool isEditable() const = 0;
    virtual void setVisible(bool visible) { m_visible = visible; }
    virtual bool isVisible() const { return m_visible; }
    virtual void setModuleType(int type) { m_type = type; }
    virtual int moduleType() const { return m_type; }

signals:
    void moduleNameChangedSignal(ZAbstractCentralCtrlModule *module);

private:
    bool m_visible = true;
    int m_type = 0;
};

} // namespace CentralControl

using ModulePtr = QSharedPointer<CentralControl::ZAbstractCentralCtrlModule>;
Q_DECLARE_METATYPE(ModulePtr)
