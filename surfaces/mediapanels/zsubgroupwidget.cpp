#include "surfaces/mediapanels/zsubgroupwidget.h"

#include <QFrame>
#include <QScrollBar>
#include <QVBoxLayout>

#include "base/toolkit/uilib/zorderlistwidget.h"
#include "surfaces/mediapanels/zsubgroupitem.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

ZSubGroupWidget::ZSubGroupWidget(QWidget *parent)
    : QWidget(parent), m_list(nullptr), m_scrollBar(nullptr), m_btnAdd(nullptr), m_btnUp(nullptr), m_btnDown(nullptr)
{
    setAcceptDrops(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setStyleSheet(QStringLiteral(
        "QFrame#frame{border-right:1px solid #000000; background:rgb(40,43,53);}\nbackground:transparent;"));
    outer->addWidget(frame);
    auto *box = new QVBoxLayout(frame);
    box->setSpacing(5);
    box->setContentsMargins(2, 0, 2, 0);
    m_btnAdd = new ZUILIB::ZToolButton(frame);
    m_btnAdd->setObjectName(QStringLiteral("btnAdd"));
    m_btnAdd->setText(QStringLiteral("＋"));
    m_btnAdd->setStyleSheet(QStringLiteral("font: 14pt \"微软雅黑\";"));
    m_btnUp = new ZUILIB::ZToolButton(frame);
    m_btnUp->setObjectName(QStringLiteral("btnUp"));
    m_list = new ZUILIB::ZOrderListWidget(frame);
    m_list->setObjectName(QStringLiteral("listWidget"));
    m_btnDown = new ZUILIB::ZToolButton(frame);
    m_btnDown->setObjectName(QStringLiteral("btnDown"));
    box->addWidget(m_btnAdd);
    box->addWidget(m_btnUp);
    box->addWidget(m_list);
    box->addWidget(m_btnDown);
    ZUILIB::setButtonImageFile(m_btnAdd, QStringLiteral(":/groupnavi/Resources/GroupNavi/btn_addfile_dis_nor_hot_press.png"));
    ZUILIB::setButtonImageFile(m_btnUp, QStringLiteral(":/groupnavi/Resources/GroupNavi/btn_frontpage_dis_nor_hot_press.png"));
    ZUILIB::setButtonImageFile(m_btnDown,
                               QStringLiteral(":/groupnavi/Resources/GroupNavi/btn_fellowpage_dis_nor_hot_press.png"));

    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->setDefaultDropAction(Qt::MoveAction);
    m_list->setDropIndicatorShown(true);
    m_list->setTabKeyNavigation(false);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setStyleSheet(QStringLiteral("QListWidget{background:transparent;border:0px;color:rgb(124, 128, 140);}"
                                         "QListWidget::item{min-height:22px;}"
                                         "QListWidget::item:selected{color:white;}"));
    m_scrollBar = m_list->verticalScrollBar();

    connect(m_btnUp, &QPushButton::clicked, this, &ZSubGroupWidget::onBtnUpClicked);
    connect(m_btnDown, &QPushButton::clicked, this, &ZSubGroupWidget::onBtnDownClicked);
    connect(m_btnAdd, &QPushButton::clicked, this, &ZSubGroupWidget::onBtnAddClicked);
    connect(m_list, &QListWidget::currentRowChanged, this, &ZSubGroupWidget::onCurrentItemChanged);
    connect(m_list, &ZUILIB::ZOrderListWidget::itemPosChanged, this, &ZSubGroupWidget::itemOrderChanged);
}

ZSubGroupWidget::~ZSubGroupWidget() = default;

void ZSubGroupWidget::onBtnUpClicked()
{
    m_scrollBar->setValue(m_scrollBar->value() - m_scrollBar->pageStep());
}

void ZSubGroupWidget::onBtnDownClicked()
{
    m_scrollBar->setValue(m_scrollBar->value() + m_scrollBar->pageStep());
}

void ZSubGroupWidget::onBtnAddClicked()
{
    emit addGroupClicked();
}

void ZSubGroupWidget::makeCurrent(int row)
{
    auto *widget = qobject_cast<ZSubGroupItem *>(m_list->itemWidget(m_list->item(row)));
    if (m_current)
        m_current->setHighlighted(false);
    if (widget)
        widget->setHighlighted(true);
    m_current = widget;
}

void ZSubGroupWidget::onCurrentItemChanged(int row)
{
    if (row < 0 || !qobject_cast<ZSubGroupItem *>(m_list->itemWidget(m_list->item(row))))
        return;
    makeCurrent(row);
    emit currentChanged(row);
}

void ZSubGroupWidget::removeGroupItem(const QString &name)
{
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->text() == name) {
            removeRow(row);
            return;
        }
    }
}

void ZSubGroupWidget::removeRow(int row)
{
    QListWidgetItem *item = m_list->item(row);
    if (!item)
        return;
    QWidget *widget = m_list->itemWidget(item);
    m_list->removeItemWidget(item);
    delete m_list->takeItem(row);
    delete widget;
    if (m_list->count() == 0) {
        m_current = nullptr;
        emit currentChanged(-1);
    }
}

void ZSubGroupWidget::clearItems()
{
    const bool blocked = blockSignals(true);
    while (m_list->count() > 0)
        removeRow(m_list->count() - 1);
    blockSignals(blocked);
}

void ZSubGroupWidget::dragEnterSlot(QString name)
{
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->text() != name)
            continue;
        makeCurrent(row);
        m_list->setCurrentRow(row);
        emit currentChanged(row);
    }
}
