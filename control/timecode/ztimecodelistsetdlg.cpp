#include "ztimecodelistsetdlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTime>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "zmediamanager.h"
#include "zpreplanmediaitem.h"
#include "zsafeobjectregistry.h"
#include "ztimecodemanager.h"
#include "ztipdlg.h"

namespace ztimecodelistsetdlg {

QString timeText(qint64 ms)
{
    if (ms < 0)
        return QString();
    return QStringLiteral("%1:%2:%3:%4")
        .arg(ms / 3600000 % 24, 2, 10, QLatin1Char('0'))
        .arg(ms % 3600000 / 60000, 2, 10, QLatin1Char('0'))
        .arg(ms % 60000 / 1000, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

qint64 timeOfText(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.size() != 4)
        return -1;
    const int limits[] = {24, 60, 60, 1000};
    qint64 value[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        value[i] = parts.at(i).toLongLong(&ok);
        if (!ok || value[i] < 0 || value[i] >= limits[i])
            return -1;
    }
    return ((value[0] * 60 + value[1]) * 60 + value[2]) * 1000 + value[3];
}

} // namespace ztimecodelistsetdlg

using namespace ztimecodelistsetdlg;

ZTimeCodeListSetDlg::ZTimeCodeListSetDlg(const QString &exemptName, QWidget *parent)
    : ZDialogContentBase(parent)
    , m_exempt(exemptName)
{
    setObjectName(QStringLiteral("ZTimeCodeListSetDlg"));
    setFixedSize(520, 360);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *form = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("lineEditName"));
    m_name->setMaxLength(32);
    form->addRow(tr("序列名称："), m_name);
    column->addLayout(form);
    m_table = new QTableWidget(0, 2, this);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    m_table->setHorizontalHeaderLabels({tr("预案"), tr("时间")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setColumnWidth(0, 300);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    column->addWidget(m_table);

    auto *adding = new QHBoxLayout;
    m_preplans = new QComboBox(this);
    m_preplans->setObjectName(QStringLiteral("comboBoxPreplan"));
    m_preplans->setMinimumWidth(220);
    m_time = new QTimeEdit(this);
    m_time->setObjectName(QStringLiteral("timeEditMoment"));
    m_time->setDisplayFormat(QStringLiteral("HH:mm:ss.zzz"));
    m_time->setCurrentSection(QDateTimeEdit::HourSection);
    m_add = new QPushButton(tr("添加"), this);
    m_add->setObjectName(QStringLiteral("btnAdd"));
    m_remove = new QPushButton(tr("移除"), this);
    m_remove->setObjectName(QStringLiteral("btnRemove"));
    adding->addWidget(m_preplans, 1);
    adding->addWidget(m_time);
    adding->addWidget(m_add);
    adding->addWidget(m_remove);
    column->addLayout(adding);
    connect(m_add, &QPushButton::clicked, this, &ZTimeCodeListSetDlg::addChosen);
    connect(m_remove, &QPushButton::clicked, this, &ZTimeCodeListSetDlg::removeSelected);
    fillPreplans();
}

void ZTimeCodeListSetDlg::fillPreplans()
{
    m_preplans->clear();
    ZMediaManager *library = ZMediaManager::instance();
    if (!library)
        return;
    for (const auto &entry : library->prePlanGroups())
        m_preplans->addItem(entry.first, entry.second->guid());
    m_add->setEnabled(m_preplans->count() > 0);
}

void ZTimeCodeListSetDlg::appendRow(const QString &guid, const QString &name, qint64 time)
{
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    auto *item = new QTableWidgetItem(name);
    item->setData(Qt::UserRole, guid);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    m_table->setItem(row, 0, item);
    m_table->setItem(row, 1, new QTableWidgetItem(timeText(time)));
}

void ZTimeCodeListSetDlg::addChosen()
{
    const QString guid = m_preplans->currentData().toString();
    auto *preplan = dynamic_cast<ZPrePlanMediaItem *>(ZSafeObjectRegistry::instance()->find(guid));
    if (!preplan)
        return;
    appendRow(guid, preplan->name(), m_time->time().msecsSinceStartOfDay());
    m_table->scrollToBottom();
}

void ZTimeCodeListSetDlg::removeSelected()
{
    QList<int> rows;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows)
        m_table->removeRow(row);
}

void ZTimeCodeListSetDlg::setParam(void *param)
{
    const auto *sequence = static_cast<const st_TimeCodeSequenceStru *>(param);
    if (!sequence)
        return;
    m_name->setText(sequence->name);
    m_table->setRowCount(0);
    for (const st_TimeCodeSequenceItemStru &item : sequence->items) {
        auto *preplan = dynamic_cast<ZPrePlanMediaItem *>(ZSafeObjectRegistry::instance()->find(item.preplanGuid));
        if (preplan)
            appendRow(item.preplanGuid, preplan->name(), item.time);
    }
}

void ZTimeCodeListSetDlg::getParam(void *result)
{
    auto *sequence = static_cast<st_TimeCodeSequenceStru *>(result);
    if (!sequence)
        return;
    sequence->name = m_name->text().trimmed();
    for (int row = 0; row < m_table->rowCount(); ++row)
        sequence->items.append({m_table->item(row, 0)->data(Qt::UserRole).toString(), timeOfText(m_table->item(row, 1)->text())});
}

bool ZTimeCodeListSetDlg::onOk()
{
    const QString name = m_name->text().trimmed();
    QString refusal;
    if (name.isEmpty()) {
        refusal = tr("序列名称为空");
    } else if (name != m_exempt) {
        for (const TimeCodePreplansOrder__ &order : ZTimeCodeManager::instance()->timeCodePreplansOrders()) {
            if (order.name == name)
                refusal = tr("与其他时间码序列名称相同");
        }
    }
    if (refusal.isEmpty())
        return true;
    ZTipDlg::warning(this, tr("保存时间码序列"), refusal, ZTipDlg::Ok);
    return false;
}
