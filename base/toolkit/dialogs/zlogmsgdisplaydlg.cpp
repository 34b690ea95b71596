#include "base/toolkit/dialogs/zlogmsgdisplaydlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"

namespace zlogmsgdisplaydlg {

const int kModuleCount = 13;

} // namespace zlogmsgdisplaydlg

ZLogMsgDisPlayDlg::ZLogMsgDisPlayDlg(QWidget *parent, ZLogMsgManage *log)
    : ZDialogContentBase(parent)
    , m_log(log ? log : ZLogMsgManage::instance())
    , m_lastRowTime(QDateTime::currentDateTime())
{
    buildLayout();
    connect(cmb_level, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZLogMsgDisPlayDlg::onLevelComboBoxChanaged);
    connect(cmb_type, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZLogMsgDisPlayDlg::onOptComboBoxChanaged);
    connect(lineEdit_search, &QLineEdit::textChanged, this, &ZLogMsgDisPlayDlg::onTextChanged);
    connect(btn_del, &QPushButton::clicked, this, &ZLogMsgDisPlayDlg::onDeleteLog);
    ZMsgEngine *engine = ZMsgEngine::instance();
    engine->subscribe(this, ZMsg::EntryAdded, m_log);
    engine->subscribe(this, ZMsg::EntryRemoved, m_log);
    if (m_log) {
        for (const ZLogMsgInfoPtr &entry : m_log->entries())
            addMsgInfoItem(entry);
    }
    updateItemShow();
}

ZLogMsgDisPlayDlg::~ZLogMsgDisPlayDlg() = default;

void ZLogMsgDisPlayDlg::buildLayout()
{
    resize(757, 409);
    setWindowTitle(tr("ZLogMsgDisPlayDlg"));

    cmb_level = new QComboBox(this);
    cmb_level->setObjectName(QStringLiteral("cmb_level"));
    cmb_level->setMinimumWidth(80);
    cmb_level->addItems({logLevelName(-1), logLevelName(ZLogInfo), logLevelName(ZLogWarning), logLevelName(ZLogError)});

    cmb_type = new QComboBox(this);
    cmb_type->setObjectName(QStringLiteral("cmb_type"));
    cmb_type->setMinimumWidth(200);
    cmb_type->addItem(tr("全部"));
    for (int i = 0; i < zlogmsgdisplaydlg::kModuleCount; ++i)
        cmb_type->addItem(logModuleFilterName(1 << i));

    btn_del = new QPushButton(tr("清除"), this);
    btn_del->setObjectName(QStringLiteral("btn_del"));
    btn_del->setMinimumWidth(80);

    lineEdit_search = new QLineEdit(this);
    lineEdit_search->setObjectName(QStringLiteral("lineEdit_search"));

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("消息等级："), this));
    top->addWidget(cmb_level);
    top->addWidget(new QLabel(tr("消息模块："), this));
    top->addWidget(cmb_type);
    top->addWidget(btn_del);
    top->addStretch(1);
    top->addWidget(new QLabel(tr("搜索"), this));
    top->addWidget(lineEdit_search);

    tableWidget = new QTableWidget(this);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    tableWidget->setColumnCount(4);
    tableWidget->setHorizontalHeaderLabels({tr("时间"), tr("详细信息"), tr("等级"), tr("所属模块")});
    tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    tableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableWidget->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    tableWidget->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tableWidget->verticalHeader()->setDefaultSectionSize(30);
    tableWidget->horizontalHeader()->setMinimumHeight(30);
    tableWidget->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tableWidget->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    tableWidget->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    tableWidget->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tableWidget);
}

bool ZLogMsgDisPlayDlg::passes(const ZLogMsgInfoPtr &entry) const
{
    if (!entry)
        return false;
    if (!(entry->level & m_levelMask) || !(entry->module & m_moduleMask))
        return false;
    const QString search = lineEdit_search->text().trimmed();
    return search.isEmpty() || entry->text.contains(search, Qt::CaseInsensitive);
}

ZLogMsgInfoPtr ZLogMsgDisPlayDlg::entryOfRow(int row) const
{
    QTableWidgetItem *item = tableWidget->item(row, 0);
    return item ? item->data(Qt::UserRole).value<ZLogMsgInfoPtr>() : ZLogMsgInfoPtr();
}

void ZLogMsgDisPlayDlg::addMsgInfoItem(const ZLogMsgInfoPtr &entry)
{
    if (!entry || m_rowEntries.contains(entry.data()))
        return;
    m_rowEntries.insert(entry.data());
    const int previousLast = tableWidget->rowCount() - 1;
    const int row = tableWidget->rowCount();
    tableWidget->insertRow(row);
    auto *time = new QTableWidgetItem(entry->time.toString(QStringLiteral("yyyy-MM-dd hh::mm:ss:zzz")));
    auto *text = new QTableWidgetItem(entry->text);
    text->setToolTip(entry->text);
    auto *level = new QTableWidgetItem(logLevelName(entry->level));
    level->setTextAlignment(Qt::AlignCenter);
    auto *module = new QTableWidgetItem(logModuleName(entry->module));
    module->setTextAlignment(Qt::AlignCenter);
    time->setData(Qt::UserRole, QVariant::fromValue(entry));
    tableWidget->setItem(row, 0, time);
    tableWidget->setItem(row, 1, text);
    tableWidget->setItem(row, 2, level);
    tableWidget->setItem(row, 3, module);
    const QDateTime now = QDateTime::currentDateTime();
    if (m_lastRowTime.msecsTo(now) > 5 && tableWidget->currentRow() == previousLast)
        tableWidget->scrollToBottom();
    tableWidget->setRowHidden(row, !passes(entry));
    m_lastRowTime = now;
}

void ZLogMsgDisPlayDlg::removeMsgInfoItem(const ZLogMsgInfoPtr &entry)
{
    for (int row = 0; row < tableWidget->rowCount(); ++row) {
        if (entryOfRow(row).data() == entry.data()) {
            m_rowEntries.remove(entry.data());
            tableWidget->removeRow(row);
            return;
        }
    }
}

void ZLogMsgDisPlayDlg::updateItemShow()
{
    QSet<const ZLogMsgInfo_Stru *> shown;
    if (m_log) {
        for (const ZLogMsgInfoPtr &entry : m_log->entries([this](const ZLogMsgInfoPtr &e) { return passes(e); }))
            shown.insert(entry.data());
    }
    for (int row = 0; row < tableWidget->rowCount(); ++row)
        tableWidget->setRowHidden(row, !shown.contains(entryOfRow(row).data()));
}

void ZLogMsgDisPlayDlg::onLevelComboBoxChanaged(int index)
{
    static const int masks[] = {-1, ZLogInfo, ZLogWarning, ZLogError};
    if (index >= 0 && index < 4)
        m_levelMask = masks[index];
    updateItemShow();
}

void ZLogMsgDisPlayDlg::onOptComboBoxChanaged(int index)
{
    if (index == 0)
        m_moduleMask = -1;
    else if (index >= 1 && index <= zlogmsgdisplaydlg::kModuleCount)
        m_moduleMask = 1 << (index - 1);
    updateItemShow();
}

void ZLogMsgDisPlayDlg::onTextChanged(const QString &)
{
    updateItemShow();
}

void ZLogMsgDisPlayDlg::onDeleteLog()
{
    if (!m_log)
        return;
    const int levels = m_levelMask;
    const int modules = m_moduleMask;
    m_log->removeEntries([levels, modules](const ZLogMsgInfoPtr &e) { return (e->level & levels) && (e->module & modules); });
}

void ZLogMsgDisPlayDlg::customEvent(QEvent *event)
{
    if (const auto added = zmsg::read<ZMsg::EntryAdded>(event))
        addMsgInfoItem(*added);
    else if (const auto removed = zmsg::read<ZMsg::EntryRemoved>(event))
        removeMsgInfoItem(*removed);
    else
        return;
    event->accept();
}
