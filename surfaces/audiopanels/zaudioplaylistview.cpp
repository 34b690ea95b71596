#include "surfaces/audiopanels/zaudioplaylistview.h"

#include <QDebug>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>

namespace {

const QPixmap &modePicture(int mode)
{
    static const QPixmap loop(QStringLiteral(":/audioplay/Resources/audioplay/btn_xunhuan_dis_nor_hot_pre.png"));
    static const QPixmap next(QStringLiteral(":/audioplay/Resources/audioplay/btn_xiayige_dis_nor_hot_pre.png"));
    static const QPixmap stop(QStringLiteral(":/audioplay/Resources/audioplay/btn_stop_dis_nor_hot_pre.png"));
    static const QPixmap none;
    switch (mode) {
    case 0:
        return loop;
    case 1:
        return next;
    case 2:
        return stop;
    default:
        return none;
    }
}

bool isHotKey(char key)
{
    return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
}

} // namespace

ZAudioPlayListModel::ZAudioPlayListModel(QObject *parent) : QAbstractListModel(parent)
{
    qRegisterMetaType<AudioPlayListItem__>("AudioPlayListItem");
}

int ZAudioPlayListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_items.size();
}

int ZAudioPlayListModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant ZAudioPlayListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_items.size() || role != Qt::DisplayRole)
        return QVariant();
    return QVariant::fromValue(m_items.at(index.row()));
}

Qt::ItemFlags ZAudioPlayListModel::flags(const QModelIndex &index) const
{
    return QAbstractListModel::flags(index) | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

void ZAudioPlayListModel::setModelDatas(const QList<AudioPlayListItem__> &items)
{
    m_items = items;
}

void ZAudioPlayListModel::setModelData(int index, const AudioPlayListItem__ &item)
{
    if (index < 0 || index >= m_items.size()) {
        qDebug() << "ZAudioPlayListModel::setModelData -> invalid index:" << index;
        return;
    }
    m_items[index] = item;
}

void ZAudioPlayListModel::setModelPlayingIndex(int index)
{
    for (AudioPlayListItem__ &item : m_items)
        item.playing = false;
    if (index < 0 || index >= m_items.size()) {
        qDebug() << "ZAudioPlayListModel::setModelPlayingIndex -> invalid index:" << index;
        return;
    }
    m_items[index].playing = true;
}

void ZAudioPlayListModel::resetModel(QAbstractItemModel *model)
{
    // The protected reset pair of any model, named through a class that makes it public
    struct Opener : QAbstractItemModel
    {
        using QAbstractItemModel::beginResetModel;
        using QAbstractItemModel::endResetModel;
    };
    if (!model)
        return;
    void (QAbstractItemModel::*begin)() = &Opener::beginResetModel;
    void (QAbstractItemModel::*end)() = &Opener::endResetModel;
    (model->*begin)();
    (model->*end)();
}

ZAudioPlayListView::ZAudioPlayListView(QWidget *parent) : QListView(parent)
{
    setAcceptDrops(true);
    setDragEnabled(true);
    setDefaultDropAction(Qt::MoveAction);
    setDragDropMode(QAbstractItemView::DragDrop);
}

void ZAudioPlayListView::startDrag(Qt::DropActions)
{
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (selected.isEmpty())
        return;
    QByteArray rows;
    for (const QModelIndex &index : selected)
        rows += QByteArray::number(index.row()) + ',';
    auto *mime = new QMimeData;
    mime->setData(QLatin1String(kMimeType), rows);
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
    drag->deleteLater();
}

void ZAudioPlayListView::dragEnterEvent(QDragEnterEvent *event)
{
    // A new drag starts from no insert place: a drop without hovering a row moves to the end
    m_insertIndex = -1;
    if (event->mimeData()->hasFormat(QLatin1String(kMimeType))) {
        event->acceptProposedAction();
    } else if (event->mimeData()->hasUrls()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ZAudioPlayListView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!event->mimeData()->hasFormat(QLatin1String(kMimeType))) {
        if (event->mimeData()->hasUrls()) {
            event->setDropAction(Qt::CopyAction);
            event->accept();
        }
        return;
    }
    const QPoint pos = event->pos();
    constexpr int margin = 64;
    if (pos.y() < margin) {
        const QModelIndex above = indexAt(QPoint(pos.x(), pos.y() - margin));
        above.isValid() ? scrollTo(above) : scrollToTop();
    } else if (pos.y() > viewport()->height() - margin) {
        const QModelIndex below = indexAt(QPoint(pos.x(), pos.y() + margin));
        below.isValid() ? scrollTo(below) : scrollToBottom();
    }
    const QModelIndex index = indexAt(pos);
    if (index.isValid()) {
        const QRect rect = visualRect(index);
        if (pos.y() < rect.center().y()) {
            m_line = QLine(rect.topLeft(), rect.topRight());
            m_insertIndex = index.row();
        } else {
            m_line = QLine(rect.bottomLeft(), rect.bottomRight());
            m_insertIndex = index.row() + 1;
        }
    } else if (model() && model()->rowCount() > 0) {
        // Below the last row: after it
        const QRect last = visualRect(model()->index(model()->rowCount() - 1, 0));
        if (pos.y() > last.bottom()) {
            m_line = QLine(last.bottomLeft(), last.bottomRight());
            m_insertIndex = model()->rowCount();
        }
    }
    viewport()->update();
    event->acceptProposedAction();
}

void ZAudioPlayListView::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_line = QLine();
    viewport()->update();
    QListView::dragLeaveEvent(event);
}

void ZAudioPlayListView::dropEvent(QDropEvent *event)
{
    if (event->mimeData()->hasFormat(QLatin1String(kMimeType))) {
        const QModelIndexList selected = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
        m_line = QLine();
        viewport()->update();
        // No place hovered: nothing moves
        if (selected.isEmpty() || m_insertIndex < 0) {
            event->ignore();
            return;
        }
        QList<int> rows;
        for (const QModelIndex &index : selected)
            rows << index.row();
        std::sort(rows.begin(), rows.end());
        event->acceptProposedAction();
        emit itemOrderChanged(m_insertIndex, rows);
        return;
    }
    if (event->mimeData()->hasUrls()) {
        QStringList paths;
        for (const QUrl &url : event->mimeData()->urls()) {
            // Only local files: a remote address is not a path
            if (url.isLocalFile())
                paths << url.toLocalFile();
        }
        event->setDropAction(Qt::CopyAction);
        event->accept();
        if (!paths.isEmpty())
            emit itemDropined(paths);
    }
}

void ZAudioPlayListView::paintEvent(QPaintEvent *event)
{
    QListView::paintEvent(event);
    if (m_line.isNull())
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(QColor(238, 238, 238, 255), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(m_line);
}

ZAudioPlayListDelegate::ZAudioPlayListDelegate(QObject *parent) : QItemDelegate(parent) {}

QSize ZAudioPlayListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(option.rect.width(), m_rowHeight);
}

void ZAudioPlayListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant value = index.data(Qt::DisplayRole);
    const AudioPlayListItem__ item = value.canConvert<AudioPlayListItem__>() ? value.value<AudioPlayListItem__>()
                                                                               : AudioPlayListItem__();
    const QRect r = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    QColor fill(option.state & QStyle::State_MouseOver ? "#2d4462" : "#1d1d1d");
    if (option.state & QStyle::State_Selected)
        fill = QColor("#255085");
    painter->setBrush(fill);
    painter->drawRect(r.adjusted(1, 1, -1, -1));
    if (item.playing) {
        static const QPixmap mark(QStringLiteral(":/timecode/Resources/timecode/icon_currentyuan.png"));
        painter->drawPixmap(r.left(), r.top() + r.height() / 2 - 5, mark);
    }
    QColor text("#eeeeee");
    if (item.played)
        text = QColor("#999999");
    if (option.state & QStyle::State_Selected)
        text = QColor("#eeeeee");
    if (item.missing)
        text = Qt::red;
    painter->setPen(text);
    QString name = item.name;
    const int room = r.width() - 150;
    if (painter->fontMetrics().horizontalAdvance(name) >= room)
        name = painter->fontMetrics().elidedText(name, Qt::ElideRight, room);
    painter->drawText(QRect(r.left() + 16, r.top(), r.width(), r.height()), Qt::AlignLeft | Qt::AlignVCenter, name);
    if (isHotKey(item.shortCut)) {
        painter->save();
        const QRect badge(r.left() + r.width() - 135, r.top() + (r.height() - 16) / 2, 16, 16);
        painter->fillRect(badge, QColor(0, 0, 0, 111));
        QFont font = painter->font();
        font.setPixelSize(16);
        painter->setFont(font);
        painter->drawText(badge, Qt::AlignCenter, QString(QLatin1Char(item.shortCut)));
        painter->restore();
    }
    const QPixmap &picture = modePicture(item.mode);
    if (!picture.isNull())
        painter->drawPixmap(r.left() + r.width() - 105, r.top() + (r.height() - 24) / 2 + 3, picture);
    painter->drawText(QRect(r.left(), r.top(), r.width() - 16, r.height()), Qt::AlignRight | Qt::AlignVCenter,
                      item.durationText);
    painter->restore();
}
