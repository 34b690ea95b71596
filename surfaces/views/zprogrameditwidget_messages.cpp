// The area's message handler: views per stage, program files in the views, lock, mode, black-out
// and volume controls, and commands sent as ids.

#include <QButtonGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTextCodec>

#include "izorvanemedia.h"
#include "base/core/zanydataevent.h"
#include "zconfiger.h"
#include "base/core/zdataevent.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/stage/zetamonitormanager.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmsgengine.h"
#include "surfaces/views/zprogrameditwidget.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "model/project/document/zprojectmanager.h"
#include "izorvanemedia.h"
#include "model/stage/zcanvasitem.h"
#include "surfaces/views/zrendereditwidget.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstageobjects.h"
#include "model/stage/zstagemanager.h"
#include "base/core/zstringdataevent.h"
#include "base/core/zmessageids.h"
#include "model/show/zswitchdetector.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "actions/user/zusercallerimpl.h"

namespace {

template <class T>
T anyPayload(QEvent *event)
{
    auto *message = dynamic_cast<ZAnyDataEvent *>(event);
    return message && message->holds<T>() ? message->value<T>() : T();
}

// An object of the class, sent as its own pointer type or as a QObject pointer; null otherwise.
template <class T>
T *objectPayload(QEvent *event)
{
    auto *message = dynamic_cast<ZAnyDataEvent *>(event);
    if (!message)
        return nullptr;
    if (message->holds<T *>())
        return message->value<T *>();
    if (message->holds<QObject *>())
        return dynamic_cast<T *>(message->value<QObject *>());
    return nullptr;
}

bool messageSetting(const char *key)
{
    return ZConfiger::instance()->getConfigBool(QString::fromLatin1(key));
}

bool isRegistered(ZSafeObject *object)
{
    return object && ZSafeObjectRegistry::instance()->isAlive(object);
}

} // namespace

void ZProgramEditWidget::customEvent(QEvent *event)
{
    const int id = int(event->type());
    ZRenderEditWidget *view = renderEditWidget();
    switch (id) {
    case ZMsg::MenuCommand:
        menuFunc(anyPayload<int>(event));
        break;
    case ZMsg::VolumeChanged: {
        const bool blocked = m_volume->blockSignals(true);
        m_volume->setValue(ZConfiger::instance()->getConfigInt(QStringLiteral("Volume")));
        m_volume->blockSignals(blocked);
        break;
    }
    case ZMsg::MuteChanged: {
        const bool blocked = m_btnVolume->blockSignals(true);
        m_btnVolume->setChecked(messageSetting("Mute"));
        m_btnVolume->blockSignals(blocked);
        break;
    }
    case ZMsg::OutputsRebuilding:
        if (view)
            view->setWindowVisible(isVisible());
        break;
    case ZMsg::OutputsRebuilt:
        updateRenderWindowEnabled();
        break;
    case ZMsg::SettingsChanged: {
        const QStringList keys = anyPayload<QStringList>(event);
        if (keys.contains(QStringLiteral("BlackForbidEdit"))) {
            if (view)
                m_stack->setCurrentWidget(view);
            const bool forbid = messageSetting("RT_BlackOutput") && messageSetting("BlackForbidEdit") && messageSetting("RealMode");
            ZMsgEngine::instance()->postMessage(ZMsg::EditForbidden, forbid, false);
        }
        if (keys.contains(QStringLiteral("OutputTop")))
            updateRenderWindowEnabled();
        break;
    }
    case ZMsg::LockChanged:
        onLockChanged();
        break;
    case ZMsg::WorkModeSwitched: {
        const bool real = anyPayload<bool>(event);
        const bool blocked = m_modeGroup->blockSignals(true);
        m_realMode->setChecked(real);
        m_preMode->setChecked(!real);
        m_modeGroup->blockSignals(blocked);
        switchWorkMode(real);
        break;
    }
    case ZMsg::ZetaModeChanged: {
        const bool blocked = m_lyraZetaGroup->blockSignals(true);
        const bool zeta = messageSetting("ZetaMode");
        m_btnZeta->setChecked(zeta);
        m_btnLyra->setChecked(!zeta);
        m_lyraZetaGroup->blockSignals(blocked);
        break;
    }
    case ZMsg::ProjectOpened:
        if (view) {
            view->setEditRect(m_curRect);
            ZMsgEngine::instance()->postMessage(ZMsg::EditFileSelected, static_cast<ZProgramFileItemBase *>(nullptr), false);
        }
        break;
    case ZMsg::ProjectCloseDone: {
        m_curRect = nullptr;
        ZConfiger *config = ZConfiger::instance();
        const QVariant saved = config->configVariant(QStringLiteral("SwitchEffLen"));
        config->setTransientValue(QStringLiteral("SwitchEffLen"), 100);
        ZUserCallerImpl::instance()->blackSwitch(false);
        config->setTransientValue(QStringLiteral("SwitchEffLen"), saved);
        m_realMode->setChecked(true);
        break;
    }
    case ZMsg::MonitorModified:
        if (m_curStage)
            onMonitorPropertyChanged(objectPayload<ZMonitorItem>(event));
        break;
    case ZMsg::MonitorItemAdded: {
        auto *message = dynamic_cast<ZDataEvent *>(event);
        auto *monitor = message ? static_cast<ZMonitorItem *>(message->data) : nullptr;
        if (isRegistered(monitor))
            addMonitorToCanvas(monitor);
        break;
    }
    case ZMsg::ScreenOrderChanged:
        onScreenLayerChanged();
        break;
    case ZMsg::ScreenIndexChanged: {
        // One screen to an index among the screen frames, in every view
        auto *message = dynamic_cast<ZAnyDataEvent *>(event);
        if (message && message->holds<std::pair<ZMonitorItem *, int>>()) {
            const auto moved = message->value<std::pair<ZMonitorItem *, int>>();
            if (isRegistered(moved.first))
                onScreenOrderChanged(moved.first, moved.second);
        }
        break;
    }
    case ZMsg::ProgramClosed: {
        auto *program = objectPayload<ZProgramItem>(event);
        ZProgramItem *current = ZProgramManager::instance()->currentProgram();
        if (!(current && current != program))
            m_curRect = nullptr;
        break;
    }
    case ZMsg::FileListChanged:
        onFileAdded(objectPayload<ZProgramFileItemBase>(event));
        break;
    case ZMsg::FileDeleted:
        onFileRemoved(objectPayload<ZProgramFileItemBase>(event));
        break;
    case ZMsg::LayerFilesChanged:
        if (auto *program = objectPayload<ZProgramItem>(event))
            updateHasFileFlg(program->renderStage());
        break;
    case ZMsg::CurrentItem:
        if (view) {
            view->clearSelection();
            view->setEditRect(nullptr);
        }
        break;
    case ZMsg::MediaDoubleClicked: {
        auto *message = dynamic_cast<ZDataEvent *>(event);
        if (message)
            onReplaceSelected(static_cast<ZMediaItemBase *>(message->data));
        break;
    }
    case ZMsg::ShowCanvasMenu:
        showMenuAt(anyPayload<std::string>(event));
        break;
    case ZMsg::FileIndexChanged:
        onFilePlaceChanged(objectPayload<ZProgramFileItemBase>(event));
        break;
    case ZMsg::SelectFile:
        onFileSelected(objectPayload<ZProgramFileItemBase>(event));
        break;
    case ZMsg::ShortcutsChanged:
        updateKVShortCutBtnStatus();
        break;
    case ZMsg::StageCreated:
        createView(objectPayload<ZStageItem>(event));
        break;
    case ZMsg::StageRemoved:
        removeView(objectPayload<ZStageItem>(event));
        break;
    case ZMsg::StagesOpened:
        if (ZStageItem *stage = ZStageManager::instance()->currentStage(); stage != m_curStage)
            changeStage(stage);
        break;
    case ZMsg::BlackSwitchBegin:
        onBlackOutput(anyPayload<bool>(event));
        break;
    case ZMsg::BlackSwitchEnd: {
        updateRenderWindowEnabled();
        const bool blocked = m_btnBlack->blockSignals(true);
        m_btnBlack->setChecked(anyPayload<bool>(event));
        m_btnBlack->blockSignals(blocked);
        break;
    }
    case ZMsg::StagePlayState: {
        // The stage posts its new state with itself as the sender (found again by its GUID);
        // older senders name it in a text event
        QObject *stage = nullptr;
        if (auto *any = dynamic_cast<ZAnyDataEvent *>(event)) {
            stage = any->senderGuid.isEmpty() ? any->sender
                                              : dynamic_cast<QObject *>(ZSafeObjectRegistry::instance()->find(any->senderGuid));
        } else if (auto *message = dynamic_cast<ZStringDataEvent *>(event)) {
            stage = message->text.empty() ? static_cast<QObject *>(message->data)
                                          : dynamic_cast<QObject *>(ZSafeObjectRegistry::instance()->find(QString::fromStdString(message->text)));
        }
        if (stage && stage == m_curStage)
            updatePlayCtrl();
        break;
    }
    case ZMsg::ProgramFileChanged:
    case ZMsg::StageProgramChanged:
        break;
    default:
        QWidget::customEvent(event);
        return;
    }
    event->accept();
}

void ZProgramEditWidget::createView(ZStageItem *stage)
{
    static const QStringList fixed = {ZStageIds::OutputStage, ZStageIds::PreeditStage, ZStageIds::ZetaOutputStage, ZStageIds::ZetaPreeditStage};
    if (!stage || !fixed.contains(stage->guid()) || m_views.value(stage))
        return;
    auto *view = new ZRenderEditWidget(this);
    view->addToolButton(QStringLiteral(":/canvas/Resources/canvas/btn_tianchong_dis_nor_hot_press.png"), tr("自动填充屏幕"),
                        [this] { onBtnAutoFillScreen(); });
    auto *drag = new QPushButton(view);
    drag->setObjectName(QStringLiteral("btnDragCanvas"));
    drag->setFixedSize(28, 28);
    drag->setCheckable(true);
    drag->setIcon(ZUILIB::stripIcon(QStringLiteral(":/canvas/Resources/canvas/btn_tuozhuai_dis_nor_hot_press.png"),
                                    QStringLiteral(":/canvas/Resources/canvas/btn_seltuozhuai_dis_nor_hot_press.png")));
    drag->setIconSize(QSize(28, 28));
    drag->setToolTip(tr("拖拽画布"));
    connect(drag, &QPushButton::toggled, this, &ZProgramEditWidget::onDragMoveCanvas);
    view->addToolWidget(drag);
    view->setupCanvasTools();
    m_views.insert(stage, view);
    view->setEditObject(stage);
    view->setContextMenuFactory([this] { return createEditMenu(); });
    view->setOutOfCanvasAllowed(true);
    if (view->renderWindow())
        stage->setEditWindow(view->renderWindow());
    m_stack->addWidget(view);
    // Outputs that exist before the view are drawn on it too
    for (ZMonitorManager *manager : {static_cast<ZMonitorManager *>(ZMonitorManager::instance()),
                                     static_cast<ZMonitorManager *>(ZetaMonitorManager::instance())}) {
        for (ZMonitorItem *monitor : manager->monitorList() + manager->screenList())
            addMonitorToCanvas(monitor);
    }
    if (stage == ZStageManager::instance()->currentStage() && isVisible())
        changeStage(stage);
}

void ZProgramEditWidget::removeView(ZStageItem *stage)
{
    ZRenderEditWidget *view = m_views.value(stage);
    if (!view)
        return;
    if (stage == m_curStage) {
        disconnect(view, nullptr, this, nullptr);
        m_curStage = nullptr;
        m_stack->setCurrentWidget(m_blackPage);
    }
    m_stack->removeWidget(view);
    view->setEditObject(nullptr);
    delete view;
    m_views.remove(stage);
}

void ZProgramEditWidget::onLockChanged()
{
    m_canvasLocked = messageSetting("RT_Locked");
    for (QWidget *w : {static_cast<QWidget *>(m_btnMonitorEdit), static_cast<QWidget *>(m_btnBlack),
                       static_cast<QWidget *>(m_foot), static_cast<QWidget *>(m_btnKeepProgress)})
        w->setEnabled(!m_canvasLocked);
    if (ZRenderEditWidget *view = renderEditWidget()) {
        view->setEnabled(!m_canvasLocked);
        view->clearSelection();
        view->setEditRect(nullptr);
    }
}

void ZProgramEditWidget::onBlackOutput(bool on)
{
    const bool blocked = m_btnBlack->blockSignals(true);
    m_btnBlack->setChecked(on);
    m_btnBlack->blockSignals(blocked);
    ZStageItem *real = ZStageManager::instance()->findStage(ZStageIds::OutputStage);
    if (real)
        real->setEditLocked(messageSetting("BlackForbidEdit") && on);
    if (m_curStage && m_curStage == real && real->isEditLocked())
        m_stack->setCurrentWidget(m_blackPage);
    else if (ZRenderEditWidget *view = renderEditWidget())
        m_stack->setCurrentWidget(view);
    updateRenderWindowEnabled();
}

void ZProgramEditWidget::showMenuAt(const std::string &text)
{
    QTextCodec *codec = QTextCodec::codecForLocale();
    const QString decoded = codec ? codec->toUnicode(text.c_str(), int(text.size())) : QString::fromStdString(text);
    const QStringList parts = decoded.split(QLatin1Char(','));
    // Both numbers are needed
    if (parts.size() < 2)
        return;
    const QPoint at(parts.at(0).trimmed().toInt(), parts.at(1).trimmed().toInt());
    QMenu *menu = createEditMenu();
    menu->exec(at);
    delete menu;
}

void ZProgramEditWidget::onFileAdded(ZProgramFileItemBase *file)
{
    ZRenderRectBase *rect = file ? file->renderRect() : nullptr;
    ZProgramItem *program = file ? file->program() : nullptr;
    ZStageItem *stage = program ? program->renderStage() : nullptr;
    ZRenderEditWidget *view = m_views.value(stage);
    if (!rect || !view)
        return;
    const bool audio = file->mediaType() == 2;
    int flags = audio ? 0xfe9f : 0xffff;
    if (program->isZeta())
        flags &= ~0x40;
    view->addRenderRect(rect, 4, flags, audio, true);
    if (rect->renderFrame() && (file->mediaType() & 0x548004a1)) {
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

void ZProgramEditWidget::onFileRemoved(ZProgramFileItemBase *file)
{
    ZRenderRectBase *rect = file ? file->renderRect() : nullptr;
    if (!rect)
        return;
    for (ZRenderEditWidget *view : m_views) {
        if (view && view->isRectShown(rect))
            view->removeRenderRect(rect);
    }
    if (m_curRect == rect)
        m_curRect = nullptr;
}

void ZProgramEditWidget::onFilePlaceChanged(ZProgramFileItemBase *file)
{
    if (!isRegistered(file) || !file->renderRect() || !file->program())
        return;
    ZProgramItem *program = file->program();
    ZRenderEditWidget *view = m_views.value(program->renderStage());
    if (!view)
        return;
    const QList<ZProgramFileItemBase *> files = program->getAllFiles();
    const int t = files.indexOf(file);
    if (t == 0) {
        view->moveRectInOrder(file->renderRect(), 0, 255);
    } else if (t == files.size() - 1) {
        view->moveRectToTop(file->renderRect());
    } else if (t > 0) {
        ZRenderRectBase *before = files.at(t - 1)->renderRect();
        const int at = before ? view->indexOfRect(before) : -1;
        if (at >= 0)
            view->moveRectInOrder(file->renderRect(), at + 1, 255);
        ZMsgEngine::instance()->postMessage(ZMsg::CanvasUpdated, program, true);
    }
}

void ZProgramEditWidget::onFileSelected(ZProgramFileItemBase *file)
{
    ZRenderEditWidget *view = renderEditWidget();
    if (!view)
        return;
    ZRenderRectBase *rect = isRegistered(file) ? file->renderRect() : nullptr;
    if (rect && rect == m_curRect)
        return;
    view->keepSelected({});
    if (rect)
        view->setRectSelected(rect, true, true);
    view->setEditRect(rect);
}

void ZProgramEditWidget::onReplaceSelected(ZMediaItemBase *item)
{
    if (!m_curRect || !item)
        return;
    if (isBlackShown()) {
        ZTipDlg::warning(this, tr("提示"), tr("当前黑屏中，请解除黑屏后再操作!"));
        return;
    }
    auto *current = dynamic_cast<ZProgramFileItemBase *>(m_curRect->owner());
    ZRenderEditWidget *view = renderEditWidget();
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
        replaceMedia(files, item);
}
