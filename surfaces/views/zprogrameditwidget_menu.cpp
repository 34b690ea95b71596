// Canvas commands by id: the context menu, its states and the keyboard shortcuts.

#include <algorithm>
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
    return group && group->guid() == KV_GROUP_ID;
}

// The alignment entries with the mode each hands the view; those of the first six need a second
// selected rectangle to align to.
struct AlignEntry
{
    int id;
    const char *text;
    RenderAlignMode mode;
    bool needsTwo;
};
const AlignEntry kAlignEntries[] = {
    {ZMenuId::AlignLeftEdges, "左对齐", AlignLeft, true},
    {ZMenuId::AlignRightEdges, "右对齐", AlignRight, true},
    {ZMenuId::AlignTopEdges, "顶端对齐", AlignTop, true},
    {ZMenuId::AlignBottomEdges, "底端对齐", AlignBottom, true},
    {ZMenuId::AlignCentresX, "水平居中", AlignHCenter, true},
    {ZMenuId::AlignCentresY, "垂直居中", AlignVCenter, true},
    {ZMenuId::AlignScreenCentreX, "屏幕水平居中", AlignScreenHCenter, false},
    {ZMenuId::AlignScreenCentreY, "屏幕垂直居中", AlignScreenVCenter, false},
};

// Where an entry stays while the canvas is locked, on an empty place of the canvas, and whether
// it goes while several rectangles are chosen.
enum Gate
{
    KeptLocked = 1,
    OnEmptySpot = 2,
    OneChosen = 4,
};

} // namespace

// What the menu judges an entry on: the rectangle under the cursor when the cursor is inside the
// area (the current one otherwise) and the selection of the current view.
struct ZProgramEditMenu::Judged
{
    bool locked = false;
    bool emptySpot = false;
    ZRenderRectBase *target = nullptr;
    ZProgramFileItemBase *file = nullptr;
    ZMonitorItem *monitor = nullptr;
    int type = 0;
    int caps = 0;
    bool unlocked = false;
    bool zeta = false;
    int chosen = 0;
};

ZProgramEditMenu::Judged ZProgramEditMenu::judge() const
{
    Judged j;
    j.locked = m_w->isCanvasLocked();
    if (j.locked)
        return j;
    bool inside = false;
    j.target = menuTarget(inside);
    j.emptySpot = inside && !j.target;
    ZRenderEditWidget *view = m_w->renderEditWidget();
    j.chosen = view ? view->selectedRects().size() : 0;
    j.file = fileOf(j.target);
    j.monitor = monitorOf(j.target);
    j.type = j.file ? j.file->mediaType() : 0;
    j.caps = j.file ? ZMediaManager::typeFlags(j.type) : 0;
    j.unlocked = j.file && !j.file->isLocked();
    j.zeta = j.file && j.file->program() && j.file->program()->isZeta();
    return j;
}

bool ZProgramEditMenu::passes(const Judged &j, int gates)
{
    if (j.locked)
        return (gates & KeptLocked) != 0;
    if (j.emptySpot)
        return (gates & OnEmptySpot) != 0;
    return true;
}

ZProgramFileItemBase *ZProgramEditMenu::currentFile() const
{
    return fileOf(m_w->currentRenderRect());
}

std::vector<ZMenuEntry> ZProgramEditMenu::editMenuRows()
{
    using Entry = ZMenuEntry;
    using Test = std::function<bool(const Judged &)>;
    const int menu = ZMenuId::StageEditMenu;
    // Shown by the gates and the test, enabled by the gates and the extra test when given
    const auto shown = [this](int gates, Test test) {
        return Entry::Rule([this, gates, test] {
            const Judged j = judge();
            if (j.locked || j.emptySpot)
                return passes(j, gates);
            return !(j.chosen > 1 && (gates & OneChosen)) && test(j);
        });
    };
    const auto enabled = [this](int gates, Test test) {
        return Entry::Rule([this, gates, test] {
            const Judged j = judge();
            if (j.locked || j.emptySpot)
                return passes(j, gates);
            return !test || test(j);
        });
    };
    const auto row = [&](int id, const char *text, int gates, Test test, std::function<void()> trigger) {
        return Entry::action(menu, id, text, std::move(trigger)).shownWhen(shown(gates, test)).enabledWhen(enabled(gates, {}));
    };
    const auto submenu = [&](int id, const char *text, int gates, Test test) {
        return Entry::submenuOf(menu, id, text).shownWhen(shown(gates, test)).enabledWhen(enabled(gates, {}));
    };
    const auto onFile = [this](std::function<void(ZProgramFileItemBase *)> run) {
        return [this, run] {
            if (ZProgramFileItemBase *file = currentFile())
                run(file);
        };
    };
    const auto always = [](const Judged &) { return true; };
    const auto never = [](const Judged &) { return false; };
    const auto unlockedNotAudio = [](const Judged &j) { return j.unlocked && j.type != MT_Audio; };
    const auto endMode = [this](int mode) {
        return Entry::Rule([this, mode] {
            ZProgramFileItemBase *file = currentFile();
            return file && file->endMode() == mode;
        });
    };
    const auto setEndMode = [onFile](int mode) {
        return onFile([mode](ZProgramFileItemBase *file) { file->setEndMode(mode, false, false, true); });
    };
    const auto level = [this, onFile](std::function<int(ZProgramFileItemBase *)> of) {
        return onFile([this, of](ZProgramFileItemBase *file) {
            if (file->layer())
                setRenderLevel(file, of(file));
        });
    };

    std::vector<Entry> rows;
    rows.push_back(row(ZMenuId::BackToOrigin, "返回画布原点", OnEmptySpot, always, [this] { backToOrigin(); })
                       .shortcutBoundElsewhere("Ctrl+R")
                       .withPicture("icon_fanhuiyuandian.png"));
    rows.push_back(Entry::separator(menu));
    rows.push_back(row(ZMenuId::DeleteRect, "删除", 0, [](const Judged &j) {
        return j.file && !(j.chosen <= 1 && j.file->isLocked());
    }, [this] { deleteRects(ZMenuId::DeleteRect); }).shortcut("Delete").withPicture("icon_shanchu.png"));
    rows.push_back(row(ZMenuId::DeleteAllRects, "删除所有画面", OnEmptySpot, [this](const Judged &j) {
        if (j.file)
            return !(j.chosen <= 1 && j.file->isLocked());
        ZRenderEditWidget *view = m_w->renderEditWidget();
        return j.chosen > 1 || !(view && m_w->currentRenderRect() && view->isCursorOverRect(m_w->currentRenderRect()));
    }, [this] { deleteRects(ZMenuId::DeleteAllRects); }).shortcut("Ctrl+Delete"));
    rows.push_back(row(ZMenuId::CloneRect, "克隆画面", OneChosen, unlockedNotAudio,
                       onFile([](ZProgramFileItemBase *file) { ZUserCallerImpl::instance()->cloneProgramFile(file->guid()); }))
                       .enabledWhen(enabled(0, [](const Judged &j) { return !(j.file && j.file->isIndependentPlay()); })));
    const auto showSettings = onFile([](ZProgramFileItemBase *file) {
        if (file->mediaItem())
            zmsg::post<ZMsg::ShowSettings>(nullptr, file->mediaItem(), true);
    });
    rows.push_back(row(ZMenuId::RectSettings, "设置", OneChosen, [](const Judged &j) { return j.unlocked && (j.caps & 16); },
                       showSettings));
    rows.push_back(row(ZMenuId::RectProperties, "属性", OneChosen, [](const Judged &j) { return j.file && (j.caps & 8); },
                       onFile([](ZProgramFileItemBase *file) {
                           if (file->mediaItem())
                               zmsg::post<ZMsg::ShowProperties>(nullptr, file->mediaItem(), true);
                       })));
    rows.push_back(row(ZMenuId::EditRect, "编辑", 0, [](const Judged &j) { return j.unlocked && (j.caps & 4); }, showSettings));
    rows.push_back(row(ZMenuId::ResetRotation, "旋转复位", OneChosen, [](const Judged &j) {
        return (j.unlocked && !j.zeta && j.type != MT_Audio) || (j.monitor && !j.monitor->isLocked());
    }, [this] { resetRotation(); }));
    rows.push_back(row(ZMenuId::ResetScale, "缩放复位", OneChosen, unlockedNotAudio,
                       onFile([this](ZProgramFileItemBase *file) { resetFileSize(file); })));
    rows.push_back(submenu(ZMenuId::LayerOrderMenu, "层级设置", OneChosen, unlockedNotAudio));
    rows.push_back(row(ZMenuId::MoveFileToTop, "置于顶层", 0, unlockedNotAudio, [this] { moveToTop(); })
                       .under(ZMenuId::LayerOrderMenu)
                       .shortcut("Ctrl+Shift+]"));
    rows.push_back(row(ZMenuId::MoveFileToBottom, "置于底层", 0, unlockedNotAudio, level([](ZProgramFileItemBase *) { return 0; }))
                       .under(ZMenuId::LayerOrderMenu)
                       .shortcut("Ctrl+Shift+["));
    rows.push_back(row(ZMenuId::MoveFileDown, "下移一层", 0, unlockedNotAudio,
                       level([](ZProgramFileItemBase *file) { return file->layer()->indexOf(file) - 1; }))
                       .under(ZMenuId::LayerOrderMenu)
                       .shortcut("Ctrl+["));
    rows.push_back(row(ZMenuId::MoveFileUp, "上移一层", 0, unlockedNotAudio,
                       level([](ZProgramFileItemBase *file) { return file->layer()->indexOf(file) + 1; }))
                       .under(ZMenuId::LayerOrderMenu)
                       .shortcut("Ctrl+]"));
    const auto chosenFile = [](const Judged &j) { return j.file && j.chosen >= 1; };
    rows.push_back(submenu(ZMenuId::AlignMenu, "对齐", 0, chosenFile));
    for (const AlignEntry &align : kAlignEntries) {
        const RenderAlignMode mode = align.mode;
        const int needed = align.needsTwo ? 2 : 1;
        rows.push_back(row(align.id, align.text, 0, chosenFile, [this, mode] {
                           if (ZRenderEditWidget *view = m_w->renderEditWidget())
                               view->onBtnAlign(mode);
                       })
                           .under(ZMenuId::AlignMenu)
                           .enabledWhen(enabled(0, [this, needed](const Judged &) {
                               ZRenderEditWidget *view = m_w->renderEditWidget();
                               return view && view->selectedRects().size() >= needed;
                           })));
    }
    // Sources that can drop out: capture cards and NDI
    rows.push_back(row(ZMenuId::ReloadMedia, "重新加载", OneChosen, [](const Judged &j) {
        return j.file && (j.type == MT_CaptureCard || j.type == MT_NDI);
    }, onFile([](ZProgramFileItemBase *file) { ZUserCallerImpl::instance()->reloadProgramFile(file->guid()); })));
    rows.push_back(Entry::separator(menu));
    rows.push_back(row(ZMenuId::DisableAudio, "禁用音频", OneChosen, [](const Judged &j) { return j.unlocked && (j.caps & 32); },
                       onFile([](ZProgramFileItemBase *file) {
                           ZUserCallerImpl::instance()->muteProgramFile(file->guid(), file->isAudioEnabled());
                       }))
                       .withPicture("icon_gouxuan.png")
                       .withCheck([this] {
                           ZProgramFileItemBase *file = currentFile();
                           return file && !file->isAudioEnabled();
                       }));
    rows.push_back(row(ZMenuId::KeepAspect, "保持比例", OneChosen, [](const Judged &j) {
        return j.unlocked && !j.zeta && ZMediaKinds::has(j.type, ZMediaKindInfo::AspectChoice);
    }, onFile([](ZProgramFileItemBase *file) {
        // The keep-ratio group of the base settings, with the flag turned over
        st_ProgramFileInfoStru record = *file->fileInfo();
        record.keepAspect = !file->isKeepAspect();
        ZUserCallerImpl::instance()->fileBaseSetting(file->guid(), KeepAspectBits, record, {});
    }))
                       .withPicture("icon_gouxuan.png")
                       .withCheck([this] {
                           ZProgramFileItemBase *file = currentFile();
                           return file && file->isKeepAspect();
                       }));
    // The play-mode submenu is never shown on the canvas; its rows run by id
    rows.push_back(submenu(ZMenuId::PlayModeMenu, "播放模式", OneChosen, never));
    const auto playMode = [&](int id, const char *text, Test test, Entry::Rule checked, std::function<void()> trigger) {
        return row(id, text, 0, test, std::move(trigger)).under(ZMenuId::PlayModeMenu).withPicture("icon_gouxuan.png")
            .withCheck(checked);
    };
    const Entry::Rule unchecked = [] { return false; };
    rows.push_back(playMode(ZMenuId::PlayLoop, "循环播放", never, unchecked, [] {}));
    rows.push_back(playMode(ZMenuId::HoldLastFrame, "定格在最后一帧", never, endMode(1), setEndMode(1)));
    rows.push_back(playMode(ZMenuId::StopPlaying, "停止播放", never, endMode(0), setEndMode(0)));
    rows.push_back(playMode(ZMenuId::NextPreplan, "切换到下一个预案", [](const Judged &j) { return j.unlocked; }, endMode(2),
                            setEndMode(2)));
    rows.push_back(playMode(ZMenuId::ChosenPreplan, "切换到指定预案", never, endMode(3), setEndMode(3)));
    rows.push_back(playMode(ZMenuId::PlayForDuration, "播放指定时长",
                            [](const Judged &j) { return j.unlocked && j.type != MT_Playlist; }, unchecked, [] {}));
    rows.push_back(playMode(ZMenuId::PlayTimes, "播放指定次数", [](const Judged &j) {
        return j.unlocked && !ZMediaKinds::has(j.type, ZMediaKindInfo::NoNaturalEnd);
    }, unchecked, [] {}));
    rows.push_back(row(ZMenuId::LocateMedia, "定位媒体资源", 0, [](const Judged &j) { return j.file && !j.zeta && j.chosen == 1; },
                       onFile([](ZProgramFileItemBase *file) {
                           if (file->mediaItem())
                               zmsg::post<ZMsg::RevealItems>(nullptr, QList<ZMediaItemBase *>{file->mediaItem()}, false);
                       })));
    rows.push_back(row(ZMenuId::LockRect, "锁定", OneChosen, [](const Judged &j) { return j.target != nullptr; }, [this] {
                       if (ZProgramFileItemBase *file = currentFile())
                           ZUserCallerImpl::instance()->lockProgramFile(file->guid(), !file->isLocked());
                       else if (ZMonitorItem *monitor = monitorOf(m_w->currentRenderRect()))
                           monitor->setLocked(!monitor->isLocked());
                   })
                       .withPicture("icon_gouxuan.png")
                       .withCheck([this] {
                           ZProgramFileItemBase *file = currentFile();
                           ZMonitorItem *monitor = monitorOf(m_w->currentRenderRect());
                           return (file && file->isLocked()) || (monitor && monitor->isLocked());
                       }));
    rows.push_back(Entry::separator(menu));
    // The main-KV group names the save and the update its own way; the menu shows one of the saves
    const auto save = [this] { addPrePlanMedia(nullptr); };
    rows.push_back(row(ZMenuId::SaveAsMainKv, "另存为主KV", KeptLocked | OnEmptySpot, always, save)
                       .shortcutOfWindow("Ctrl+D")
                       .withPicture("icon_tianjiazijiemu.png"));
    rows.push_back(row(ZMenuId::SaveAsPreplan, "另存为播放预案", KeptLocked | OnEmptySpot, always, save)
                       .shortcutOfWindow("Ctrl+D")
                       .withPicture("icon_tianjiazijiemu.png"));
    rows.push_back(row(ZMenuId::UpdatePreplan, "更新播放预案", OnEmptySpot, always, [this] { updateStagePrePlan(); })
                       .shortcutOfWindow("Shift+D")
                       .withPicture("icon_gengxinjiemu.png")
                       .withText([] {
                           return QCoreApplication::translate("ZMenuManager", isMainZvGroupCurrent() ? "更新主KV" : "更新播放预案");
                       }));
    return rows;
}

std::vector<ZMenuEntry> ZProgramEditMenu::commandRows()
{
    using Entry = ZMenuEntry;
    std::vector<Entry> rows = editMenuRows();
    const auto run = [this](int id, std::function<void()> trigger) {
        const int gates = (id == ZMenuId::CanvasSaveAsPrePlanToo) ? KeptLocked | OnEmptySpot
                          : (id == ZMenuId::CanvasEmptySpotItem)  ? OnEmptySpot
                                                                  : 0;
        const bool shownElsewhere = id == ZMenuId::CanvasSaveAsPrePlanToo;
        return Entry::action(0, id, "", std::move(trigger))
            .shownWhen([this, gates, shownElsewhere] {
                const Judged j = judge();
                return (j.locked || j.emptySpot) ? passes(j, gates) : shownElsewhere;
            })
            .enabledWhen([this, gates] { return passes(judge(), gates); });
    };
    for (int id = ZMenuId::ZoomFirst; id <= ZMenuId::ZoomLast; ++id) {
        rows.push_back(run(id, [this, id] {
            for (ZRenderEditWidget *each : m_area.views()) {
                if (each)
                    each->setZoomFactor(1.0f / float(1 << (id - ZMenuId::ZoomFirst)));
            }
        }));
    }
    rows.push_back(run(ZMenuId::CanvasSwitchWorkMode, [this] {
        m_bars.chooseWorkMode(!ZConfiger::instance()->getConfigBool(QStringLiteral("RealMode")));
    }));
    for (int id = ZMenuId::PreviewModeFirst; id <= ZMenuId::PreviewModeLast; ++id) {
        rows.push_back(run(id, [id] {
            ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Canvas::SetPreviewMode(id - ZMenuId::PreviewModeFirst)));
        }));
    }
    const auto save = [this] { addPrePlanMedia(nullptr); };
    rows.push_back(run(ZMenuId::SaveAsMainKvPicture, save));
    rows.push_back(run(ZMenuId::CanvasSaveAsPrePlanToo, save));
    rows.push_back(run(ZMenuId::CanvasEmptySpotItem, [] {}));
    return rows;
}

QMenu *ZProgramEditMenu::createEditMenu()
{
    // Built for each opening: entries judged hidden are left out, the others take their enabled and
    // tick states when the menu is about to show. One of the two saves, as the library's group names it
    std::vector<ZMenuEntry> rows = editMenuRows();
    const int otherSave = isMainZvGroupCurrent() ? ZMenuId::SaveAsPreplan : ZMenuId::SaveAsMainKv;
    rows.erase(std::remove_if(rows.begin(), rows.end(), [otherSave](const ZMenuEntry &row) { return row.id == otherSave; }),
               rows.end());
    ZDynamicMenu *menu = ZMenuManager::instance()->buildContextMenu(QStringLiteral("StageEdit"), ZMenuId::StageEditMenu, rows);
    QObject::connect(menu, &QMenu::aboutToShow, menu, &ZDynamicMenu::refresh);
    return menu;
}

std::vector<ZMenuEntry> ZProgramEditMenu::shortMenuRows()
{
    // The edit menu's rows of one file, without separators, the delete without its key and the
    // two pre-plan ends named "转到"
    static const int kShortIds[] = {ZMenuId::DeleteRect,      ZMenuId::RectProperties, ZMenuId::EditRect,
                                    ZMenuId::ResetRotation,   ZMenuId::ResetScale,     ZMenuId::DisableAudio,
                                    ZMenuId::KeepAspect,      ZMenuId::PlayModeMenu,   ZMenuId::PlayLoop,
                                    ZMenuId::HoldLastFrame,   ZMenuId::StopPlaying,    ZMenuId::NextPreplan,
                                    ZMenuId::ChosenPreplan,   ZMenuId::PlayForDuration, ZMenuId::PlayTimes,
                                    ZMenuId::LockRect};
    const std::vector<ZMenuEntry> all = editMenuRows();
    std::vector<ZMenuEntry> rows;
    for (int id : kShortIds) {
        ZMenuEntry row = *ZMenuCommands::rowOf(all, id);
        if (id == ZMenuId::DeleteRect)
            row.key = "";
        else if (id == ZMenuId::NextPreplan)
            row.text = "转到下一个预案";
        else if (id == ZMenuId::ChosenPreplan)
            row.text = "转到指定预案";
        rows.push_back(row);
    }
    return rows;
}

ZDynamicMenu *ZProgramEditMenu::createShortEditMenu()
{
    ZDynamicMenu *menu =
        ZMenuManager::instance()->buildContextMenu(QStringLiteral("StageEdit"), ZMenuId::StageEditMenu, shortMenuRows());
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
    const std::vector<ZMenuEntry> rows = commandRows();
    const ZMenuEntry *row = ZMenuCommands::rowOf(rows, id);
    return row && (!row->visible || row->visible());
}

bool ZProgramEditMenu::menuEnabled(int id)
{
    const std::vector<ZMenuEntry> rows = commandRows();
    if (const ZMenuEntry *row = ZMenuCommands::rowOf(rows, id))
        return !row->enabled || row->enabled();
    return passes(judge(), 0);
}

bool ZProgramEditMenu::menuChecked(int id)
{
    const std::vector<ZMenuEntry> rows = commandRows();
    const ZMenuEntry *row = ZMenuCommands::rowOf(rows, id);
    return row && row->checked && row->checked();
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
    ZMenuCommands::runRow(commandRows(), id);
    return true;
}

void ZProgramEditMenu::backToOrigin()
{
    for (ZRenderEditWidget *each : m_area.views()) {
        if (each)
            each->onBtnBackToOrigin();
    }
}

void ZProgramEditMenu::resetRotation()
{
    ZProgramFileItemBase *file = currentFile();
    ZRenderRectBase *rect = m_w->currentRenderRect();
    if (!file || !rect)
        return;
    PointRect corners = rect->dstRect();
    pointRectRotateAroundCenter(corners, rect->angle(), 0.0f);
    ZUserCallerImpl::instance()->changeRenderRect(QList<st_RectChangeStru>{{file->guid(), corners, 0.0f}});
    zmsg::post<ZMsg::ProgramFileChanged>(file, qint64(512), true);
}

void ZProgramEditMenu::moveToTop()
{
    ZProgramFileItemBase *file = currentFile();
    if (file && file->layer())
        setRenderLevel(file, file->layer()->files().size() - 1);
    ZRenderEditWidget *view = m_w->renderEditWidget();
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
    // The keys of the menu's rows act while the area has focus, those of the window from every
    // panel while the area lives (rows sharing one, the two saves, run the first's); the others
    // are the title bar's (Ctrl+R)
    m_shortcuts = ZShortCutManager::instance()->createHandler(m_w);
    auto add = [this](const QKeySequence &keys, const std::function<void()> &callback) {
        ZShortCutManager::instance()->registerShortCut(keys.toString(), keys, m_w, callback);
    };
    QStringList windowKeys;
    for (const ZMenuEntry &row : editMenuRows()) {
        if (!row.key || !*row.key || (row.keyElsewhere && !row.keyOfWindow))
            continue;
        const QKeySequence keys(QString::fromLatin1(row.key));
        const auto run = [this, id = row.id] { menuFunc(id); };
        if (!row.keyOfWindow)
            m_shortcuts->registerShortCut(keys.toString(), keys, run);
        else if (!windowKeys.contains(keys.toString())) {
            windowKeys << keys.toString();
            add(keys, run);
        }
    }
    // The window's keys without a menu entry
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

std::vector<ZMenuEntry> ZProgramEditMenu::kvMenuRows()
{
    // One tick entry per main-ZV pre-plan, in library order
    std::vector<ZMenuEntry> rows;
    const QList<ZPrePlanMediaItem *> preplans = mainZvPrePlans();
    for (int i = 0; i < preplans.size(); ++i) {
        const int id = ZMenuId::KvPreplanFirst + i;
        const QString name = preplans.at(i)->name();
        rows.push_back(ZMenuEntry::action(ZMenuId::KvPreplanMenu, id, "", [this, id] { menuKVExec(id); })
                           .withText([name] { return name; })
                           .withPicture(":/menu/Resources/menu/icon_gouxuan.png")
                           .withCheck([this, id] { return menuKVChecked(id); }));
    }
    return rows;
}

ZDynamicMenu *ZProgramEditMenu::createKVMenu()
{
    const std::vector<ZMenuEntry> rows = kvMenuRows();
    if (rows.empty())
        return nullptr;
    ZDynamicMenu *menu = ZMenuManager::instance()->buildContextMenu(QString(), ZMenuId::KvPreplanMenu, rows);
    menu->setParent(m_w, menu->windowFlags());
    menu->setObjectName(QStringLiteral("ZVPrePlanShortCutSet"));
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
