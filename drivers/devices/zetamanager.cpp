#include "drivers/devices/zetamanager.h"
#include "drivers/devices/zdriversdevicesinit.h"

#include "model/show/istagedirectory.h"
#include "platform/zconfig/zconfiger.h"
#include "drivers/devices/zetacardsmanager.h"
#include "model/show/zetaprogramitem.h"
#include "base/core/zlogmsgmanage.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"

namespace zetamanager {
constexpr int LogModule = 4096;
constexpr int MasterRole = 2;
const QString SwitchEffLenKey = QStringLiteral("SwitchEffLen");
const QString RoleKey = QStringLiteral("ZorvaneDeviceRole");

IZetaFunc *deviceOfManager()
{
    return ZetaManager::instance()->funcObject();
}

[[maybe_unused]] const int playStatusType = qRegisterMetaType<Zeta::Zeta_Play_Status>("Zeta::Zeta_Play_Status");
} // namespace zetamanager

void installZetaDeviceSource()
{
    using namespace zetamanager;
    // The Zeta programs reach the device through the manager, which lives above them
    ZetaProgramItem::setDeviceSource(&deviceOfManager);
}

ZetaManager::ZetaManager() : m_func(CreateZetaFunc())
{
    autoRelease = true;
    if (!m_func) {
        ZLogMsgManage::instance()->warning(zetamanager::LogModule,
                                           QStringLiteral("ZetaManager: the device library gave no function object"));
        return;
    }
    m_func->setUpdateAction(this);
    applySwitchEffect();
    connect(this, &ZetaManager::Signal_ZetaConnected, this, &ZetaManager::onConnectZetaSucceeded);
    ZMsgEngine::instance()->subscribe(this, ZMsg::SettingsChanged);
}

ZetaManager::~ZetaManager()
{
    // The message engine forgets a destroyed receiver itself (it may be gone first at shutdown)
    if (m_func) {
        // No callback may reach a manager that is going
        m_func->setUpdateAction(nullptr);
        m_func->release();
    }
}

bool ZetaManager::parseZetaIpAddress(const QString &text, int out[4])
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i)
        out[i] = parts.at(i).toInt();
    return true;
}

int ZetaManager::connectSerial(int port, int baudRate)
{
    if (!m_func) {
        reportUnavailable();
        return -1;
    }
    return m_func->connectSerial(port, baudRate);
}

int ZetaManager::connectNetwork(const int32_t device[4], const int32_t local[4], int port)
{
    if (!m_func) {
        reportUnavailable();
        return -1;
    }
    return m_func->connectNetwork(device, local, port);
}

void ZetaManager::reportUnavailable()
{
    ZLogMsgManage::instance()->warning(zetamanager::LogModule,
                                       QStringLiteral("ZetaManager:") + tr(" Zeta设备不可用: 本机没有Zeta设备库, 未连接."));
    m_connected.store(false);
    emit Signal_ZetaConnected(false);
}

void ZetaManager::applySwitchEffect()
{
    if (!m_func)
        return;
    Zeta::ZetaSwitchEffect effect;
    effect.kind = 0;
    effect.frames = switchEffectFrames(ZConfiger::instance()->getConfigInt(zetamanager::SwitchEffLenKey));
    m_func->setSwitchEffect(effect);
}

void ZetaManager::UpdateConnectState(bool connected)
{
    ZLogMsgManage::instance()->info(zetamanager::LogModule,
                                    QStringLiteral("ZetaManager::UpdateConnectState")
                                        + tr(" Zeta连接%1.").arg(connected ? tr("成功") : tr("失败")));
    m_connected.store(connected);
    emit Signal_ZetaConnected(connected);
}

void ZetaManager::onConnectZetaSucceeded(bool connected)
{
    if (!connected || !m_func)
        return;
    ZetaCardsManager *cards = ZetaCardsManager::instance();
    if (cards->isEmpty()) {
        zmsg::post<ZMsg::ShowWaitLabel>(nullptr, false);
        m_func->readAllInfo();
        return;
    }
    if (ZConfiger::instance()->getConfigInt(zetamanager::RoleKey) != zetamanager::MasterRole)
        return;
    cards->pushPortsToDevice();
    IStageDirectory *stages = stageDirectory();
    for (const QString &id : {ZStageIds::ZetaOutputStage, ZStageIds::ZetaPreeditStage}) {
        ZStageItem *stage = stages->findStage(id);
        if (auto *program = qobject_cast<ZetaProgramItem *>(stage ? stages->mainProgram(stage) : nullptr))
            program->write2Zeta();
    }
    m_func->submit(Zeta::SubmitAll);
}

void ZetaManager::UpdateAllInfo()
{
    QMetaObject::invokeMethod(this, [this] { onAllInfo(); });
}

void ZetaManager::onAllInfo()
{
    zmsg::post<ZMsg::HideWaitLabel>(nullptr, true);
    if (!m_func)
        return;
    m_func->getHardwareInfo(m_hardwareInfo);
    if (ZConfiger::instance()->getConfigInt(zetamanager::RoleKey) != zetamanager::MasterRole)
        return;
    applySwitchEffect();
    m_func->clearWindows(Zeta::Zeta_Window_Output);
    m_func->clearWindows(Zeta::Zeta_Window_Preedit);
    m_func->submit(Zeta::SubmitWindows);
}

void ZetaManager::UpdateHardwareInfo()
{
    QMetaObject::invokeMethod(this, [this] { onHardwareInfo(); });
}

void ZetaManager::onHardwareInfo()
{
    ZLogMsgManage::instance()->info(zetamanager::LogModule,
                                    QStringLiteral("ZetaManager::UpdateHardwareInfo") + tr(" Zeta已更新硬件信息."));
    if (m_func)
        m_func->getHardwareInfo(m_hardwareInfo);
    emit Signal_ZetaHardwareInfoChanged();
}

void ZetaManager::UpdateDeviceInputInfo()
{
    QMetaObject::invokeMethod(this, [this] { onDeviceInputInfo(); });
}

void ZetaManager::onDeviceInputInfo()
{
    unsigned char scratch[Zeta::DeviceInputInfoSize];
    if (m_func)
        m_func->getDeviceInputInfo(scratch);
    emit Signal_ZetaDeviceInputInfoChanged();
}

void ZetaManager::UpdatePlayState(Zeta::Zeta_Play_Status status)
{
    emit Signal_ZetaPlayStateChanged(status);
}

void ZetaManager::onReadDeviceInfo()
{
    if (m_func)
        m_func->readDeviceInfo();
}

void ZetaManager::customEvent(QEvent *event)
{
    if (int(event->type()) != ZMsg::SettingsChanged)
        return;
    const auto keys = zmsg::read<ZMsg::SettingsChanged>(event);
    if (keys && keys->contains(zetamanager::SwitchEffLenKey))
        applySwitchEffect();
}
