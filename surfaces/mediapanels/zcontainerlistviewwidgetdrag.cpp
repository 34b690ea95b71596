#include <QApplication>
#include <QDataStream>
#include <QDrag>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPointer>
#include <QScrollBar>

#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/mediapanels/zcontainerlist.h"
#include "surfaces/mediapanels/zcontainerlistviewwidget.h"
#include "model/media/zmediagroup.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "surfaces/mediapanels/zprogramlibnodes.h"
#include "surfaces/mediapanels/zprogramlistitemwidget.h"
#include "surfaces/mediapanels/zprogramlistwidget.h"
#include "surfaces/mediapanels/zprogreamlistdispitem.h"
#include "base/core/zsafeobjectregistry.h"
#include "actions/user/zusercallerimpl.h"

namespace zcontainerlistviewdrag {
const QString Prefix = QStringLiteral("zprogramlib");
const QString KVFolder = QStringLiteral("zprogramlib/kvfolder");
const QString NormalFolder = QStringLiteral("zprogramlib/normalfolder");
const QString KVMedia = QStringLiteral("zprogramlib/kvmedia");
const QString NormalMedia = QStringLiteral("zprogramlib/normalmedia");
constexpr int HeadStrip = 35;
constexpr int EntryStrip = 33;

QByteArray encodeGuid(const QString &guid)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << guid;
    return data;
}

QString decodeGuid(const QByteArray &data)
{
    QDataStream in(data);
    QString guid;
    in >> guid;
    return guid;
}

struct Kinds
{
    bool kvFolder = false;
    bool normalFolder = false;
    bool kvMedia = false;
    bool normalMedia = false;
    bool any() const { return kvFolder || normalFolder || kvMedia || normalMedia; }
};

Kinds kindsOf(const QMimeData *data)
{
    Kinds kinds;
    for (const QString &format : data->formats()) {
        kinds.kvFolder |= format.contains(KVFolder);
        kinds.normalFolder |= format.contains(NormalFolder);
        kinds.kvMedia |= format.contains(KVMedia);
        kinds.normalMedia |= format.contains(NormalMedia);
    }
    return kinds;
}
} // namespace zcontainerlistviewdrag

void ZContainerListViewWidget::mousePressEvent(QMouseEvent *event)
{
    m_pressPos = event->pos();
    event->ignore();
}

void ZContainerListViewWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (rowAt(m_folderList->currentItem()) && (event->buttons() & Qt::LeftButton)
        && (event->pos() - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
        startDrag();
}

QMimeData *ZContainerListViewWidget::buildDragData(QPixmap *thumbnail)
{
    using namespace zcontainerlistviewdrag;
    auto *data = new QMimeData;
    for (QListWidgetItem *item : m_folderList->selectedItems()) {
        ZProgramListItemWidget *row = rowAt(item);
        if (!row || !row->group())
            continue;
        QString format = zprogramlib::isKVFolder(row->group()) ? KVFolder + QLatin1Char('/') : NormalFolder + QLatin1Char('/');
        data->setData(format, encodeGuid(row->group()->guid()));
        for (QListWidgetItem *selected : row->innerList()->takeRecordedSelection()) {
            auto *entry = qobject_cast<ZProgreamListDispItem *>(row->innerList()->itemWidget(selected));
            ZPrePlanMediaItem *preplan = entry ? entry->program() : nullptr;
            if (!preplan)
                continue;
            if (thumbnail)
                *thumbnail = preplan->thumbnail().scaled(64, 36, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            format += preplan->createType() != 0 ? KVMedia + QLatin1Char('/') : NormalMedia + QLatin1Char('/');
            data->setData(format, encodeGuid(preplan->guid()));
        }
    }
    if (data->formats().isEmpty()) {
        delete data;
        return nullptr;
    }
    return data;
}

void ZContainerListViewWidget::startDrag()
{
    QPixmap picture;
    QMimeData *data = buildDragData(&picture);
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(picture);
    drag->exec(Qt::MoveAction);
}

int ZContainerListViewWidget::hitPosition(const QRect &rect, const QPoint &p, bool halves)
{
    if (!rect.contains(p))
        return -1;
    if (p.y() < rect.y() + rect.height() / 2)
        return halves ? 0 : 3;
    if (p.y() > rect.bottom() - rect.height() / 2)
        return halves ? 1 : 4;
    return -1;
}

void ZContainerListViewWidget::showDropIndicator(const QRect &rect, bool into, const QPoint &pointer, bool line)
{
    hideDropIndicator();
    QScrollBar *bar = m_folderList->verticalScrollBar();
    const int sb = bar && bar->isVisible() ? 2 * bar->width() : 0;
    m_lineTop->setGeometry(rect.x(), rect.y(), rect.width() - sb, 2);
    m_lineBottom->setGeometry(rect.x(), rect.y() + rect.height() - 2, rect.width() - sb, 2);
    m_lineLeft->setGeometry(rect.x(), rect.y(), 2, rect.height());
    m_lineRight->setGeometry(rect.x() + width() - 2, rect.y(), 2, rect.height());
    if (into) {
        for (QLabel *edge : indicatorLines()) {
            edge->show();
            edge->raise();
        }
        m_dropPosition = Into;
    } else if (line) {
        const int h = hitPosition(rect, pointer, true);
        m_dropPosition = h == 0 ? Before : After;
        m_lineTop->setVisible(h == 0);
        m_lineBottom->setVisible(h == 1);
        m_lineTop->raise();
        m_lineBottom->raise();
    }
}

void ZContainerListViewWidget::hideDropIndicator()
{
    for (QLabel *edge : indicatorLines())
        edge->hide();
}

void ZContainerListViewWidget::clearDropTarget()
{
    m_dropGuid.clear();
    m_dropItem = nullptr;
}

void ZContainerListViewWidget::dragEnterEvent(QDragEnterEvent *event)
{
    for (const QString &format : event->mimeData()->formats()) {
        if (format.contains(zcontainerlistviewdrag::Prefix)) {
            event->acceptProposedAction();
            m_overlay->show();
            return;
        }
    }
    event->ignore();
}

void ZContainerListViewWidget::dragLeaveEvent(QDragLeaveEvent *event)
{
    hideDropIndicator();
    m_overlay->hide();
    ZContainerWidgetBase::dragLeaveEvent(event);
}

void ZContainerListViewWidget::dragMoveEvent(QDragMoveEvent *event)
{
    using namespace zcontainerlistviewdrag;
    const Kinds kinds = kindsOf(event->mimeData());
    if (!kinds.any()) {
        ZContainerWidgetBase::dragMoveEvent(event);
        return;
    }
    const QPoint pos = event->pos();
    QListWidgetItem *item = m_folderList->itemAt(m_folderList->viewport()->mapFrom(this, pos));
    ZProgramListItemWidget *row = rowAt(item);
    if (!row) {
        event->accept();
        return;
    }
    // A missing kind clears the target; a half-of-head rule keeps it
    auto reject = [this, event](bool clear) {
        if (clear)
            clearDropTarget();
        hideDropIndicator();
        event->ignore();
    };
    const QRect rowRect = m_folderList->visualItemRect(item);
    const QRect head(m_folderList->viewport()->mapTo(this, rowRect.topLeft()), QSize(width(), HeadStrip));
    const bool kvRow = zprogramlib::isKVFolder(row->group());
    if (head.contains(pos)) {
        const bool programs = kvRow ? kinds.kvMedia : kinds.normalMedia;
        if (programs) {
            showDropIndicator(head, true, pos, false);
        } else if (kinds.normalFolder) {
            const int h = hitPosition(head, pos, true);
            const bool refused = kvRow ? (h == 0 || (h == 1 && row->isExpanded()))
                                       : (h == 1 && row->isExpanded() && !row->entries().isEmpty());
            if (refused) {
                reject(false);
                return;
            }
            showDropIndicator(head, false, pos, true);
        } else {
            reject(true);
            return;
        }
        m_dropGuid = row->group() ? row->group()->guid() : QString();
        m_dropItem = item;
        m_dropOnHead = true;
    } else {
        ZContainerList *inner = row->innerList();
        QListWidgetItem *entryItem = inner->itemAt(inner->viewport()->mapFrom(this, pos));
        auto *entry = entryItem ? qobject_cast<ZProgreamListDispItem *>(inner->itemWidget(entryItem)) : nullptr;
        if (!entry) {
            event->accept();
            return;
        }
        const QRect entryRect = inner->visualItemRect(entryItem);
        const QRect strip(inner->viewport()->mapTo(this, entryRect.topLeft()), QSize(width(), EntryStrip));
        if (!strip.contains(pos)) {
            clearDropTarget();
            hideDropIndicator();
            event->accept();
            return;
        }
        if (!(kvRow ? kinds.kvMedia : kinds.normalMedia)) {
            reject(true);
            return;
        }
        m_dropGuid = entry->nodeGuid();
        m_dropItem = entryItem;
        m_dropOnHead = false;
        showDropIndicator(strip, false, pos, true);
    }
    m_overlay->show();
    event->acceptProposedAction();
    ZContainerWidgetBase::dragMoveEvent(event);
}

void ZContainerListViewWidget::dropEvent(QDropEvent *event)
{
    using namespace zcontainerlistviewdrag;
    m_overlay->hide();
    hideDropIndicator();
    QStringList dropped;
    for (const QString &format : event->mimeData()->formats()) {
        if (format.contains(Prefix))
            dropped.append(decodeGuid(event->mimeData()->data(format)));
    }
    if (!dropped.isEmpty()) {
        ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
        ZSafeObject *target = m_dropGuid.isEmpty() ? nullptr : registry->find(m_dropGuid);
        QStringList moving;
        if (m_dropOnHead) {
            auto *folder = dynamic_cast<ZMediaGroup *>(target);
            if (!folder)
                return;
            const bool kv = zprogramlib::isKVFolder(folder);
            if (m_dropPosition == Into) {
                for (const QString &guid : qAsConst(dropped)) {
                    auto *preplan = dynamic_cast<ZPrePlanMediaItem *>(registry->find(guid));
                    if (preplan && zprogramlib::isKVKind(preplan) == kv)
                        moving.append(guid);
                }
                ZUserCallerImpl::instance()->moveMediaNodes(moving, folder->guid(), Into);
            } else if (m_dropPosition == Before || m_dropPosition == After) {
                if (!kv) {
                    for (const QString &guid : qAsConst(dropped)) {
                        if (dynamic_cast<ZMediaGroup *>(registry->find(guid)))
                            moving.append(guid);
                    }
                }
                ZUserCallerImpl::instance()->moveMediaNodes(moving, folder->guid(), m_dropPosition);
            }
        } else {
            auto *preplan = dynamic_cast<ZPrePlanMediaItem *>(target);
            if (!preplan)
                return;
            const bool kv = zprogramlib::isKVKind(preplan);
            for (const QString &guid : qAsConst(dropped)) {
                auto *moved = dynamic_cast<ZPrePlanMediaItem *>(registry->find(guid));
                if (moved && zprogramlib::isKVKind(moved) == kv)
                    moving.append(guid);
            }
            ZUserCallerImpl::instance()->moveMediaNodes(moving, preplan->guid(), m_dropPosition == Before ? Before : After);
        }
    }
    clearDropTarget();
    // After the queued move: the move tells no rows, they follow the library here, and the stage's
    // programs are walked over the library as it then is
    QPointer<ZContainerListViewWidget> self(this);
    const bool moved = !dropped.isEmpty();
    ZCMD::postToMainThread([self, moved] {
        if (self && moved)
            self->resync();
        ZProgramListWidget::WorkModeChanged(ZConfiger::instance()->getConfigBool(QStringLiteral("RealMode")));
    });
}
