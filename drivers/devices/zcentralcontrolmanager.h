#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>

#include "drivers/devices/st_commandsendstru.h"
#include "drivers/devices/zabstractcentralctrlmodule.h"
#include "base/core/zinstance.h"

class QWidget;
namespace CentralControl {
class ZCCtrlCommandSender;

// The configuration dialog's page as the manager sees it: the working copies of the module list
// and the pictures that Save stores. The page lives with the device panels
// (surfaces/devicepanels), which install its maker at start-up. GUI thread only.
class ZV_EXPORT ICentralCtrlPage
{
public:
    virtual ~ICentralCtrlPage();
    // The page itself; the dialog takes it over.
    virtual QWidget *pageWidget() = 0;
    virtual QList<ModulePtr> moduleList() const = 0;
    virtual QMap<int, QString> imageMap() const = 0;
};
} // namespace CentralControl

// The central-control configuration: the ordered command modules and the two pictures remote
// clients show (0 the platform name, 1 the logo; "CustomeLog.png" stands for the customised
// logo). Loaded from "CentralCtrlData" (the "ModuleList" JSON envelope) and "CentralCtrlImgData"
// at creation, stored only when the configuration dialog saves a change; 3001 announces a stored
// module list, 3002 stored pictures. Menu command 2093 opens the dialog. Main thread.
class ZV_EXPORT ZCentralControlManager : public QObject, public Instance<ZCentralControlManager>
{
    Q_OBJECT
    friend class Instance<ZCentralControlManager>;

public:
    QJsonObject toJson() const { return writeModuleList(m_modules); }
    // Replaces the whole module list with the envelope's modules.
    void fromJson(const QJsonObject &json) { m_modules = readModuleList(json); }
    // New modules of types 0 and 2 from the envelope, in order; other types are skipped.
    static QList<ModulePtr> readModuleList(const QJsonObject &json);
    static QJsonObject writeModuleList(const QList<ModulePtr> &modules);
    // A new module with its default groups; null for a type other than 0 and 2.
    static ModulePtr createModule(const QString &name, int type);
    QList<ModulePtr> modules() const { return m_modules; }

    // Hands the command to the sender of its connection type (0 serial, 1 UDP datagram, 2 TCP
    // connection); nothing for another type. True when all its bytes went out.
    bool sendCommand(const st_CommandSendStru &command);
    // Whether a module of the list holds the command (placeholders filled in); remote clients
    // may send only such commands.
    bool isConfiguredCommand(const st_CommandSendStru &command) const;
    QMap<int, QString> imageMap() const { return m_images; }

    // Runs the configuration dialog modally over the main window; Save stores what changed.
    // Nothing while no page maker is installed.
    void showConfigDialog();
    // Makes a new configuration page; the device panels install it at start-up.
    using ConfigPageMaker = CentralControl::ICentralCtrlPage *(*)();
    // Takes the maker over.
    static void installConfigPageMaker(ConfigPageMaker maker);
    // The dialog's save: stores the module list and the pictures when they differ from what
    // was last saved (snapshot: the module envelope the dialog started from, updated here).
    void save(const QList<ModulePtr> &modules, const QMap<int, QString> &images, QJsonObject &snapshot);

    // Registers menu command 2093; run once at start-up.
    static void registerMenuCommand();

private:
    ZCentralControlManager();

    QList<ModulePtr> m_modules;
    QMap<int, QString> m_images;
    QMap<int, CentralControl::ZCCtrlCommandSender *> m_senders;
};
