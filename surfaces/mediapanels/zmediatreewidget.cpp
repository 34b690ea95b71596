#include "surfaces/mediapanels/zmediatreewidget.h"

#include <QApplication>
#include <QDataStream>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>

#include "surfaces/mediapanels/zmediadisplaywidget.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "surfaces/mediapanels/zmediaitemdelegate.h"
#include "surfaces/mediapanels/zmedialistitemwidget.h"
#include "model/media/zmediamanager.h"
#include "kinds/bridge/zofficemedia.h"
#include "surfaces/mediapanels/zpanelcommands.h"

namespace {
const char *const TreeStyle =
    "QTreeWidget{background:#0B0B0B;}"
    "QTreeWidget::item:hover{background:#2c3e57;}"
    "QTreeWidget::item:selected{background:#223d5d;}"
    "QHeaderView::section{background:#1d1d1d;color:white;padding-left:4px;padding-top:5px;padding-bottom:5px;"
    "border-top:1px solid black;border-bottom:1px solid black;border-right:1px solid black;}"
    "QTreeView::branch:has-children:!has-siblings:closed,QTreeView::branch:closed:has-children:has-siblings"
    "{image:url(:/groupnavi/Resources/GroupNavi/btn_closefile1.png);}"
    "QTreeView::branch:open:has-children:!has-siblings,QTreeView::branch:open:has-children:has-siblings"
    "{image:url(:/groupnavi/Resources/GroupNavi/btn_openfile3.png);}";

QByteArray guidBytes(const QString &guid)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_12);
    stream << guid;
    return bytes;
}
} // namespace

ZMediaTreeWidget::ZMediaTreeWidget(QWidget *parent) : QTreeWidget(parent), m_delegate(new ZMediaItemDelegate(this))
{
    setItemDelegate(m_delegate);
    connect(m_delegate, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *editor) { onItemEditFinished(editor); });
    connect(this, &QTreeWidget::itemDoubleClicked, this, &ZMediaTreeWidget::onItemDoubleClickedSlot);
    m_delegate->setSizeHintHook([this](int &height, const QStyleOptionViewItem &, const QModelIndex &index) {
        auto *row = dynamic_cast<ZMediaListItemWidget *>(itemFromIndex(index));
        height = row && !row->isShow() ? 0 : RowHeight;
    });
    m_delegate->setPaintHook([this](QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) {
        auto *row = dynamic_cast<ZMediaListItemWidget *>(itemFromIndex(index));
        ZMediaItemBase *item = row ? row->mediaItem() : nullptr;
        if (!item || item->info().iVideoNum <= 0)
            return;
        const QPixmap picture(QStringLiteral(":/mediaitem/Resources/mediaItem/icon_yingui.png"));
        const int w = option.fontMetrics.horizontalAdvance(ZMediaManager::typeName(item->mediaType()));
        if (w + picture.width() + 5 >= option.rect.width())
            return;
        const QRect square(option.rect.x() + w + 10, option.rect.y() + (option.rect.height() - picture.height()) / 2,
                           picture.width(), picture.width());
        QApplication::style()->drawItemPixmap(painter, square, Qt::AlignCenter, picture);
    });
    setMouseTracking(true);
    setFrameStyle(0);
    setAutoScroll(true);
    setAutoScrollMargin(16);
    setIndentation(18);
    setIconSize(QSize(50, 30));
    setStyleSheet(QString::fromLatin1(TreeStyle));
    header()->setFixedHeight(HeaderHeight);
}

ZMediaTreeWidget::~ZMediaTreeWidget() = default;

void ZMediaTreeWidget::onItemDoubleClickedSlot(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(item)
    Q_UNUSED(column)
}

QList<ZMediaListItemWidget *> ZMediaTreeWidget::getSelectedItems() const
{
    QList<ZMediaListItemWidget *> rows;
    for (QTreeWidgetItem *item : selectedItems()) {
        if (auto *row = dynamic_cast<ZMediaListItemWidget *>(item))
            rows.append(row);
    }
    return rows;
}

bool ZMediaTreeWidget::isSubNode(QTreeWidgetItem *parent, QTreeWidgetItem *child) const
{
    if (!parent || !child)
        return false;
    for (QTreeWidgetItem *up = child->parent(); up; up = up->parent()) {
        if (up == parent)
            return true;
    }
    return false;
}

int ZMediaTreeWidget::dropPosition(QTreeWidgetItem *item, const QRect &rect, const QPoint &pos)
{
    auto *row = dynamic_cast<ZMediaListItemWidget *>(item);
    if (!row || !rect.contains(pos))
        return 0;
    const int y = pos.y();
    const int top = rect.top();
    const int height = rect.height();
    const int bottom = top + height - 1;
    if (qobject_cast<ZMediaGroup *>(row->mediaNode())) {
        if (y < top + height / 3)
            return 1;
        if (y > bottom - height / 3)
            return 3;
        return 2;
    }
    if (y < top + height / 2)
        return 1;
    if (y > bottom - height / 2)
        return 3;
    return 0;
}

int ZMediaTreeWidget::getLineInFolderItemModel(QTreeWidgetItem *item, const QRect &rect, const QPoint &pos) const
{
    return dropPosition(item, rect, pos);
}

bool ZMediaTreeWidget::isItemVisible(QTreeWidgetItem *item) const
{
    if (isHidden())
        return false;
    for (QTreeWidgetItem *up = item ? item->parent() : nullptr; up; up = up->parent()) {
        if (!up->isExpanded())
            return false;
    }
    return true;
}

void ZMediaTreeWidget::clearItemsRelation(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QList<QTreeWidgetItem *> children = item->takeChildren();
    for (QTreeWidgetItem *child : children)
        clearItemsRelation(child);
}

void ZMediaTreeWidget::onItemEditFinished(QWidget *editor)
{
    QTreeWidgetItem *item = currentItem();
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!item || !line)
        return;
    QString text = line->text();
    emit itemTextEditFinished(item, currentColumn(), text);
}

void ZMediaTreeWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        auto *row = dynamic_cast<ZMediaListItemWidget *>(currentItem());
        auto *office = row ? qobject_cast<ZOfficeMedia *>(row->mediaNode()) : nullptr;
        if (office)
            ZPanelCommands::officePrevNext(office, event->key() == Qt::Key_PageUp ? 1 : 0);
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void ZMediaTreeWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPosition = event->pos();
    QTreeWidget::mousePressEvent(event);
}

void ZMediaTreeWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!currentItem() || !(event->buttons() & Qt::LeftButton))
        return;
    if ((event->pos() - m_pressPosition).manhattanLength() >= QApplication::startDragDistance())
        startDrag(Qt::MoveAction);
}

QMimeData *ZMediaTreeWidget::dragDataOf(const QList<QTreeWidgetItem *> &rows)
{
    if (rows.isEmpty())
        return nullptr;
    bool folders = false;
    QStringList guids;
    for (QTreeWidgetItem *item : rows) {
        auto *row = dynamic_cast<ZMediaListItemWidget *>(item);
        if (!row)
            continue;
        if (qobject_cast<ZMediaGroup *>(row->mediaNode())) {
            folders = true;
        } else if (ZMediaItemBase *media = row->mediaItem()) {
            if (ZMediaDisplayWidget::isDragAllowed(media) && media->isEnabled()) {
                guids.append(media->guid());
            }
        }
    }
    auto *data = new QMimeData;
    if (guids.isEmpty()) {
        data->setData(QStringLiteral(";znode"), QByteArray());
        return data;
    }
    QString name;
    for (const QString &guid : guids) {
        ZMediaItemBase *media = ZMediaManager::instance()->findItem(guid);
        if (!media)
            continue;
        name += media->mimeText();
        if (folders)
            name += QStringLiteral(";znode");
        data->setData(name, guidBytes(guid));
    }
    return data;
}

void ZMediaTreeWidget::startDrag(Qt::DropActions supportedActions)
{
    Q_UNUSED(supportedActions)
    QList<QTreeWidgetItem *> rows = selectedItems();
    QMimeData *data = dragDataOf(rows);
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    ZMediaItemBase *last = nullptr;
    for (QTreeWidgetItem *item : rows) {
        auto *row = dynamic_cast<ZMediaListItemWidget *>(item);
        ZMediaItemBase *media = row ? row->mediaItem() : nullptr;
        if (media && ZMediaDisplayWidget::isDragAllowed(media) && media->isEnabled())
            last = media;
    }
    if (last)
        drag->setPixmap(last->thumbnail().scaled(64, 36, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    drag->exec(Qt::MoveAction);
}
