#include "zpositivetime.h"

#include <QLineEdit>
#include <QVBoxLayout>

ZPositiveTime::ZPositiveTime(int form, QWidget *parent) : ZRecordContent(parent), m_form(form), m_name(new QLineEdit(this))
{
    auto *column = new QVBoxLayout(this);
    column->addWidget(m_name);
    column->addStretch();
    setFixedSize(360, 120);
}

void ZPositiveTime::recordLoaded()
{
    m_name->setText(m_record.name);
}

void ZPositiveTime::recordWanted()
{
    m_record.name = m_name->text();
    m_record._bCountDown = m_form == 1;
}
