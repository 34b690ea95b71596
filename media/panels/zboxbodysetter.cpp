#include "zboxbodysetter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

ZBoxBodySetter::ZBoxBodySetter(QWidget *parent) : QWidget(parent), m_width(new QSpinBox(this)), m_height(new QSpinBox(this))
{
    auto *row = new QHBoxLayout(this);
    for (QSpinBox *box : {m_width, m_height})
        box->setRange(1, 16384);
    row->addWidget(m_width);
    row->addWidget(new QLabel(QStringLiteral("×"), this));
    row->addWidget(m_height);
    setRecord(m_record);
    resize(480, 200);
}

void ZBoxBodySetter::setRecord(const st_BoxBodyMediaStru &record)
{
    m_record = record;
    m_width->setValue(record.boxWidth);
    m_height->setValue(record.boxHeight);
}

st_BoxBodyMediaStru ZBoxBodySetter::record() const
{
    st_BoxBodyMediaStru record = m_record;
    record.boxWidth = m_width->value();
    record.boxHeight = m_height->value();
    return record;
}
