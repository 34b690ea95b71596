#include "surfaces/shell/menus/zmenumanager.h"

#include <QCoreApplication>

#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "surfaces/shell/menus/zmenurows.h"
#include "model/project/preplan/zpreplanmediaitem.h"

namespace zmenucontext {

const ZMenuRow kAddingRows[] = {
    {-1, 1362, 1, "添加本地媒体", "Ctrl+I", "icon_tianjiameitiziyuan.png", false},
    {-1, 1363, 1, "添加字幕", "", "icon_tianjiawenben.png", false},
    {-1, 1376, 1, "添加Office", "", "icon_office.png", false},
    {-1, 1365, 1, "添加采集设备", "", "icon_tianjiacaijika.png", false},
    {-1, 1375, 1, "添加网络媒体", "", "icon_tianjiawangluo.png", false},
    {-1, 1379, 1, "添加NDI网络屏幕", "", "icon_NDI.png", false},
    {-1, 1438, 1, "添加Spout", "", "icon_Spout.png", false},
    {-1, 1364, 1, "添加截屏", "", "icon_tianjiabendipingmu.png", false},
    {-1, 1395, 1, "添加播放列表", "", "icon_playlist.png", false},
    {-1, 1396, 1, "添加网站", "", "icon_browser.png", false},
    {-1, 1397, 1, "添加序列帧", "", ":/menu/Resources/menu/icon_menuxuliezheng.png", false},
};
const int kAddingCount = int(sizeof(kAddingRows) / sizeof(kAddingRows[0]));

const ZMenuRow kSeparator = {-1, 0, 0, nullptr, nullptr, nullptr, false};

// The adding rows placed under a parent entry.
void addAddingRowsUnder(ZDynamicMenu *menu, int parent)
{
    for (ZMenuRow row : kAddingRows) {
        row.parent = parent;
        addMenuRow(menu, row, QCoreApplication::translate("ZMenuManager", row.text));
    }
}

const ZMenuRow kSizeRows[] = {
    {-1, 4129, 0, "改变大小", "", "", false},
    {4129, 4130, 1, "大", "", "icon_gouxuan.png", true},
    {4129, 4131, 1, "中", "", "icon_gouxuan.png", true},
    {4129, 4132, 1, "小", "", "icon_gouxuan.png", true},
};

template <int N>
constexpr int countOf(const ZMenuRow (&)[N])
{
    return N;
}

// "禁用音频", "保持比例" and the play-mode submenu of the canvas menus; the two pre-plan entries
// differ between the full and the short menu.
void addPlayModeRows(ZDynamicMenu *menu, const char *nextPrePlan, const char *chosenPrePlan)
{
    const ZMenuRow rows[] = {
        {-1, 1548, 1, "禁用音频", "", "icon_gouxuan.png", true},
        {-1, 1568, 1, "保持比例", "", "icon_gouxuan.png", true},
        {-1, 1549, 0, "播放模式", "", "", false},
        {1549, 1550, 1, "循环播放", "", "icon_gouxuan.png", true},
        {1549, 1551, 1, "定格在最后一帧", "", "icon_gouxuan.png", true},
        {1549, 1552, 1, "停止播放", "", "icon_gouxuan.png", true},
        {1549, 1553, 1, nextPrePlan, "", "icon_gouxuan.png", true},
        {1549, 1554, 1, chosenPrePlan, "", "icon_gouxuan.png", true},
        {1549, 1555, 1, "播放指定时长", "", "icon_gouxuan.png", true},
        {1549, 1556, 1, "播放指定次数", "", "icon_gouxuan.png", true},
    };
    addMenuRows(menu, rows, countOf(rows));
}

} // namespace zmenucontext

void mediaAddingRows(const ZMenuRow **rows, int *count)
{
    *rows = zmenucontext::kAddingRows;
    *count = zmenucontext::kAddingCount;
}

void addSaveAsPrePlanRows(ZDynamicMenu *menu, bool mainKV)
{
    const ZMenuRow rows[] = {
        zmenucontext::kSeparator,
        mainKV ? ZMenuRow{-1, 1422, 1, "另存为主KV", "Ctrl+D", "icon_tianjiazijiemu.png", false}
               : ZMenuRow{-1, 1399, 1, "另存为播放预案", "Ctrl+D", "icon_tianjiazijiemu.png", false},
        ZMenuRow{-1, 1400, 1, mainKV ? "更新主KV" : "更新播放预案", "Shift+D", "icon_gengxinjiemu.png", false},
    };
    addMenuRows(menu, rows, 3);
}

ZDynamicMenu *ZMenuManager::buildStageEditMenu(const ZMenuRule &enabledFn, const ZMenuRule &visibleFn,
                                               const ZMenuRule &checkedFn, const ZMenuTrigger &triggerFn)
{
    using zmenucontext::countOf;
    static const ZMenuRow rows[] = {
        {-1, 1026, 1, "返回画布原点", "Ctrl+R", "icon_fanhuiyuandian.png", false},
        zmenucontext::kSeparator,
        {-1, 1541, 1, "删除", "Delete", "icon_shanchu.png", false},
        {-1, 1564, 1, "删除所有画面", "Ctrl+Delete", "", false},
        {-1, 1567, 1, "克隆画面", "", "", false},
        {-1, 1547, 1, "设置", "", "", false},
        {-1, 1565, 1, "属性", "", "", false},
        {-1, 1566, 1, "编辑", "", "", false},
        {-1, 1545, 1, "旋转复位", "", "", false},
        {-1, 1546, 1, "缩放复位", "", "", false},
        {-1, 1557, 0, "层级设置", "", "", false},
        {1557, 1558, 1, "置于顶层", "Ctrl+Shift+]", "", false},
        {1557, 1559, 1, "置于底层", "Ctrl+Shift+[", "", false},
        {1557, 1560, 1, "下移一层", "Ctrl+[", "", false},
        {1557, 1561, 1, "上移一层", "Ctrl+]", "", false},
        {-1, 1569, 1, "重新加载", "", "", false},
        zmenucontext::kSeparator,
    };
    static const ZMenuRow tail[] = {
        {-1, 1542, 1, "定位媒体资源", "", "", false},
        {-1, 1544, 1, "锁定", "", "icon_gouxuan.png", true},
    };
    auto *menu = new ZDynamicMenu(QStringLiteral("StageEdit"), 4098, enabledFn, visibleFn, checkedFn, triggerFn);
    addMenuRows(menu, rows, countOf(rows));
    zmenucontext::addPlayModeRows(menu, "切换到下一个预案", "切换到指定预案");
    addMenuRows(menu, tail, countOf(tail));
    addSaveAsPrePlanRows(menu, mainKVGroupCurrent());
    return menu;
}

ZDynamicMenu *ZMenuManager::buildStageEditShortMenu(const ZMenuRule &enabledFn, const ZMenuRule &visibleFn,
                                                    const ZMenuRule &checkedFn, const ZMenuTrigger &triggerFn)
{
    using zmenucontext::countOf;
    static const ZMenuRow rows[] = {
        {-1, 1541, 1, "删除", "", "icon_shanchu.png", false},
        {-1, 1565, 1, "属性", "", "", false},
        {-1, 1566, 1, "编辑", "", "", false},
        {-1, 1545, 1, "旋转复位", "", "", false},
        {-1, 1546, 1, "缩放复位", "", "", false},
    };
    static const ZMenuRow lock = {-1, 1544, 1, "锁定", "", "icon_gouxuan.png", true};
    auto *menu = new ZDynamicMenu(QStringLiteral("StageEdit"), 4098, enabledFn, visibleFn, checkedFn, triggerFn);
    addMenuRows(menu, rows, countOf(rows));
    zmenucontext::addPlayModeRows(menu, "转到下一个预案", "转到指定预案");
    addMenuRows(menu, &lock, 1);
    return menu;
}

ZDynamicMenu *ZMenuManager::buildMonitorEditMenu(const ZMenuRule &enabledFn, const ZMenuRule &visibleFn,
                                                 const ZMenuRule &checkedFn, const ZMenuTrigger &triggerFn)
{
    using zmenucontext::countOf;
    static const ZMenuRow splits[] = {
        {1281, 1282, 1, "1x1", "", "", false}, {1281, 1283, 1, "1x2", "", "", false},
        {1281, 1284, 1, "1x3", "", "", false}, {1281, 1285, 1, "2x2", "", "", false},
        {1281, 1286, 1, "2x4", "", "", false}, {1281, 1287, 1, "4x2", "", "", false},
        {1281, 1288, 1, "4x4", "", "", false},
    };
    static const ZMenuRow rows[] = {
        {-1, 1281, 0, "分屏", "", "", false},
        {1281, 1293, 1, "自定义", "", "", false},
        {-1, 1292, 1, "复制", "", "", false},
        {-1, 1291, 1, "旋转复位", "", "", false},
        {-1, 1289, 1, "删除", "", "", false},
    };
    auto *menu = new ZDynamicMenu(QStringLiteral("MonitorEdit"), 1280, enabledFn, visibleFn, checkedFn, triggerFn);
    addMenuRows(menu, rows, 1);
    addMenuRows(menu, splits, countOf(splits), true);
    addMenuRows(menu, rows + 1, countOf(rows) - 1);
    return menu;
}

ZDynamicMenu *ZMenuManager::buildPrePlanModeMenu(const ZMenuRule &enabledFn, const ZMenuRule &visibleFn,
                                                 const ZMenuRule &checkedFn, const ZMenuTrigger &triggerFn)
{
    using zmenucontext::countOf;
    static const ZMenuRow rows[] = {
        {-1, 1550, 1, "循环播放", "", ":/prePlanInfo/Resources/prePlanInfo/btn_xunhuan_nor.png", false},
        {-1, 1551, 1, "定格在最后一帧", "", ":/prePlanInfo/Resources/prePlanInfo/btn_zuihou_nor.png", false},
        {-1, 1552, 1, "停止播放", "", ":/prePlanInfo/Resources/prePlanInfo/btn_zanting_nor.png", false},
        {-1, 1553, 1, "切换到下一个预案", "", ":/prePlanInfo/Resources/prePlanInfo/btn_xiayige_nor.png", false},
        {-1, 1554, 0, "切换到指定预案", "", ":/prePlanInfo/Resources/prePlanInfo/btn_tiaozhuan_nor.png", false},
    };
    auto *menu = new ZDynamicMenu(QStringLiteral("PrePlanSet"), 4099, enabledFn, visibleFn, checkedFn, triggerFn);
    addMenuRows(menu, rows, countOf(rows));
    // One entry per pre-plan, "group-pre-plan", in the order the end-mode choice reads them
    const auto preplans = ZMediaManager::instance()->prePlanGroups();
    for (int i = 0; i < preplans.size(); ++i)
        menu->addItem(1554, kPrePlanGroupBaseId + i, 1, preplans[i].first, QString(),
                      QString::fromLatin1(ZDynamicMenu::kTickIcon), true);
    return menu;
}

ZDynamicMenu *ZMenuManager::buildPrePlanShortcutMenu(const ZMenuRule &enabledFn, const ZMenuRule &visibleFn,
                                                     const ZMenuRule &checkedFn, const ZMenuTrigger &triggerFn)
{
    ZMediaManager *media = ZMediaManager::instance();
    ZMediaGroup *mainKV = media->keyPictureGroup();
    QList<ZPrePlanMediaItem *> preplans;
    if (mainKV) {
        for (ZMediaNode *child : mainKV->children()) {
            if (auto *preplan = qobject_cast<ZPrePlanMediaItem *>(child))
                preplans << preplan;
        }
    }
    if (preplans.isEmpty())
        return nullptr;
    auto *menu = new ZDynamicMenu(QStringLiteral("KVPrePlanShortCutSet"), 21761, enabledFn, visibleFn, checkedFn,
                                  triggerFn);
    for (int i = 0; i < preplans.size(); ++i)
        menu->addItem(21761, 21762 + i, 1, preplans[i]->name(), QString(),
                      QString::fromLatin1(ZDynamicMenu::kTickIcon), true);
    return menu;
}

ZDynamicMenu *ZMenuManager::buildAddMediaMenu(const ZMenuRule &enabledFn, const ZMenuRule &visibleFn,
                                              const ZMenuRule &checkedFn, const ZMenuTrigger &triggerFn)
{
    using zmenucontext::countOf;
    static const ZMenuRow rows[] = {
        zmenucontext::kSeparator,
        {-1, 1378, 1, "导入文件夹", "", "icon_daoru.png", false},
        {-1, 1408, 1, "新建文件夹", "", "icon_tianjiawenjianjia.png", false},
    };
    static const ZMenuRow tail[] = {
        {-1, 1437, 1, "清除使用标记", "", "", false},
        {-1, 1439, 1, "预案组显示", "", "icon_gouxuan.png", true},
    };
    auto *menu =
        new ZDynamicMenu(QStringLiteral("MediaSourceLib"), 4097, enabledFn, visibleFn, checkedFn, triggerFn);
    addMenuRows(menu, zmenucontext::kAddingRows, zmenucontext::kAddingCount);
    addMenuRows(menu, rows, countOf(rows));
    addMenuRows(menu, zmenucontext::kSizeRows, countOf(zmenucontext::kSizeRows));
    addMenuRows(menu, tail, countOf(tail));
    return menu;
}

ZDynamicMenu *ZMenuManager::buildMediaGroupMenu(const ZMenuRule &enabledFn, const ZMenuRule &visibleFn,
                                                const ZMenuTrigger &triggerFn)
{
    static const ZMenuRow rows[] = {
        {-1, 1381, 1, "删除", "", "icon_shanchu.png", false},
        {-1, 1382, 1, "重命名", "", "", false},
    };
    auto *menu = new ZDynamicMenu(QStringLiteral("MediaGroup"), 4097, enabledFn, visibleFn, ZMenuRule(), triggerFn);
    addMenuRows(menu, rows, 2);
    return menu;
}

ZDynamicMenu *ZMenuManager::buildMediaItemMenu(const ZMenuRule &enabledFn, const ZMenuRule &visibleFn,
                                               const ZMenuTrigger &triggerFn, const ZMenuRule &checkedFn)
{
    using zmenucontext::countOf;
    static const ZMenuRow head[] = {
        {-1, 1361, 0, "添加文件", "", "icon_tianjiameitiziyuan.png", false},
    };
    static const ZMenuRow middle[] = {
        {1361, 1378, 1, "导入文件夹", "", "icon_daoru.png", false},
        {-1, 1408, 0, "新建文件夹", "", "icon_tianjiawenjianjia.png", false},
        {1408, 1409, 1, "插入文件夹", "", "", false},
        {1408, 1410, 1, "新建子文件夹", "", "", false},
        zmenucontext::kSeparator,
        {-1, 1414, 1, "关联到红键", "", "icon_gouxuan.png", true},
        {-1, 1415, 1, "关联到绿键", "", "icon_gouxuan.png", true},
        {-1, 1416, 1, "关联到黄键", "", "icon_gouxuan.png", true},
        zmenucontext::kSeparator,
        {-1, 1417, 1, "更新主KV", "", "", false},
        {-1, 1418, 1, "图片式更新", "", "", false},
        {-1, 1419, 1, "调用主KV-播放", "", "", false},
        {-1, 1420, 1, "调用主KV-暂停", "", "", false},
        zmenucontext::kSeparator,
        {-1, 1386, 1, "设置", "", "", false},
        {-1, 1407, 1, "编辑", "", "", false},
        {-1, 1431, 0, "节目类型", "", "", false},
        {1431, 1432, 1, "调用", "", "icon_gouxuan.png", true},
        {1431, 1433, 1, "插播", "", "icon_gouxuan.png", true},
    };
    static const ZMenuRow tail[] = {
        {-1, 1387, 1, "删除", "Delete", "icon_shanchu.png", false},
        {-1, 1405, 1, "重命名", "F2", "", false},
        {-1, 1435, 1, "素材替换", "", "", false},
        {-1, 1569, 1, "重新加载", "", "", false},
        zmenucontext::kSeparator,
        {-1, 1426, 1, "新建副本", "", "", false},
        {-1, 1428, 1, "剪切", "Ctrl+X", "", false},
        {-1, 1429, 1, "复制", "Ctrl+C", "", false},
        {-1, 1430, 1, "粘贴", "Ctrl+V", "", false},
        {-1, 1412, 1, "持续开启", "", "icon_gouxuan.png", true},
        {-1, 1385, 1, "属性", "", "", false},
        {-1, 1411, 1, "访问文件位置", "", "", false},
        {-1, 1413, 1, "优化", "", "icon_gouxuan.png", true},
        {-1, 1400, 1, "更新预案", "", "", false},
        {-1, 1401, 1, "调用预案并播放", "", "", false},
        {-1, 1402, 1, "调用预案并暂停", "", "", false},
        {-1, 1436, 1, "已使用过", "", "icon_gouxuan.png", true},
        zmenucontext::kSeparator,
    };
    auto *menu = new ZDynamicMenu(QStringLiteral("MediaItem"), 4097, enabledFn, visibleFn, checkedFn, triggerFn);
    addMenuRows(menu, head, 1);
    zmenucontext::addAddingRowsUnder(menu, 1361);
    addMenuRows(menu, middle, countOf(middle));
    const ZMenuRow updateRow = {-1, 1434, 1, nullptr, "", "", false};
    addMenuRow(menu, updateRow,
               QCoreApplication::translate("ZMenuManager", mainKVGroupCurrent() ? "更新主KV" : "更新节目"));
    addMenuRows(menu, tail, countOf(tail));
    addMenuRows(menu, zmenucontext::kSizeRows, countOf(zmenucontext::kSizeRows));
    return menu;
}
