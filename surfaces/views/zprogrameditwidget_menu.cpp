// Canvas commands by id: the context menu, its states and the keyboard shortcuts.

#include <cmath>
#include <memory>
#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>

#include "actions/commands/cmdchangerenderrect.h"
#include "actions/commands/cmdkvshortcutbind2.h"
#include "actions/commands/cmdsetpreviewmode.h"
#include "model/show/st_programfileinfostru.h"
#include "surfaces/dialogs/media/zaddpreplandlg.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zconsttables.h"
#include "base/core/zdatapack.h"
#include "base/core/zmenucommands.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "surfaces/shell/menus/zmenumanager.h"
#include "model/media/zmedianode.h"
#include "model/stage/zmonitoritem.h"
#include "base/core/zmsgengine.h"
#include "model/project/preplan/zpreplancreation.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "surfaces/views/zprogrameditwidget_bars.h"
#include "surfaces/views/zprogrameditwidget_menu.h"
#include "surfaces/dialogs/settings/zupdatepreplanaskdlg.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "model/project/document/zprojectmanager.h"
#include "surfaces/views/zrendereditwidget.h"
#include "model/effects/zrendereffectobj.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "surfaces/shell/menus/zshortcutmanager.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/show/zswitchdetector.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "actions/user/zusercallerimpl.h"
#include "actions/user/zfileflows.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmediatypes.h"

namespace {

constexpr int menuAudioType = 2;
// The base-setting group of the keep-ratio flag
constexpr qint64 KeepAspectBits = 0x20;

ZProgramFileItemBase *fileOf(ZRenderRectBase *rect)
{
    return rect ? dynamic_cast<ZProgramFileItemBase *>(rect->owner()) : nullptr;
}

ZMonitorItem *monitorOf(ZRenderRectBase *rect)
{
    return rect ? dynamic_cast<ZMonitorItem *>(rect->owner()) : nullptr;
}

bool isMainZvGroupCurrent()
{
    ZMediaGroup *group = ZMediaManager::instance()->currentGroup();
    return group && group->guid() == QLatin1String("{70A9AC15-202B-45C7-9183-E3028301B86D}");
}

// The ids shown and enabled on an empty spot of the canvas.
QList<int> emptySpotIds()
{
    return {ZMenuId::BackToOrigin, ZMenuId::SaveAsPreplan, ZMenuId::UpdatePreplan,
            ZMenuId::CanvasEmptySpotItem, ZMenuId::SaveAsMainKv, ZMenuId::CanvasSaveAsPrePlanToo,
            ZMenuId::DeleteAllRects};
}

// The alignment entries with the mode each hands the view; those of the first six need a second
// selected rectangle to align to.
struct AlignEntry
{
    int id;
    RenderAlignMode mode;
    bool needsTwo;
};
const AlignEntry kAlignEntries[] = {
    {ZMenuId::AlignLeftEdges, AlignLeft, true},           {ZMenuId::AlignRightEdges, AlignRight, true},
    {ZMenuId::AlignTopEdges, AlignTop, true},             {ZMenuId::AlignBottomEdges, AlignBottom, true},
    {ZMenuId::AlignCentresX, AlignHCenter, true},         {ZMenuId::AlignCentresY, AlignVCenter, true},
    {ZMenuId::AlignScreenCentreX, AlignScreenHCenter, false}, {ZMenuId::AlignScreenCentreY, AlignScreenVCenter, false},
};

const AlignEntry *alignEntry(int id)
{
    for (const AlignEntry &entry : kAlignEntries) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

// The ids a locked canvas keeps.
QList<int> lockedCanvasIds()
{
    return {ZMenuId::SaveAsPreplan, ZMenuId::SaveAsMainKv, ZMenuId::CanvasSaveAsPrePlanToo};
}

} // namespace

QMenu *ZProgramEditMenu::createEditMenu()
{
    // Built by the menu manager for each opening: items the area judges hidden are left out, and
    // the others take their enabled and tick states when the menu is about to show
    ZDynamicMenu *menu = ZMenuManager::instance()->buildStageEditMenu(
        [this](int id) { return menuEnabled(id); }, [this](int id) { return menuVisibled(id); },
        [this](int id) { return menuChecked(id); }, [this](int id) { menuFunc(id); });
    QObject::connect(menu, &QMenu::aboutToShow, menu, &ZDynamicMenu::refresh);
    return menu;
}

ZRenderRectBase *ZProgramEditMenu::menuTarget(bool &cursorInside) const
{
    const QPoint local = m_w->mapFromGlobal(QCursor::pos());
    cursorInside = m_w->rect().contains(local);
    ZRenderEditWidget *view = m_w->renderEditWidget();
    if (cursorInside)
        return view ? view->rectAt(view->mapFrom(m_w, local)) : nullptr;
    return m_w->currentRenderRect();
}

bool ZProgramEditMenu::menuVisibled(int id)
{
    if (m_w->isCanvasLocked())
        return lockedCanvasIds().contains(id);
    bool inside = false;
    ZRenderRectBase *target = menuTarget(inside);
    if (inside && !target)
        return emptySpotIds().contains(id);
    ZRenderEditWidget *view = m_w->renderEditWidget();
    const int n = view ? view->selectedRects().size() : 0;
    static const QList<int> singleIds = {
        ZMenuId::LockRect,         ZMenuId::ResetRotation, ZMenuId::ResetScale, ZMenuId::RectSettings,
        ZMenuId::DisableAudio, ZMenuId::PlayModeMenu,  ZMenuId::LayerOrderMenu, ZMenuId::RectProperties,
        ZMenuId::CloneRect,        ZMenuId::KeepAspect,    ZMenuId::ReloadMedia};
    if (n > 1 && singleIds.contains(id))
        return false;
    ZProgramFileItemBase *file = fileOf(target);
    ZMonitorItem *monitor = monitorOf(target);
    const int type = file ? file->mediaType() : 0;
    const int caps = file ? ZMediaManager::typeFlags(type) : 0;
    const bool unlocked = file && !file->isLocked();
    const bool zeta = file && file->program() && file->program()->isZeta();
    switch (id) {
    case ZMenuId::BackToOrigin:
    case ZMenuId::SaveAsPreplan:
    case ZMenuId::UpdatePreplan:
    case ZMenuId::SaveAsMainKv:
    case ZMenuId::CanvasSaveAsPrePlanToo:
        return true;
    case ZMenuId::DeleteRect:
        return file && !(n <= 1 && file->isLocked());
    case ZMenuId::DeleteAllRects:
        if (file)
            return !(n <= 1 && file->isLocked());
        return n > 1 || !(view && m_w->currentRenderRect() && view->isCursorOverRect(m_w->currentRenderRect()));
    case ZMenuId::LocateMedia:
        return file && !zeta && n == 1;
    case ZMenuId::LockRect:
        return target != nullptr;
    case ZMenuId::ResetRotation:
        return (unlocked && !zeta && type != menuAudioType) || (monitor && !monitor->isLocked());
    case ZMenuId::ResetScale:
        return unlocked && type != menuAudioType;
    case ZMenuId::RectSettings:
        return unlocked && (caps & 16);
    case ZMenuId::DisableAudio:
        return unlocked && (caps & 32);
    case ZMenuId::RectProperties:
        return file && (caps & 8);
    case ZMenuId::EditRect:
        return unlocked && (caps & 4);
    case ZMenuId::NextPreplan:
        return unlocked;
    case ZMenuId::PlayForDuration:
        return unlocked && type != MT_Playlist;
    case ZMenuId::PlayTimes:
        return unlocked && !ZMediaKinds::has(type, ZMediaKindInfo::NoNaturalEnd);
    case ZMenuId::LayerOrderMenu:
    case ZMenuId::MoveFileToTop:
    case ZMenuId::MoveFileToBottom:
    case ZMenuId::MoveFileDown:
    case ZMenuId::MoveFileUp:
    case ZMenuId::CloneRect:
        return unlocked && type != menuAudioType;
    case ZMenuId::KeepAspect:
        return unlocked && !zeta && ZMediaKinds::has(type, ZMediaKindInfo::AspectChoice);
    case ZMenuId::ReloadMedia:
        // Sources that can drop out: capture cards and NDI
        return file && (type == MT_CaptureCard || type == MT_NDI);
    case ZMenuId::AlignMenu:
        return file && n >= 1;
    default:
        if (alignEntry(id))
            return file && n >= 1;
        return false;
    }
}

bool ZProgramEditMenu::menuEnabled(int id)
{
    if (m_w->isCanvasLocked())
        return lockedCanvasIds().contains(id);
    bool inside = false;
    ZRenderRectBase *target = menuTarget(inside);
    if (inside && !target)
        return emptySpotIds().contains(id);
    ZProgramFileItemBase *file = fileOf(target);
    if (const AlignEntry *entry = alignEntry(id)) {
        ZRenderEditWidget *view = m_w->renderEditWidget();
        return view && view->selectedRects().size() >= (entry->needsTwo ? 2 : 1);
    }
    return !(id == ZMenuId::CloneRect && file && file->isIndependentPlay());
}

bool ZProgramEditMenu::menuChecked(int id)
{
    ZProgramFileItemBase *file = fileOf(m_w->currentRenderRect());
    switch (id) {
    case ZMenuId::LockRect:
        return (file && file->isLocked()) || (monitorOf(m_w->currentRenderRect()) && monitorOf(m_w->currentRenderRect())->isLocked());
    case ZMenuId::DisableAudio:
        return file && !file->isAudioEnabled();
    case ZMenuId::HoldLastFrame:
        return file && file->endMode() == 1;
    case ZMenuId::StopPlaying:
        return file && file->endMode() == 0;
    case ZMenuId::NextPreplan:
        return file && file->endMode() == 2;
    case ZMenuId::ChosenPreplan:
        return file && file->endMode() == 3;
    case ZMenuId::KeepAspect:
        return file && file->isKeepAspect();
    default:
        return false;
    }
}

void ZProgramEditMenu::setRenderLevel(ZProgramFileItemBase *file, int level)
{
    // Levels stay inside the layer
    const int last = file->layer() ? file->layer()->files().size() - 1 : 0;
    level = qBound(0, level, qMax(last, 0));
    if (file->layer() && file->layer()->indexOf(file) == level)
        return;
    ZUserCallerImpl::instance()->setFileRenderLevel(file->guid(), level);
}

bool ZProgramEditMenu::menuFunc(int id)
{
    ZRenderEditWidget *view = m_w->renderEditWidget();
    ZProgramFileItemBase *file = fileOf(m_w->currentRenderRect());
    if (id >= ZMenuId::ZoomFirst && id <= ZMenuId::ZoomLast) {
        for (ZRenderEditWidget *each : m_area.views()) {
            if (each)
                each->setZoomFactor(1.0f / float(1 << (id - ZMenuId::ZoomFirst)));
        }
        return true;
    }
    if (const AlignEntry *entry = alignEntry(id)) {
        if (view)
            view->onBtnAlign(entry->mode);
        return true;
    }
    switch (id) {
    case ZMenuId::SaveAsPreplan:
    case ZMenuId::SaveAsMainKvPicture:
    case ZMenuId::SaveAsMainKv:
    case ZMenuId::CanvasSaveAsPrePlanToo:
        addPrePlanMedia(nullptr);
        break;
    case ZMenuId::UpdatePreplan:
        updateStagePrePlan();
        break;
    case ZMenuId::BackToOrigin:
        for (ZRenderEditWidget *each : m_area.views()) {
            if (each)
                each->onBtnBackToOrigin();
        }
        break;
    case ZMenuId::CanvasSwitchWorkMode:
        m_bars.chooseWorkMode(!ZConfiger::instance()->getConfigBool(QStringLiteral("RealMode")));
        break;
    case ZMenuId::PreviewModeFirst:
    case (ZMenuId::PreviewModeFirst + 1):
    case ZMenuId::PreviewModeLast:
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Canvas::SetPreviewMode(id - ZMenuId::PreviewModeFirst)));
        break;
    case ZMenuId::DeleteRect:
    case ZMenuId::DeleteAllRects:
        deleteRects(id);
        break;
    case ZMenuId::LocateMedia:
        if (file && file->mediaItem())
            zmsg::post<ZMsg::RevealItems>(nullptr, QList<ZMediaItemBase *>{file->mediaItem()}, false);
        break;
    case ZMenuId::LockRect:
        if (file)
            ZUserCallerImpl::instance()->lockProgramFile(file->guid(), !file->isLocked());
        else if (ZMonitorItem *monitor = monitorOf(m_w->currentRenderRect()))
            monitor->setLocked(!monitor->isLocked());
        break;
    case ZMenuId::ResetRotation:
        if (file && m_w->currentRenderRect()) {
            PointRect corners = m_w->currentRenderRect()->dstRect();
            pointRectRotateAroundCenter(corners, m_w->currentRenderRect()->angle(), 0.0f);
            ZUserCallerImpl::instance()->changeRenderRect(QList<st_RectChangeStru>{{file->guid(), corners, 0.0f}});
            zmsg::post<ZMsg::ProgramFileChanged>(file, qint64(512), true);
        }
        break;
    case ZMenuId::ResetScale:
        if (file)
            resetFileSize(file);
        break;
    case ZMenuId::RectSettings:
    case ZMenuId::EditRect:
        if (file && file->mediaItem())
            zmsg::post<ZMsg::ShowSettings>(nullptr, file->mediaItem(), true);
        break;
    case ZMenuId::DisableAudio:
        if (file)
            ZUserCallerImpl::instance()->muteProgramFile(file->guid(), file->isAudioEnabled());
        break;
    case ZMenuId::HoldLastFrame:
    case ZMenuId::StopPlaying:
    case ZMenuId::NextPreplan:
    case ZMenuId::ChosenPreplan:
        if (file) {
            const int modes[] = {1, 0, 2, 3};
            file->setEndMode(modes[id - ZMenuId::HoldLastFrame], false, false, true);
        }
        break;
    case ZMenuId::MoveFileToTop:
        if (file && file->layer())
            setRenderLevel(file, file->layer()->files().size() - 1);
        if (m_w->currentRenderRect() && view) {
            view->moveRectToTop(m_w->currentRenderRect());
            // The level is a queued command: the news follows it through the command queue, so that
            // the remote lists the program's files in their new order
            ZCMD::postToMainThread([] {
                ZCMD::ZCommandManager::instance()->runPosted([] {
                    zmsg::post<ZMsg::CanvasUpdated>(nullptr, ZProgramManager::instance()->currentProgram(), false);
                });
            });
        }
        break;
    case ZMenuId::MoveFileToBottom:
        if (file && file->layer())
            setRenderLevel(file, 0);
        break;
    case ZMenuId::MoveFileDown:
    case ZMenuId::MoveFileUp:
        if (file && file->layer())
            setRenderLevel(file, file->layer()->indexOf(file) + (id == ZMenuId::MoveFileDown ? -1 : 1));
        break;
    case ZMenuId::RectProperties:
        if (file && file->mediaItem())
            zmsg::post<ZMsg::ShowProperties>(nullptr, file->mediaItem(), true);
        break;
    case ZMenuId::CloneRect:
        if (file)
            ZUserCallerImpl::instance()->cloneProgramFile(file->guid());
        break;
    case ZMenuId::KeepAspect:
        if (file) {
            // The keep-ratio group of the base settings, with the flag turned over
            st_ProgramFileInfoStru record = *file->fileInfo();
            record.keepAspect = !file->isKeepAspect();
            ZUserCallerImpl::instance()->fileBaseSetting(file->guid(), KeepAspectBits, record, {});
        }
        break;
    case ZMenuId::ReloadMedia:
        if (file)
            ZUserCallerImpl::instance()->reloadProgramFile(file->guid());
        break;
    default:
        break;
    }
    return true;
}

void ZProgramEditMenu::deleteRects(int id)
{
    ZRenderEditWidget *view = m_w->renderEditWidget();
    if (m_w->isCanvasLocked()) {
        ZTipDlg::warning(m_w, tr("删除"), tr("画布处于锁定状态，不能执行删除操作!"));
        return;
    }
    if (!view)
        return;
    const QList<ZRenderRectBase *> list = id == ZMenuId::DeleteRect ? view->selectedRects() : view->renderRects();
    if (list.isEmpty())
        return;
    int locked = 0;
    for (ZRenderRectBase *rect : list)
        locked += rect->isLocked() ? 1 : 0;
    if (locked == list.size()) {
        ZTipDlg::warning(m_w, tr("删除"), tr("媒体被锁定，无法删除!"));
        return;
    }
    if (id == ZMenuId::DeleteRect) {
        QStringList ids;
        for (ZRenderRectBase *rect : list) {
            if (ZProgramFileItemBase *file = fileOf(rect); file && !rect->isLocked())
                ids << file->guid();
        }
        for (const QString &fileId : ids)
            ZUserCallerImpl::instance()->removeProgramFile(fileId);
    } else if (m_w->currentStage()) {
        ZUserCallerImpl::instance()->clearStage(m_w->currentStage()->guid());
    }
    if (locked > 0)
        ZTipDlg::warning(m_w, tr("提示"), tr("删除完成，锁定状态媒体不支持删除!"));
}

void ZProgramEditMenu::resetFileSize(ZProgramFileItemBase *file)
{
    ZRenderRectBase *rect = file->renderRect();
    if (!rect)
        return;
    int width = int(file->fileInfo()->width);
    int height = int(file->fileInfo()->height);
    if (width == 0 && height == 0) {
        width = 960;
        height = 540;
    }
    if (ZMediaItemBase *media = file->mediaItem(); media && media->info().aspect != 0.0f)
        height = int(std::lround(height / media->info().aspect)) & ~1;
    const PointRect before = rect->dstRect();
    rect->resetSize(float(width), float(height));
    double dx = 0;
    double dy = 0;
    pointRectOffsetIntoBounds(rect->dstRect(), ZRenderEditWidget::DefaultCanvasWidth, ZRenderEditWidget::DefaultCanvasHeight, &dx, &dy);
    if (dx == 0 && dy == 0) {
        ZCMD::executeCommand(ZCMD::ZCommandPtr(
            new CmdImpl::ProgramFile::ChangeRenderRect(QList<st_RectChangeStru>{{file->guid(), rect->dstRect(), rect->angle()}})));
        zmsg::post<ZMsg::ProgramFileChanged>(file, qint64(512), true);
    } else {
        rect->dstRect() = before;
        rect->update(true);
    }
}

void ZProgramEditMenu::shortCutActOnFileEffect(int type)
{
    ZProgramItem *program = ZProgramManager::instance()->currentProgram();
    if (!program)
        return;
    const QList<ZProgramFileItemBase *> files = program->getAllFiles();
    auto firstOf = [type](ZProgramFileItemBase *file) -> ZRenderEffectObj * {
        ZRenderRectBase *rect = file->renderRect();
        return rect ? rect->renderEffectObj(type) : nullptr;
    };
    bool anyDisabled = false;
    for (ZProgramFileItemBase *file : files) {
        ZRenderEffectObj *effect = firstOf(file);
        anyDisabled = anyDisabled || (effect && !effect->getEffectEnabled());
    }
    for (ZProgramFileItemBase *file : files) {
        ZRenderEffectObj *effect = firstOf(file);
        if (!effect)
            continue;
        if (anyDisabled && !effect->getEffectEnabled())
            ZFileFlows::enableEffect(file, type, true);
        else if (!anyDisabled)
            ZFileFlows::enableEffect(file, type, false);
    }
}

namespace {

// The canvas menu's zoom and return entries, for every canvas area (each runs them on its views)
bool declareCanvasEntries()
{
    const int canvas = ZMenuId::StageMenu;
    std::vector<ZMenuEntry> rows{ZMenuEntry::submenuOf(canvas, ZMenuId::ZoomMenu, "缩放").withPicture("icon_suofang.png")};
    static const char *const kRatios[] = {"1:1", "1:2", "1:4", "1:8", "1:16", "1:32"};
    static const char *const kKeys[] = {"Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+4", "Ctrl+5", "Ctrl+6"};
    for (int i = 5; i >= 0; --i)
        rows.push_back(ZMenuEntry::message(canvas, ZMenuId::ZoomFirst + i, kRatios[i])
                           .under(ZMenuId::ZoomMenu)
                           .shortcut(kKeys[i]));
    rows.push_back(ZMenuEntry::message(canvas, ZMenuId::BackToOrigin, "返回画布原点")
                       .shortcut("Ctrl+R")
                       .withPicture("icon_fanhuiyuandian.png"));
    return ZMenuCommands::declare(nullptr, rows);
}

} // namespace

void ZProgramEditMenu::initShortcut()
{
    static const bool declared = declareCanvasEntries();
    Q_UNUSED(declared)
    m_shortcuts = ZShortCutManager::instance()->createHandler(m_w);
    const struct
    {
        const char *key;
        int id;
    } local[] = {{"Delete", ZMenuId::DeleteRect},          {"Ctrl+Delete", ZMenuId::DeleteAllRects},
                 {"Ctrl+]", ZMenuId::MoveFileUp},            {"Ctrl+[", ZMenuId::MoveFileDown},
                 {"Ctrl+Shift+[", ZMenuId::MoveFileToBottom}, {"Ctrl+Shift+]", ZMenuId::MoveFileToTop}};
    for (const auto &entry : local) {
        const QKeySequence keys(QString::fromLatin1(entry.key));
        m_shortcuts->registerShortCut(keys.toString(), keys, [this, id = entry.id] { menuFunc(id); });
    }
    // The others are the main window's: they act from every panel while the area lives
    auto add = [this](const QKeySequence &keys, const std::function<void()> &callback) {
        ZShortCutManager::instance()->registerShortCut(keys.toString(), keys, m_w, callback);
    };
    add(QKeySequence(QStringLiteral("Ctrl+D")),
        [this] { menuFunc(isMainZvGroupCurrent() ? ZMenuId::SaveAsMainKv : ZMenuId::SaveAsPreplan); });
    add(QKeySequence(QStringLiteral("Shift+D")), [this] { menuFunc(ZMenuId::UpdatePreplan); });
    add(QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] {
        for (ZRenderEditWidget *view : m_area.views())
            if (view)
                view->onBtnScaleSub();
    });
    // "Ctrl++" is Ctrl with the equals key; the tool bar's "画布+" asks for it by that name
    ZShortCutManager::instance()->registerShortCut(QStringLiteral("Ctrl++"), QKeySequence(Qt::CTRL | Qt::Key_Equal), m_w, [this] {
        for (ZRenderEditWidget *view : m_area.views())
            if (view)
                view->onBtnScaleAdd();
    });
    add(QKeySequence(QStringLiteral("Ctrl+Q")), [this] { menuFunc(ZMenuId::CanvasSwitchWorkMode); });
    add(QKeySequence(Qt::CTRL | Qt::Key_Return), [this] { m_w->onBtnOutputClicked(); });
    add(QKeySequence(QStringLiteral("Alt+Q")), [this] { shortCutActOnFileEffect(19); });
    add(QKeySequence(QStringLiteral("Alt+E")), [this] { shortCutActOnFileEffect(21); });
    add(QKeySequence(QStringLiteral("Alt+F")), [this] { shortCutActOnFileEffect(20); });
}

namespace {

// The main-ZV group below the node, or null.
ZMediaNode *mainZvGroupUnder(ZMediaNode *node)
{
    if (!node)
        return nullptr;
    if (node->guid() == KV_GROUP_ID)
        return node;
    for (ZMediaNode *child : node->children()) {
        if (ZMediaNode *found = mainZvGroupUnder(child))
            return found;
    }
    return nullptr;
}

} // namespace

QList<ZPrePlanMediaItem *> ZProgramEditMenu::mainZvPrePlans()
{
    QList<ZPrePlanMediaItem *> list;
    ZMediaNode *group = mainZvGroupUnder(ZMediaManager::instance()->topGroup(ZMediaManager::PrePlanGroupType));
    if (!group)
        return list;
    for (ZMediaNode *child : group->children()) {
        if (auto *preplan = dynamic_cast<ZPrePlanMediaItem *>(child))
            list << preplan;
    }
    return list;
}

ZDynamicMenu *ZProgramEditMenu::createKVMenu()
{
    const QList<ZPrePlanMediaItem *> preplans = mainZvPrePlans();
    if (preplans.isEmpty())
        return nullptr;
    auto *menu = new ZDynamicMenu(
        QString(), ZMenuId::KvPreplanMenu, [](int) { return true; }, [](int) { return true; },
        [this](int id) { return menuKVChecked(id); }, [this](int id) { menuKVExec(id); }, m_w);
    menu->setObjectName(QStringLiteral("ZVPrePlanShortCutSet"));
    for (int i = 0; i < preplans.size(); ++i)
        menu->addItem(ZMenuId::KvPreplanMenu, ZMenuId::KvPreplanFirst + i, 1, preplans.at(i)->name(), QString(),
                      QStringLiteral(":/menu/Resources/menu/icon_gouxuan.png"), true);
    return menu;
}

bool ZProgramEditMenu::ZVPrePlanShortChutSettingMenu()
{
    std::unique_ptr<ZDynamicMenu> menu(createKVMenu());
    if (menu)
        menu->showAt(QCursor::pos());
    return true;
}

ZPrePlanMediaItem *ZProgramEditMenu::prePlanOfSlot(int slot)
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    const QString id = ZConstTables::kvShortcutHolder(ZConstTables::kvShortcutText(slot),
                                                      [registry](const QString &guid) { return registry->contains(guid); });
    return id.isEmpty() ? nullptr : dynamic_cast<ZPrePlanMediaItem *>(registry->find(id));
}

bool ZProgramEditMenu::menuKVExec(int id)
{
    const QList<ZPrePlanMediaItem *> preplans = mainZvPrePlans();
    const int index = id - ZMenuId::KvPreplanFirst;
    if (index < 0 || index >= preplans.size())
        return true;
    ZPrePlanMediaItem *preplan = preplans.at(index);
    const int slot = preplan->kvShortcut() == m_w->kvSlot() ? -1 : m_w->kvSlot();
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Preplan::KVShortCutBind2(preplan, slot)));
    return true;
}

bool ZProgramEditMenu::menuKVChecked(int id)
{
    ZPrePlanMediaItem *bound = m_w->kvSlot() >= 0 ? prePlanOfSlot(m_w->kvSlot()) : nullptr;
    return bound && mainZvPrePlans().indexOf(bound) == id - ZMenuId::KvPreplanFirst;
}

ZPrePlanMediaItem *ZProgramEditMenu::addPrePlanMedia(ZMediaItemBase *item)
{
    Q_UNUSED(item)
    ZMediaGroup *group = ZMediaManager::instance()->currentGroup();
    if (!ZProgramManager::instance()->currentProgram() || !ZSwitchDetector::instance()->canSwitch() || !group)
        return nullptr;
    const bool mainZv = group->guid() == KV_GROUP_ID;
    const bool program = !mainZv && group->groupType() == 256;
    const QString title = mainZv ? tr("另存为主ZV") : program ? tr("另存为节目") : tr("另存为播放预案");
    const QString label = mainZv ? tr("主ZV名称 :") : program ? tr("节目名称 :") : tr("预案名称 :");
    const int kind = (group->groupType() & 8) ? 0 : (group->groupType() & 256) ? 1 : 2;
    const QString projectName = QFileInfo(ZProjectManager::instance()->projectPath()).completeBaseName();
    st_AddPrePlanParamStru result;
    result.name = uniquePrePlanName(kind, mainZv, projectName);
    if (!ZConfiger::instance()->getConfigBool(QStringLiteral("NoSavePrePlanConfirmationTip"))) {
        QPointer<ZMediaGroup> guard(group);
        auto *content = new ZAddPrePlanDlg;
        content->setLabelText(label);
        ZFrameDialog dialog(title, content, ZFrameDialog::Ok | ZFrameDialog::Cancel, m_w->window(), false);
        QString proposed = result.name;
        dialog.initDialog(&proposed);
        if (execFrameFor(dialog, group) != ZFrameDialog::Ok || !guard)
            return nullptr;
        dialog.getResult(&result);
    }
    return createPrePlanFromStage(ZStageManager::instance()->currentStage(), result.name, group, kind,
                                  ZMediaManager::instance()->kvPictureOption(), result.insert ? 1 : 0, QString());
}

void ZProgramEditMenu::updateStagePrePlan()
{
    if (!ZSwitchDetector::instance()->canSwitch())
        return;
    ZStageItem *stage = ZStageManager::instance()->currentStage();
    ZProgramItem *program = stage ? stage->mainProgram() : nullptr;
    ZPrePlanMediaItem *preplan = program ? program->fromPreplan() : nullptr;
    if (preplan && preplan->cloneSource(true))
        preplan = preplan->cloneSource(true);
    ZMediaGroup *group = preplan ? preplan->parentGroup() : nullptr;
    if (preplan && group && group->isVisible()) {
        // The question is modal: the pre-plan may be gone when it closes
        const QPointer<ZPrePlanMediaItem> kept(preplan);
        confirmUpdatePrePlan(preplan, preplan->createType(), m_w->window());
        if (kept && !kept->isRemoved())
            zmsg::post<ZMsg::RevealItems>(nullptr, QList<ZMediaItemBase *>{kept.data()}, false);
        return;
    }
    if (!ZConfiger::instance()->getConfigBool(QStringLiteral("NoUpdatePrePlanConfirmationTip")))
        ZTipDlg::critical(m_w, tr("更新预案"), tr("当前无关联的预案，无法快捷更新"));
}
