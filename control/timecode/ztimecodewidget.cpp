#include "ztimecodewidget.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "ztimecodemanager.h"
#include "ztimecodetoolbox.h"

namespace {
const int kMarkedRole = Qt::UserRole + 1;
}

ZTimecodeWidget::ZTimecodeWidget(QWidget *parent) : QWidget(parent), m_toolBox(new ZTimecodeToolBox(this))
{
    setWindowTitle(QStringLiteral("ZTimecodeWidget"));
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZTimecodeWidget"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_toolBox);
    ZTimeCodeManager *manager = ZTimeCodeManager::instance();
    for (const TimeCodePreplansOrder__ &order : manager->timeCodePreplansOrders())
        addToolBoxItem(order);
    m_toolBox->setUsefulItemIndex(manager->currentUseOrderIndex());
    connect(m_toolBox, &ZTimecodeToolBox::usefulItemIndexChanged, this, &ZTimecodeWidget::onUsefullItemIndexChanged);
    connect(manager, &ZTimeCodeManager::currentTimeCodePreplanChanged, this,
            &ZTimecodeWidget::onCurrentTimeCodePreplanChanged);
    manager->setTimecodeWidget(this);
}

ZTimecodeWidget::~ZTimecodeWidget()
{
    ZTimeCodeManager *manager = ZTimeCodeManager::instance();
    if (manager && manager->panel() == this)
        manager->setTimecodeWidget(nullptr);
}

void ZTimecodeWidget::addToolBoxItem(const TimeCodePreplansOrder__ &order)
{
    setToolBoxItem(m_toolBox->addItem(order.name), order);
}

void ZTimecodeWidget::setToolBoxItem(int index, const TimeCodePreplansOrder__ &order)
{
    QListWidget *list = m_toolBox->list(index);
    if (!list)
        return;
    list->clear();
    for (const TimeCodePreplan__ &entry : order.preplans)
        list->addItem(entry.momentString() + QLatin1Char(' ') + entry.name);
    list->setFixedHeight(qMax(1, list->count()) * 24);
    m_toolBox->setItemText(index, order.name);
}

int ZTimecodeWidget::markedRow(int index) const
{
    const QListWidget *list = m_toolBox->list(index);
    for (int row = 0; list && row < list->count(); ++row) {
        if (list->item(row)->data(kMarkedRole).toBool())
            return row;
    }
    return -1;
}

void ZTimecodeWidget::markRow(int index, int row)
{
    QListWidget *list = m_toolBox->list(index);
    for (int i = 0; list && i < list->count(); ++i)
        list->item(i)->setData(kMarkedRole, i == row);
}

void ZTimecodeWidget::onUsefullItemIndexChanged(int index)
{
    ZTimeCodeManager *manager = ZTimeCodeManager::instance();
    if (index == -1)
        markRow(manager->currentUseOrderIndex(), -1);
    manager->setCurrentUseOrderIndex(index);
}

void ZTimecodeWidget::onCurrentTimeCodePreplanChanged(int orderIndex, int row)
{
    markRow(orderIndex, row);
}
