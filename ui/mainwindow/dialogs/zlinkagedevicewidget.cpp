#include "zlinkagedevicewidget.h"

#include <QLabel>
#include <QVBoxLayout>

ZLinkageDeviceWidget::ZLinkageDeviceWidget(QWidget *parent)
    : QWidget(parent)
    , m_note(new QLabel(tr("设备联动不可用：本程序尚无可联动的设备。"), this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_note->setObjectName(QStringLiteral("label_note"));
    column->addWidget(m_note);
    setMinimumSize(420, 120);
}
