#include "drivers/devices/zcentralcontrolmanager.h"
#include "drivers/devices/zdriversdevicesinit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMainWindow>
#include <QPushButton>
#include <algorithm>

#include "base/core/zinstalledhook.h"
#include "drivers/devices/zcctrlcomsender.h"
#include "drivers/devices/zcctrlnetworksender.h"
#include "drivers/devices/zcctrltcpsender.h"
#include "drivers/devices/zcctrlsplicermodule.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zmenucommands.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "base/core/zmsgengine.h"
#include "base/core/zorvanerbasewindow.h"
#include "base/core/zstartuphooks.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"

namespace zcentralcontrolmanager {
const QString NamePicture = QStringLiteral(":/centralctrl/Resources/centerControl/icon_control_name.png");
const QString CustomLogo = QStringLiteral("CustomeLog.png");

} // namespace zcentralcontrolmanager

void registerCentralControlHook()
{
    using namespace zcentralcontrolmanager;
    registerStartupHook(&ZCentralControlManager::registerMenuCommand);
}

using namespace zcentralcontrolmanager;

ZCentralControlManager::ZCentralControlManager()
{
    autoRelease = true;
    m_senders.insert(1, new CentralControl::ZCCtrlNetworkSender(this));
    m_senders.insert(2, new CentralControl::ZCCtrlTcpSender(this));
    m_senders.insert(0, new CentralControl::ZCCtrlComSender(this));
    ZConfiger *config = ZConfiger::instance();
    QStringList images = config->configVariant(QStringLiteral("CentralCtrlImgData")).toStringList();
    if (images.size() < 2)
        images = QStringList{NamePicture, CustomLogo};
    m_images.insert(0, images.at(0));
    m_images.insert(1, images.at(1));
    fromJson(QJsonDocument::fromJson(config->getConfigByteArray(QStringLiteral("CentralCtrlData"))).object());
    if (m_modules.isEmpty()) {
        m_modules << createModule(tr("模块1"), 0);
        m_modules << createModule(tr("拼接器"), 2);
    }
    const bool hasSplicer = std::any_of(m_modules.cbegin(), m_modules.cend(),
                                        [](const ModulePtr &module) { return module->moduleType() == 2; });
    if (!hasSplicer)
        m_modules << createModule(tr("拼接器"), 2);
}

void ZCentralControlManager::registerMenuCommand()
{
    ZMenuCommands::declare(nullptr,
                           {ZMenuEntry::action(ZMenuId::SettingMenu, ZMenuId::CentralControlSettings, "中控配置",
                                               [] {
                                                   if (ZCentralControlManager *manager = instance())
                                                       manager->showConfigDialog();
                                               })
                                .withPicture(":/menu/Resources/menu/icon_zhongkong.png")},
                           ZMenuId::ComDeviceList);
}

QList<ModulePtr> ZCentralControlManager::readModuleList(const QJsonObject &json)
{
    QList<ModulePtr> modules;
    for (const QJsonValue &value : json.value(QStringLiteral("ModuleList")).toArray()) {
        const QJsonObject object = value.toObject();
        switch (object.value(QStringLiteral("moduleType")).toInt(0)) {
        case 0: modules << ModulePtr(new CentralControl::ZCCtrlCommonModule(object, 0)); break;
        case 2: modules << ModulePtr(new CentralControl::ZCCtrlSplicerModule(object)); break;
        default: break;
        }
    }
    return modules;
}

QJsonObject ZCentralControlManager::writeModuleList(const QList<ModulePtr> &modules)
{
    QJsonArray list;
    for (const ModulePtr &module : modules)
        list.append(module->toJson());
    return QJsonObject{{QStringLiteral("ModuleList"), list}};
}

ModulePtr ZCentralControlManager::createModule(const QString &name, int type)
{
    if (type == 0) {
        auto *module = new CentralControl::ZCCtrlCommonModule(name, 0);
        CentralControl::createCmdLet(tr("组1"), 0, module->rootNode());
        return ModulePtr(module);
    }
    if (type == 2) {
        auto *module = new CentralControl::ZCCtrlSplicerModule(name);
        CentralControl::ZCCtrlSplicerModule::initLinkageGroups(module->rootNode());
        return ModulePtr(module);
    }
    return ModulePtr();
}

bool ZCentralControlManager::sendCommand(const st_CommandSendStru &command)
{
    CentralControl::ZCCtrlCommandSender *sender = m_senders.value(command.connectionType);
    return sender && sender->send(command);
}

bool ZCentralControlManager::isConfiguredCommand(const st_CommandSendStru &command) const
{
    return std::any_of(m_modules.cbegin(), m_modules.cend(), [&command](const ModulePtr &module) {
        const auto *common = qobject_cast<const CentralControl::ZCCtrlCommonModule *>(module.data());
        return common && common->matchesCommand(command);
    });
}

void ZCentralControlManager::save(const QList<ModulePtr> &modules, const QMap<int, QString> &images,
                                  QJsonObject &snapshot)
{
    const QJsonObject current = writeModuleList(modules);
    ZConfiger *config = ZConfiger::instance();
    if (current != snapshot) {
        snapshot = current;
        // Fresh modules built from the JSON, never the page's own objects
        fromJson(snapshot);
        config->setConfigValue(QStringLiteral("CentralCtrlData"), QJsonDocument(snapshot).toJson(QJsonDocument::Compact));
        zmsg::post<ZMsg::CentralModulesChanged>(nullptr);
    }
    if (m_images != images) {
        m_images = images;
        config->setConfigValue(QStringLiteral("CentralCtrlImgData"), QStringList(m_images.values()));
        zmsg::post<ZMsg::CentralPicturesChanged>(nullptr, false);
    }
}

CentralControl::ICentralCtrlPage::~ICentralCtrlPage() = default;

namespace {
using ConfigPageHook = ZInstalledHook<ZCentralControlManager::ConfigPageMaker>;
} // namespace

void ZCentralControlManager::installConfigPageMaker(ConfigPageMaker maker)
{
    ConfigPageHook::install(maker);
}

void ZCentralControlManager::showConfigDialog()
{
    const ConfigPageMaker maker = ConfigPageHook::get();
    CentralControl::ICentralCtrlPage *page = maker ? maker() : nullptr;
    if (!page)
        return;
    QJsonObject snapshot = toJson();
    page->pageWidget()->setFixedSize(1100, 563);
    // The main window
    QWidget *parent = ZorvanerBaseWindow::mainWindow();
    ZFrameDialog dialog(tr("中控配置"), page->pageWidget(), parent, ZFrameDialog::StandardButtons(), ZFrameDialog::NoButton,
                        ZFrameDialog::ResizeFlags(10), false, QMargins(20, 26, 20, 10));
    auto *saveButton = new QPushButton(tr("保存"));
    saveButton->setObjectName(QStringLiteral("btnSave"));
    saveButton->setFixedSize(72, 26);
    dialog.addButton(saveButton, ZFrameDialog::ButtonRole(2));
    dialog.setDefaultButton(saveButton);
    auto *saveAndClose = new QPushButton(tr("保存并关闭"));
    saveAndClose->setObjectName(QStringLiteral("btnSaveAndClose"));
    saveAndClose->setFixedSize(88, 26);
    dialog.addButton(saveAndClose, ZFrameDialog::ButtonRole(3));
    auto *closeButton = new QPushButton(tr("关闭"));
    closeButton->setObjectName(QStringLiteral("btnClose"));
    closeButton->setFixedSize(72, 26);
    dialog.addButton(closeButton, ZFrameDialog::ButtonRole(6));
    dialog.setGuardian([&](QAbstractButton *button) {
        if (button != saveButton && button != saveAndClose)
            return false;
        save(page->moduleList(), page->imageMap(), snapshot);
        return button == saveButton;
    });
    dialog.exec(nullptr, false);
}
