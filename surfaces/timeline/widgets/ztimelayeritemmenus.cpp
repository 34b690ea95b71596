// The context menus of a layer row.
#include "surfaces/timeline/widgets/ztimelayeritem.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMimeData>

#include "model/show/zcontrolitem.h"
#include "base/common/widgets/zmenu.h"
#include "surfaces/timeline/effects/ztimeeffect.h"
#include "surfaces/timeline/widgets/ztimefileitem.h"
#include "drivers/timeline/ztimelinefile.h"
#include "drivers/timeline/ztimelinelayer.h"
#include "surfaces/timeline/widgets/ztimeprogramwidget.h"

ZMenu *ZTimeLayerItem::createLayerMenu(bool withTimeEntries)
{
    QStringList items{tr("添加图层"), tr("插入图层#Shift+I"), tr("删除图层#Shift+Del")};
    QMap<QString, QMenu *> subMenus;
    if (withTimeEntries) {
        items << QStringLiteral("separator") << tr("粘贴#Ctrl+V") << QStringLiteral("separator") << tr("插入指令");
        subMenus.insert(tr("插入指令"), createInstructionMenu());
    }
    auto *menu = new ZMenu(items, subMenus, nullptr);
    for (QMenu *sub : subMenus)
        sub->setParent(menu, sub->windowFlags());
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    if (withTimeEntries && (!clip || !clip->hasFormat(QStringLiteral("timeline_file"))))
        menu->setItemsEnabled(tr("粘贴"), false);
    const QPoint at = QCursor::pos();
    connect(menu, &ZMenu::clicked, this, [this, at](const QString &text) { slot_menu_clicked(text, at); });
    return menu;
}

ZMenu *ZTimeLayerItem::createInstructionMenu()
{
    auto *menu = new ZMenu(QStringList{tr("播放#Shift+P"), tr("暂停#Ctrl+Shift+P"), tr("停止"), tr("跳转")}, nullptr);
    connect(menu, &ZMenu::clicked, this, &ZTimeLayerItem::slot_insertCtrl_clicked);
    return menu;
}

void ZTimeLayerItem::execCellMenu(ZTimeCellItem *cell)
{
    auto *menu = new ZMenu(QStringList{tr("复制#Ctrl+C"), tr("剪切#Ctrl+X"), QStringLiteral("separator"), tr("删除#Del")},
                           nullptr);
    if (auto *file = qobject_cast<ZTimeFileItem *>(cell)) {
        menu->addSeparator();
        ZMenu *instructions = createInstructionMenu();
        instructions->setParent(menu, instructions->windowFlags());
        menu->addSubMenu(tr("插入指令"), instructions);
        if (ZTimeEffect *effects = file->file() ? file->file()->timeEffect() : nullptr) {
            QMenu *effectMenu = effects->createMenu();
            effectMenu->setParent(menu, effectMenu->windowFlags());
            menu->addSubMenu(tr("效果"), effectMenu);
        }
    }
    connect(menu, &ZMenu::clicked, this, &ZTimeLayerItem::slot_mediaMenu_clicked);
    menu->exec(QCursor::pos());
    delete menu;
}

void ZTimeLayerItem::slot_menu_clicked(const QString &text, const QPoint &globalPos)
{
    if (text == tr("添加图层"))
        m_panel->on_addLayer_clicked();
    else if (text == tr("插入图层"))
        m_panel->on_insertLayer_clicked();
    else if (text == tr("删除图层"))
        m_panel->on_removeLayer_clicked();
    else if (text == tr("粘贴"))
        m_panel->paste(globalPos);
}

void ZTimeLayerItem::slot_insertCtrl_clicked(const QString &text)
{
    const QList<QPair<QString, int>> kinds{
        {tr("播放"), ControlPlay}, {tr("暂停"), ControlPause}, {tr("停止"), ControlStop}, {tr("跳转"), ControlJump}};
    for (const auto &kind : kinds) {
        if (text == kind.first) {
            m_layer->insertControl(kind.second, m_menuTime);
            return;
        }
    }
}

void ZTimeLayerItem::slot_mediaMenu_clicked(const QString &text)
{
    if (text == tr("删除"))
        m_panel->deleteSelection();
    else if (text == tr("复制"))
        m_panel->copySelection();
    else if (text == tr("剪切"))
        m_panel->cutSelection();
}
