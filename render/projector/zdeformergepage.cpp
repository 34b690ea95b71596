#include "zdeformergepage.h"

#include "zmonitoritem.h"

ZDeforMergePage::ZDeforMergePage(QWidget *parent) : QDialog(parent)
{
    setModal(false);
}

void ZDeforMergePage::setMonitor(ZMonitorItem *item)
{
    m_item = item;
    setWindowTitle(QStringLiteral("投影融合") + QStringLiteral("-") + (item ? item->getInfo().name : QString()));
}

ZMonitorItem *ZDeforMergePage::monitor() const
{
    return m_item.data();
}

void ZDeforMergePage::showAt(ZDeforMergePage *page, const QPoint &point)
{
    if (!page)
        return;
    page->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    page->move(point);
    page->show();
    page->activateWindow();
}
