#include "surfaces/mediapanels/zcontainerlistviewwidget.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLabel>
#include <QMutexLocker>
#include <QResizeEvent>
#include <QScrollBar>

#include "platform/zconfig/zconfiger.h"
#include "surfaces/mediapanels/zcontainerlist.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "surfaces/mediapanels/zprogramlistitemwidget.h"
#include "surfaces/mediapanels/zprogreamlistdispitem.h"
#include "surfaces/shell/menus/zshortcutmanager.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "actions/user/zpreplanflows.h"

namespace zcontainerlistviewwidget {
constexpr int MinimumRowWidth = 395;
constexpr int RowHeight = 32;
const QString LineStyle = QStringLiteral("border:0px;background:rgba(255, 255, 255, 180);");
} // namespace zcontainerlistviewwidget

ZContainerListViewWidget::ZContainerListViewWidget(QWidget *parent) : ZContainerWidgetBase(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZContainerListViewWidget"));
    resize(400, 300);
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_folderList = new ZContainerList(this);
    setMouseTracking(true);
    setAcceptDrops(true);
    m_folderList->setStyleSheet(QStringLiteral(
        "QListWidget{background:#0B0B0B;border:none;outline:none;}"
        "QListWidget::item{background:#282829;height:32px;margin-bottom:1px;}"
        "QListWidget::item:hover,QListWidget::item:selected{background:#282829;}"
        "QScrollBar:vertical{background:#282829;}"));
    m_folderList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_folderList->setAutoScroll(false);
    connect(m_folderList, &QListWidget::currentItemChanged, this, &ZContainerListViewWidget::onCurrentItemChanged);
    auto line = [this] {
        auto *made = new QLabel(this);
        made->setStyleSheet(zcontainerlistviewwidget::LineStyle);
        made->hide();
        return made;
    };
    m_lineTop = line();
    m_lineLeft = line();
    m_lineRight = line();
    m_lineBottom = line();
    m_overlay = new QWidget(this);
    m_overlay->setStyleSheet(QStringLiteral("background-color: transparent;"));
    m_overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_overlay->hide();
    m_overlay->setFixedSize(m_folderList->size());
    initShortcut();
    ZMsgEngine::instance()->subscribe(this, ZMsg::ProjectOpened);
    ZMsgEngine::instance()->subscribe(this, ZMsg::MoveEnds);
}

ZContainerListViewWidget::~ZContainerListViewWidget()
{
    // The list's teardown must not reach the page's slots
    disconnect(m_folderList, nullptr, this, nullptr);
}

void ZContainerListViewWidget::initShortcut()
{
    m_shortcuts = ZShortCutManager::instance()->createHandler(this);
    if (!m_shortcuts)
        return;
    // The keys of the programs' entries, as their rows show them: the first selected widget runs
    // the entry (a rename only when one is selected)
    for (const int id : {ZMenuId::RenameMedia, ZMenuId::DeleteMedia, ZMenuId::CopyMedia, ZMenuId::PasteMedia, ZMenuId::CutMedia}) {
        const QString key = QString::fromLatin1(zmediamenus::keyOf(id));
        m_shortcuts->registerShortCut(key, QKeySequence(key), [this, id] {
            const QList<ZProgramLibItemWidget *> selected = selectedItemWidgets();
            if (!selected.isEmpty() && (id != ZMenuId::RenameMedia || selected.size() == 1))
                selected.first()->menuFunc(id);
        });
    }
    // Return in a name being edited finishes the name and calls nothing to a stage
    m_shortcuts->registerShortCut(QStringLiteral("Enter"), QKeySequence(Qt::Key_Return), [this] {
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (editor && isAncestorOf(editor))
            editor->clearFocus();
        else
            openSelectedProgram();
    });
}

ZProgramListItemWidget *ZContainerListViewWidget::rowAt(QListWidgetItem *item) const
{
    return item ? qobject_cast<ZProgramListItemWidget *>(m_folderList->itemWidget(item)) : nullptr;
}

QList<ZProgramListItemWidget *> ZContainerListViewWidget::rows() const
{
    QList<ZProgramListItemWidget *> found;
    for (int i = 0; i < m_folderList->count(); ++i) {
        if (ZProgramListItemWidget *row = rowAt(m_folderList->item(i)))
            found.append(row);
    }
    return found;
}

ZProgramListItemWidget *ZContainerListViewWidget::rowOf(const ZMediaGroup *folder) const
{
    if (!folder)
        return nullptr;
    QMutexLocker locker(&m_mutex);
    for (const QPointer<ZProgramListItemWidget> &row : m_rows) {
        if (row && row->group() == folder)
            return row;
    }
    return nullptr;
}

void ZContainerListViewWidget::addGroup(ZMediaGroup *folder)
{
    // Created groups are announced twice (created, attached): one row each
    if (!folder || rowOf(folder))
        return;
    const int index = folder->indexInParent();
    auto *item = new QListWidgetItem();
    auto *row = new ZProgramListItemWidget(m_folderList, item, this);
    row->setGroup(folder);
    m_folderList->insertItem(index, item);
    m_folderList->setItemWidget(item, row);
    {
        QMutexLocker locker(&m_mutex);
        m_rows.append(row);
    }
    item->setSizeHint(QSize(width(), zcontainerlistviewwidget::RowHeight));
    item->setHidden(!folder->isVisible());
    row->setFixedWidth(qMax(width(), zcontainerlistviewwidget::MinimumRowWidth));
    QList<ZMediaItemBase *> programs;
    for (ZMediaNode *child : folder->children()) {
        if (auto *media = qobject_cast<ZMediaItemBase *>(child))
            programs.append(media);
    }
    row->addEntries(programs);
    // The new row is numbered already; only the folders after it moved one place
    for (int i = m_folderList->row(item) + 1; i < m_folderList->count(); ++i) {
        if (ZProgramListItemWidget *later = rowAt(m_folderList->item(i))) {
            later->updateName();
            later->updateEntryNames();
        }
    }
    // A folder made on this page is where the next program goes
    if (!m_selectWhenAdded.isEmpty() && folder->guid() == m_selectWhenAdded) {
        m_selectWhenAdded.clear();
        m_folderList->setCurrentItem(item);
    }
}

void ZContainerListViewWidget::removeGroup(ZMediaGroup *folder)
{
    ZProgramListItemWidget *row = rowOf(folder);
    if (!row)
        return;
    for (ZMediaNode *child : folder->children()) {
        if (auto *media = qobject_cast<ZMediaItemBase *>(child))
            removeItem(media, true);
    }
    dropRow(row);
    renumber();
}

void ZContainerListViewWidget::dropRow(ZProgramListItemWidget *row)
{
    {
        QMutexLocker locker(&m_mutex);
        m_rows.removeAll(row);
    }
    if (!m_currentGroup || m_currentGroup == row->group())
        m_currentGroup = nullptr;
    QListWidgetItem *item = row->listItem();
    const bool blocked = m_folderList->blockSignals(true);
    m_folderList->removeItemWidget(item);
    delete item;
    m_folderList->blockSignals(blocked);
    // Later: the removal may come from inside the row's own menu
    row->hide();
    row->deleteLater();
}

void ZContainerListViewWidget::addItem(ZMediaItemBase *item)
{
    if (!item)
        return;
    ZProgramListItemWidget *row = rowOf(item->parentGroup());
    if (!row)
        return;
    row->addEntry(item);
    // Only the numbers of its own folder's programs change
    row->updateEntryNames();
}

void ZContainerListViewWidget::removeItem(ZMediaItemBase *item, bool lock)
{
    Q_UNUSED(lock)
    if (!item)
        return;
    // By the entry, not the folder: a detached item has none
    for (ZProgramListItemWidget *row : rows()) {
        if (row->entryOf(item)) {
            row->removeEntry(item);
            return;
        }
    }
}

void ZContainerListViewWidget::resync()
{
    ZMediaGroup *root = m_root;
    if (!root)
        return;
    QList<ZMediaGroup *> folders;
    for (ZMediaNode *child : root->children()) {
        if (auto *folder = qobject_cast<ZMediaGroup *>(child))
            folders.append(folder);
    }
    QList<ZMediaGroup *> shown;
    for (ZProgramListItemWidget *row : rows())
        shown.append(row->group());
    if (shown != folders) {
        // Rows cannot move within the list with their widgets: they are made again in order
        QPointer<ZMediaGroup> current = m_currentGroup;
        for (ZProgramListItemWidget *row : rows())
            dropRow(row);
        for (ZMediaGroup *folder : qAsConst(folders))
            addGroup(folder);
        if (ZProgramListItemWidget *row = rowOf(current)) {
            const bool blocked = m_folderList->blockSignals(true);
            m_folderList->setCurrentItem(row->listItem());
            m_folderList->blockSignals(blocked);
            m_currentGroup = current;
            row->setCurrent(true);
        }
        return;
    }
    for (ZProgramListItemWidget *row : rows()) {
        QList<ZMediaItemBase *> programs;
        for (ZMediaNode *child : row->group()->children()) {
            if (auto *media = qobject_cast<ZMediaItemBase *>(child))
                programs.append(media);
        }
        QList<ZMediaItemBase *> listed;
        for (int i = 0; i < row->innerList()->count(); ++i) {
            auto *entry = qobject_cast<ZProgreamListDispItem *>(row->innerList()->itemWidget(row->innerList()->item(i)));
            listed.append(entry ? entry->mediaItem() : nullptr);
        }
        if (listed == programs)
            continue;
        for (ZProgreamListDispItem *entry : row->entries())
            row->removeEntry(entry->mediaItem());
        row->addEntries(programs);
    }
    renumber();
}

void ZContainerListViewWidget::renumber()
{
    QMutexLocker locker(&m_mutex);
    renumberLocked();
}

void ZContainerListViewWidget::renumberLocked()
{
    for (const QPointer<ZProgramListItemWidget> &row : qAsConst(m_rows)) {
        if (!row)
            continue;
        row->updateName();
        row->updateEntryNames();
    }
}

QList<ZProgramLibItemWidget *> ZContainerListViewWidget::selectedItemWidgets() const
{
    QList<ZProgramLibItemWidget *> found;
    for (ZProgramListItemWidget *row : rows()) {
        if (row->isCurrent())
            found.append(row);
        found.append(row->selectedWidgets());
    }
    return found;
}

void ZContainerListViewWidget::setClipboard(int mode, const QStringList &guids)
{
    m_clipboard.remove(mode);
    m_clipboard.insert(mode, guids);
}

void ZContainerListViewWidget::openSelectedProgram()
{
    const QList<ZProgramLibItemWidget *> selected = selectedItemWidgets();
    if (selected.size() != 1 || selected.first()->isFolder())
        return;
    ZPrePlanMediaItem *preplan = selected.first()->program();
    if (!preplan)
        return;
    const bool real = ZConfiger::instance()->getConfigBool(QStringLiteral("RealMode"));
    ZStageItem *stage =
        ZStageManager::instance()->findStage(real ? ZStageIds::OutputStage : ZStageIds::PreeditStage);
    ZPrePlanFlows::openPrePlan(preplan, stage, 1, false);
}

void ZContainerListViewWidget::onCurrentItemChanged(QListWidgetItem *current, QListWidgetItem *previous)
{
    if (ZProgramListItemWidget *row = rowAt(current)) {
        m_currentGroup = row->group();
        row->setCurrent(true);
        ZMediaManager::instance()->setCurrentGroup(row->group());
    }
    if (previous) {
        previous->setSelected(false);
        if (ZProgramListItemWidget *row = rowAt(previous)) {
            row->setCurrent(false);
            for (QListWidgetItem *selected : row->innerList()->selectedItems())
                selected->setSelected(false);
        }
    }
}

void ZContainerListViewWidget::mouseReleaseEvent(QMouseEvent *event)
{
    ZContainerWidgetBase::mouseReleaseEvent(event);
}

void ZContainerListViewWidget::resizeEvent(QResizeEvent *event)
{
    const int w = qMax(width(), zcontainerlistviewwidget::MinimumRowWidth);
    m_folderList->resize(size());
    m_overlay->setFixedSize(m_folderList->size());
    {
        QMutexLocker locker(&m_mutex);
        for (const QPointer<ZProgramListItemWidget> &row : qAsConst(m_rows)) {
            if (row)
                row->setFixedWidth(w);
        }
    }
    ZContainerWidgetBase::resizeEvent(event);
}

void ZContainerListViewWidget::customEvent(QEvent *event)
{
    if (int(event->type()) == ZMsg::MoveEnds) {
        resync();
        return;
    }
    if (int(event->type()) != ZMsg::ProjectOpened)
        return;
    QListWidgetItem *first = m_folderList->item(0);
    const bool blocked = m_folderList->blockSignals(true);
    m_folderList->setCurrentItem(first);
    m_folderList->blockSignals(blocked);
    emit m_folderList->currentItemChanged(first, nullptr);
}
