#include "surfaces/views/zprogrameditwidget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>

#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zconsttables.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmsgengine.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "surfaces/views/zprogrameditwidget_bars.h"
#include "surfaces/views/zprogrameditwidget_drop.h"
#include "surfaces/views/zprogrameditwidget_menu.h"
#include "surfaces/views/zprogrameditwidget_messages.h"
#include "surfaces/views/zprogrameditwidget_screens.h"
#include "surfaces/views/zrendereditwidget.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "model/stage/zrenderwindow.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstageobjects.h"
#include "model/stage/zstagemanager.h"
#include "model/show/zswitchdetector.h"
#include "drivers/external/ztimecoderouting.h"
#include "actions/user/zusercallerimpl.h"
#include "actions/user/zpreplanflows.h"

namespace {

bool areaSetting(const char *key)
{
    return ZConfiger::instance()->getConfigBool(QString::fromLatin1(key));
}

// Message ids the area follows.
const int areaMessages[] = {
    ZMsg::MenuCommand,
    ZMsg::VolumeChanged,
    ZMsg::MuteChanged,
    ZMsg::OutputsRebuilding,
    ZMsg::OutputsRebuilt,
    ZMsg::SettingsChanged,
    ZMsg::LockChanged,
    ZMsg::WorkModeSwitched,
    ZMsg::ZetaModeChanged,
    ZMsg::ProjectOpened,
    ZMsg::ProjectCloseDone,
    ZMsg::MonitorModified,
    ZMsg::MonitorItemAdded,
    ZMsg::ScreenOrderChanged,
    ZMsg::ScreenIndexChanged,
    ZMsg::ProgramClosed,
    ZMsg::FileListChanged,
    ZMsg::FileDeleted,
    ZMsg::LayerFilesChanged,
    ZMsg::ProgramFileChanged,
    ZMsg::CurrentItem,
    ZMsg::MediaDoubleClicked,
    ZMsg::ShowCanvasMenu,
    ZMsg::FileIndexChanged,
    ZMsg::SelectFile,
    ZMsg::ShortcutsChanged,
    ZMsg::StageCreated,
    ZMsg::StageRemoved,
    ZMsg::StagesOpened,
    ZMsg::BlackSwitchBegin,
    ZMsg::BlackSwitchEnd,
    ZMsg::StageProgramChanged,
    ZMsg::StagePlayState,
};

} // namespace

ZProgramEditWidget::ZProgramEditWidget(QWidget *parent)
    : QWidget(parent), m_bars(std::make_unique<ZProgramEditBars>(this)),
      m_drops(std::make_unique<ZProgramEditDrops>(this, *m_bars)),
      m_menu(std::make_unique<ZProgramEditMenu>(this, static_cast<ZProgramEditArea &>(*this), *m_bars)),
      m_messages(std::make_unique<ZProgramEditMessages>(this, static_cast<ZProgramEditArea &>(*this), *m_bars)),
      m_screens(std::make_unique<ZProgramEditScreens>(this, static_cast<ZProgramEditArea &>(*this)))
{
    m_bars->build();
    setAcceptDrops(true);
    // The MIDI timecode sent for the output stage's pre-plan, shown beside the program
    ZTimeCodeRouting *timeCode = ZTimeCodeRouting::instance();
    connect(timeCode, &ZTimeCodeRouting::timeCodeSendString, this, &ZProgramEditWidget::onTimeCodeSendString);
    connect(timeCode, &ZTimeCodeRouting::timeCodeSendEnable, this, &ZProgramEditWidget::onTimeCodeSendEnable);
    for (int slot = 0; slot < 3; ++slot)
        m_bars->kvButton(slot)->installEventFilter(this);
    const char *kvPictures[3] = {"btn_kvred_dis_nor_hot_press.png", "btn_kvgreen_dis_nor_hot_press.png",
                                 "btn_kvblue_dis_nor_hot_press.png"};
    for (int slot = 0; slot < 3; ++slot) {
        ZProgramEditBars::setPicture(m_bars->kvButton(slot), QString::fromLatin1(kvPictures[slot]));
        connect(m_bars->kvButton(slot), &QPushButton::clicked, this, [this, slot] { kvButtonClicked(slot); });
    }
    ZMsgEngine *engine = ZMsgEngine::instance();
    for (int id : areaMessages)
        engine->subscribe(this, id);
    m_bars->setup();
    switchWorkMode(areaSetting("RealMode"));
    initShortcut();
    m_bars->setTimeCodeVisible(false);
    // Stages made before the area get their views now; later ones come with 2101
    for (ZStageItem *stage : ZStageManager::instance()->stages())
        m_messages->createView(stage);
}

ZProgramEditWidget::~ZProgramEditWidget()
{
    if (ZMsgEngine *engine = ZMsgEngine::instance())
        engine->removeReceiver(this);
    if (ZRenderRectManager *manager = ZRenderRectManager::instance())
        manager->removeRenderRectByOwner(this);
    // The views go with the form; nothing of theirs reaches the area while it goes
    for (ZRenderEditWidget *view : m_views) {
        if (view)
            disconnect(view, nullptr, this, nullptr);
    }
    m_bars->deleteForm();
    m_views.clear();
    m_secondMap.clear();
}

void ZProgramEditWidget::buttonClicked(int id)
{
    const bool real = areaSetting("RealMode");
    switch (id) {
    case 6:
        ZUserCallerImpl::instance()->stagePlay(real);
        break;
    case 7:
        ZUserCallerImpl::instance()->stagePause(real);
        break;
    case 8:
        ZUserCallerImpl::instance()->stageStop(real);
        break;
    case 13:
        if (ZProgramItem *program = ZProgramManager::instance()->currentProgram())
            program->setLoop(!program->isLoop());
        break;
    case 14:
        if (ZSwitchDetector::instance()->canSwitch())
            ZUserCallerImpl::instance()->blackSwitch(!areaSetting("RT_BlackOutput"));
        break;
    default:
        break;
    }
}

ZRenderEditWidget *ZProgramEditWidget::renderEditWidget() const
{
    return m_curStage ? m_views.value(m_curStage) : nullptr;
}

PointRect ZProgramEditWidget::remoteCanvasRect() const
{
    ZRenderEditWidget *view = renderEditWidget();
    return view ? view->canvasPointRect() : PointRect();
}

void ZProgramEditWidget::remoteScaleStep(int step)
{
    ZRenderEditWidget *view = renderEditWidget();
    if (!view)
        return;
    if (step > 0)
        view->onBtnScaleAdd();
    else if (step < 0)
        view->onBtnScaleSub();
}

void ZProgramEditWidget::remoteScrollTo(int x, int y)
{
    if (ZRenderEditWidget *view = renderEditWidget())
        view->setScrollValues(x, y);
}

int ZProgramEditWidget::dropKind() const
{
    return m_drops->dropKind();
}

int ZProgramEditWidget::remoteDropKind() const
{
    return m_drops->remoteDropKind();
}

QWidget *ZProgramEditWidget::form() const
{
    return m_bars->form();
}

void ZProgramEditWidget::showStagePage(ZStageItem *stage)
{
    if (!stage)
        return;
    if (stage->isEditLocked())
        m_bars->showBlackPage();
    else if (ZRenderEditWidget *view = m_views.value(stage))
        m_bars->showPage(view);
}

void ZProgramEditWidget::changeStage(ZStageItem *stage)
{
    if (!stage || stage == m_curStage || !m_views.value(stage))
        return;
    if (ZRenderEditWidget *old = renderEditWidget()) {
        old->setWindowVisible(false);
        old->clearSelection();
        old->setEditRect(nullptr);
        disconnect(old, nullptr, this, nullptr);
    }
    m_curStage = stage;
    showStagePage(stage);
    updateRenderWindowEnabled();
    ZRenderEditWidget *view = m_views.value(stage);
    connect(view, &ZRenderEditWidget::currentRenderRectChanged, this, &ZProgramEditWidget::onCurRenderRectChanged);
    connect(view, &ZRenderEditWidget::rectDoubleClicked, this, &ZProgramEditWidget::onRenderRectDoubleClicked);
}

void ZProgramEditWidget::showEvent(QShowEvent *event)
{
    changeStage(ZStageManager::instance()->currentStage());
    QWidget::showEvent(event);
}

void ZProgramEditWidget::updateRenderWindowEnabled()
{
    ZRenderEditWidget *view = renderEditWidget();
    if (!view)
        return;
    bool localOutput = false;
    for (ZMonitorItem *monitor : ZMonitorManager::instance()->monitorList()) {
        if (!monitor->isRemote() && !monitor->getInfo().bClosed && monitor->getInfo().iBindPort == 0) {
            localOutput = true;
            break;
        }
    }
    const bool enabled = isVisible() && !m_curStage->isEditLocked() && (!localOutput || !areaSetting("OutputTop"));
    view->setWindowVisible(enabled);
}

void ZProgramEditWidget::updatePlayCtrl()
{
    if (!m_curStage)
        return;
    m_bars->showPlayState(m_curStage->playState());
}

void ZProgramEditWidget::switchWorkMode(bool real)
{
    if (real)
        m_bars->showConfiguredVolume();
    m_bars->showWorkModeControls(real);
    showStagePage(m_curStage);
    updateRenderWindowEnabled();
    updatePlayCtrl();
    const bool forbid = real && areaSetting("RT_BlackOutput") && areaSetting("BlackForbidEdit");
    zmsg::post<ZMsg::EditForbidden>(nullptr, forbid, false);
}

void ZProgramEditWidget::updateHasFileFlg(ZStageItem *stage)
{
    static bool s_hasFile = false;
    if (!stage || stage->guid() != ZStageIds::PreeditStage)
        return;
    bool hasFile = false;
    for (ZProgramItem *program : stage->programList())
        hasFile = hasFile || program->fileCount() > 0;
    // Each area's marker follows the stage; the button repaints on a change only
    m_bars->setPreEditMarkerVisible(hasFile);
    if (hasFile != s_hasFile) {
        s_hasFile = hasFile;
        m_bars->markPreEditButton(hasFile);
    }
}

void ZProgramEditWidget::setHeaderMode(bool on)
{
    m_headerMode = on;
    if (!on)
        return;
    m_bars->moveHeadButtonsToFoot();
}

void ZProgramEditWidget::initTimeCode()
{
    m_bars->setTimeCodeVisible(false);
}

void ZProgramEditWidget::onTimeCodeSendEnable(bool on)
{
    m_bars->setTimeCodeVisible(on);
}

void ZProgramEditWidget::onTimeCodeSendString(QString text)
{
    m_bars->setTimeCodeText(text);
}

void ZProgramEditWidget::onVolumeChanged(int value)
{
    if (ZProgramManager::instance()->currentProgram())
        ZUserCallerImpl::instance()->setVolume(value);
}

void ZProgramEditWidget::onDisableGlobalVoluneStateChanged(bool checked)
{
    ZUserCallerImpl::instance()->setMute(checked);
}

void ZProgramEditWidget::onBtnOutputClicked()
{
    if (ZSwitchDetector::instance()->canSwitch())
        ZUserCallerImpl::instance()->preeditOutput();
}

void ZProgramEditWidget::onProjectEditModeChanged(QAbstractButton *button, bool)
{
    if (!m_bars->isRealModeButton(button))
        return;
    ZUserCallerImpl::instance()->setWorkMode(m_bars->isRealModeChecked() ? 1 : 0, 0);
}

void ZProgramEditWidget::onPushButtunClicked()
{
    m_bars->togglePushStreamText();
}

void ZProgramEditWidget::onCurRenderRectChanged(ZRenderRectBase *rect)
{
    if (rect == m_curRect)
        return;
    ZRenderRectManager *manager = ZRenderRectManager::instance();
    bool fileInvolved = false;
    if (rect) {
        if (auto *file = dynamic_cast<ZProgramFileItemBase *>(rect->owner())) {
            zmsg::post<ZMsg::EditFileSelected>(nullptr, file, false);
            fileInvolved = true;
        } else if (auto *monitor = dynamic_cast<ZMonitorItem *>(rect->owner())) {
            zmsg::post<ZMsg::EditMonitorSelected>(nullptr, monitor, true);
        }
    } else if (m_curRect && manager->renderRectExisted(m_curRect)) {
        if (dynamic_cast<ZProgramFileItemBase *>(m_curRect->owner())) {
            zmsg::post<ZMsg::EditFileSelected>(nullptr, nullptr, false);
            fileInvolved = true;
        } else if (dynamic_cast<ZMonitorItem *>(m_curRect->owner())) {
            zmsg::post<ZMsg::EditMonitorSelected>(nullptr, nullptr, false);
        }
    }
    m_curRect = rect;
    if (fileInvolved)
        ZProgramManager::instance()->setCurSelectFile(rect ? dynamic_cast<ZProgramFileItemBase *>(rect->owner()) : nullptr);
}

void ZProgramEditWidget::onRenderRectDoubleClicked(ZRenderRectBase *rect)
{
    if (m_canvasLocked || !rect || !m_curRect)
        return;
    auto *file = dynamic_cast<ZProgramFileItemBase *>(rect->owner());
    if (file && !file->isLocked() && file->mediaType() > 7 && file->mediaItem())
        zmsg::post<ZMsg::ShowSettings>(nullptr, file->mediaItem(), true);
}

void ZProgramEditWidget::keyPressEvent(QKeyEvent *event)
{
    const bool fileCurrent = m_curRect && dynamic_cast<ZProgramFileItemBase *>(m_curRect->owner());
    if (fileCurrent && !m_canvasLocked && event->key() != Qt::Key_R)
        QWidget::keyPressEvent(event);
    else
        event->accept();
}

void ZProgramEditWidget::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    for (ZRenderEditWidget *view : m_views) {
        if (view)
            const_cast<ZCursorClip &>(view->cursorClip()).release();
    }
}

void ZProgramEditWidget::kvButtonClicked(int slot)
{
    ZPrePlanMediaItem *preplan = ZProgramEditMenu::prePlanOfSlot(slot);
    if (!preplan)
        return;
    ZStageItem *stage = ZStageManager::instance()->findStage(areaSetting("RealMode") ? ZStageIds::OutputStage : ZStageIds::PreeditStage);
    ZPrePlanFlows::openPrePlan(preplan, stage, 1, false);
}

bool ZProgramEditWidget::eventFilter(QObject *watched, QEvent *event)
{
    for (int slot = 0; slot < 3; ++slot) {
        if (watched != m_bars->kvButton(slot))
            continue;
        const QString key = QStringLiteral("Alt+%1").arg(slot + 1);
        if (event->type() == QEvent::ContextMenu) {
            m_kvSlot = slot;
            ZVPrePlanShortChutSettingMenu();
            return true;
        } else if (event->type() == QEvent::Enter) {
            ZPrePlanMediaItem *preplan = ZProgramEditMenu::prePlanOfSlot(slot);
            m_bars->kvButton(slot)->setToolTip(preplan ? tr("调用%1%2").arg(preplan->name(), QStringLiteral("[%1]").arg(key))
                                           : tr("未关联主ZV"));
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ZProgramEditWidget::updateKVShortCutBtnStatus()
{
    const char *normal[3] = {"btn_kvred_dis_nor_hot_press.png", "btn_kvgreen_dis_nor_hot_press.png",
                             "btn_kvblue_dis_nor_hot_press.png"};
    const char *selected[3] = {"btn_kvredsel_dis_nor_hot_press.png", "btn_kvgreensel_dis_nor_hot_press.png",
                               "btn_kvbluesel_dis_nor_hot_press.png"};
    for (int slot = 0; slot < 3; ++slot) {
        const bool bound = ZProgramEditMenu::prePlanOfSlot(slot) != nullptr;
        ZProgramEditBars::setPicture(m_bars->kvButton(slot), QString::fromLatin1(bound ? selected[slot] : normal[slot]));
        m_bars->kvButton(slot)->setProperty("bound", bound);
    }
}

// The parts' members, forwarded.

void ZProgramEditWidget::customEvent(QEvent *event)
{
    if (!m_messages->customEvent(event))
        QWidget::customEvent(event);
}

QMenu *ZProgramEditWidget::createEditMenu() { return m_menu->createEditMenu(); }
ZDynamicMenu *ZProgramEditWidget::createShortEditMenu() { return m_menu->createShortEditMenu(); }
std::vector<ZMenuEntry> ZProgramEditWidget::menuRows() { return m_menu->editMenuRows(); }
std::vector<ZMenuEntry> ZProgramEditWidget::shortMenuRows() { return m_menu->shortMenuRows(); }
bool ZProgramEditWidget::menuFunc(int id) { return m_menu->menuFunc(id); }
bool ZProgramEditWidget::menuEnabled(int id) { return m_menu->menuEnabled(id); }
bool ZProgramEditWidget::menuVisibled(int id) { return m_menu->menuVisibled(id); }
bool ZProgramEditWidget::menuChecked(int id) { return m_menu->menuChecked(id); }
void ZProgramEditWidget::shortCutActOnFileEffect(int type) { m_menu->shortCutActOnFileEffect(type); }
void ZProgramEditWidget::initShortcut() { m_menu->initShortcut(); }
QList<ZPrePlanMediaItem *> ZProgramEditWidget::mainZvPrePlans() { return ZProgramEditMenu::mainZvPrePlans(); }
ZDynamicMenu *ZProgramEditWidget::createKVMenu() { return m_menu->createKVMenu(); }
bool ZProgramEditWidget::ZVPrePlanShortChutSettingMenu() { return m_menu->ZVPrePlanShortChutSettingMenu(); }
bool ZProgramEditWidget::menuKVExec(int id) { return m_menu->menuKVExec(id); }
bool ZProgramEditWidget::menuKVChecked(int id) { return m_menu->menuKVChecked(id); }

// QWidget's own drag and drop handlers, called as before, do nothing
void ZProgramEditWidget::dragEnterEvent(QDragEnterEvent *event)
{
    m_drops->dragEnterEvent(event);
    QWidget::dragEnterEvent(event);
}

void ZProgramEditWidget::dragMoveEvent(QDragMoveEvent *event)
{
    m_drops->dragMoveEvent(event);
    QWidget::dragMoveEvent(event);
}

void ZProgramEditWidget::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_drops->dragLeaveEvent(event);
    QWidget::dragLeaveEvent(event);
}

void ZProgramEditWidget::dropEvent(QDropEvent *event)
{
    m_drops->dropEvent(event);
    QWidget::dropEvent(event);
}


int ZProgramEditWidget::onDrogTest(const QString &mediaId, const QPointF &viewPoint, const QPointF &canvasPoint, bool onlyReplace)
{
    return m_drops->onDrogTest(mediaId, viewPoint, canvasPoint, onlyReplace);
}

void ZProgramEditWidget::onDropFileToCanvars(const QString &mediaId, const QPointF &viewPoint, const QPointF &canvasPoint)
{
    m_drops->onDropFileToCanvars(mediaId, viewPoint, canvasPoint);
}

ZProgramEditWidget::E_DropRet ZProgramEditWidget::dropMediaProcess(ZMediaItemBase *item, const QPointF &point, bool local)
{
    return m_drops->dropMediaProcess(item, point, local);
}

ZProgramFileItemBase *ZProgramEditWidget::addMedia(ZMediaItemBase *item, const QPointF &canvasPoint)
{
    return m_drops->addMedia(item, canvasPoint);
}

ZProgramFileItemBase *ZProgramEditWidget::addMediaInRect(ZMediaItemBase *item, PointRect rect, float angle, bool keepRatio)
{
    return m_drops->addMediaInRect(item, rect, angle, keepRatio);
}

bool ZProgramEditWidget::replaceMedia(ZProgramFileItemBase *file, ZMediaItemBase *item, bool a, bool b, bool c)
{
    return m_drops->replaceMedia(QList<ZProgramFileItemBase *>{file}, item, a, b, c);
}

bool ZProgramEditWidget::replaceMedia(const QList<ZProgramFileItemBase *> &files, ZMediaItemBase *item, bool a, bool b, bool c)
{
    return m_drops->replaceMedia(files, item, a, b, c);
}

QString ZProgramEditWidget::getFileGuidOnPos(const QPointF &point) const { return m_drops->getFileGuidOnPos(point); }
QSize ZProgramEditWidget::displaySizeOf(ZMediaItemBase *item) { return ZProgramEditDrops::displaySizeOf(item); }

void ZProgramEditWidget::addMonitorToCanvas(ZMonitorItem *monitor) { m_screens->addMonitorToCanvas(monitor); }
void ZProgramEditWidget::onMonitorPropertyChanged(ZMonitorItem *monitor) { m_screens->onMonitorPropertyChanged(monitor); }
void ZProgramEditWidget::onScreenLayerChanged() { m_screens->onScreenLayerChanged(); }
void ZProgramEditWidget::onScreenOrderChanged(ZMonitorItem *screen, int index) { m_screens->onScreenOrderChanged(screen, index); }
void ZProgramEditWidget::onDisplayScreenList() { m_screens->onDisplayScreenList(); }
void ZProgramEditWidget::onSreenHighLight(QAction *action) { m_screens->onSreenHighLight(action); }
void ZProgramEditWidget::onBtnAutoFillScreen() { m_screens->onBtnAutoFillScreen(); }
void ZProgramEditWidget::onDragMoveCanvas() { m_screens->onDragMoveCanvas(qobject_cast<QAbstractButton *>(sender())); }
void ZProgramEditWidget::onEditMonitor() { m_screens->onEditMonitor(); }
