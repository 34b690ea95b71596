#include "zexternalkeyeditbase.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

ZExternalKeyEditBase::ZExternalKeyEditBase(const QString &kind, QWidget *parent)
    : ZDialogContentBase(parent)
    , m_table(new QTableWidget(0, 3, this))
    , m_note(new QLabel(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_note->setObjectName(QStringLiteral("label_note"));
    m_note->setText(tr("%1映射不可用：本程序尚无%1输入。").arg(kind));
    column->addWidget(m_note);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    m_table->setHorizontalHeaderLabels({tr(" 指令"), tr(" 模式"), tr(" 键值")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    column->addWidget(m_table);
    setFixedSize(675, 540);
}

void ZExternalKeyEditBase::fillActions(int tab)
{
    Q_UNUSED(tab)
    m_table->setRowCount(0);
}
