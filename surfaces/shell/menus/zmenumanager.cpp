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
    {-1, 259, 1, "新建工程", "Ctrl+N", "icon_xinjian.png", false},
    {-1, 257, 1, "打开工程", "Ctrl+O", "icon_openfile.png", false},
    {-1, 276, 0, "最近打开", "", "icon_dakaizuijin.png", false},
};
const ZMenuRow kFileTailRows[] = {
    {-1, 0, 0, nullptr, nullptr, nullptr, false},
    {-1, 269, 1, "保存模板", "Ctrl+T", "icon_baocun.png", false},
    {-1, 261, 1, "保存工程", "Ctrl+S", "icon_baocun.png", false},
    {-1, 262, 1, "另存为", "", "icon_lingcunwei.png", false},
    {-1, 263, 1, "工程打包", "", "icon_dabao.png", false},
    {-1, 0, 0, nullptr, nullptr, nullptr, false},
    {-1, 260, 1, "关闭工程", "", "icon_zidongbeifen.png", false},
    {-1, 0, 0, nullptr, nullptr, nullptr, false},
    {-1, 267, 1, "退出", "Ctrl+W", "icon_tuichu.png", false},
};

const ZMenuRow kCanvasZoomRows[] = {
    {-1, 1107, 0, "缩放", "", "icon_suofang.png", false},
    {1107, 1149, 1, "1:32", "Ctrl+6", "", false},
    {1107, 1148, 1, "1:16", "Ctrl+5", "", false},
    {1107, 1147, 1, "1:8", "Ctrl+4", "", false},
    {1107, 1146, 1, "1:4", "Ctrl+3", "", false},
    {1107, 1145, 1, "1:2", "Ctrl+2", "", false},
    {1107, 1144, 1, "1:1", "Ctrl+1", "", false},
};
const ZMenuRow kCanvasRows[] = {
    {-1, 1026, 1, "返回画布原点", "Ctrl+R", "icon_fanhuiyuandian.png", false},
    {-1, 0, 0, nullptr, nullptr, nullptr, false},
    {-1, 0, 0, nullptr, nullptr, nullptr, false},
    {-1, 1110, 1, "全局亮度/对比度调节", "", "", false},
    {-1, 0, 0, nullptr, nullptr, nullptr, false},
    {-1, 1036, 1, "打开所有显示口", "", ":/toolbar/Resources/toolbar/icon_dakaixsk.png", false},
    {-1, 1037, 1, "关闭所有显示口", "", ":/toolbar/Resources/toolbar/icon_gbixsk.png", false},
};

const ZMenuRow kMultiHostRows[] = {
    {-1, 2305, 0, "工作模式", "", "icon_suofang.png", false},
    {2305, 2334, 1, "主端模式", "", "", true},
    {2305, 2335, 1, "控制模式", "", "", true},
    {2305, 2336, 1, "备端模式", "", "", true},
    {2305, 2337, 1, "从端模式", "", "", true},
    {-1, 2306, 1, "控制端设置", "", "", true},
    {-1, 2307, 1, "主端设置", "", "", true},
    {-1, 2308, 1, "从端设置", "", "", true},
    {-1, 2309, 1, "从端管理", "", "", true},
    {-1, 2310, 1, "连接受控端", "", "", true},
    {-1, 1111, 1, "连接备端", "", "", true},
    {-1, 1112, 1, "连接从端", "", "", true},
    {-1, 1028, 1, "更新", "F6", "icon_gengxin.png", false},
    {-1, 1113, 1, "更新从端", "", "", false},
    {-1, 1029, 1, "实时联动模式", "", "", true},
    {-1, 1030, 1, "Tiq", "", "", true},
    {-1, 1038, 1, "Rym", "", "", true},
};

const ZMenuRow kWindowRows[] = {
    {-1, 521, 1, "输出窗口置顶", "Alt+9", "", true},
    {-1, 522, 1, "输出隐藏鼠标", "Ctrl+Alt+M", "", true},
    {-1, 0, 0, nullptr, nullptr, nullptr, false},
    {-1, 513, 1, "媒体库", "", "", true},
    {-1, 514, 1, "预案", "", "", true},
    {-1, 515, 1, "画布", "", "", true},
    {-1, 516, 1, "属性", "", "", true},
    {-1, 517, 1, "输出", "", "", true},
    {-1, 518, 1, "抽奖", "", "", true},
    {-1, 519, 1, "节目库", "", "", true},
    {-1, 520, 1, "时间轴", "", "", true},
    {-1, 523, 1, "时间码", "", "", true},
    {-1, 524, 1, "音频列表", "", "", true},
    {-1, 525, 1, "合成", "", "", true},
    {-1, 0, 0, nullptr, nullptr, nullptr, false},
};

const ZMenuRow kSettingRows[] = {
    {-1, 2081, 1, "系统设置", "Ctrl+K", "icon_setting.png", false},
    {-1, 2085, 1, "设备联动", "", "icon_shebeiliandong.png", false},
    {-1, 2087, 1, "从端管理", "", "icon_congduanguanli.png", false},
    {-1, 2082, 0, "屏幕模式", "", "icon_shebeimoshi.png", false},
    {2082, 2083, 1, "复制模式", "", "icon_gouxuan.png", true},
    {2082, 2084, 1, "扩展模式", "", "icon_gouxuan.png", true},
    {-1, 2088, 1, "MIDI映射", "", "icon_MIDI.png", false},
    {-1, 2091, 1, "DMX映射", "", "icon_DMX.png", false},
    {-1, 2095, 1, "OSC映射", "", "icon_OSC.png", false},
    {-1, 2090, 1, "Omni配置", "", "icon_omni.png", false},
    {-1, 2092, 1, "COM口", "", "icon_COM.png", false},
    {-1, 2093, 1, "中控配置", "", "icon_zhongkong.png", false},
    {-1, 2089, 1, "NDI发送", "", "icon_videosend.png", false},
    {-1, 2094, 1, "直播推流-rtmp", "", "icon_rtmp.png", false},
};

const ZMenuRow kHelpRows[] = {
    {-1, 2056, 1, "Zorvane助手", "", "", false}, {-1, 2055, 1, "使用向导", "", "", false},
    {-1, 2049, 1, "用户手册", "", "", false},    {-1, 2053, 1, "快捷键速查", "", "", false},
    {-1, 2050, 1, "联系我们", "", "", false},    {-1, 2051, 1, "关于产品", "", "", false},
    {-1, 2052, 1, "问题反馈", "", "", false},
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
    return current && current == media->keyPictureGroup();
}

ZDynamicMenu *ZMenuManager::createMenu(int kind, const ZMenuRule &enabledFn, const ZMenuRule &visibleFn,
                                       const ZMenuRule &checkedFn, const ZMenuTrigger &triggerFn)
{
    using namespace zmenumanager;
    static const int kMenuIds[] = {256, -1, 1104, 2304, 1360, 512, 1536, 848, 2080, 2048};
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
            menu->addItem(276, 277 + i, 1, recent[i].path);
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
            {-1, 1378, 1, "导入文件夹", "", "icon_daoru.png", false},
            {-1, 1408, 1, "新建文件夹", "", "icon_tianjiawenjianjia.png", false},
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
