#include "surfaces/mediapanels/zprogramlistitemwidget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "surfaces/mediapanels/zcontainerlist.h"
#include "surfaces/mediapanels/zcontainerlistviewwidget.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "base/toolkit/widgets/zlineedit.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "surfaces/shell/menus/zmenumanager.h"
#include "base/core/zmessages.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "surfaces/mediapanels/zprogramlibnodes.h"
#include "surfaces/mediapanels/zprogreamlistdispitem.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "actions/user/zusercallerimpl.h"

namespace zprogramlistitemwidget {
constexpr int HeadHeight = 32;
constexpr int EntryHeight = 32;
const QColor Hover(QStringLiteral("#223d5d"));
const QColor Plain(QStringLiteral("#1D1D1D"));
} // namespace zprogramlistitemwidget

ZProgramListItemWidget::ZProgramListItemWidget(QListWidget *folderList, QListWidgetItem *listItem, QWidget *container)
    : ZProgramLibItemWidget(container), m_folderList(folderList), m_listItem(listItem)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZProgramListItemWidget"));
    resize(723, 253);
    setStyleSheet(QStringLiteral("background-color: transparent;"));
    setMouseTracking(true);
    setAcceptDrops(true);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(1);
    layout->setContentsMargins(0, 0, 0, 0);

    m_head = new QFrame(this);
    m_head->setObjectName(QStringLiteral("head"));
    m_head->setMinimumHeight(zprogramlistitemwidget::HeadHeight);
    m_head->setMaximumHeight(zprogramlistitemwidget::HeadHeight);
    m_head->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_head->setStyleSheet(QStringLiteral("background-color: #1D1D1D;\nborder-bottom:1px solid black"));
    m_head->setFrameShape(QFrame::StyledPanel);
    m_head->setFrameShadow(QFrame::Raised);
    m_head->setAttribute(Qt::WA_Hover);
    auto *headLayout = new QHBoxLayout(m_head);
    headLayout->setSpacing(6);
    headLayout->setContentsMargins(0, 0, 0, 0);
    m_expand = new ZUILIB::ZToolButton(m_head);
    m_expand->setObjectName(QStringLiteral("icon"));
    m_expand->setFixedSize(16, 16);
    m_expand->setIconSize(QSize(16, 16));
    m_expand->setStyleSheet(QStringLiteral("background:transparent;"));
    m_edit = new ZLineEdit(m_head);
    m_edit->setObjectName(QStringLiteral("lineEdit"));
    m_edit->setFixedSize(150, 30);
    m_edit->setStyleSheet(QStringLiteral("border:none;\nbackground-color: rgb(6, 6, 6);"));
    m_edit->hide();
    m_name = new QLabel(m_head);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setStyleSheet(QStringLiteral("color:white;font-size:14px;background:transparent;"));
    headLayout->addWidget(m_expand);
    headLayout->addWidget(m_edit);
    headLayout->addWidget(m_name);
    headLayout->addItem(new QSpacerItem(331, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(m_head);

    m_innerList = new ZContainerList(this);
    m_innerList->setObjectName(QStringLiteral("listWidget"));
    m_innerList->setFrameShape(QFrame::NoFrame);
    m_innerList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_innerList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_innerList->verticalScrollBar()->setEnabled(false);
    m_innerList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_innerList->setStyleSheet(QStringLiteral(
        "QListWidget{background:#0B0B0B;border:none;outline:none;}"
        "QListWidget::item{background:#1D1D1D;height:32px;margin-bottom:1px;}"
        "QListWidget::item:hover,QListWidget::item:selected{background:#223d5d;}")
        + ZProgreamListDispItem::styleSheetRules());
    layout->addWidget(m_innerList);

    connect(m_innerList, &QListWidget::currentRowChanged, this, &ZProgramListItemWidget::onCurrentRowChanged);
    connect(m_innerList, &QListWidget::itemClicked, this, &ZProgramListItemWidget::onListItemClicked);
    // Only the row's own head and inner list concern it
    m_head->installEventFilter(this);
    m_innerList->installEventFilter(this);
    m_innerList->viewport()->installEventFilter(this);
    setExpanded(m_expand->isChecked());
    ZUILIB::setCheckedImageFiles(m_expand, QStringLiteral(":/timeline/Resources/timeline/btn_closemodel_dis_nor_hot_pre.png"),
                                 QStringLiteral(":/timeline/Resources/timeline/btn_openmodel_dis_nor_hot_pre.png"));
    connect(m_expand, &QAbstractButton::clicked, this, &ZProgramListItemWidget::setExpanded);
    m_expand->setEnabled(false);
}

ZProgramListItemWidget::~ZProgramListItemWidget()
{
    QList<QPointer<ZProgreamListDispItem>> entries;
    {
        QMutexLocker locker(&m_mutex);
        entries.swap(m_entries);
    }
    for (const QPointer<ZProgreamListDispItem> &entry : qAsConst(entries))
        delete entry.data();
}

void ZProgramListItemWidget::setGroup(ZMediaGroup *folder)
{
    ZProgramLibItemWidget::setGroup(folder);
    if (folder)
        connect(folder, &ZMediaGroup::nameChanged, this, &ZProgramListItemWidget::updateName);
    connect(m_edit, &QLineEdit::editingFinished, this, &ZProgramListItemWidget::onNameEditFinished);
    updateName();
}

QList<ZProgramLibItemWidget *> ZProgramListItemWidget::selectedWidgets() const
{
    QList<ZProgramLibItemWidget *> found;
    for (ZProgreamListDispItem *entry : selectedEntries())
        found.append(entry);
    return found;
}

QList<ZProgreamListDispItem *> ZProgramListItemWidget::selectedEntries() const
{
    QList<ZProgreamListDispItem *> found;
    for (QListWidgetItem *item : m_innerList->selectedItems()) {
        if (auto *entry = qobject_cast<ZProgreamListDispItem *>(m_innerList->itemWidget(item)))
            found.append(entry);
    }
    return found;
}

QList<ZProgreamListDispItem *> ZProgramListItemWidget::entries() const
{
    QMutexLocker locker(&m_mutex);
    QList<ZProgreamListDispItem *> found;
    for (const QPointer<ZProgreamListDispItem> &entry : m_entries) {
        if (entry)
            found.append(entry);
    }
    return found;
}

ZProgreamListDispItem *ZProgramListItemWidget::entryOf(ZMediaItemBase *item) const
{
    for (ZProgreamListDispItem *entry : entries()) {
        if (entry->mediaItem() == item)
            return entry;
    }
    return nullptr;
}

ZProgreamListDispItem *ZProgramListItemWidget::currentEntry() const
{
    QListWidgetItem *item = m_innerList->currentItem();
    return item ? qobject_cast<ZProgreamListDispItem *>(m_innerList->itemWidget(item)) : nullptr;
}

bool ZProgramListItemWidget::isProgramEntry(const ZProgreamListDispItem *entry)
{
    return entry && entry->program();
}

int ZProgramListItemWidget::rowHeight() const
{
    const int count = m_innerList->count();
    if (!m_expanded || count == 0)
        return zprogramlistitemwidget::HeadHeight;
    return count * zprogramlistitemwidget::EntryHeight + zprogramlistitemwidget::HeadHeight + 2;
}

void ZProgramListItemWidget::setExpanded(bool expanded)
{
    m_expanded = expanded;
    m_innerList->setVisible(expanded && m_innerList->count() > 0);
    if (m_listItem)
        m_listItem->setSizeHint(QSize(width(), rowHeight()));
}

void ZProgramListItemWidget::setCurrent(bool current)
{
    m_current = current;
    m_head->update();
}

void ZProgramListItemWidget::addEntry(ZMediaItemBase *item)
{
    addEntries({item});
}

void ZProgramListItemWidget::addEntries(const QList<ZMediaItemBase *> &items)
{
    bool added = false;
    for (ZMediaItemBase *item : items) {
        if (!item)
            continue;
        {
            QMutexLocker locker(&m_mutex);
            bool listed = false;
            for (const QPointer<ZProgreamListDispItem> &entry : qAsConst(m_entries)) {
                if (entry && entry->nodeGuid() == item->guid()) {
                    listed = true;
                    break;
                }
            }
            if (listed)
                continue;
        }
        auto *listItem = new QListWidgetItem();
        auto *entry = new ZProgreamListDispItem(listItem, container());
        const int index = item->indexInParent();
        listItem->setSizeHint(QSize(width(), zprogramlistitemwidget::EntryHeight));
        entry->setFixedSize(width(), zprogramlistitemwidget::EntryHeight);
        m_innerList->insertItem(index, listItem);
        m_innerList->setItemWidget(listItem, entry);
        entry->setMediaItem(item);
        {
            QMutexLocker locker(&m_mutex);
            m_entries.append(entry);
        }
        added = true;
    }
    if (!added)
        return;
    setExpanded(true);
    m_expand->setChecked(true);
    m_expand->setEnabled(m_innerList->count() > 0);
}

void ZProgramListItemWidget::removeEntry(ZMediaItemBase *item)
{
    ZProgreamListDispItem *found = nullptr;
    {
        QMutexLocker locker(&m_mutex);
        for (int i = 0; i < m_entries.size(); ++i) {
            if (m_entries.at(i) && m_entries.at(i)->mediaItem() == item) {
                found = m_entries.takeAt(i);
                break;
            }
        }
    }
    if (!found)
        return;
    m_innerList->removeItemWidget(found->listItem());
    delete found;
    setExpanded(m_expand->isChecked());
}

void ZProgramListItemWidget::updateName()
{
    ZMediaGroup *folder = group();
    if (!folder)
        return;
    m_name->setText(QStringLiteral("%1  %2").arg(folder->indexInParent() + 1).arg(folder->name()));
    m_name->setToolTip(folder->name());
}

void ZProgramListItemWidget::updateEntryNames()
{
    for (ZProgreamListDispItem *entry : entries())
        entry->mediaItemNameChanged();
}

void ZProgramListItemWidget::startRename()
{
    ZMediaGroup *folder = group();
    if (!folder)
        return;
    m_name->hide();
    m_edit->setText(folder->name());
    m_edit->show();
    m_edit->setFocus();
}

void ZProgramListItemWidget::onNameEditFinished()
{
    // Hiding the editor takes its focus, which finishes it once more
    if (m_edit->isHidden())
        return;
    const QString name = m_edit->text().trimmed();
    m_edit->hide();
    m_name->show();
    ZMediaGroup *folder = group();
    if (!folder)
        return;
    if (name.isEmpty()) {
        ZTipDlg::warning(nullptr, tr("节目名称不能为空"), tr("节目名称不能为空"), ZTipDlg::Ok, ZTipDlg::Ok);
        return;
    }
    if (ZMediaNode *parent = folder->parentNode()) {
        for (ZMediaNode *child : parent->children()) {
            auto *sibling = qobject_cast<ZMediaGroup *>(child);
            if (sibling && sibling != folder && sibling->name() == name) {
                ZTipDlg::warning(nullptr, tr("节目组名称重复"), tr("与其他节目组名称相同"), ZTipDlg::Ok, ZTipDlg::Ok);
                return;
            }
        }
    }
    if (name != folder->name())
        ZUserCallerImpl::instance()->renameMediaGroup(folder->guid(), name);
}

void ZProgramListItemWidget::onCurrentRowChanged(int row)
{
    Q_UNUSED(row)
    m_head->update();
}

void ZProgramListItemWidget::onListItemClicked(QListWidgetItem *item)
{
    if (!(QApplication::keyboardModifiers() & Qt::ControlModifier) && m_folderList) {
        for (int i = 0; i < m_folderList->count(); ++i) {
            QListWidgetItem *rowItem = m_folderList->item(i);
            auto *row = qobject_cast<ZProgramListItemWidget *>(m_folderList->itemWidget(rowItem));
            rowItem->setSelected(false);
            if (!row)
                continue;
            row->setCurrent(false);
            for (QListWidgetItem *selected : row->innerList()->selectedItems()) {
                if (selected != item)
                    selected->setSelected(false);
            }
        }
    }
    auto *entry = qobject_cast<ZProgreamListDispItem *>(m_innerList->itemWidget(item));
    if (ZMediaItemBase *program = entry ? entry->mediaItem() : nullptr)
        zmsg::post<ZMsg::LibraryChanged>(nullptr, program);
    ZMediaManager::instance()->setCurrentGroup(group());
}

void ZProgramListItemWidget::pressHead()
{
    for (QListWidgetItem *selected : m_innerList->selectedItems())
        selected->setSelected(false);
    m_current = true;
    ZMediaManager::instance()->setCurrentGroup(group());
    m_head->update();
}

bool ZProgramListItemWidget::paintHead()
{
    QPainter painter(m_head);
    if (m_hovered) {
        painter.fillRect(m_head->rect(), zprogramlistitemwidget::Hover);
        return true;
    }
    if (m_listItem && m_listItem->isSelected()) {
        if (m_innerList->selectedItems().isEmpty()) {
            painter.fillRect(m_head->rect(), zprogramlistitemwidget::Hover);
        } else {
            m_current = false;
            painter.fillRect(m_head->rect(), zprogramlistitemwidget::Plain);
        }
        return true;
    }
    return false;
}

bool ZProgramListItemWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_head) {
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            m_expand->toggle();
            emit m_expand->clicked(m_expand->isChecked());
            break;
        case QEvent::ContextMenu:
            showHeadMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
            event->accept();
            return true;
        case QEvent::MouseButtonPress:
            pressHead();
            break;
        case QEvent::Paint:
            if (paintHead())
                return true;
            break;
        case QEvent::HoverEnter:
            m_hovered = true;
            m_head->update();
            break;
        case QEvent::HoverLeave:
            m_hovered = false;
            m_head->update();
            break;
        default:
            break;
        }
    } else if ((watched == m_innerList || watched == m_innerList->viewport()) && event->type() == QEvent::ContextMenu) {
        showListMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
        event->accept();
        return true;
    }
    return ZProgramLibItemWidget::eventFilter(watched, event);
}
