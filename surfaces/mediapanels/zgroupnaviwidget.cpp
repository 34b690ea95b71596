#include "surfaces/mediapanels/zgroupnaviwidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVBoxLayout>

#include "surfaces/mediapanels/zgroupnaviitem.h"
#include "surfaces/mediapanels/zlistwidget.h"
#include "model/media/zmediagroup.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace groupnavi {
// The row-icon cycle of the process.
QStringList &icons()
{
    static QStringList cycle;
    return cycle;
}
int &iconIndex()
{
    static int index = 0;
    return index;
}
constexpr int IconPathRole = Qt::UserRole + 1;
} // namespace groupnavi

ZGroupNaviWidget::ZGroupNaviWidget(QWidget *parent)
    : QWidget(parent), m_list(new ZListWidget(this)), m_btnAddGroup(new ZUILIB::ZToolButton(this)),
      m_btnUp(new ZUILIB::ZToolButton(this)), m_btnDown(new ZUILIB::ZToolButton(this)), m_leftStrip(new QWidget(this)),
      m_rightStrip(new QWidget(this))
{
    auto *box = new QVBoxLayout(this);
    box->setSpacing(0);
    box->setContentsMargins(0, 0, 0, 0);
    m_btnAddGroup->setObjectName(QStringLiteral("btnAddGroup"));
    m_btnUp->setObjectName(QStringLiteral("btnUp"));
    m_btnDown->setObjectName(QStringLiteral("btnDown"));
    m_list->setObjectName(QStringLiteral("listWidget"));
    m_leftStrip->setObjectName(QStringLiteral("label_left"));
    m_rightStrip->setObjectName(QStringLiteral("label_right"));
    m_btnAddGroup->setText(QStringLiteral("    ") + tr("添加资源标签"));
    m_btnAddGroup->setFixedSize(160, 30);
    // The plate with its plus mark, then the text after its leading spaces
    ZUILIB::setButtonImageWithLayout(
        m_btnAddGroup, ZUILIB::sharedImage(QStringLiteral(":/groupnavi/Resources/GroupNavi/btn_add_label_dis_nor_hot_press.png")),
        {}, [](QPainter &painter, const QString &text) {
            painter.setPen(QColor(QStringLiteral("#d8dde3")));
            painter.drawText(QRect(painter.viewport()), Qt::AlignCenter, text);
        });
    ZUILIB::setButtonImageFile(m_btnUp, QStringLiteral(":/groupnavi/Resources/GroupNavi/btn_pull_up_dis_nor_hot_press.png"));
    ZUILIB::setButtonImageFile(m_btnDown,
                               QStringLiteral(":/groupnavi/Resources/GroupNavi/btn_drop_down_dis_nor_hot_press.png"));
    box->addWidget(m_btnAddGroup);
    box->addWidget(m_btnUp);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget *strip : {m_leftStrip, m_rightStrip}) {
        strip->setFixedWidth(17);
        strip->setStyleSheet(QStringLiteral("background:#1d1d1d;"));
        strip->installEventFilter(this);
    }
    row->addWidget(m_leftStrip);
    row->addWidget(m_list);
    row->addWidget(m_rightStrip);
    box->addLayout(row);
    box->addWidget(m_btnDown);

    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->setDefaultDropAction(Qt::MoveAction);
    m_list->setAlternatingRowColors(false);
    m_list->setStyleSheet(QStringLiteral("QListWidget{background:#212226;color:rgb(124, 128, 140);border:0px;}"
                                         "QListWidget::item{min-height:30px;}"
                                         "QListWidget::item:selected{background:#255085;color:white;}"
                                         "QListWidget::item:hover{background:#3c3d41;}"));
    m_scrollBar = m_list->verticalScrollBar();

    // The side strips' pattern: a rounded square on the strip colour
    m_pattern = QImage(17, 15, QImage::Format_ARGB32_Premultiplied);
    m_pattern.fill(QColor(29, 29, 29));
    {
        QPainter painter(&m_pattern);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(2, 1, 13, 13), 3, 3);
        painter.fillPath(path, QColor(40, 40, 41));
    }

    connect(m_btnUp, &QPushButton::clicked, this, &ZGroupNaviWidget::onBtnUpClicked);
    connect(m_btnDown, &QPushButton::clicked, this, &ZGroupNaviWidget::onBtnDownClicked);
    connect(m_btnAddGroup, &QPushButton::clicked, this, &ZGroupNaviWidget::onAddGroup);
    connect(m_list, &QListWidget::currentRowChanged, this, &ZGroupNaviWidget::onCurrentItemChanged);
    if (groupnavi::icons().isEmpty()) {
        for (int i = 1; i <= 10; ++i)
            groupnavi::icons().append(QStringLiteral(":/groupnavi/Resources/GroupNavi/icon_%1.png").arg(i));
    }
}

ZGroupNaviWidget::~ZGroupNaviWidget() = default;

QStringList ZGroupNaviWidget::iconCycle()
{
    return groupnavi::icons();
}

int ZGroupNaviWidget::nextIconIndex()
{
    return groupnavi::iconIndex();
}

QString ZGroupNaviWidget::iconPathAt(int row) const
{
    QListWidgetItem *item = m_list->item(row);
    return item ? item->data(groupnavi::IconPathRole).toString() : QString();
}

int ZGroupNaviWidget::count() const
{
    return m_list->count();
}

ZGroupNaviItem *ZGroupNaviWidget::addGroupItem(ZMediaGroup *group)
{
    auto *navi = new ZGroupNaviItem(group, this);
    auto *row = new QListWidgetItem(m_list);
    row->setText(navi->name());
    row->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const QStringList &cycle = groupnavi::icons();
    int &index = groupnavi::iconIndex();
    if (!cycle.isEmpty()) {
        const QString path = cycle.at(index % cycle.size());
        row->setIcon(QIcon(path));
        row->setData(groupnavi::IconPathRole, path);
        index = (index + 1) % cycle.size();
    }
    m_list->setItemWidget(row, navi);
    {
        QMutexLocker lock(&m_itemsLock);
        m_items.append(navi);
    }
    if (m_list->count() == 1)
        m_list->setCurrentRow(0);
    connect(navi, &ZGroupNaviItem::editName, this, &ZGroupNaviWidget::onEditName);
    return navi;
}

void ZGroupNaviWidget::removeGroupItem(const QString &name)
{
    int found = -1;
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->text() == name) {
            found = row;
            break;
        }
    }
    if (found < 0)
        return;
    QMutexLocker lock(&m_itemsLock);
    if (found < m_items.size())
        m_items.removeAt(found);
    QListWidgetItem *row = m_list->item(found);
    QWidget *widget = m_list->itemWidget(row);
    m_list->removeItemWidget(row);
    delete m_list->takeItem(found);
    delete widget;
    int &index = groupnavi::iconIndex();
    index = qMax(0, index - 1);
}

void ZGroupNaviWidget::clearCurrentItem()
{
    m_current = nullptr;
}

QString ZGroupNaviWidget::currentGroupName() const
{
    return groupNameAt(m_list->currentRow());
}

QString ZGroupNaviWidget::groupNameAt(int row) const
{
    if (row < 0)
        return QString();
    auto *navi = qobject_cast<ZGroupNaviItem *>(m_list->itemWidget(m_list->item(row)));
    return navi ? navi->name() : QString();
}

void ZGroupNaviWidget::selectGroupByName(const QString &name)
{
    for (int row = 0; row < m_list->count(); ++row) {
        if (groupNameAt(row) == name)
            m_list->setCurrentRow(row);
    }
}

void ZGroupNaviWidget::selectItemAt(int index)
{
    ZGroupNaviItem *item = nullptr;
    {
        QMutexLocker lock(&m_itemsLock);
        if (index >= 0 && index < m_items.size())
            item = m_items.at(index);
    }
    if (!item) {
        if (m_current)
            m_current->setSelected(false);
        m_current = nullptr;
        return;
    }
    if (item == m_current)
        return;
    if (m_current)
        m_current->setSelected(false);
    m_current = item;
    item->setSelected(true);
    if (isVisible()) {
        for (int row = 0; row < m_list->count(); ++row) {
            if (m_list->itemWidget(m_list->item(row)) == item) {
                emit currentChanged(row);
                break;
            }
        }
    }
}

void ZGroupNaviWidget::onBtnUpClicked()
{
    m_scrollBar->setValue(m_scrollBar->value() - m_scrollBar->pageStep());
}

void ZGroupNaviWidget::onBtnDownClicked()
{
    m_scrollBar->setValue(m_scrollBar->value() + m_scrollBar->pageStep());
}

void ZGroupNaviWidget::onCurrentItemChanged(int row)
{
    if (row < 0)
        return;
    if (m_current)
        m_current->setSelected(false);
    m_current = qobject_cast<ZGroupNaviItem *>(m_list->itemWidget(m_list->item(row)));
    if (m_current)
        m_current->setSelected(true);
    emit currentChanged(row);
}

void ZGroupNaviWidget::onGroupSelected()
{
    auto *item = qobject_cast<ZGroupNaviItem *>(sender());
    for (int row = 0; item && row < m_list->count(); ++row) {
        if (m_list->itemWidget(m_list->item(row)) == item)
            m_list->setCurrentRow(row);
    }
}

void ZGroupNaviWidget::onAddGroup()
{
    emit addGroupClicked();
}

void ZGroupNaviWidget::onEditName(QString name)
{
    // The row of the renamed item (the current row when the panel's rename ran)
    auto *item = qobject_cast<ZGroupNaviItem *>(sender());
    for (int row = 0; item && row < m_list->count(); ++row) {
        if (m_list->itemWidget(m_list->item(row)) == item) {
            m_list->item(row)->setText(name);
            return;
        }
    }
    if (QListWidgetItem *current = m_list->currentItem())
        current->setText(name);
}

void ZGroupNaviWidget::onSetListWidgetItemIcon(QString path)
{
    if (QListWidgetItem *current = m_list->currentItem()) {
        current->setIcon(QIcon(path));
        current->setData(groupnavi::IconPathRole, path);
    }
}

void ZGroupNaviWidget::paintStrip(QWidget *strip)
{
    QPainter painter(strip);
    painter.fillRect(strip->rect(), QColor(29, 29, 29));
    painter.drawTiledPixmap(strip->rect(), QPixmap::fromImage(m_pattern));
}

bool ZGroupNaviWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && (watched == m_leftStrip || watched == m_rightStrip)) {
        paintStrip(static_cast<QWidget *>(watched));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
