#include "zexternalcontrolpages.h"

#include <QSignalBlocker>
#include <QTabWidget>

#include "zexternalcontroldatas.h"
#include "zframedialog.h"

int fillGroupTabs(QTabWidget *tabs, const QList<int> &leftOut, int index)
{
    ZExternalControlDatas *catalogue = ZExternalControlDatas::instance();
    const QSignalBlocker blocker(tabs);
    while (tabs->count() > 0) {
        QWidget *page = tabs->widget(0);
        tabs->removeTab(0);
        delete page;
    }
    for (int group : catalogue->groups()) {
        if (leftOut.contains(group))
            continue;
        auto *page = new QWidget(tabs);
        page->setProperty("group", group);
        tabs->addTab(page, catalogue->groupName(group));
    }
    return index >= 0 && index < tabs->count() ? index : 0;
}

int groupOfTab(QTabWidget *tabs, int index)
{
    QWidget *page = tabs->widget(index);
    return page ? page->property("group").toInt() : -1;
}

void runMappingDialog(const QString &title, ZDialogContentBase *page, QWidget *parent)
{
    ZFrameDialog dialog(title, page, ZFrameDialog::StandardButtons(), parent);
    dialog.setMargin(25, 25, 25, 20);
    dialog.exec();
}
