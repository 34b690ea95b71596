#include "surfaces/mediapanels/zsourcesizefields.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

ZSourceSizeFields::ZSourceSizeFields(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_width = new QSpinBox(this);
    m_height = new QSpinBox(this);
    for (QSpinBox *box : {m_width, m_height})
        box->setRange(0, 16384);
    m_width->setValue(1920);
    m_height->setValue(1080);
    row->addWidget(m_width, 1);
    row->addWidget(new QLabel(QStringLiteral("×"), this));
    row->addWidget(m_height, 1);
}

int ZSourceSizeFields::sourceWidth() const
{
    return m_width->value();
}

int ZSourceSizeFields::sourceHeight() const
{
    return m_height->value();
}
