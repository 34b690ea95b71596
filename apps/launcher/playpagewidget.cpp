#include "playpagewidget.h"
#include "drivers/remote/zwebsocketmanager.h"
#include "base/core/zmenucommands.h"

#include <QAbstractButton>
#include <QVBoxLayout>

#include "surfaces/audiopanels/zaudioplaywidget.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/shell/freelayout/zfreelayoutitem.h"
#include "surfaces/shell/freelayout/zfreelayoutwidget.h"
#include "zlauncherexports.h"
#include "surfaces/mediapanels/zlotterycontrolwidget.h"
#include "surfaces/dialogs/panels/zmakevideopage.h"
#include "model/media/zmediagroup.h"
#include "surfaces/mediapanels/zmedialibwidget.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "surfaces/mediapanels/zpreplangroupwidget.h"
#include "surfaces/views/zprogramechocontainer.h"
#include "surfaces/views/zprogrameditwidget.h"
#include "surfaces/dialogs/panels/zprogfilequicksettingdlg.h"
#include "surfaces/dialogs/panels/zprogramfileargpage.h"
#include "surfaces/mediapanels/zprogramlistwidget.h"
#include "surfaces/timeline/widgets/ztimelinewidget.h"
#include "surfaces/timecode/ztimecodewidget.h"

PlayPageWidget::PlayPageWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PlayPageWidget"));
    setStyleSheet(QStringLiteral("QWidget#PlayPageWidget{background:#0B0B0B;}"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_freeLayout = new ZFreeLayoutWidget(LayoutOptions, this);
    column->addWidget(m_freeLayout);

    // Real time: the library at the left, the canvas beside it, the output's echo at the top right
    // over the pre-plans; pre-edit gives the library more room
    using Placement = ZFreeLayoutWidget::Placement;
    // One panel: its real-time and pre-edit places (fractions of the page), shown or not at first
    const auto addPanel = [this](int id, const QString &title, QWidget *content, const QRectF &realTime,
                                 const QRectF &preedit, bool shown) {
        m_panels.insert(id, m_freeLayout->addChild(title, content, Placement(realTime, shown, false),
                                                   Placement(preedit, shown, false)));
    };
    m_mediaLib = new ZMediaLibWidget;
    addPanel(MediaLibraryPanel, tr("媒体库"), m_mediaLib, QRectF(0, 0, 0.25, 1), QRectF(0, 0, 0.35, 1), true);
    m_programEdit = new ZProgramEditWidget;
    addPanel(CanvasPanel, tr("画布"), m_programEdit, QRectF(0.25, 0, 0.5, 1), QRectF(0.35, 0, 0.45, 1), true);
    m_prePlans = new ZPrePlanGroupWidget;
    // The operator switches the library and the pre-plans between their tiles and their lists
    m_mediaLib->setModeEnabled(true);
    ZMediaLibWidget *preplanLibrary = m_prePlans->getMediaLibWidget();
    preplanLibrary->setListThumbCanChanged(true);
    // The pre-plans' list is the pre-plan list, with its key and call columns
    for (const char *name : {"btnList", "btnThumb"}) {
        if (auto *button = preplanLibrary->findChild<QAbstractButton *>(QLatin1String(name))) {
            const int mode = qstrcmp(name, "btnList") == 0 ? 1 : 2;
            connect(button, &QAbstractButton::clicked, m_prePlans, [this, mode] { m_prePlans->setGroupViewMode(mode); });
        }
    }
    addPanel(PrePlanPanel, tr("预案"), m_prePlans, QRectF(0.75, 0.4, 0.25, 0.6), QRectF(0.8, 0.4, 0.2, 0.6), true);
    m_echo = new ZProgramEchoContainer;
    addPanel(OutputPanel, tr("输出"), m_echo, QRectF(0.75, 0, 0.25, 0.4), QRectF(0.8, 0, 0.2, 0.4), true);
    // The prize-draw controls start hidden where the pre-plans are; selecting a draw brings them up
    m_lottery = new ZLotteryControlWidget;
    addPanel(LotteryPanel, tr("抽奖"), m_lottery, QRectF(0.75, 0.4, 0.25, 0.6), QRectF(0.8, 0.4, 0.2, 0.6), false);
    // The selected file's settings start hidden where the pre-plans are; the Window menu brings them up
    m_properties = new ZProgFileQuickSettingDlg;
    addPanel(PropertyPanel, tr("属性"), m_properties, QRectF(0.75, 0.4, 0.25, 0.6), QRectF(0.8, 0.4, 0.2, 0.6), false);
    // The program libraries start hidden where the pre-plans are; the Window menu brings them up
    m_programs = new ZProgramListWidget;
    addPanel(ProgramLibraryPanel, tr("节目库"), m_programs, QRectF(0.75, 0.4, 0.25, 0.6), QRectF(0.8, 0.4, 0.2, 0.6),
             false);
    // The recording panel starts hidden where the pre-plans are; the Window menu's "合成" brings it up
    m_makeVideo = new ZMakeVideoPage;
    addPanel(MakeVideoPanel, tr("合成"), m_makeVideo, QRectF(0.75, 0.4, 0.25, 0.6), QRectF(0.8, 0.4, 0.2, 0.6), false);
    // The time line starts hidden over the lower half of the canvas; the Window menu brings it up
    if (ZTimeLineWidget *timeLine = ZTimeLineWidget::window(); timeLine && !timeLine->parent()) {
        m_timeLine = timeLine;
        addPanel(TimeLinePanel, tr("时间轴"), timeLine, QRectF(0.25, 0.5, 0.5, 0.5), QRectF(0.35, 0.5, 0.45, 0.5),
                 false);
    }
    // The background music starts hidden where the pre-plans are; the Window menu brings it up
    addPanel(AudioPanel, tr("音频列表"), new ZAudioPlayWidget, QRectF(0.75, 0.4, 0.25, 0.6), QRectF(0.8, 0.4, 0.2, 0.6),
             false);
    // The time-code sequences start hidden where the pre-plans are; the Window menu brings them up
    m_timeCode = new ZTimecodeWidget;
    addPanel(TimeCodePanel, tr("时间码"), m_timeCode, QRectF(0.75, 0.4, 0.25, 0.6), QRectF(0.8, 0.4, 0.2, 0.6),
             false);
    m_freeLayout->initialize();
    declareMenuEntries();
}

ZProgramFileArgPage *PlayPageWidget::fileArgPage() const
{
    return m_properties->fileArgPage();
}

PlayPageWidget::~PlayPageWidget()
{
    ZMsgEngine::instance()->removeReceiver(this);
}

bool PlayPageWidget::isWindowMenuItemVisible(int id) const
{
    return m_panels.contains(id);
}

bool PlayPageWidget::isWindowMenuItemChecked(int id) const
{
    ZFreeLayoutItem *panel = panelOf(id);
    return panel && m_freeLayout->isInSight(panel);
}

bool PlayPageWidget::onWindowMenuItem(int id)
{
    ZFreeLayoutItem *panel = panelOf(id);
    if (!panel)
        return false;
    // A panel the operator sees is hidden; one hidden or covered by others is brought to the front
    if (m_freeLayout->isInSight(panel))
        panel->setVisible1(false);
    else
        m_freeLayout->bringToFront(panel);
    return true;
}

void PlayPageWidget::declareMenuEntries()
{
    const int windows = ZMenuId::WindowMenu;
    const struct
    {
        int id;
        const char *text;
    } panels[] = {{MediaLibraryPanel, "媒体库"}, {PrePlanPanel, "预案"},      {CanvasPanel, "画布"},
                  {PropertyPanel, "属性"},       {OutputPanel, "输出"},       {LotteryPanel, "抽奖"},
                  {ProgramLibraryPanel, "节目库"}, {TimeLinePanel, "时间轴"}, {TimeCodePanel, "时间码"},
                  {AudioPanel, "音频列表"},      {MakeVideoPanel, "合成"}};
    std::vector<ZMenuEntry> rows{ZMenuEntry::separator(windows)};
    for (const auto &panel : panels) {
        const int id = panel.id;
        rows.push_back(ZMenuEntry::action(windows, id, panel.text, [this, id] { onWindowMenuItem(id); })
                           .withCheck([this, id] { return isWindowMenuItemChecked(id); })
                           .shownWhen([this, id] { return isWindowMenuItemVisible(id); })
                           .onBackupHostToo());
    }
    rows.push_back(ZMenuEntry::separator(windows));
    // After the output entries of the main window
    ZMenuCommands::declare(this, rows, ZMenuId::HideMouseOnOutputs);
}

QWidget *CreatePlayPage(QWidget *mainWindow)
{
    auto *page = new PlayPageWidget(mainWindow);
    // Remote control reports and steers this page's canvas view; made here, it also starts its
    // server when the setting is on
    ZWebSocketManager::instance()->setProgramEditWidget(page->programEditArea());
    return page;
}
