// Messages, overlays and closing of the main window
#include "surfaces/mainwindow/zorvanewindow.h"
#include "surfaces/dialogs/settings/zautostart.h"
#include "drivers/devices/zcomdevmanager.h"
#include "base/toolkit/widgets/zhibernate.h"

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>

#include "actions/commands/cmdsetworkmode.h"
#include "model/project/document/st_recentprojectstru.h"
#include "surfaces/mainwindow/chrome/zcaptionwidget.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "platform/zconfig/zconfigkeys.h"
#include "surfaces/mainwindow/zcoverframe.h"
#include "platform/zetafunc/zetafunc.h"
#include "drivers/devices/zetamanager.h"
#include "base/core/znetworkadatper.h"
#include "base/toolkit/dialogs/zloadingdlg.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "model/project/document/zprojectmanager.h"
#include "model/project/document/zprojectrecorder.h"
#include "base/core/zmessages.h"
#include "actions/commands/zsyssetting.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "drivers/devices/znetdevmanager.h"
#include "drivers/hosts/zsdnetwork.h"
#include "actions/user/zusercallerimpl.h"

namespace zorvanewindowmessages {

bool displayVariant()
{
    return ZConfiger::instance()->getConfigString(QStringLiteral("ExeName")) == QLatin1String("Display");
}

// Four dot-separated numbers; false for anything else.
bool dottedQuad(const QString &text, int32_t numbers[4])
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts.at(i).toInt(&ok);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace zorvanewindowmessages

QString ZorvaneWindow::batchBusyText(QObject *group)
{
    auto *mediaGroup = qobject_cast<ZMediaGroup *>(group);
    if (!mediaGroup)
        return QString();
    QString word;
    // The main-KV pre-plan group; a look-up only (the key-picture media group is made on demand)
    if (mediaGroup->isKVGroup())
        word = tr("主KV");
    else if (mediaGroup->groupType() & ZMediaManager::ProgramGroupType)
        word = tr("节目");
    else
        word = tr("预案");
    return tr("批量%1生成中...").arg(word);
}

void ZorvaneWindow::showBusy(const QString &text)
{
    if (!m_loadingOverlay)
        return;
    m_loadingOverlay->setText(text);
    m_loadingOverlay->showOverMainWindow();
}

void ZorvaneWindow::hideBusy()
{
    if (m_loadingOverlay)
        m_loadingOverlay->hideOverlay();
}

void ZorvaneWindow::onLoadingSlot()
{
    showBusy(tr("工程文件加载中..."));
}

void ZorvaneWindow::onGlobalBtnToggled(bool checked)
{
    Q_UNUSED(checked)
    const bool locked = ZConfiger::instance()->getConfigBool(QStringLiteral("RT_Locked"));
    ZUserCallerImpl::instance()->lockEditArea(!locked);
}

void ZorvaneWindow::onPrepareForSleep(bool start)
{
    if (!start || !ZProjectManager::instance()->isProjectOpen())
        return;
    ZUserCallerImpl::instance()->stagePause(true);
    ZUserCallerImpl::instance()->stagePause(false);
}

void ZorvaneWindow::onSettingsChanged(const QStringList &keys)
{
    ZConfiger *config = ZConfiger::instance();
    if (keys.contains(QStringLiteral("Unattended")))
        QGuiApplication::setFallbackSessionManagementEnabled(!config->getConfigBool(QStringLiteral("Unattended")));
    if (keys.contains(QStringLiteral("AutoRun"))
        && !ZAutoStart::apply(config->getConfigBool(QStringLiteral("AutoRun")), QCoreApplication::applicationFilePath()))
        qWarning("ZorvaneWindow: the autostart entry could not be changed");
    if (keys.contains(QStringLiteral("ZorvaneDeviceRole")))
        updateStandbyMask(QRect(mapToGlobal(QPoint(0, 0)), size()));
    if (keys.contains(QStringLiteral("OutputTop")) && !config->getConfigBool(QStringLiteral("OutputTop"))) {
        if (isMaximized())
            showMaximized();
        else if (zorvanewindowmessages::displayVariant())
            showFullScreen();
        else
            showNormal();
        raise();
    }
}

void ZorvaneWindow::onProjectClosed()
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("OutputTop"), true);
    // What was being sent of the closed project is of no use to the other hosts
    ZSDNetwork *network = ZSDNetwork::instance();
    if (network->isValid()) {
        for (const QString &name : network->connectionNames(0xffffff))
            network->abortTransfer(name);
    }
    if (!zorvanewindowmessages::displayVariant())
        showPage(StartPage);
}

void ZorvaneWindow::customEvent(QEvent *event)
{
    const bool display = zorvanewindowmessages::displayVariant();
    const bool busy = m_loadingOverlay && m_loadingOverlay->isVisible();
    switch (int(event->type())) {
    case ZMsg::SettingsChanged:
        if (const auto keys = zmsg::read<ZMsg::SettingsChanged>(event))
            onSettingsChanged(*keys);
        break;
    case ZMsg::LockChanged:
        updateLockOverlay(QRect(mapToGlobal(QPoint(0, 0)), size()));
        break;
    case ZMsg::ApplyZetaConnection:
        connectZetaFromSettings();
        break;
    case ZMsg::ProjectCreating:
        if (!display) {
            showPage(PlayPage);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        break;
    case ZMsg::NewProjectFromTemplate:
        if (const auto name = zmsg::read<ZMsg::NewProjectFromTemplate>(event))
            newProject(this, *name);
        break;
    case ZMsg::ProjectLoading:
        if (!display) {
            showPage(PlayPage);
            showBusy(tr("工程文件加载中..."));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        break;
    case ZMsg::OpenProject:
        if (const auto path = zmsg::read<ZMsg::OpenProject>(event); path && !busy)
            ZUserCallerImpl::instance()->openProject(QString::fromLocal8Bit(path->text.c_str()));
        break;
    case ZMsg::OpenRecentProject: {
        st_RecentProjectStru recent;
        ZProjectRecorder::instance()->recentProject(recent, 0);
        if (!recent.path.isEmpty() && QFile::exists(recent.path))
            ZUserCallerImpl::instance()->openProject(recent.path);
        else if (!display)
            showPage(StartPage);
        break;
    }
    case ZMsg::ProjectOpened:
        if (m_overlayHideEnabled)
            hideBusy();
        ZCMD::ZCommandManager::instance()->execute(ZCMD::ZCommandPtr(new CmdImpl::GlobalCtrl::SetWorkMode(true, true)));
        zmsg::post<ZMsg::StagesOpened>(nullptr, false);
        break;
    case ZMsg::ProjectCloseDone:
        onProjectClosed();
        break;
    case ZMsg::OpenRecentProjectAt: {
        // Whoever asked waits for the outcome: a request not taken is refused at once
        st_RecentProjectStru recent;
        const auto index = zmsg::read<ZMsg::OpenRecentProjectAt>(event);
        if (index && !busy)
            ZProjectRecorder::instance()->recentProject(recent, *index);
        if (recent.path.isEmpty())
            zmsg::post<ZMsg::ProjectOpenRefused>(this, false);
        else
            ZUserCallerImpl::instance()->openProject(recent.path);
        break;
    }
    case ZMsg::BatchPreplansBegin: {
        ZMediaGroup *group = zmsg::read<ZMsg::BatchPreplansBegin>(event);
        const QString text = batchBusyText(ZMediaManager::instance()->isNodeAlive(group) ? group : nullptr);
        if (!text.isEmpty()) {
            ZConfiger::instance()->setConfigValue(QStringLiteral("RT_BatchReplacing"), true);
            showBusy(text);
        }
        break;
    }
    case ZMsg::BatchPreplansEnd:
        ZConfiger::instance()->setConfigValue(QStringLiteral("RT_BatchReplacing"), false);
        hideBusy();
        break;
    case ZMsg::OpenConnectionSettings:
        showSystemSettings(2);
        break;
    case ZMsg::OpenSlaveManagement:
        chooseSlaves();
        break;
    case ZMsg::HostSyncBegin:
        showBusy(tr("工程文件同步中..."));
        break;
    case ZMsg::HostSyncEnd:
        if (m_overlayHideEnabled)
            hideBusy();
        break;
    case ZMsg::ShowWaitLabel:
        showBusy(tr("正在获取Zeta所有数据..."));
        break;
    case ZMsg::HideWaitLabel:
    case ZMsg::HideBusy:
    case ZMsg::AudioLoadEnd:
        hideBusy();
        break;
    case ZMsg::AudioLoadBegin:
        showBusy(tr("音频文件加载中..."));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        break;
    default:
        ZorvanerBaseWindow::customEvent(event);
        return;
    }
    event->accept();
}

void ZorvaneWindow::updateLockOverlay(const QRect &globalRect)
{
    Q_UNUSED(globalRect)
    const bool locked = ZConfiger::instance()->getConfigBool(QStringLiteral("RT_Locked"));
    if (!m_lockOverlay) {
        m_lockOverlay = new ZGlobalLockFrame(this);
        connect(m_lockOverlay->button(), &QPushButton::clicked, this,
                [] { ZUserCallerImpl::instance()->lockEditArea(false); });
    }
    const bool minimised = isMinimized();
    if (locked) {
        m_lockOverlay->setGeometry(QRect(mapToGlobal(QPoint(0, 0)), size()));
        m_lockOverlay->raise();
        if (!minimised)
            m_lockOverlay->activateWindow();
    }
    m_lockOverlay->setVisible(locked && !minimised);
    ZUILIB::ZToolButton *lock = m_ui->header->lockButton();
    const bool blocked = lock->blockSignals(true);
    lock->setChecked(locked);
    lock->blockSignals(blocked);
}

void ZorvaneWindow::updateStandbyMask(const QRect &globalRect)
{
    if (!m_standbyOverlay) {
        m_standbyOverlay = new ZStandbyMask(this);
        connect(m_standbyOverlay->button(), &QPushButton::clicked, this, &ZorvaneWindow::switchToMaster);
    }
    const bool backup = ZConfiger::instance()->getConfigInt(QStringLiteral("ZorvaneDeviceRole")) == 4;
    if (backup) {
        m_standbyOverlay->setGeometry(globalRect);
        m_standbyOverlay->raise();
        m_standbyOverlay->activateWindow();
    }
    m_standbyOverlay->setVisible(backup);
}

void ZorvaneWindow::switchToMaster()
{
    ZCMD::postCommand(ZCMD::ZCommandPtr(
        new CmdImpl::GlobalCtrl::SysSetting(QVariantMap{{QStringLiteral("ZorvaneDeviceRole"), 2}})));
}

int ZorvaneWindow::zetaPortNumber(const QString &name)
{
    if (name.size() < 4 || name == tr("无"))
        return -1;
    int start = name.size();
    while (start > 0 && name.at(start - 1).isDigit())
        --start;
    if (start == name.size())
        return -1;
    return name.midRef(start).toInt();
}

void ZorvaneWindow::connectZetaFromSettings()
{
    ZetaManager *device = ZetaManager::instance();
    ZConfiger *config = ZConfiger::instance();
    const int mode = config->getConfigInt(QStringLiteral("LyraConnectModeWithZeta"));
    if (mode == 1) {
        const int port = zetaPortNumber(config->getConfigString(QStringLiteral("LyraCOMNameWithZeta")));
        if (port >= 0)
            device->connectSerial(port, ZConfigValues::zetaBaudRate(config->getConfigInt(ZConfigKey::LyraBaudRateWithZeta)));
        return;
    }
    if (mode != 0)
        return;
    const QString local = adapterIpv4Address(config->getConfigString(QStringLiteral("LyraAdapterMacAddressWithZeta")));
    const QString target = config->getConfigString(QStringLiteral("ZetaOfIpAddressSplitPort"));
    const int colon = target.indexOf(QLatin1Char(':'));
    if (local.isEmpty() || colon < 0)
        return;
    int32_t deviceAddress[4];
    int32_t localAddress[4];
    bool portOk = false;
    const int port = target.mid(colon + 1).toInt(&portOk);
    if (!portOk || !zorvanewindowmessages::dottedQuad(target.left(colon), deviceAddress)
        || !zorvanewindowmessages::dottedQuad(local, localAddress))
        return;
    device->connectNetwork(deviceAddress, localAddress, port);
}

void ZorvaneWindow::onClose()
{
    ZMsgEngine *messages = ZMsgEngine::instance();
    messages->removeSubscription(this, ZMsg::ProjectCloseDone);
    if (!ZProjectManager::instance()->closeProject(true)) {
        messages->subscribe(this, ZMsg::ProjectCloseDone);
        return;
    }
    close();
}

void ZorvaneWindow::closeEvent(QCloseEvent *event)
{
    // A window-manager close asks the save question first; Cancel keeps everything
    if (!ZProjectManager::instance()->closeProject(event->spontaneous())) {
        event->ignore();
        return;
    }
    if (!m_closedOnce) {
        m_closedOnce = true;
        if (m_hibernate)
            m_hibernate->stop();
        // The application object's local servers stop listening
        QObject *app = QCoreApplication::instance();
        if (app && app->metaObject()->indexOfMethod("closeServers()") >= 0)
            QMetaObject::invokeMethod(app, "closeServers", Qt::DirectConnection);
        zmsg::post<ZMsg::DropClient>(nullptr, 2);
        if (ZComDevManager *serial = ZComDevManager::instance())
            serial->closeAll();
        ZNetDevManager::instance()->closeAll();
        delete m_loadingOverlay.data();
        hide();
        startExitWatchdog();
    }
    ZorvanerBaseWindow::closeEvent(event);
}
