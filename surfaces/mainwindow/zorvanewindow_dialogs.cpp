// Project file dialogs and host-role dialogs of the main window
#include "surfaces/mainwindow/zorvanewindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "base/core/zcommandmanager.h"
#include "surfaces/shell/widgets/zdeviceselectionwidget.h"
#include "surfaces/dialogs/settings/zdisplaysettingdlg.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/dialogs/settings/zcontrolsetdlg.h"
#include "surfaces/dialogs/settings/zexportproject.h"
#include "surfaces/dialogs/settings/zglobalsettingnewdlg.h"
#include "surfaces/dialogs/settings/zhostsetdlg.h"
#include "surfaces/dialogs/settings/zprojectnamedialog.h"
#include "surfaces/dialogs/settings/zslavesetdlg.h"
#include "base/core/zfileinimanager.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "model/project/document/zprojectmanager.h"
#include "drivers/hosts/zsdnetwork.h"
#include "actions/commands/zsyssetting.h"
#include "model/project/document/ztemplatemanager.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "actions/user/zusercallerimpl.h"
#include "base/common/widgets/zfiledialogs.h"
#include "base/core/zmessageids.h"

namespace zorvanewindowdialogs {

const int kTemplateNameLength = 32;
const int kTemplateLimit = 10;

} // namespace zorvanewindowdialogs

QString ZorvaneWindow::templateNameOf(const QString &text)
{
    return text.simplified().left(zorvanewindowdialogs::kTemplateNameLength);
}

bool ZorvaneWindow::checkTemplateName(const QString &text)
{
    m_existingTemplate = false;
    const QString name = templateNameOf(text);
    const QString title = tr("提示");
    if (name.isEmpty()) {
        ZTipDlg::information(this, title, tr("模板名称不能为空"), ZFrameDialog::Ok);
        return true;
    }
    if (name == tr("空白工程") || name == tr("三分屏")) {
        ZTipDlg::warning(this, title, tr("与系统默认模板名称重复"), ZFrameDialog::Ok);
        return true;
    }
    if (ZTemplateManager::instance()->contains(name)) {
        m_existingTemplate = true;
        return ZTipDlg::question(this, title, tr("已存在同名模板，是否覆盖?"),
                                 ZFrameDialog::StandardButtons(ZFrameDialog::Yes | ZFrameDialog::No))
            != ZFrameDialog::Yes;
    }
    return false;
}

bool ZorvaneWindow::saveAsTemplate(QWidget *parent)
{
    ZTemplateManager *templates = ZTemplateManager::instance();
    const QString answer = ZFrameDialog::getText(parent, tr("保存模板"), tr("模板名称"), templates->uniqueName(),
                                                 [this](const QString &text) { return checkTemplateName(text); });
    const QString name = templateNameOf(answer);
    if (name.isEmpty())
        return false;
    if (!m_existingTemplate && templates->templates().size() > zorvanewindowdialogs::kTemplateLimit - 1) {
        ZTipDlg::critical(parent, tr("提示"),
                          tr("已达最大模板数(限制") + QString::number(zorvanewindowdialogs::kTemplateLimit) + tr("个)"),
                          ZFrameDialog::Ok);
        return false;
    }
    return templates->saveTemplate(name);
}

bool ZorvaneWindow::newProject(QWidget *parent, const QString &templateName)
{
    const QString title = tr("新建工程");
    QStringList target;
    for (;;) {
        ZFrameDialog dialog(title, new ZProjectNameDialog, ZFrameDialog::Ok | ZFrameDialog::Cancel, parent);
        if (execFrameFor(dialog, nullptr) != ZFrameDialog::Ok)
            return false;
        dialog.getResult(&target);
        if (target.size() != 3)
            return false;
        if (QFileInfo::exists(target.at(2))
            && ZTipDlg::question(parent, title, tr("文件已存在，是否覆盖?"),
                                 ZFrameDialog::StandardButtons(ZFrameDialog::Yes | ZFrameDialog::No), ZFrameDialog::Yes)
                   != ZFrameDialog::Yes)
            continue;
        break;
    }
    const QString folder = target.at(0);
    if (!QFileInfo(folder).isDir()) {
        if (ZTipDlg::question(parent, title, tr("保存路径不存在，是否要新建?")) != ZFrameDialog::Yes)
            return false;
        // The last level only: its parent must be there
        if (!QDir().mkdir(folder)) {
            ZTipDlg::warning(parent, title, tr("创建保存路径失败，请重新选择路径"), ZFrameDialog::Yes);
            return false;
        }
    }
    if (target.at(2).isEmpty())
        return false;
    // The next new project is proposed in the same folder
    ZFileIniManager::setValue(QStringLiteral("ProjectPath"), folder);
    ZUserCallerImpl::instance()->newProject(target.at(2), templateName);
    return true;
}

bool ZorvaneWindow::openProject(QWidget *parent)
{
    QString folder = ZFileIniManager::getValue(QStringLiteral("ProjectPath")).toString();
    if (folder.isEmpty())
        folder = ZConfiger::getUserDocumentPath();
    const QString path = ZFileDialogs::openFileName(parent, tr("打开工程"), folder,
                                                      tr("Projects Files (%1)").arg(QStringLiteral("*.Vox *.Pel")));
    if (path.isEmpty())
        return false;
    ZUserCallerImpl::instance()->openProject(path);
    return true;
}

bool ZorvaneWindow::saveProjectAs()
{
    const QString start = ZProjectManager::instance()->upgradedProjectPath().second;
    // Slashes stay: on this system a backslash would be part of one file name
    const QString path = ZFileDialogs::saveFileName(QApplication::activeWindow(), tr("另存为"), start,
                                                      QStringLiteral("XML (*%1)").arg(QStringLiteral(".Vox")));
    if (path.isEmpty())
        return false;
    ZUserCallerImpl::instance()->saveProjectAs(path);
    return true;
}

bool ZorvaneWindow::packProject(QWidget *parent)
{
    ZProjectManager *projects = ZProjectManager::instance();
    if (!projects->isProjectOpen())
        return false;
    auto *page = new ZExportProject(projects->projectPack());
    // The project file is written before the dialog says the pack is done
    page->setProjectWriter(
        [projects](const QString &folder, const ZDataPack &pack) { return projects->exportProject(folder, pack); });
    ZFrameDialog dialog(tr("工程打包"), page, ZFrameDialog::Ok | ZFrameDialog::Cancel, parent);
    return execFrameFor(dialog, nullptr) == ZFrameDialog::Ok;
}

void ZorvaneWindow::switchWorkMode(int id)
{
    static const int roles[] = {2, 1, 4, 8};
    if (id < ZMenuId::MasterMode || id > ZMenuId::SlaveMode)
        return;
    const int role = roles[id - ZMenuId::MasterMode];
    if (ZConfiger::instance()->getConfigInt(QStringLiteral("ZorvaneDeviceRole")) != role)
        ZCMD::ZCommandManager::instance()->execute(ZCMD::ZCommandPtr(
            new CmdImpl::GlobalCtrl::SysSetting(QVariantMap{{QStringLiteral("ZorvaneDeviceRole"), role}})));
    switch (role) {
    case 2: showMasterSettings(); break;
    case 1: showControlSettings(); break;
    case 8: showSlaveSettings(); break;
    default: break;
    }
}

void ZorvaneWindow::showSystemSettings(int page)
{
    // The display-mode program has its own two pages
    ZDialogContentBase *settings = nullptr;
    if (ZConfiger::instance()->getConfigString(QStringLiteral("ExeName")) == QLatin1String("Display")) {
        auto *display = new ZDisplaySettingDlg;
        display->setCurPage(0); // it has no connection page
        settings = display;
    } else {
        auto *full = new ZGlobalSettingNewDlg;
        full->setCurPage(page);
        settings = full;
    }
    ZFrameDialog dialog(tr("系统设置"), settings, ZFrameDialog::Ok | ZFrameDialog::Cancel, QApplication::activeWindow());
    dialog.setMargin(20, 20, 18, 15);
    if (execFrameFor(dialog, nullptr) != ZFrameDialog::Ok)
        return;
    QVariantMap changed;
    dialog.getResult(&changed);
    // The group key stays on this host: no host takes it over, and a forwarded command would carry
    // it to the related hosts in clear. Written by a command that goes nowhere (flags 0).
    const auto key = changed.find(QStringLiteral("GroupKey"));
    if (key != changed.end()) {
        const ZCMD::ZCommandPtr local(new CmdImpl::GlobalCtrl::SysSetting(QVariantMap{{key.key(), key.value()}}));
        local->setFlags(0);
        ZCMD::ZCommandManager::instance()->execute(local);
        changed.erase(key);
    }
    // The network takes a new equipment name at once: the status bar and the other hosts see it
    const auto name = changed.find(QStringLiteral("EquipmentName"));
    if (name != changed.end() && ZSDNetwork::instance()->isValid())
        ZSDNetwork::instance()->setEquipmentName(name.value().toString());
    ZUserCallerImpl::instance()->sysSetting(changed);
}

void ZorvaneWindow::showControlSettings()
{
    ZFrameDialog dialog(tr("控制端设置"), new ZControlSetDlg, ZFrameDialog::Ok | ZFrameDialog::Cancel, this);
    dialog.setMargin(25, 25, 25, 15);
    execFrameFor(dialog, nullptr);
}

// Runs a role page; on Ok the changed settings it reports are applied at once.
void ZorvaneWindow::runRolePage(ZDialogContentBase *page, const QString &title, const QMargins &margins)
{
    ZFrameDialog dialog(title, page, ZFrameDialog::Ok | ZFrameDialog::Cancel, this);
    dialog.setMargin(margins.left(), margins.top(), margins.right(), margins.bottom());
    if (execFrameFor(dialog, nullptr) != ZFrameDialog::Ok)
        return;
    QVariantMap settings;
    dialog.getResult(&settings);
    if (!settings.isEmpty())
        ZCMD::ZCommandManager::instance()->execute(ZCMD::ZCommandPtr(new CmdImpl::GlobalCtrl::SysSetting(settings)));
}

void ZorvaneWindow::showMasterSettings()
{
    runRolePage(new ZHostSetDlg(this), tr("主端设置"), QMargins(22, 22, 22, 12));
}

void ZorvaneWindow::showSlaveSettings()
{
    runRolePage(new ZSlaveSetDlg, tr("从端设置"), QMargins(25, 25, 25, 15));
}

void ZorvaneWindow::manageSlaves()
{
    ZSDNetwork *network = ZSDNetwork::instance();
    if (!network->isValid())
        return;
    // The stored slaves start checked, so that Ok keeps what is not changed
    auto *page = new ZDeviceSelectionWidget(8, true);
    page->refreshDeviceList();
    ZFrameDialog dialog(tr("从端管理"), page, ZFrameDialog::Ok, QApplication::activeWindow());
    if (execFrameFor(dialog, nullptr) == ZFrameDialog::Ok)
        network->setConnections(8, page->checkedNames());
}

void ZorvaneWindow::chooseSlaves()
{
    ZDeviceSelectionWidget::chooseDevices(8, tr("从端管理"));
}
