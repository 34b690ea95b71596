#include "drivers/devices/zcustomdevicemanager.h"

#include <QSettings>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "drivers/hosts/zsdnetwork.h"

namespace zcustomdevicemanager {
const QString RoleKey = QStringLiteral("ZorvaneDeviceRole");
} // namespace zcustomdevicemanager

ZCustomDeviceManager::ZCustomDeviceManager(QObject *parent) : QObject(parent)
{
    autoRelease = true;
    read();
    ZMsgEngine::instance()->subscribe(this, ZMsg::SettingsChanged);
}

ZCustomDeviceManager::~ZCustomDeviceManager()
{
    write();
}

QString ZCustomDeviceManager::organisationName()
{
    QString organisation = QStringLiteral("Zorvane Vox");
    const QString variant = ZConfiger::instance()->getConfigString(QStringLiteral("ExeName"));
    if (variant == QLatin1String("Display"))
        organisation += QStringLiteral("\\Display");
    else if (variant == QLatin1String("Study"))
        organisation += QStringLiteral("\\Study");
    return organisation;
}

namespace {
QVariantMap storeContents(QSettings &settings)
{
    QVariantMap contents;
    for (const QString &key : settings.allKeys())
        contents.insert(key, settings.value(key));
    return contents;
}
} // namespace

void ZCustomDeviceManager::read()
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, organisationName(), QStringLiteral("CustomDevices"));
    m_readStore = storeContents(settings);
    for (const QString &group : settings.childGroups()) {
        settings.beginGroup(group);
        ZNetData device;
        device.name = settings.value(QStringLiteral("userName")).toString();
        // A text that is no address gives the null address
        const QString addressText = settings.value(QStringLiteral("address")).toString();
        device.address = QHostAddress(addressText);
        m_addressTexts << addressText;
        device.role = settings.value(QStringLiteral("role"), 0).toInt();
        device.program = settings.value(QStringLiteral("product")).toString();
        device.version = settings.value(QStringLiteral("product_version")).toString();
        device.holder = settings.value(QStringLiteral("host")).toString();
        settings.endGroup();
        m_devices.append(device);
    }
}

void ZCustomDeviceManager::write() const
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, organisationName(), QStringLiteral("CustomDevices"));
    if (storeContents(settings) != m_readStore)
        return;
    settings.clear();
    for (int i = 0; i < m_devices.size(); ++i) {
        const ZNetData &device = m_devices.at(i);
        settings.beginGroup(QStringLiteral("custom %1").arg(i));
        settings.setValue(QStringLiteral("userName"), device.name);
        // A text that is no address is written back as it was typed
        settings.setValue(QStringLiteral("address"),
                          device.address.isNull() ? m_addressTexts.value(i) : device.address.toString());
        settings.setValue(QStringLiteral("role"), device.role);
        settings.setValue(QStringLiteral("product"), device.program);
        settings.setValue(QStringLiteral("product_version"), device.version);
        settings.setValue(QStringLiteral("host"), device.holder);
        settings.endGroup();
    }
    settings.sync();
}

void ZCustomDeviceManager::customEvent(QEvent *event)
{
    if (int(event->type()) != ZMsg::SettingsChanged)
        return;
    const auto keys = zmsg::read<ZMsg::SettingsChanged>(event);
    if (!keys)
        return;
    const int role = ZConfiger::instance()->getConfigInt(zcustomdevicemanager::RoleKey);
    ZSDNetwork *network = ZSDNetwork::instance();
    if (keys->contains(zcustomdevicemanager::RoleKey) && network && network->isValid())
        network->setRole(role);
}
