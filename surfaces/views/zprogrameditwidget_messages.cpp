// The area's message handler: views per stage, program files in the views, lock, mode, black-out
// and volume controls, and commands sent as ids.

#include <QButtonGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTextCodec>

#include "engine/core/izorvanemedia.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/stage/zetamonitormanager.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmsgengine.h"
#include "surfaces/views/zprogrameditwidget_bars.h"
#include "surfaces/views/zprogrameditwidget_messages.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "model/project/document/zprojectmanager.h"
#include "engine/core/izorvanemedia.h"
#include "model/stage/zcanvasitem.h"
#include "surfaces/views/zrendereditwidget.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstageobjects.h"
#include "model/stage/zstagemanager.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "model/show/zswitchdetector.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "actions/user/zusercallerimpl.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmediatypes.h"

namespace {

bool messageSetting(const char *key)
{
    return ZConfiger::instance()->getConfigBool(QString::fromLatin1(key));
}

bool isRegistered(ZSafeObject *object)
{
    return object && ZSafeObjectRegistry::instance()->isAlive(object);
}

} // namespace

bool ZProgramEditMessages::customEvent(QEvent *event)
{
    const int id = int(event->type());
    ZRenderEditWidget *view = m_w->renderEditWidget();
    switch (id) {
    case ZMsg::MenuCommand:
        if (const auto command = zmsg::read<ZMsg::MenuCommand>(event))
            m_w->menuFunc(*command);
        break;
    case ZMsg::VolumeChanged:
        m_bars.showConfiguredVolume();
        break;
    case ZMsg::MuteChanged:
        m_bars.showMuted(messageSetting("Mute"));
        break;
    case ZMsg::OutputsRebuilding:
        if (view)
            view->setWindowVisible(m_w->isVisible());
        break;
    case ZMsg::OutputsRebuilt:
        m_area.updateRenderWindowEnabled();
        break;
    case ZMsg::SettingsChanged: {
        const QStringList keys = zmsg::read<ZMsg::SettingsChanged>(event).value_or(QStringList());
        if (keys.contains(QStringLiteral("BlackForbidEdit"))) {
            if (view)
                m_bars.showPage(view);
            const bool forbid = messageSetting("RT_BlackOutput") && messageSetting("BlackForbidEdit") && messageSetting("RealMode");
            zmsg::post<ZMsg::EditForbidden>(nullptr, forbid, false);
        }
        if (keys.contains(QStringLiteral("OutputTop")))
            m_area.updateRenderWindowEnabled();
        break;
    }
    case ZMsg::LockChanged:
        onLockChanged();
        break;
    case ZMsg::WorkModeSwitched: {
        const bool real = zmsg::read<ZMsg::WorkModeSwitched>(event).value_or(false);
        m_bars.showWorkMode(real);
        m_area.switchWorkMode(real);
        break;
    }
    case ZMsg::ZetaModeChanged:
        m_bars.showZetaMode(messageSetting("ZetaMode"));
        break;
    case ZMsg::ProjectOpened:
        if (view) {
            view->setEditRect(m_w->currentRenderRect());
            zmsg::post<ZMsg::EditFileSelected>(nullptr, nullptr, false);
        }
        break;
    case ZMsg::ProjectCloseDone: {
        m_area.clearCurrentRect();
        ZConfiger *config = ZConfiger::instance();
        const QVariant saved = config->configVariant(QStringLiteral("SwitchEffLen"));
        config->setTransientValue(QStringLiteral("SwitchEffLen"), 100);
        ZUserCallerImpl::instance()->blackSwitch(false);
        config->setTransientValue(QStringLiteral("SwitchEffLen"), saved);
        m_bars.chooseWorkMode(true);
        break;
    }
    case ZMsg::MonitorModified:
        if (m_w->currentStage())
            m_w->onMonitorPropertyChanged(zmsg::read<ZMsg::MonitorModified>(event));
        break;
    case ZMsg::MonitorItemAdded: {
        ZMonitorItem *monitor = zmsg::read<ZMsg::MonitorItemAdded>(event);
        if (isRegistered(monitor))
            m_w->addMonitorToCanvas(monitor);
        break;
    }
    case ZMsg::ScreenOrderChanged:
        m_w->onScreenLayerChanged();
        break;
    case ZMsg::ScreenIndexChanged: {
        // One screen to an index among the screen frames, in every view
        if (const auto moved = zmsg::read<ZMsg::ScreenIndexChanged>(event); moved && isRegistered(moved->first))
            m_w->onScreenOrderChanged(moved->first, moved->second);
        break;
    }
    case ZMsg::ProgramClosed: {
        ZProgramItem *program = zmsg::read<ZMsg::ProgramClosed>(event);
        ZProgramItem *current = ZProgramManager::instance()->currentProgram();
        if (!(current && current != program))
            m_area.clearCurrentRect();
        break;
    }
    case ZMsg::FileListChanged:
        onFileAdded(zmsg::read<ZMsg::FileListChanged>(event));
        break;
    case ZMsg::FileDeleted:
        onFileRemoved(zmsg::read<ZMsg::FileDeleted>(event));
        break;
    case ZMsg::LayerFilesChanged:
        if (ZProgramItem *program = zmsg::read<ZMsg::LayerFilesChanged>(event))
            m_area.updateHasFileFlg(program->renderStage());
        break;
    case ZMsg::CurrentItem:
        if (view) {
            view->clearSelection();
            view->setEditRect(nullptr);
        }
        break;
    case ZMsg::MediaDoubleClicked:
        onReplaceSelected(zmsg::read<ZMsg::MediaDoubleClicked>(event));
        break;
    case ZMsg::ShowCanvasMenu:
        showMenuAt(zmsg::read<ZMsg::ShowCanvasMenu>(event).value_or(std::string()));
        break;
    case ZMsg::FileIndexChanged:
        // The file, its index before and its index now
        if (const auto moved = zmsg::read<ZMsg::FileIndexChanged>(event))
            onFilePlaceChanged(std::get<0>(*moved));
        break;
    case ZMsg::SelectFile:
        onFileSelected(zmsg::read<ZMsg::SelectFile>(event));
        break;
    case ZMsg::ShortcutsChanged:
        m_area.updateKVShortCutBtnStatus();
        break;
    case ZMsg::StageCreated:
        createView(zmsg::read<ZMsg::StageCreated>(event));
        break;
    case ZMsg::StageRemoved:
        removeView(zmsg::read<ZMsg::StageRemoved>(event));
        break;
    case ZMsg::StagesOpened:
        if (ZStageItem *stage = ZStageManager::instance()->currentStage(); stage != m_w->currentStage())
            m_w->changeStage(stage);
        break;
    case ZMsg::BlackSwitchBegin:
        onBlackOutput(zmsg::read<ZMsg::BlackSwitchBegin>(event).value_or(false));
        break;
    case ZMsg::BlackSwitchEnd: {
        m_area.updateRenderWindowEnabled();
        m_bars.showBlackOut(zmsg::read<ZMsg::BlackSwitchEnd>(event).value_or(false));
        break;
    }
    case ZMsg::StagePlayState: {
        // The stage posts its new state with itself as the sender (found again by its GUID)
        const QString senderGuid = zmsg::senderGuidOf<ZMsg::StagePlayState>(event);
        QObject *stage = senderGuid.isEmpty() ? zmsg::senderOf<ZMsg::StagePlayState>(event)
                                              : dynamic_cast<QObject *>(ZSafeObjectRegistry::instance()->find(senderGuid));
        if (stage && stage == m_w->currentStage())
            m_area.updatePlayCtrl();
        break;
    }
    case ZMsg::ProgramFileChanged:
    case ZMsg::StageProgramChanged:
        break;
    default:
        return false;
    }
    event->accept();
    return true;
}

void ZProgramEditMessages::createView(ZStageItem *stage)
{
    static const QStringList fixed = {ZStageIds::OutputStage, ZStageIds::PreeditStage, ZStageIds::ZetaOutputStage, ZStageIds::ZetaPreeditStage};
    if (!stage || !fixed.contains(stage->guid()) || m_w->viewOf(stage))
        return;
    auto *view = new ZRenderEditWidget(m_w);
    view->addToolButton(QStringLiteral(":/canvas/Resources/canvas/btn_tianchong_dis_nor_hot_press.png"), tr("自动填充屏幕"),
                        [this] { m_w->onBtnAutoFillScreen(); });
    auto *drag = new QPushButton(view);
    drag->setObjectName(QStringLiteral("btnDragCanvas"));
    drag->setFixedSize(28, 28);
    drag->setCheckable(true);
    drag->setIcon(ZUILIB::stripIcon(QStringLiteral(":/canvas/Resources/canvas/btn_tuozhuai_dis_nor_hot_press.png"),
                                    QStringLiteral(":/canvas/Resources/canvas/btn_seltuozhuai_dis_nor_hot_press.png")));
    drag->setIconSize(QSize(28, 28));
    drag->setToolTip(tr("拖拽画布"));
    QObject::connect(drag, &QPushButton::toggled, m_w, &ZProgramEditWidget::onDragMoveCanvas);
    view->addToolWidget(drag);
    view->setupCanvasTools();
    m_area.insertView(stage, view);
    view->setEditObject(stage);
    view->setContextMenuFactory([this] { return m_w->createEditMenu(); });
    view->setOutOfCanvasAllowed(true);
    if (view->renderWindow())
        stage->setEditWindow(view->renderWindow());
    m_bars.addPage(view);
    // Outputs that exist before the view are drawn on it too
    for (ZMonitorManager *manager : {static_cast<ZMonitorManager *>(ZMonitorManager::instance()),
                                     static_cast<ZMonitorManager *>(ZetaMonitorManager::instance())}) {
        for (ZMonitorItem *monitor : manager->monitorList() + manager->screenList())
            m_w->addMonitorToCanvas(monitor);
    }
    if (stage == ZStageManager::instance()->currentStage() && m_w->isVisible())
        m_w->changeStage(stage);
}

void ZProgramEditMessages::removeView(ZStageItem *stage)
{
    ZRenderEditWidget *view = m_w->viewOf(stage);
    if (!view)
        return;
    if (stage == m_w->currentStage()) {
        QObject::disconnect(view, nullptr, m_w, nullptr);
        m_area.clearCurrentStage();
        m_bars.showBlackPage();
    }
    m_bars.removePage(view);
    view->setEditObject(nullptr);
    delete view;
    m_area.removeView(stage);
}

void ZProgramEditMessages::onLockChanged()
{
    m_area.setCanvasLocked(messageSetting("RT_Locked"));
    const bool locked = m_w->isCanvasLocked();
    m_bars.setControlsEnabled(!locked);
    if (ZRenderEditWidget *view = m_w->renderEditWidget()) {
        view->setEnabled(!locked);
        view->clearSelection();
        view->setEditRect(nullptr);
    }
}

void ZProgramEditMessages::onBlackOutput(bool on)
{
    m_bars.showBlackOut(on);
    ZStageItem *real = ZStageManager::instance()->findStage(ZStageIds::OutputStage);
    if (real)
        real->setEditLocked(messageSetting("BlackForbidEdit") && on);
    if (m_w->currentStage() && m_w->currentStage() == real && real->isEditLocked())
        m_bars.showBlackPage();
    else if (ZRenderEditWidget *view = m_w->renderEditWidget())
        m_bars.showPage(view);
    m_area.updateRenderWindowEnabled();
}

void ZProgramEditMessages::showMenuAt(const std::string &text)
{
    QTextCodec *codec = QTextCodec::codecForLocale();
    const QString decoded = codec ? codec->toUnicode(text.c_str(), int(text.size())) : QString::fromStdString(text);
    const QStringList parts = decoded.split(QLatin1Char(','));
    // Both numbers are needed
    if (parts.size() < 2)
        return;
    const QPoint at(parts.at(0).trimmed().toInt(), parts.at(1).trimmed().toInt());
    QMenu *menu = m_w->createEditMenu();
    menu->exec(at);
    delete menu;
}

void ZProgramEditMessages::onFileAdded(ZProgramFileItemBase *file)
{
    ZRenderRectBase *rect = file ? file->renderRect() : nullptr;
    ZProgramItem *program = file ? file->program() : nullptr;
    ZStageItem *stage = program ? program->renderStage() : nullptr;
    ZRenderEditWidget *view = m_w->viewOf(stage);
    if (!rect || !view)
        return;
    const bool audio = file->mediaType() == MT_Audio;
    int flags = audio ? 0xfe9f : 0xffff;
    if (program->isZeta())
        flags &= ~0x40;
    view->addRenderRect(rect, 4, flags, audio, true);
    if (rect->renderFrame() && ZMediaKinds::has(file->mediaType(), ZMediaKindInfo::ShowsFps)) {
        if (file->playState() == 3) {
            rect->setFPSVisible(false);
        } else {
            rect->setFPSVisible(messageSetting("ShowFPS"));
            rect->setFPSSource(file->coreObj());
        }
    }
    file->refreshLabel();
    rect->setFrameVisible(rect->info().frameVisible);
    ZProgramLayerItem *layer = file->layer();
    QPointer<ZProgramItem> owner(program);
    QPointer<ZStageItem> shownStage(stage);
    QPointer<ZProgramLayerItem> fileLayer(layer);
    rect->setCollisionCondition([owner, shownStage, fileLayer](ZRenderRectBase *) {
        ZCanvasItem *canvas = owner ? owner->renderCanvas() : nullptr;
        return canvas && canvas->isVisibleOn(shownStage.data()) && (!fileLayer || fileLayer->isVisible());
    });
    const int frames = view->countRects([](ZRenderRectBase *r) { return !dynamic_cast<ZProgramFileItemBase *>(r->owner()); });
    const int position = (layer ? program->getLayerFileStartIndex(layer) + layer->indexOf(file) : 0) + frames;
    view->moveRectInOrder(rect, position, 255);
    const int switchType = ZSwitchDetector::instance()->switchType();
    if (ZProjectManager::instance()->isProjectOpen() && switchType != 1 && switchType != 3) {
        view->keepSelected({});
        view->setRectSelected(rect, true, true);
        view->setEditRect(rect);
    }
}

void ZProgramEditMessages::onFileRemoved(ZProgramFileItemBase *file)
{
    ZRenderRectBase *rect = file ? file->renderRect() : nullptr;
    if (!rect)
        return;
    for (ZRenderEditWidget *view : m_area.views()) {
        if (view && view->isRectShown(rect))
            view->removeRenderRect(rect);
    }
    if (m_w->currentRenderRect() == rect)
        m_area.clearCurrentRect();
}

void ZProgramEditMessages::onFilePlaceChanged(ZProgramFileItemBase *file)
{
    if (!isRegistered(file) || !file->renderRect() || !file->program())
        return;
    ZProgramItem *program = file->program();
    ZRenderEditWidget *view = m_w->viewOf(program->renderStage());
    if (!view)
        return;
    const QList<ZProgramFileItemBase *> files = program->getAllFiles();
    const int t = files.indexOf(file);
    if (t == 0) {
        view->moveRectInOrder(file->renderRect(), 0, 255);
    } else if (t == files.size() - 1) {
        view->moveRectToTop(file->renderRect());
    } else if (t > 0) {
        // Just after the rectangle of the file before it: one place less when it comes from below
        // that rectangle, which moves down as it leaves
        ZRenderRectBase *before = files.at(t - 1)->renderRect();
        const int at = before ? view->indexOfRect(before) : -1;
        const int from = view->indexOfRect(file->renderRect());
        if (at >= 0)
            view->moveRectInOrder(file->renderRect(), from < at ? at : at + 1, 255);
        zmsg::post<ZMsg::CanvasUpdated>(nullptr, program, true);
    }
}

void ZProgramEditMessages::onFileSelected(ZProgramFileItemBase *file)
{
    ZRenderEditWidget *view = m_w->renderEditWidget();
    if (!view)
        return;
    ZRenderRectBase *rect = isRegistered(file) ? file->renderRect() : nullptr;
    if (rect && rect == m_w->currentRenderRect())
        return;
    view->keepSelected({});
    if (rect)
        view->setRectSelected(rect, true, true);
    view->setEditRect(rect);
}

void ZProgramEditMessages::onReplaceSelected(ZMediaItemBase *item)
{
    if (!m_w->currentRenderRect() || !item)
        return;
    if (m_bars.isBlackShown()) {
        ZTipDlg::warning(m_w, tr("提示"), tr("当前黑屏中，请解除黑屏后再操作!"));
        return;
    }
    auto *current = dynamic_cast<ZProgramFileItemBase *>(m_w->currentRenderRect()->owner());
    ZRenderEditWidget *view = m_w->renderEditWidget();
    if (!view || !current || current->isLocked() || !ZSwitchDetector::instance()->canSwitch())
        return;
    QList<ZRenderRectBase *> rects = view->selectedRects();
    if (ZRenderRectBase *edit = view->editRect()) {
        rects.removeAll(edit);
        rects.prepend(edit);
    }
    QList<ZProgramFileItemBase *> files;
    const bool itemFits = ZMediaManager::typeFlag1(item->mediaType());
    for (ZRenderRectBase *rect : rects) {
        auto *file = dynamic_cast<ZProgramFileItemBase *>(rect->owner());
        if (file && itemFits && ZMediaManager::typeFlag0(file->mediaType()))
            files << file;
    }
    if (!files.isEmpty())
        m_w->replaceMedia(files, item);
}
