#include "kinds/items/playlist/zplaylistpropertywidget.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeWidget>

#include "model/media/zmediaitembase.h"
#include "kinds/items/playlist/zplaylistmediaitem.h"
#include "base/core/zsafeobjectregistry.h"

ZPlayListPropertyWidget::ZPlayListPropertyWidget(QWidget *parent)
    : ZDialogContentBase(parent), m_tree(new QTreeWidget(this))
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZPlayListPropertyWidget"));
    resize(400, 350);
    auto *row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    m_tree->setObjectName(QStringLiteral("mediaTree"));
    m_tree->setColumnCount(3);
    m_tree->setHeaderLabels({tr("类型"), tr("新建列"), tr("时长")});
    m_tree->header()->hide();
    m_tree->setFixedSize(400, 350);
    m_tree->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_tree->setFrameShape(QFrame::NoFrame);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setRootIsDecorated(false);
    m_tree->setStyleSheet(QStringLiteral(
        "QTreeWidget{background:rgb(24,28,36);border:none;outline:none;alternate-background-color:yellow;}"
        "QTreeWidget::item{min-height:30px;border:0px;}"
        "QTreeWidget::item:hover{background:rgba(19,50,79,80);}"
        "QTreeWidget::item:selected:active,QTreeWidget::item:selected:!active{background:rgb(19,50,79);}"
        "QTreeWidget::item:selected:!active{color:white;}"));
    row->addWidget(m_tree);
}

void ZPlayListPropertyWidget::setParam(void *param)
{
    const auto *playlist = static_cast<const ZPlayListMediaItem *>(param);
    if (!playlist)
        return;
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    for (const ZPlayListMediaItem::PlayItem &entry : playlist->playItems()) {
        auto *media = dynamic_cast<ZMediaItemBase *>(registry->find(entry.resourceid));
        if (!media)
            continue;
        auto *item = new QTreeWidgetItem;
        item->setIcon(0, QIcon(media->iconPath()));
        item->setText(1, media->name());
        if (entry.playTimeType != 0) {
            const qint64 seconds = qMax<qint64>(entry.llPlayDuration, 0) / 1000;
            item->setText(2, QString::asprintf("%02lld:%02lld:%02lld", seconds / 3600, (seconds / 60) % 60,
                                               seconds % 60));
        } else {
            item->setText(2, QString::number(entry.times) + tr("次"));
        }
        item->setTextAlignment(2, Qt::AlignCenter);
        const int init = media->initState();
        if (init == 1 || init == 4 || media->sourceState() == 6) {
            item->setIcon(0, QIcon(media->displayThumbnail()));
            item->setForeground(0, QColor(255, 0, 0));
            item->setForeground(1, QColor(255, 0, 0));
        } else if (init == 3) {
            item->setIcon(0, QIcon(media->iconPath()));
            item->setForeground(0, QColor(255, 255, 255));
            item->setForeground(1, QColor(255, 255, 255));
        }
        m_tree->addTopLevelItem(item);
    }
}

void ZPlayListPropertyWidget::resizeEvent(QResizeEvent *event)
{
    m_tree->setColumnWidth(0, 20);
    m_tree->setColumnWidth(1, 300);
    m_tree->setColumnWidth(2, m_tree->width() - 320);
    ZDialogContentBase::resizeEvent(event);
}
