#include "zcontroldev.h"

#include "zcomdevmanager.h"

ZControlDev::ZControlDev(QObject *parent)
    : QObject(parent)
    , m_name(ZComDevManager::typeName(0))
{
}

ZControlDev::~ZControlDev() = default;

void ZControlDev::setDeviceType(int type, bool fixed)
{
    m_type = type;
    if (fixed)
        m_autoType = false;
    setDeviceName(ZComDevManager::typeName(type));
    emit deviceTypeConfirm(type);
}

void ZControlDev::setDeviceName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit deviceNameChanged(name);
}

void ZControlDev::setDeviceState(int state, const QString &error)
{
    m_state = state;
    emit deviceStateChanged(state, error);
}
