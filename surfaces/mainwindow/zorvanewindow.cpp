#include "base/core/zservicehooks.h"
#include "surfaces/dialogs/settings/zupdatewidget.h"
#include "surfaces/mainwindow/zorvanewindow.h"

#include <QPushButton>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDockWidget>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QSessionManager>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>
#include <dlfcn.h>

#include "engine/core/ivideoplayercom.h"
#include "base/common/widgets/borderadjustfilter.h"
#include "surfaces/mainwindow/chrome/zcaptionwidget.h"
#include "drivers/devices/zcomdevmanager.h"
#include "drivers/devices/zcustomdevicemanager.h"
#include "surfaces/mainwindow/dialogs/zdevelopmenttooldlg.h"
#include "drivers/external/zexternalcontrolstartup.h"
#include "drivers/external/osc/zosc.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zentrypoints.h"
#include "base/core/zexitwatchdog.h"
#include "base/core/zglobalinitializer.h"
#include "base/toolkit/widgets/zhibernate.h"
#include "surfaces/views/ztoolbar.h"
#include "surfaces/views/zdisplaystatuswidget.h"
#include "surfaces/views/zhostcustomstatuswidget.h"
#include "surfaces/mainwindow/chrome/projectpage.h"
#include "surfaces/mainwindow/zprojectarguments.h"
#include "base/toolkit/dialogs/zloadingdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/core/zlookupaddressthread.h"
#include "base/core/zmsgengine.h"
#include "base/core/zorvanecategory.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zrcconsumptiondetector.h"
#include "surfaces/shell/menus/zshortcutmanager.h"
#include "surfaces/shell/widgets/zcursorclip.h"
#include "base/core/zsystemshutdown.h"
#include "drivers/devices/zusbdevicemanger.h"
#include "model/media/zmediamanager.h"
#include "base/core/zshowengine.h"
#include "base/core/zmessages.h"
#include "drivers/devices/znetdevmanager.h"
#include "model/show/zaudiomixermanager.h"
#include "model/audio/zaudioplaymanager.h"
#include "base/core/zupdatemanager.h"

namespace zorvanewindow {

bool isDisplayVariant()
{
    return ZConfiger::instance()->getConfigString(QStringLiteral("ExeName")) == QLatin1String("Display");
}

QLabel *statusLabel(QWidget *parent, const char *name, const QString &text, const QString &style)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(style);
    return label;
}

QLabel *figureLabel(QWidget *parent, const char *name, const QString &text, const char *colour)
{
    QLabel *label = statusLabel(parent, name, text, QString::fromLatin1("color:%1;").arg(QString::fromLatin1(colour)));
    label->setFixedWidth(70);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

using PlayPageFactory = QWidget *(*)(QWidget *);

// The launcher's "CreatePlayPage", resolved from the running program; null when it has none.
PlayPageFactory playPageFactory()
{
    void *program = ::dlopen(nullptr, RTLD_NOW);
    if (!program)
        return nullptr;
    auto factory = reinterpret_cast<PlayPageFactory>(::dlsym(program, "CreatePlayPage"));
    ::dlclose(program);
    return factory;
}

} // namespace zorvanewindow

ZorvaneWindow::ZorvaneWindow()
    : m_ui(new Ui)
{
    autoRelease = true;
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZorvaneClass"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    buildForm();
    m_ui->toolBar->setupButtons();
    setMouseTracking(true);
    ZShortCutManager::instance()->setDefaultScope(m_ui->centralWidget);

    m_ui->label_Version->setText(tr("版本：") + versionText());
    m_ui->labelDispPanel->hide();
    m_ui->label_ZetaConntStat->hide();
    m_ui->label_GM->hide();
    m_ui->label_Disk->hide();

    m_addressThread = new ZLookUpAddressThread;
    m_addressThread->setStop(false);
    m_addressThread->start(QThread::InheritPriority);

    m_ui->widget_displayStatus->hide();
    setupPages();
    // The online update shows its download here
    ZServiceHooks::showUpdateProgress = &ZUpdateWidget::runDialog;
    setAttribute(Qt::WA_AlwaysShowToolTips);
    const bool display = zorvanewindow::isDisplayVariant();
    if (!display)
        new BorderAdjustFilter(this, m_ui->header);

    ZMsgEngine *messages = ZMsgEngine::instance();
    for (int id : {ZMsg::ProjectLoading, ZMsg::ProjectClosed, ZMsg::ProjectCloseDone,
                   ZMsg::ProjectCreating, ZMsg::NewProjectFromTemplate, ZMsg::ProjectOpened,
                   ZMsg::OpenRecentProjectAt, ZMsg::OpenProject, ZMsg::OpenRecentProject, ZMsg::LockChanged,
                   ZMsg::OpenConnectionSettings, ZMsg::OpenSlaveManagement, ZMsg::HostSyncBegin,
                   ZMsg::HostSyncEnd, ZMsg::BatchPreplansBegin, ZMsg::BatchPreplansEnd,
                   ZMsg::SettingsChanged, ZMsg::ApplyZetaConnection, ZMsg::ShowWaitLabel,
                   ZMsg::HideWaitLabel, ZMsg::AudioLoadBegin, ZMsg::AudioLoadEnd, ZMsg::HideBusy})
        messages->subscribe(this, id);

    if (!display) {
        m_resourceDetector = new ZRcConsumptionDetector(this);
        m_resourceDetector->setCallback([this](ZRcConsumptionInfo *info) { updateResourceLabels(info); });
        m_resourceDetector->start(1000);
    }
    // The serial device manager hands the detector to the device protocols it makes
    if (ZComDevManager *serial = ZComDevManager::instance())
        serial->setResourceMonitor(m_resourceDetector);
    // The UDP side of the control devices, closed again when the window closes
    ZNetDevManager::instance();
    // The hand-entered network devices, kept until the release list runs
    ZCustomDeviceManager::instance();
    // The OSC input opens when it is switched on
    ZOsc::instance();
    connectSignals();
    declareMenuEntries();
    registerShortcuts();
    bindMenuKeys();
    m_hibernate = new ZHibernate(this);
    m_hibernate->start();
}

ZorvaneWindow::~ZorvaneWindow()
{
    if (m_addressThread) {
        m_addressThread->setStop(true);
        m_addressThread->wait();
        delete m_addressThread;
    }
    ZMsgEngine::instance()->removeReceiver(this);
    m_pageSwitch = nullptr;
    delete m_ui;
}

void ZorvaneWindow::buildForm()
{
    Ui &ui = *m_ui;
    resize(827, 484);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setTabletTracking(true);
    // X11 window lists need a name; the frameless window shows none itself
    setWindowTitle(QStringLiteral("Zorvane Vox"));
    setStyleSheet(QStringLiteral("QMainWindow#ZorvaneClass{background-color:rgb(43,42,42);}"));

    ui.centralWidget = new QWidget(this);
    ui.centralWidget->setObjectName(QStringLiteral("centralWidget"));
    ui.centralWidget->setStyleSheet(QStringLiteral("QWidget#centralWidget{background-color:rgb(43,42,42);}"));
    ui.centralWidget->setMouseTracking(true);
    auto *column = new QVBoxLayout(ui.centralWidget);
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    ui.header = new ZCaptionWidget(ui.centralWidget);
    ui.header->setObjectName(QStringLiteral("header"));
    ui.header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ui.header->setMinimumSize(0, 40);
    ui.header->setMaximumSize(16777215, 40);
    ui.header->setMouseTracking(true);
    column->addWidget(ui.header);

    ui.toolBar = new ZToolBar(ui.centralWidget);
    ui.toolBar->setObjectName(QStringLiteral("toolBar"));
    ui.toolBar->setWindowTitle(QStringLiteral("toolBar"));
    ui.toolBar->setMaximumHeight(40);
    ui.toolBar->setFocusPolicy(Qt::StrongFocus);
    ui.toolBar->setMovable(false);
    ui.toolBar->setIconSize(QSize(30, 30));
    ui.toolBar->setStyleSheet(QStringLiteral(
        "QToolBar{background:#2A2A2B; border-top:1px solid #000000;}"
        "QToolBar::separator{background:#0b0b0b; width:1px; margin-left:3px; margin-right:3px; margin-top:7px; margin-bottom:7px;}"
        "QToolButton{margin-left:2px; margin-right:2px; border:none; background:transparent;}"
        "QToolButton::menu-indicator{image:none;}"));
    column->addWidget(ui.toolBar);

    ui.stackedWidget = new QStackedWidget(ui.centralWidget);
    ui.stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    ui.stackedWidget->setStyleSheet(QStringLiteral("QStackedWidget#stackedWidget{background:#0B0B0B;}"));
    ui.stackedWidget->setMouseTracking(true);
    column->addWidget(ui.stackedWidget);

    ui.bottom = new QFrame(ui.centralWidget);
    ui.bottom->setObjectName(QStringLiteral("bottom"));
    ui.bottom->setMinimumSize(0, 28);
    ui.bottom->setMaximumSize(16777215, 28);
    ui.bottom->setFrameShape(QFrame::StyledPanel);
    ui.bottom->setFrameShadow(QFrame::Raised);
    ui.bottom->setFocusPolicy(Qt::StrongFocus);
    ui.bottom->setStyleSheet(QStringLiteral("background:#2B2A2A;"));
    auto *status = new QHBoxLayout(ui.bottom);
    status->setObjectName(QStringLiteral("horizontalLayout_2"));
    status->setSpacing(6);
    status->setContentsMargins(5, 0, 5, 0);
    ui.label_Version = zorvanewindow::statusLabel(ui.bottom, "label_Version", QString(), QString());
    ui.label_Version->setFixedHeight(28);
    ui.label_Version->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui.label_Version->setIndent(10);
    status->addWidget(ui.label_Version);
    status->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    ui.label_ZetaConntStat =
        zorvanewindow::statusLabel(ui.bottom, "label_ZetaConntStat", tr("未连接到Zeta设备"), QStringLiteral("color:red;"));
    ui.label_ZetaConntStat->setMinimumWidth(100);
    ui.label_ZetaConntStat->setAlignment(Qt::AlignCenter);
    status->addWidget(ui.label_ZetaConntStat);
    ui.widget_displayStatus = new ZDisplayStatusWidget(ui.bottom);
    ui.widget_displayStatus->setObjectName(QStringLiteral("widget_displayStatus"));
    status->addWidget(ui.widget_displayStatus);
    ui.widget_masterClientManage = new ZHostCustomStatusWidget(ui.bottom);
    ui.widget_masterClientManage->setObjectName(QStringLiteral("widget_masterClientManage"));
    ui.widget_masterClientManage->setFixedHeight(28);
    status->addWidget(ui.widget_masterClientManage);
    ui.labelCenter = zorvanewindow::statusLabel(ui.bottom, "labelCenter", QString(), QString());
    ui.labelLinkpage = zorvanewindow::statusLabel(ui.bottom, "labelLinkpage", QString(), QString());
    ui.labelDispPanel = zorvanewindow::statusLabel(ui.bottom, "labelDispPanel", QString(), QString());
    ui.labelContorlPanel = zorvanewindow::statusLabel(ui.bottom, "labelContorlPanel", QString(), QString());
    for (QLabel *label : {ui.labelCenter, ui.labelLinkpage, ui.labelDispPanel, ui.labelContorlPanel})
        status->addWidget(label);
    ui.frame_2 = new QFrame(ui.bottom);
    ui.frame_2->setObjectName(QStringLiteral("frame_2"));
    ui.frame_2->setMinimumWidth(100);
    ui.frame_2->setStyleSheet(QStringLiteral("background:#2B2A2A"));
    ui.frame_2->setFrameShape(QFrame::StyledPanel);
    ui.frame_2->setFrameShadow(QFrame::Raised);
    auto *figures = new QHBoxLayout(ui.frame_2);
    figures->setObjectName(QStringLiteral("horizontalLayout_3"));
    figures->setSpacing(0);
    figures->setContentsMargins(0, 0, 0, 0);
    ui.label_CPU = zorvanewindow::figureLabel(ui.frame_2, "label_CPU", QStringLiteral("CPU:10%"), "rgba(255, 246, 114, 150)");
    ui.label_Memory = zorvanewindow::figureLabel(ui.frame_2, "label_Memory", tr("内存:0%"), "rgba(239, 112, 255, 150)");
    ui.label_GM = zorvanewindow::figureLabel(ui.frame_2, "label_GM", tr("显存:0%"), "rgba(35, 255, 193, 150)");
    ui.label_Disk = zorvanewindow::figureLabel(ui.frame_2, "label_Disk", tr("磁盘:0%"), "rgba(255, 155, 148, 150)");
    for (QLabel *label : {ui.label_CPU, ui.label_Memory, ui.label_GM, ui.label_Disk})
        figures->addWidget(label);
    status->addWidget(ui.frame_2);
    column->addWidget(ui.bottom);
    setCentralWidget(ui.centralWidget);
}

void ZorvaneWindow::setupPages()
{
    Ui &ui = *m_ui;
    if (zorvanewindow::PlayPageFactory factory = zorvanewindow::playPageFactory())
        ui.playPage = factory(this);
    if (zorvanewindow::isDisplayVariant()) {
        if (ZConfiger::instance()->getConfigBool(QStringLiteral("DevelopTool")) && ui.playPage) {
            auto *filter = new BorderAdjustFilter(this, ui.playPage);
            filter->setFullScreenOnDoubleClick(true);
        }
        ui.bottom->hide();
        ui.header->hide();
        ui.toolBar->hide();
        if (!ui.playPage)
            return;
        ui.playPage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        ui.stackedWidget->addWidget(ui.playPage);
        ui.stackedWidget->setCurrentWidget(ui.playPage);
        QStackedWidget *stack = ui.stackedWidget;
        m_pageSwitch = [stack](int) { stack->setCurrentIndex(0); };
        return;
    }
    ui.startPage = new ProjectPage(this);
    ui.stackedWidget->addWidget(ui.startPage);
    ui.startPage->refreshTemplates();
    ui.startPage->refreshRecentProjects();
    if (ui.playPage)
        ui.stackedWidget->addWidget(ui.playPage);
    QStackedWidget *stack = ui.stackedWidget;
    const bool hasPlayPage = ui.playPage != nullptr;
    ProjectPage *startPage = ui.startPage;
    m_pageSwitch = [stack, hasPlayPage, startPage](int page) {
        static int last = -1;
        if (page == last)
            return;
        last = page;
        if (page == StartPage) {
            startPage->refreshTemplates();
            startPage->refreshRecentProjects();
            stack->setCurrentIndex(0);
        }
        else if (page == PlayPage && hasPlayPage)
            stack->setCurrentIndex(1);
    };
}

void ZorvaneWindow::connectSignals()
{
    Ui &ui = *m_ui;
    // A log-off or shutdown: the session manager's fallback closes the windows (with the save
    // question) unless the host runs unattended, which lets the session end as it is
    QGuiApplication::setFallbackSessionManagementEnabled(
        !ZConfiger::instance()->getConfigBool(QStringLiteral("Unattended")));
    connect(qApp, &QGuiApplication::commitDataRequest, this, [](QSessionManager &manager) {
        if (ZConfiger::instance()->getConfigBool(QStringLiteral("Unattended")))
            manager.release();
    });
    // However the event loop ended (a window that refused its close stops the closing of every
    // window), the close steps run and the window hides while the application object exists: a
    // window still shown when it is deleted after that object reaches for it and crashes
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (!m_closedOnce)
            close();
        if (isVisible())
            hide();
    });
    connect(ui.header, &ZCaptionWidget::windowMaxSizeSignal, this, &ZorvaneWindow::onMaxSize);
    connect(ui.header, &ZCaptionWidget::windowMiniSizeSignal, this, &ZorvaneWindow::onMiniSize);
    connect(ui.header, &ZCaptionWidget::windowCloseSignal, this, &ZorvaneWindow::onClose);
    connect(ui.header, &ZCaptionWidget::performanceDockRequested, this, [this] { createDock(); });
    connect(ui.header->lockButton(), &QPushButton::toggled, this, &ZorvaneWindow::onGlobalBtnToggled);

    winId();
    QWindow *native = windowHandle();
    connect(native, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
        invalidateRender();
        m_ui->header->slotWindowStateChanged(int(state));
    });
    connect(native, &QWindow::xChanged, this, [this](int x) {
        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        qCDebug(zorvaneCategory) << "x" << x;
        if (x > desktop.right() || x + width() < desktop.left())
            move(0, 0);
    });
    connect(native, &QWindow::yChanged, this, [this](int y) {
        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        qCDebug(zorvaneCategory) << "y" << y;
        if (y > desktop.bottom() || y + height() < desktop.top())
            move(0, 0);
    });
    QScreen *screen = native->screen() ? native->screen() : QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    setScreenScaleFactor(float(ratio));
    zmsg::post<ZMsg::PixelRatio>(nullptr, int(ratio));
    // Suspend: logind announces it on the system bus
    if (!QDBusConnection::systemBus().connect(QStringLiteral("org.freedesktop.login1"),
                                              QStringLiteral("/org/freedesktop/login1"),
                                              QStringLiteral("org.freedesktop.login1.Manager"),
                                              QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool))))
        qCWarning(zorvaneCategory) << "no suspend notice from logind:"
                                   << QDBusConnection::systemBus().lastError().message();
    // The device watcher: a volume that comes or goes has the media library re-check the files
    // under its mount point (a volume gone has no folder left to climb from)
    ZUSBDeviceManger *devices = ZUSBDeviceManger::instance();
    qApp->installNativeEventFilter(devices);
    if (ZMediaManager *media = ZMediaManager::instance())
        connect(devices, &ZUSBDeviceManger::sigUDiskStateChanged, media, &ZMediaManager::onUDiskStateChanged);
    if (screen) {
        connect(screen, &QScreen::geometryChanged, this, [this, screen](const QRect &) {
            if (zorvanewindow::isDisplayVariant()) {
                showFullScreen();
            } else if (isMaximized()) {
                resize(screen->availableSize());
                move(0, 0);
            }
        });
    }
}

QString ZorvaneWindow::versionText()
{
    return ZUpdateManager::applicationVersion();
}

QRect ZorvaneWindow::normalGeometryIn(const QRect &screen)
{
    const int w = int(qMin(screen.width(), 1920) * 0.8);
    const int h = int(qMin(screen.height(), 1080) * 0.8);
    return QRect(screen.x() + (screen.width() - w) / 2, screen.y() + (screen.height() - h) / 2, w, h);
}

void ZorvaneWindow::initAfterShow()
{
    QScreen *screen = QGuiApplication::screenAt(QPoint(0, 0));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    winId();
    if (windowHandle() && screen)
        windowHandle()->setScreen(screen);
    const bool display = zorvanewindow::isDisplayVariant();
    if (screen)
        setGeometry(normalGeometryIn(display ? screen->geometry() : screen->availableGeometry()));
    if (display) {
        show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        showFullScreen();
    } else {
        showMaximized();
    }
    ZShortCutManager::instance()->updateEnabled();
    // The registered start-up work runs once the window is up, before any project opens
    ZGlobalInitializer::instance()->runStartupHooks();
    // The sound cards checked against the devices present now, and their streams opened
    ZAudioMixerManager::instance()->initOutputs();
    // The window's own keys 0-9 and A-Z start background-music entries
    ZAudioPlayManager::instance()->setHotKeyWindow(this);

    bool openedFromArguments = false;
    if (display) {
        const QString path = ZConfiger::getDefaultRemotePath() + QStringLiteral("/{352E099D-658C-448F-867A-9E26BB7F5A3C}.Vox");
        ZProjectManager::instance()->newProject(path, QString());
    } else {
        m_loadingOverlay = new ZLoadingDlg(this);
        openedFromArguments = openProjectFromArguments(QStringList());
        if (!openedFromArguments) {
            if (ZConfiger::instance()->getConfigBool(QStringLiteral("AutoLoadProject")))
                zmsg::post<ZMsg::OpenRecentProject>(nullptr);
            else
                showPage(StartPage);
        }
    }
    if (!openedFromArguments) {
        QPointer<ZCaptionWidget> header = m_ui->header;
        QTimer::singleShot(0, this, [header] {
            if (header)
                header->slotWindowStateChanged(Qt::WindowMaximized);
        });
    }
    ZSystemShutDown::instance()->loadSettings();
}

void ZorvaneWindow::refreshAudio()
{
    // The streams close; items bind their sound cards again as they next play
    ZAudioMixerManager::instance()->closeAllOutputs();
}

void ZorvaneWindow::createDock()
{
    if (!m_developmentDock) {
        m_developmentDock = new QDockWidget(this);
        m_developmentDock->setObjectName(QStringLiteral("developmentDock"));
        m_developmentDock->setWidget(new ZDevelopmentToolDlg(m_developmentDock));
        m_developmentDock->setFloating(true);
        m_developmentDock->setAllowedAreas(Qt::NoDockWidgetArea);
        m_developmentDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                                       | QDockWidget::DockWidgetFloatable);
        m_developmentDock->resize(900, 400);
        // In the window's lower-left corner, under the title bar and menus (whose clicks it
        // would take at the screen's corner)
        const QRect window = frameGeometry();
        const int below = m_ui->header->mapToGlobal(QPoint(0, m_ui->header->height())).y();
        m_developmentDock->move(window.left(), qMax(below, window.bottom() + 1 - m_developmentDock->height()));
    }
    m_developmentDock->show();
}

QString ZorvaneWindow::projectFilePath() const
{
    ZProjectManager *projects = ZProjectManager::instance();
    return projects->currentProject() ? projects->projectPath() : QString();
}

void ZorvaneWindow::showPage(int page)
{
    m_ui->header->setPageType(page);
    if (m_pageSwitch)
        m_pageSwitch(page);
}

void ZorvaneWindow::updateResourceLabels(ZRcConsumptionInfo *info)
{
    if (!info)
        return;
    Ui &ui = *m_ui;
    ui.label_CPU->setText(QStringLiteral("CPU:%1%").arg(info->cpuLoad));
    ui.label_Memory->setText(tr("内存:%1%").arg(info->memoryLoad));
    ui.label_Memory->setFixedWidth(ui.label_Memory->fontMetrics().horizontalAdvance(ui.label_Memory->text()));
    ui.label_GM->setText(tr("显存:%1%").arg(info->videoMemoryLoad));
    ui.label_Disk->setText(tr("磁盘:%1%").arg(info->diskLoad));
}

void ZorvaneWindow::invalidateRender()
{
    if (IVideoPlayerCOM *engine = ZShowEngine::player())
        engine->InvalidateRender();
}

void ZorvaneWindow::showEvent(QShowEvent *event)
{
    setAttribute(Qt::WA_Mapped);
    invalidateRender();
    updateLockOverlay(QRect(mapToGlobal(QPoint(0, 0)), size()));
    ZorvanerBaseWindow::showEvent(event);
    // External-control devices report to the invoker and the mapping files load (first showing only)
    startExternalControl();
}

void ZorvaneWindow::resizeEvent(QResizeEvent *event)
{
    ZorvanerBaseWindow::resizeEvent(event);
    invalidateRender();
    if (m_loadingOverlay && m_loadingOverlay->isVisible())
        m_loadingOverlay->setGeometry(geometry());
    updateStandbyMask(QRect(mapToGlobal(QPoint(0, 0)), size()));
}

void ZorvaneWindow::onMaxSize()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void ZorvaneWindow::onMiniSize()
{
    showMinimized();
}

void ZorvaneWindow::startExitWatchdog()
{
    ::startExitWatchdog(m_exitWatchdogDelayMs);
}

QMainWindow *CreateZorvane(quint32 key)
{
    if (key != kZorvaneStartupKey)
        return nullptr;
    return ZorvaneWindow::instance();
}
