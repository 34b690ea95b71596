#include "surfaces/shell/menus/zmenumanager.h"

#include <QApplication>
#include <QEvent>

#include "model/project/document/st_recentprojectstru.h"
#include "base/core/zcommandmanager.h"
#include "zconfiger.h"
#include "surfaces/shell/freelayout/zfreelayoutwidget.h"
#include "actions/commands/cmdcontroladd.h"
#include "actions/commands/cmdlayeradd.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "surfaces/shell/menus/zmenurows.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "model/project/document/zprojectrecorder.h"
#include "base/core/zinstalledhook.h"
#include "model/show/iprogramtimeline.h"

namespace zmenumanager {

const char *const kMenuFolder = ":/menu/Resources/menu/";

QString iconPathOf(const char *icon)
{
    if (!icon || !*icon)
        return QString();
    const QString name = QString::fromUtf8(icon);
    return name.startsWith(QLatin1Char(':')) ? name : QString::fromLatin1(kMenuFolder) + name;
}

} // namespace zmenumanager

bool addMenuRow(ZDynamicMenu *menu, const ZMenuRow &row, const QString &text)
{
    if (row.id == 0) {
        menu->addSeparator();
        return true;
    }
    const int parent = row.parent < 0 ? menu->menuId() : row.parent;
    return menu->addItem(parent, row.id, row.isAction, text, QString::fromLatin1(row.shortcut ? row.shortcut : ""),
                         zmenumanager::iconPathOf(row.icon), row.checkable);
}

void addMenuRows(ZDynamicMenu *menu, const ZMenuRow *rows, int count, bool plain)
{
    for (int i = 0; i < count; ++i) {
        const char *text = rows[i].text ? rows[i].text : "";
        addMenuRow(menu, rows[i],
                   plain ? QString::fromUtf8(text) : QCoreApplication::translate("ZMenuManager", text));
    }
}

namespace zmenumanager {

const ZMenuRow kFileRows[] = {
    {-1, ZMenuId::NewProject, 1, "新建工程", "Ctrl+N", "icon_xinjian.png", false},
    {-1, ZMenuId::OpenProject, 1, "打开工程", "Ctrl+O", "icon_openfile.png", false},
    {-1, ZMenuId::RecentProjects, 0, "最近打开", "", "icon_dakaizuijin.png", false},
};
const ZMenuRow kFileTailRows[] = {
    {-1, 0, 0, nullptr, nullptr, nullptr, false},
    {-1, ZMenuId::SaveTemplate, 1, "保存模板", "Ctrl+T", "icon_baocun.png", false},
    {-1, ZMenuId::SaveProject, 1, "保存工程", "Ctrl+S", "icon_baocun.png", false},
    {-1, ZMenuId::SaveProjectAs, 1, "另存为", "", "icon_lingcunwei.png", false},
    {-1, ZMenuId::PackProject, 1, "工程打包", "", "icon_dabao.png", false},
    {-1, ZMenuId::ScheduledTasks, 1, "时间设定", "", "icon_zidongbeifen.png", false},
    {-1, 0, 0, nullptr, nullptr, nullptr, false},
    {-1, ZMenuId::CloseProject, 1, "关闭工程", "", "icon_zidongbeifen.png", false},
    {-1, 0, 0, nullptr, nullptr, nullptr, false},
    {-1, ZMenuId::Quit, 1, "退出", "Ctrl+W", "icon_tuichu.png", false},
};

const ZMenuRow kCanvasZoomRows[] = {
    {-1, ZMenuId::ZoomMenu, 0, "缩放", "", "icon_suofang.png", false},
    {ZMenuId::ZoomMenu, ZMenuId::ZoomLast, 1, "1:32", "Ctrl+6", "", false},
    {ZMenuId::ZoomMenu, ZMenuId::ZoomFirst + 4, 1, "1:16", "Ctrl+5", "", false},
    {ZMenuId::ZoomMenu, ZMenuId::ZoomFirst + 3, 1, "1:8", "Ctrl+4", "", false},
    {ZMenuId::ZoomMenu, ZMenuId::ZoomFirst + 2, 1, "1:4", "Ctrl+3", "", false},
    {ZMenuId::ZoomMenu, ZMenuId::ZoomFirst + 1, 1, "1:2", "Ctrl+2", "", false},
    {ZMenuId::ZoomMenu, ZMenuId::ZoomFirst, 1, "1:1", "Ctrl+1", "", false},
};
const ZMenuRow kCanvasRows[] = {
    {-1, ZMenuId::BackToOrigin, 1, "返回画布原点", "Ctrl+R", "icon_fanhuiyuandian.png", false},
    {-1, 0, 0, nullptr, nullptr, nullptr, false},
    {-1, 0, 0, nullptr, nullptr, nullptr, false},
    {-1, ZMenuId::Brightness, 1, "全局亮度/对比度调节", "", "", false},
    {-1, 0, 0, nullptr, nullptr, nullptr, false},
    {-1, ZMenuId::OpenAllOutputs, 1, "打开所有显示口", "", ":/toolbar/Resources/toolbar/icon_dakaixsk.png", false},
    {-1, ZMenuId::CloseAllOutputs, 1, "关闭所有显示口", "", ":/toolbar/Resources/toolbar/icon_gbixsk.png", false},
};

const ZMenuRow kMultiHostRows[] = {
    {-1, ZMenuId::WorkModeMenu, 0, "工作模式", "", "icon_suofang.png", false},
    {ZMenuId::WorkModeMenu, ZMenuId::MasterMode, 1, "主端模式", "", "", true},
    {ZMenuId::WorkModeMenu, ZMenuId::ControlMode, 1, "控制模式", "", "", true},
    {ZMenuId::WorkModeMenu, ZMenuId::BackupMode, 1, "备端模式", "", "", true},
    {ZMenuId::WorkModeMenu, ZMenuId::SlaveMode, 1, "从端模式", "", "", true},
    {-1, ZMenuId::ControlSettings, 1, "控制端设置", "", "", true},
    {-1, ZMenuId::MasterSettings, 1, "主端设置", "", "", true},
    {-1, ZMenuId::SlaveSettings, 1, "从端设置", "", "", true},
    {-1, ZMenuId::ManageSlaves, 1, "从端管理", "", "", true},
    {-1, ZMenuId::ConnectControlled, 1, "连接受控端", "", "", true},
    {-1, ZMenuId::BackupConnection, 1, "连接备端", "", "", true},
    {-1, ZMenuId::SlaveConnection, 1, "连接从端", "", "", true},
    {-1, ZMenuId::Update, 1, "更新", "F6", "icon_gengxin.png", false},
    {-1, ZMenuId::UpdateSlaves, 1, "更新从端", "", "", false},
    {-1, ZMenuId::LinkageMode, 1, "实时联动模式", "", "", true},
    {-1, ZMenuId::TiqMode, 1, "Tiq", "", "", true},
    {-1, ZMenuId::RymMode, 1, "Rym", "", "", true},
};

const ZMenuRow kWindowRows[] = {
    {-1, ZMenuId::OutputsOnTop, 1, "输出窗口置顶", "Alt+9", "", true},
    {-1, ZMenuId::HideMouseOnOutputs, 1, "输出隐藏鼠标", "Ctrl+Alt+M", "", true},
    {-1, 0, 0, nullptr, nullptr, nullptr, false},
    {-1, ZMenuId::ShowMediaLibPanel, 1, "媒体库", "", "", true},
    {-1, ZMenuId::ShowPreplanPanel, 1, "预案", "", "", true},
    {-1, ZMenuId::ShowStagePanel, 1, "画布", "", "", true},
    {-1, ZMenuId::ShowPropertyPanel, 1, "属性", "", "", true},
    {-1, ZMenuId::ShowOutputPanel, 1, "输出", "", "", true},
    {-1, ZMenuId::ShowLotteryPanel, 1, "抽奖", "", "", true},
    {-1, ZMenuId::ShowProgramLibPanel, 1, "节目库", "", "", true},
    {-1, ZMenuId::ShowTimeLinePanel, 1, "时间轴", "", "", true},
    {-1, ZMenuId::ShowTimeCodePanel, 1, "时间码", "", "", true},
    {-1, ZMenuId::ShowAudioListPanel, 1, "音频列表", "", "", true},
    {-1, ZMenuId::ShowCompositionPanel, 1, "合成", "", "", true},
    {-1, 0, 0, nullptr, nullptr, nullptr, false},
};

const ZMenuRow kSettingRows[] = {
    {-1, ZMenuId::SystemSettings, 1, "系统设置", "Ctrl+K", "icon_setting.png", false},
    {-1, ZMenuId::DeviceLinkage, 1, "设备联动", "", "icon_shebeiliandong.png", false},
    {-1, ZMenuId::ChooseSlaves, 1, "从端管理", "", "icon_congduanguanli.png", false},
    {-1, ZMenuId::ScreenModeMenu, 0, "屏幕模式", "", "icon_shebeimoshi.png", false},
    {ZMenuId::ScreenModeMenu, ZMenuId::CloneScreens, 1, "复制模式", "", "icon_gouxuan.png", true},
    {ZMenuId::ScreenModeMenu, ZMenuId::ExtendScreens, 1, "扩展模式", "", "icon_gouxuan.png", true},
    {-1, ZMenuId::MidiMapping, 1, "MIDI映射", "", "icon_MIDI.png", false},
    {-1, ZMenuId::DmxMapping, 1, "DMX映射", "", "icon_DMX.png", false},
    {-1, ZMenuId::OscMapping, 1, "OSC映射", "", "icon_OSC.png", false},
    {-1, ZMenuId::OmniSettings, 1, "Omni配置", "", "icon_omni.png", false},
    {-1, ZMenuId::ComDeviceList, 1, "COM口", "", "icon_COM.png", false},
    {-1, ZMenuId::CentralControlSettings, 1, "中控配置", "", "icon_zhongkong.png", false},
    {-1, ZMenuId::NdiSendSettings, 1, "NDI发送", "", "icon_videosend.png", false},
    {-1, ZMenuId::PushStreamSettings, 1, "直播推流-rtmp", "", "icon_rtmp.png", false},
};

const ZMenuRow kHelpRows[] = {
    {-1, ZMenuId::Assistant, 1, "Zorvane助手", "", "", false},
    {-1, ZMenuId::StudyVideo, 1, "使用向导", "", "", false},
    {-1, ZMenuId::UserManual, 1, "用户手册", "", "", false},
    {-1, ZMenuId::HotKeySheet, 1, "快捷键速查", "", "", false},
    {-1, ZMenuId::ContactUs, 1, "联系我们", "", "", false},
    {-1, ZMenuId::AboutProduct, 1, "关于产品", "", "", false},
    {-1, ZMenuId::Feedback, 1, "问题反馈", "", "", false},
};

using TimeLineMenuHooks = ZInstalledHook<ZTimeLineMenuHooks>;

template <int N>
constexpr int rowCount(const ZMenuRow (&)[N])
{
    return N;
}

// Clicking "游标跟随": the negated setting goes to the store and to the time pointers of the
// active window.
void toggleTimeLineFollow()
{
    ZConfiger *config = ZConfiger::instance();
    const bool follow = !config->getConfigBool(QStringLiteral("TimeLineFollow"));
    config->setConfigValue(QStringLiteral("TimeLineFollow"), follow);
    const ZTimeLineMenuHooks &hooks = TimeLineMenuHooks::get();
    if (QWidget *window = QApplication::activeWindow()) {
        if (hooks.setPointersFollow)
            hooks.setPointersFollow(window, follow);
    }
}

void buildTimeLineMenu(ZDynamicMenu *menu)
{
    const bool follow = ZConfiger::instance()->getConfigBool(QStringLiteral("TimeLineFollow"));
    QAction *followAction = menu->addAction(
        QIcon(QString::fromLatin1(follow ? ZDynamicMenu::kTickIcon : ZDynamicMenu::kEmptyIcon)),
        QCoreApplication::translate("ZMenuManager", "游标跟随"), toggleTimeLineFollow);
    followAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+T")));
    followAction->setShortcutVisibleInContextMenu(true);
    menu->addSeparator();
    // The time effects of the selected file item
    if (const auto fillTimeEffects = TimeLineMenuHooks::get().fillTimeEffects)
        fillTimeEffects(menu);
    menu->addSeparator();

    ZProgramItem *program = ZProgramManager::instance() ? ZProgramManager::instance()->currentProgram() : nullptr;
    QPointer<ZProgramItem> guard(program);
    const QIcon empty(QString::fromLatin1(ZDynamicMenu::kEmptyIcon));
    QAction *add = menu->addAction(empty, QCoreApplication::translate("ZMenuManager", "新建图层"), [guard] {
        if (guard)
            ZCMD::ZCommandManager::instance()->execute(ZCMD::ZCommandPtr(new CmdImpl::Layer::Add(guard.data(), -1)));
    });
    add->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    add->setShortcutVisibleInContextMenu(true);
    add->setEnabled(program != nullptr);
    QAction *insert = menu->addAction(empty, QCoreApplication::translate("ZMenuManager", "插入图层"), [guard] {
        if (guard) {
            const int index = guard->indexOf(guard->getCurrentLayer());
            ZCMD::ZCommandManager::instance()->execute(ZCMD::ZCommandPtr(new CmdImpl::Layer::Add(guard.data(), index)));
        }
    });
    insert->setEnabled(program != nullptr);

    QMenu *instructions = menu->addMenu(empty, QCoreApplication::translate("ZMenuManager", "插入指令"));
    instructions->setEnabled(program && program->getCurrentLayer());
    const struct
    {
        const char *text;
        const char *key;
        int type;
    } kinds[] = {{"播放", "Ctrl+P", 3}, {"暂停", "Ctrl+Shift+P", 1}, {"停止", "", 2}, {"跳转", "", 0}};
    for (const auto &kind : kinds) {
        const int type = kind.type;
        QAction *action = instructions->addAction(QCoreApplication::translate("ZMenuManager", kind.text), [guard, type] {
            if (!guard || !guard->getCurrentLayer())
                return;
            ZTimeLine *line = guard->timeLine();
            const int time = programPointTime(line);
            ZCMD::ZCommandManager::instance()->execute(
                ZCMD::ZCommandPtr(new CmdImpl::Control::Add(guard->getCurrentLayer(), type, time)));
            setProgramPointTime(line, time);
        });
        if (*kind.key) {
            action->setShortcut(QKeySequence(QString::fromLatin1(kind.key)));
            // Ctrl+Shift+P is the time-line window's: shown here, owned there
            if (type == 1)
                action->setShortcutContext(Qt::WidgetShortcut);
            action->setShortcutVisibleInContextMenu(true);
        }
    }
}

} // namespace zmenumanager

void ZMenuManager::installTimeLineMenuHooks(const ZTimeLineMenuHooks &hooks)
{
    zmenumanager::TimeLineMenuHooks::install(hooks);
}

ZMenuManager::ZMenuManager()
{
    autoRelease = true;
}

bool ZMenuManager::event(QEvent *event)
{
    if (event->type() > 1000) {
        event->ignore();
        return true;
    }
    return QObject::event(event);
}

bool ZMenuManager::mainKVGroupCurrent()
{
    ZMediaManager *media = ZMediaManager::instance();
    if (!media)
        return false;
    ZMediaGroup *current = media->currentGroup();
    return current && current->isKVGroup();
}

ZMediaGroup *ZMenuManager::mainKVGroup()
{
    ZMediaManager *media = ZMediaManager::instance();
    ZMediaGroup *plans = media ? media->topGroup(ZMediaManager::PrePlanGroupType) : nullptr;
    if (!plans)
        return nullptr;
    for (int i = 0; i < plans->childCount(); ++i) {
        ZMediaGroup *group = plans->childGroupAt(i);
        if (group && group->isKVGroup())
            return group;
    }
    return nullptr;
}

ZDynamicMenu *ZMenuManager::createMenu(int kind, const ZMenuRule &enabledFn, const ZMenuRule &visibleFn,
                                       const ZMenuRule &checkedFn, const ZMenuTrigger &triggerFn)
{
    using namespace zmenumanager;
    static const int kMenuIds[] = {ZMenuId::FileMenu,     -1,
                                   ZMenuId::StageMenu,    ZMenuId::MultiHostMenu,
                                   ZMenuId::MediaMenu,    ZMenuId::WindowMenu,
                                   ZMenuId::TimeLineMenu, ZMenuId::ProgramMenu,
                                   ZMenuId::SettingMenu,  ZMenuId::HelpMenu};
    if (kind < 0 || kind > 9 || kind == 1)
        return nullptr;
    auto *menu = new ZDynamicMenu(QStringLiteral("AppMenu"), kMenuIds[kind], enabledFn, visibleFn, checkedFn,
                                  triggerFn);
    switch (kind) {
    case 0: {
        addMenuRows(menu, kFileRows, rowCount(kFileRows));
        QVector<st_RecentProjectStru> recent;
        ZProjectRecorder::instance()->projects(recent);
        for (int i = 0; i < recent.size() && i < kMaxRecentEntries; ++i)
            menu->addItem(ZMenuId::RecentProjects, ZMenuId::RecentProjectFirst + i, 1, recent[i].path);
        addMenuRows(menu, kFileTailRows, rowCount(kFileTailRows));
        break;
    }
    case 2:
        addMenuRows(menu, kCanvasZoomRows, 1);
        addMenuRows(menu, kCanvasZoomRows + 1, rowCount(kCanvasZoomRows) - 1, true);
        addMenuRows(menu, kCanvasRows, rowCount(kCanvasRows));
        break;
    case 3:
        addMenuRows(menu, kMultiHostRows, rowCount(kMultiHostRows));
        break;
    case 4: {
        const ZMenuRow *adding = nullptr;
        int count = 0;
        mediaAddingRows(&adding, &count);
        addMenuRows(menu, adding, count);
        addSaveAsPrePlanRows(menu, mainKVGroupCurrent());
        const ZMenuRow tail[] = {
            {-1, 0, 0, nullptr, nullptr, nullptr, false},
            {-1, ZMenuId::ImportFolder, 1, "导入文件夹", "", "icon_daoru.png", false},
            {-1, ZMenuId::NewFolder, 1, "新建文件夹", "", "icon_tianjiawenjianjia.png", false},
        };
        addMenuRows(menu, tail, rowCount(tail));
        break;
    }
    case 5:
        addMenuRows(menu, kWindowRows, rowCount(kWindowRows));
        // The free layout's save, restore and manage entries follow the last separator
        if (ZFreeLayoutWidget *layout = ZFreeLayoutWidget::instance())
            layout->setupMenu(menu);
        break;
    case 6:
        buildTimeLineMenu(menu);
        break;
    case 8:
        addMenuRows(menu, kSettingRows, rowCount(kSettingRows));
        break;
    case 9:
        addMenuRows(menu, kHelpRows, rowCount(kHelpRows));
        break;
    default: // 7: the program menu has no entries
        break;
    }
    return menu;
}
