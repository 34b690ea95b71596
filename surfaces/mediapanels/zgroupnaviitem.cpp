#include "surfaces/mediapanels/zgroupnaviitem.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPointer>

#include "base/core/zcommandmanager.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "surfaces/mediapanels/zgroupnaviwidget.h"
#include "surfaces/mediapanels/zmediacontainerbase.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "surfaces/shell/menus/zmenumanager.h"
#include "base/core/zmessages.h"
#include "actions/media/cmdmediamovenodes.h"
#include "actions/user/zusercallerimpl.h"
#include "actions/user/zuseroperationqueue.h"
#include "model/media/zmediakindinfo.h"

namespace navitem {
int fileTypeMask()
{
    return ZMediaKinds::kindsWith(ZMediaKindInfo::PlainFile);
}
} // namespace navitem

ZGroupNaviItem::ZGroupNaviItem(ZMediaNode *group, QWidget *parent)
    : QWidget(parent), m_group(group), m_editor(new QLineEdit(this))
{
    setAcceptDrops(true);
    if (auto *named = qobject_cast<ZMediaGroup *>(group))
        m_name = named->name();
    m_editor->setAlignment(Qt::AlignCenter);
    m_editor->hide();
    connect(m_editor, &QLineEdit::editingFinished, this, &ZGroupNaviItem::onNameEditFinished);
}

void ZGroupNaviItem::setGroup(ZMediaNode *group)
{
    m_group = group;
    if (auto *named = qobject_cast<ZMediaGroup *>(group))
        m_name = named->name();
}

bool ZGroupNaviItem::groupMenuHasEntries(int groupType)
{
    return (groupType & ~0x5F) != 0;
}

void ZGroupNaviItem::beginRename()
{
    if (m_renameEnabled)
        openNameEditor();
}

void ZGroupNaviItem::openNameEditor()
{
    m_editor->setText(m_name);
    m_editor->show();
    m_editor->setFocus();
}

void ZGroupNaviItem::mouseDoubleClickEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    beginRename();
}

void ZGroupNaviItem::onNameEditFinished()
{
    if (m_editor->isHidden())
        return;
    m_editor->hide();
    const QString text = m_editor->text();
    auto *group = qobject_cast<ZMediaGroup *>(m_group.data());
    if (text.isEmpty() || text == m_name || !group || ZMediaManager::instance()->hasTopGroupNamed(text))
        return;
    ZUserCallerImpl::instance()->renameMediaGroup(group->guid(), text);
    // After the queued command; a refused rename leaves the name
    QPointer<ZGroupNaviItem> self(this);
    QPointer<ZMediaGroup> renamed(group);
    ZCMD::postToMainThread([self, renamed, text] {
        if (!self || !renamed || renamed->name() != text)
            return;
        self->m_name = text;
        emit self->editName(text);
    });
}

void ZGroupNaviItem::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_editor->setGeometry(rect());
}

void ZGroupNaviItem::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    if (!m_dropHighlight)
        return;
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

std::vector<ZMenuEntry> ZGroupNaviItem::menuRows()
{
    auto *group = qobject_cast<ZMediaGroup *>(m_group.data());
    const bool entries = group && groupMenuHasEntries(group->groupType());
    auto *navi = qobject_cast<ZGroupNaviWidget *>(parentWidget());
    for (QWidget *up = parentWidget(); up && !navi; up = up->parentWidget())
        navi = qobject_cast<ZGroupNaviWidget *>(up);
    const auto entry = [this, navi, entries](int id, const char *text) {
        ZMenuEntry row = ZMenuEntry::message(0, id, text);
        if (navi && navi->menuExecFunc()) {
            // The chosen entry acts on this row: it becomes current, then the panel runs it
            row = ZMenuEntry::action(0, id, text,
                                     [self = QPointer<ZGroupNaviItem>(this), navi = QPointer<ZGroupNaviWidget>(navi), id] {
                                         if (!self || !navi)
                                             return;
                                         navi->selectGroupByName(self->name());
                                         navi->menuExecFunc()(id);
                                     });
        }
        return row.shownWhen([entries] { return entries; });
    };
    return {entry(ZMenuId::DeleteGroup, "删除").withPicture("icon_shanchu.png"),
            entry(ZMenuId::RenameGroup, "重命名")};
}

void ZGroupNaviItem::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    ZDynamicMenu *menu =
        ZMenuManager::instance()->buildContextMenu(QStringLiteral("MediaGroup"), ZMenuId::MediaLibMenu, menuRows());
    menu->showAt(QCursor::pos());
    delete menu;
}

ZMediaItemBase *ZGroupNaviItem::acceptedItem(const QMimeData *data) const
{
    auto *group = qobject_cast<ZMediaGroup *>(m_group.data());
    const QStringList guids = ZMediaContainerBase::draggedMediaGuids(data);
    const QString guid = guids.isEmpty() ? QString() : guids.first();
    if (!group || guid.isEmpty())
        return nullptr;
    ZMediaItemBase *item = ZMediaManager::instance()->findItem(guid);
    if (!item || !(group->acceptTypes() & item->mediaType()))
        return nullptr;
    return item;
}

void ZGroupNaviItem::dragEnterEvent(QDragEnterEvent *event)
{
    if (!acceptedItem(event->mimeData())) {
        event->ignore();
        return;
    }
    m_dropHighlight = true;
    update();
    event->acceptProposedAction();
}

void ZGroupNaviItem::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_dropHighlight = false;
    update();
    QWidget::dragLeaveEvent(event);
}

void ZGroupNaviItem::dropEvent(QDropEvent *event)
{
    ZMediaItemBase *item = acceptedItem(event->mimeData());
    ZMediaGroup *target = item ? ZMediaManager::instance()->topGroupByName(m_name) : nullptr;
    if (!target) {
        QWidget::dropEvent(event);
        return;
    }
    if (item->mediaType() & navitem::fileTypeMask()) {
        for (ZMediaItemBase *held : target->collectMediaItems({}, false)) {
            if (held != item && (held->mediaType() & navitem::fileTypeMask()) && held->path() == item->path()) {
                m_dropHighlight = false;
                update();
                QWidget::dropEvent(event);
                return;
            }
        }
    }
    // The move runs first, so that the library reveals the item in its new group
    QPointer<ZMediaItemBase> moved(item);
    QPointer<ZGroupNaviItem> self(this);
    event->acceptProposedAction();
    zuseroperation::runAsSent<CmdImpl::Media::MoveMediaNodes>(QStringList{item->guid()}, target->guid(), 2);
    if (moved)
        zmsg::post<ZMsg::RevealItems>(nullptr, QList<ZMediaItemBase *>{moved.data()}, false);
    if (!self)
        return;
    m_dropHighlight = false;
    update();
}
