#include "surfaces/timecode/ztimecodewidget.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>
#include <any>

#include "actions/commands/cmdaddorder.h"
#include "actions/commands/cmddeleteorder.h"
#include "actions/commands/cmdsetorder.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "base/core/zmsgengine.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/project/timecode/ztimecodemanager.h"
#include "surfaces/timecode/ztimecodepreplanorderlistdelegate.h"
#include "surfaces/timecode/ztimecodepreplanorderlistmodel.h"
#include "surfaces/timecode/ztimecodetoolbox.h"
#include "surfaces/timecode/ztimecodetoolboxbutton.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/core/zmessages.h"

namespace ztimecodewidget {
const QString NoTime = QStringLiteral("--:--:--:---");
} // namespace ztimecodewidget

using namespace ztimecodewidget;

ZTimecodeWidget::ZTimecodeWidget(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("ZTimecodeWidget"));
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZTimecodeWidget"));
    resize(374, 356);
    auto *column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("horizontalLayout"));
    top->setSpacing(8);
    top->addStretch();
    m_type = new QLabel(QStringLiteral("MTC"), this);
    m_type->setObjectName(QStringLiteral("lbType"));
    m_type->setMinimumHeight(50);
    m_type->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_type->setStyleSheet(QStringLiteral(
        "background:#1d1d1d;color:#eeeeee;font-family: 微软雅黑;font-size: 16pt; padding-right:12px;"));
    top->addWidget(m_type);
    m_timeCode = new QLabel(NoTime, this);
    m_timeCode->setObjectName(QStringLiteral("lbTimeCode"));
    m_timeCode->setMinimumHeight(50);
    m_timeCode->setStyleSheet(QStringLiteral("background:#1d1d1d;color:#8befdb;font-family: 微软雅黑;font-size: 24pt; "));
    top->addWidget(m_timeCode);
    top->addStretch();
    column->addLayout(top);
    auto *span = new QLabel(this);
    span->setObjectName(QStringLiteral("lbSpan"));
    span->setFixedHeight(2);
    span->setStyleSheet(QStringLiteral("background:#0b0b0b;"));
    column->addWidget(span);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrollArea"));
    m_scroll->setStyleSheet(QStringLiteral("background:#1d1d1d;border:none"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto *inner = new QVBoxLayout(contents);
    inner->setObjectName(QStringLiteral("verticalLayout"));
    inner->setSpacing(0);
    inner->setContentsMargins(0, 0, 0, 0);
    m_toolBox = new ZTimecodeToolBox(contents);
    m_toolBox->setObjectName(QStringLiteral("toolbox"));
    m_toolBox->setStyleSheet(QStringLiteral("background:#0b0b0b;"));
    inner->addWidget(m_toolBox);
    inner->addStretch();
    // The room below the pages (all of it while there are none, where the tool box has no
    // height) offers a new sequence too
    contents->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(contents, &QWidget::customContextMenuRequested, this,
            [this, contents](const QPoint &at) { m_toolBox->emptyMenu()->popup(contents->mapToGlobal(at)); });
    m_scroll->setWidget(contents);
    column->addWidget(m_scroll, 1);

    if (ZConfiger::instance()->getConfigInt(QStringLiteral("TimeCodeMode")) == 1)
        m_type->setText(QStringLiteral("LTC"));
    connect(m_toolBox, &ZTimecodeToolBox::addItemAction, this, &ZTimecodeWidget::onAddOrderAction);
    connect(m_toolBox, &ZTimecodeToolBox::deleteItemAction, this, &ZTimecodeWidget::onDeleteOrderAction);
    connect(m_toolBox, &ZTimecodeToolBox::editItemAction, this, &ZTimecodeWidget::onEditOrderAction);
    connect(m_toolBox, &ZTimecodeToolBox::usefulItemIndexChanged, this, &ZTimecodeWidget::onUsefullItemIndexChanged);
    ZTimeCodeManager *manager = ZTimeCodeManager::instance();
    connect(manager, &ZTimeCodeManager::timeCodeStringChanged, this, &ZTimecodeWidget::onTimeCodeStringChanged);
    connect(manager, &ZTimeCodeManager::timeCodePrreplansLoaded, this, &ZTimecodeWidget::onTimeCodePrreplansLoaded);
    connect(manager, &ZTimeCodeManager::timeCodePreplansCleared, this, &ZTimecodeWidget::onTimeCodePreplansCleared);
    connect(manager, &ZTimeCodeManager::currentTimeCodePreplanChanged, this,
            &ZTimecodeWidget::onCurrentTimeCodePreplanChanged);
    manager->setTimecodeWidget(this);
    ZMsgEngine::instance()->subscribe(this, ZMsg::TimeCodeSource);
    // A panel made while a project is open shows its sequences
    const QList<TimeCodePreplansOrder__> orders = manager->timeCodePreplansOrders();
    if (!orders.isEmpty()) {
        const int inUse = manager->currentUseOrderIndex();
        onTimeCodePrreplansLoaded();
        m_toolBox->setUsefulItemIndex(inUse);
    }
}

ZTimecodeWidget::~ZTimecodeWidget()
{
    ZMsgEngine::instance()->unsubscribe(this, ZMsg::TimeCodeSource);
    ZTimeCodeManager *manager = ZTimeCodeManager::instance();
    if (manager && manager->panel() == this)
        manager->setTimecodeWidget(nullptr);
}

QString ZTimecodeWidget::tcModeName(int mode)
{
    switch (mode) {
    case 0: return QStringLiteral("MTC");
    case 1: return QStringLiteral("LTC");
    default: return QStringLiteral("TC");
    }
}

QString ZTimecodeWidget::getPreplanName(const QString &guid)
{
    return TimeCodePreplan__::titleOf(guid);
}

st_TimeCodeSequenceStru ZTimecodeWidget::toTimeCodeSequenceInfo(const TimeCodePreplansOrder__ &order)
{
    st_TimeCodeSequenceStru info;
    info.name = order.name;
    info.guid = order.guid;
    for (const TimeCodePreplan__ &entry : order.preplans)
        info.items.append({entry.resourceId, entry.isMomentValid() ? qint64(entry.momentKey()) : qint64(-1)});
    return info;
}

TimeCodePreplansOrder__ ZTimecodeWidget::toTimeCodePreplansOrder(const st_TimeCodeSequenceStru &info)
{
    TimeCodePreplansOrder__ order;
    order.name = info.name;
    order.guid = info.guid.isEmpty() ? ZSafeObjectRegistry::createGuid() : info.guid;
    for (const st_TimeCodeSequenceItemStru &item : info.items) {
        TimeCodePreplan__ entry;
        entry.resourceId = item.resourceId;
        entry.name = getPreplanName(item.resourceId);
        if (item.time >= 0) {
            const qint64 day = item.time % (24 * 3600000LL);
            entry.hour = quint8(day / 3600000);
            entry.minute = quint8(day % 3600000 / 60000);
            entry.second = quint8(day % 60000 / 1000);
            entry.millisecond = quint16(day % 1000);
        }
        order.preplans.append(entry);
    }
    order.sortByMoment();
    return order;
}

QString ZTimecodeWidget::pageTitle(const TimeCodePreplansOrder__ &order)
{
    return tr("%1[%2个]").arg(order.name).arg(order.preplans.size());
}

QListView *ZTimecodeWidget::createListView(const TimeCodePreplansOrder__ &order)
{
    auto *view = new QListView;
    auto *model = new ZTimecodePrePlanOrderListModel(view);
    view->setItemDelegate(new ZTimecodePrePlanOrderListDelegate(view));
    model->setItems(genListViewModelData(order));
    view->setModel(model);
    view->setStyleSheet(QStringLiteral("border:none"));
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setMinimumHeight(qMax(1, order.preplans.size()) * m_rowHeight);
    return view;
}

ZTimecodePrePlanOrderListModel *ZTimecodeWidget::listModel(int index) const
{
    auto *view = qobject_cast<QListView *>(m_toolBox->widget(index));
    return view ? qobject_cast<ZTimecodePrePlanOrderListModel *>(view->model()) : nullptr;
}

void ZTimecodeWidget::showHeader(int index)
{
    if (ZTimecodeToolBoxButton *header = m_toolBox->button(index))
        m_scroll->ensureWidgetVisible(header, 0, 50);
}

void ZTimecodeWidget::addToolBoxItem(const TimeCodePreplansOrder__ &order)
{
    m_toolBox->addItem(createListView(order), pageTitle(order));
    m_toolBox->setCurrentIndex(m_toolBox->count() - 1);
    showHeader(m_toolBox->count() - 1);
}

void ZTimecodeWidget::removeOrderPage(int index)
{
    m_toolBox->removeItem(index);
}

int ZTimecodeWidget::orderPageCount() const
{
    return m_toolBox->count();
}

void ZTimecodeWidget::setOrderInUse(int index)
{
    m_toolBox->setUsefulItemIndex(index);
}

void ZTimecodeWidget::setCurrentOrderPage(int index)
{
    m_toolBox->setCurrentIndex(index);
}

void ZTimecodeWidget::setToolBoxItem(int index, const TimeCodePreplansOrder__ &order)
{
    auto *view = qobject_cast<QListView *>(m_toolBox->widget(index));
    if (!view) {
        qDebug() << "ZTimecodeWidget::setToolBoxItem -> list is null:" << index;
        return;
    }
    auto *model = qobject_cast<ZTimecodePrePlanOrderListModel *>(view->model());
    if (!model) {
        qDebug() << "ZTimecodeWidget::setToolBoxItem -> model is null:";
        return;
    }
    view->setMinimumHeight(qMax(1, order.preplans.size()) * m_rowHeight);
    const TimecodePrePlanListItem__ playing = model->playingItem();
    model->setItems(genListViewModelData(order));
    if (index == ZTimeCodeManager::instance()->currentUseOrderIndex())
        model->markPlaying(playing);
    model->refresh();
    if (ZTimecodeToolBoxButton *header = m_toolBox->button(index)) {
        header->setTitle(pageTitle(order));
        m_toolBox->setCurrentIndex(index);
        showHeader(index);
    } else {
        qDebug() << "ZTimecodeWidget::setToolBoxItem -> no header:" << index;
    }
}

void ZTimecodeWidget::onAddOrderAction(int)
{
    auto *content = new ZTimeCodeListSetDlg(QString());
    ZFrameDialog dialog(tr("新建时间序列码"), content, ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel), this);
    dialog.setResizeFlags(ZFrameDialog::ResizeFlags());
    st_TimeCodeSequenceStru info;
    info.name = ZTimeCodeManager::instance()->newOrderName();
    content->setParam(&info);
    if (execFrameFor(dialog, nullptr) != ZFrameDialog::Ok)
        return;
    st_TimeCodeSequenceStru result;
    content->getParam(&result);
    ZCMD::executeCommand(QSharedPointer<CmdImpl::TimeCodeCommand::AddOrder>::create(toTimeCodePreplansOrder(result)));
}

void ZTimecodeWidget::onEditOrderAction(int index)
{
    st_TimeCodeSequenceStru info = toTimeCodeSequenceInfo(ZTimeCodeManager::instance()->timeCodePreplansOrder(index));
    auto *content = new ZTimeCodeListSetDlg(info.name);
    ZFrameDialog dialog(tr("编辑时间序列码"), content, ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel), this);
    dialog.setResizeFlags(ZFrameDialog::ResizeFlags());
    content->setParam(&info);
    // The sequence is this panel's page: a panel closed meanwhile ends the edit
    if (execFrameFor(dialog, this) != ZFrameDialog::Ok)
        return;
    info.items.clear();
    content->getParam(&info);
    ZCMD::executeCommand(QSharedPointer<CmdImpl::TimeCodeCommand::SetOrder>::create(toTimeCodePreplansOrder(info)));
}

void ZTimecodeWidget::onDeleteOrderAction(int index)
{
    // The sequence asked about, by its GUID: a peer may remove another one while the box is open,
    // and the index would then name the next
    const QList<TimeCodePreplansOrder__> orders = ZTimeCodeManager::instance()->timeCodePreplansOrders();
    if (index < 0 || index >= orders.size())
        return;
    const QString guid = orders.at(index).guid;
    if (ZTipDlg::question(this, tr("删除"), tr("是否确定删除当前预案序列?"),
                          ZTipDlg::StandardButtons(ZTipDlg::Yes | ZTipDlg::No), ZTipDlg::NoButton)
        != ZTipDlg::Yes)
        return;
    // One a peer removed meanwhile is not found by the command, which then deletes nothing
    ZCMD::executeCommand(QSharedPointer<CmdImpl::TimeCodeCommand::DeleteOrder>::create(guid));
}

void ZTimecodeWidget::onUsefullItemIndexChanged(int index)
{
    ZTimeCodeManager *manager = ZTimeCodeManager::instance();
    if (index == -1) {
        auto *view = qobject_cast<QListView *>(m_toolBox->widget(manager->currentUseOrderIndex()));
        auto *model = view ? qobject_cast<ZTimecodePrePlanOrderListModel *>(view->model()) : nullptr;
        if (!view)
            qDebug() << "ZTimecodeWidget::onUsefullItemIndexChanged -> list is null:" << manager->currentUseOrderIndex();
        else if (!model)
            qDebug() << "ZTimecodeWidget::onUsefullItemIndexChanged -> model is null:";
        else {
            model->clearPlaying();
            model->refresh();
        }
    }
    manager->setCurrentUseOrderIndex(index);
}

void ZTimecodeWidget::onCurrentTimeCodePreplanChanged(int orderIndex, int row)
{
    auto *view = qobject_cast<QListView *>(m_toolBox->widget(orderIndex));
    if (!view) {
        qDebug() << "ZTimecodeWidget::onCurrentTimeCodePreplanChanged -> list is null:" << orderIndex;
        return;
    }
    auto *model = qobject_cast<ZTimecodePrePlanOrderListModel *>(view->model());
    if (!model) {
        qDebug() << "ZTimecodeWidget::onCurrentTimeCodePreplanChanged -> model is null:";
        return;
    }
    model->setModelPlayingIndex(row);
    model->refresh();
}

void ZTimecodeWidget::onTimeCodePrreplansLoaded()
{
    m_toolBox->clear();
    for (const TimeCodePreplansOrder__ &order : ZTimeCodeManager::instance()->timeCodePreplansOrders())
        m_toolBox->addItem(createListView(order), pageTitle(order));
    m_toolBox->setCurrentIndex(0);
    showHeader(0);
}

void ZTimecodeWidget::onTimeCodePreplansCleared()
{
    m_toolBox->clear();
    m_timeCode->setText(NoTime);
}

void ZTimecodeWidget::onTimeCodeStringChanged(int source, const QString &text)
{
    if (source != ZConfiger::instance()->getConfigInt(QStringLiteral("TimeCodeMode")))
        return;
    m_type->setText(tcModeName(source));
    m_timeCode->setText(text);
}

void ZTimecodeWidget::customEvent(QEvent *event)
{
    if (int(event->type()) != ZMsg::TimeCodeSource)
        return QWidget::customEvent(event);
    const auto source = zmsg::read<ZMsg::TimeCodeSource>(event);
    if (!source)
        return;
    m_type->setText(tcModeName(source->first));
    m_timeCode->setText(NoTime);
}
