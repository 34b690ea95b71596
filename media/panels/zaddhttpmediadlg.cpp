#include "zaddhttpmediadlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

ZAddHttpMediaDlg::ZAddHttpMediaDlg(QWidget *parent) : ZDialogContentBase(parent)
{
    auto *row = new QHBoxLayout(this);
    row->addWidget(new QLabel(tr("地址:"), this));
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("addressEdit"));
    m_address->setPlaceholderText(QStringLiteral("rtsp://"));
    row->addWidget(m_address, 1);
    setFixedSize(420, 60);
}

void ZAddHttpMediaDlg::getParam(void *result)
{
    if (auto *address = static_cast<QString *>(result))
        *address = m_address->text();
}
