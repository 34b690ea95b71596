#pragma once

#include <QMargins>
#include <QPointer>
#include <functional>

#include "base/core/zexitwatchdog.h"
#include "base/core/zinstance.h"
#include "base/core/zorvanerbasewindow.h"

class QDockWidget;
class QFrame;
class QLabel;
class QStackedWidget;
class ProjectPage;
class ZToolBar;
class ZCaptionWidget;
class ZDisplayStatusWidget;
class ZDialogContentBase;
class ZFrameDialog;
class ZGlobalLockFrame;
class ZHostCustomStatusWidget;
class ZHibernate;
#include "base/toolkit/dialogs/zloadingdlg.h"
class ZLookUpAddressThread;
class ZMediaItemBase;
class ZRcConsumptionDetector;
class ZStandbyMask;
struct ZRcConsumptionInfo;

// The application's one top-level window: a frameless main window with the title bar, the tool
// bar, the page stack (start page, the launcher's play page) and the status bar. It follows the
// project life cycle through messages, carries the menu commands and application-wide keys and
// keeps the lock and stand-by overlays over itself. Main thread only.
class ZV_EXPORT ZorvaneWindow : public ZorvanerBaseWindow, public Instance<ZorvaneWindow>
{
    Q_OBJECT
    friend class Instance<ZorvaneWindow>;

public:
    enum PageType { StartPage = 0, PlayPage = 1, OtherPage = 2 };

    // The children of the window's form, by object name.
    struct Ui
    {
        QWidget *centralWidget = nullptr;
        ZCaptionWidget *header = nullptr;
        ZToolBar *toolBar = nullptr;
        QStackedWidget *stackedWidget = nullptr;
        QFrame *bottom = nullptr;
        QLabel *label_Version = nullptr;
        QLabel *label_ZetaConntStat = nullptr;
        ZDisplayStatusWidget *widget_displayStatus = nullptr;
        ZHostCustomStatusWidget *widget_masterClientManage = nullptr;
        QLabel *labelCenter = nullptr;
        QLabel *labelLinkpage = nullptr;
        QLabel *labelDispPanel = nullptr;
        QLabel *labelContorlPanel = nullptr;
        QFrame *frame_2 = nullptr;
        QLabel *label_CPU = nullptr;
        QLabel *label_Memory = nullptr;
        QLabel *label_GM = nullptr;
        QLabel *label_Disk = nullptr;
        ProjectPage *startPage = nullptr;
        QWidget *playPage = nullptr;
    };

    ~ZorvaneWindow() override;

    const Ui &ui() const { return *m_ui; }
    // The open project's file path; empty without one.
    QString projectFilePath() const;
    // Tells the title bar the page, then switches the stack.
    void showPage(int page);
    // The busy overlay, null until initAfterShow (and always in the display variant).
    ZLoadingDlg *loadingOverlay() const { return m_loadingOverlay; }
    ZGlobalLockFrame *lockOverlay() const { return m_lockOverlay; }
    ZStandbyMask *standbyOverlay() const { return m_standbyOverlay; }
    // The keep-awake object: started with the window, stopped when it closes.
    ZHibernate *hibernate() const { return m_hibernate; }

    // The entries of the title-bar menus this window runs, and their keys.
    void declareMenuEntries();
    // Registers the application-wide keys on the shortcut manager's default handler.
    void registerShortcuts();
    // Binds the keys of every declared menu entry there.
    void bindMenuKeys();

    // Project file dialogs.
    bool newProject(QWidget *parent, const QString &templateName);
    bool openProject(QWidget *parent);
    bool saveProjectAs();
    bool packProject(QWidget *parent);
    bool saveAsTemplate(QWidget *parent);
    // Validator of the template name: true when the name is refused.
    bool checkTemplateName(const QString &text);
    // The template name as it is stored: simplified and cut to 32 characters.
    static QString templateNameOf(const QString &text);

    // The system settings on the page (0 general, 2 connection); Ok applies the changed settings.
    void showSystemSettings(int page);
    // Host roles.
    void showControlSettings();
    void showMasterSettings();
    void showSlaveSettings();
    void manageSlaves();
    void chooseSlaves();
    // Ids 2334 to 2337: writes the role when it differs, then opens the role's dialog.
    void switchWorkMode(int id);
    void switchToMaster();

    // Overlays follow RT_Locked and ZorvaneDeviceRole.
    void updateLockOverlay(const QRect &globalRect);
    void updateStandbyMask(const QRect &globalRect);

    // Message 1109: the Zeta connection from the settings.
    void connectZetaFromSettings();
    // The port number of a serial port name: its trailing number; -1 for a name that opens nothing.
    static int zetaPortNumber(const QString &name);
    // The busy text of message 1709 for the batch's target group.
    static QString batchBusyText(QObject *group);
    // The program's version as the window shows it.
    static QString versionText();
    // The normal geometry of the window in a screen rectangle.
    static QRect normalGeometryIn(const QRect &screen);

    // Key actions.
    void showLogPanel();
    void toggleMouseHiddenOnOutput();
    void playStudyVideo();
    // Opens a help file with the desktop's program for it; says so when none opens it
    void openHelpFile(const QString &title, const QString &path);
    // Pauses the side's stages (RealMode: the output, else the pre-edit side) when the first
    // program of its main stage plays, plays them otherwise; nothing without a program.
    void toggleStagePlay();
    // Plays or pauses every PowerPoint show on the output now.
    void toggleOfficePlay();
    // One page back or on in every office document on the output now.
    void officePreviousPage();
    void officeNextPage();
    void toggleLotteryDraw();
    // "更新" (F6): the project to the connected hosts and the real stage started; with no host
    // connected a tip says the project stays on this host.
    void updateConnectedHosts();
    // The media items of the output's file items of the types whose span covers the present, each
    // once, in order of first appearance.
    static QList<ZMediaItemBase *> officeItemsOnOutput(int types);

    // Ends the process the watchdog's delay (five seconds) later whatever happens to the shutdown.
    void startExitWatchdog();
    // The delay of that watchdog, ms; tests shorten it.
    void setExitWatchdogDelay(int ms) { m_exitWatchdogDelayMs = ms; }

public slots:
    // The start-up step the launcher runs once after CreateZorvane: geometry on the first screen,
    // the start project or page, the start-up managers.
    virtual void initAfterShow();
    // Releases the background-audio sound-card bindings.
    virtual void refreshAudio();
    // Shows the floating development-tool window, made on first use.
    virtual void createDock();
    void onMaxSize();
    void onMiniSize();
    virtual void onClose();
    void onLoadingSlot();
    void onGlobalBtnToggled(bool checked);
    // logind's PrepareForSleep: before a suspend the programs of both stages pause.
    void onPrepareForSleep(bool start);

protected:
    void customEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    ZorvaneWindow();
    void buildForm();
    // Asks the video engine to redraw its targets (the window moved, resized or changed state)
    void invalidateRender();
    void setupPages();
    void connectSignals();
    void updateResourceLabels(ZRcConsumptionInfo *info);
    void showBusy(const QString &text);
    void hideBusy();
    void onSettingsChanged(const QStringList &keys);
    void onProjectClosed();
    bool cornerHit() const;
    void runRolePage(ZDialogContentBase *page, const QString &title, const QMargins &margins);
    // Runs a Help page in a modal frame; the about page ends itself.
    void showHelpPage(ZDialogContentBase *page, const QString &title);
    // "复制模式" / "扩展模式": the switch by xrandr ("/clone" or "/extend"), or a tip saying why not.
    void switchScreenMode(const QString &argument);

    Ui *m_ui;
    std::function<void(int)> m_pageSwitch;
    QPointer<ZLoadingDlg> m_loadingOverlay;
    ZRcConsumptionDetector *m_resourceDetector = nullptr;
    ZLookUpAddressThread *m_addressThread = nullptr;
    QDockWidget *m_developmentDock = nullptr;
    ZFrameDialog *m_logPanel = nullptr;
    ZGlobalLockFrame *m_lockOverlay = nullptr;
    ZStandbyMask *m_standbyOverlay = nullptr;
    ZHibernate *m_hibernate = nullptr;
    bool m_existingTemplate = false;
    bool m_closedOnce = false;
    int m_exitWatchdogDelayMs = kExitWatchdogDelayMs;
};
