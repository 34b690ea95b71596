#include "zplaylistpropertywidget.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "zplaylistmediaitem.h"

ZPlayListPropertyWidget::ZPlayListPropertyWidget(QWidget *parent)
    : ZDialogContentBase(parent), m_entries(new QListWidget(this))
{
    m_entries->setSelectionMode(QAbstractItemView::NoSelection);
    m_entries->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *column = new QVBoxLayout(this);
    column->addWidget(m_entries);
    setFixedSize(420, 300);
}

void ZPlayListPropertyWidget::setParam(void *param)
{
    const auto *playlist = static_cast<const ZPlayListMediaItem *>(param);
    m_entries->clear();
    if (!playlist)
        return;
    for (const ZPlayListEntry &entry : playlist->entries())
        m_entries->addItem(entry.name.isEmpty() ? entry.path : entry.name);
}
