#include "streamcastdlg.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

StreamcastDlg::StreamcastDlg(QWidget *parent) : ZDialogContentBase(parent)
{
    auto *form = new QFormLayout(this);
    m_netName = new QLineEdit(this);
    m_uiName = new QLineEdit(this);
    m_address = new QLineEdit(this);
    m_width = new QSpinBox(this);
    m_height = new QSpinBox(this);
    for (QSpinBox *box : {m_width, m_height})
        box->setRange(0, 16384);
    m_width->setValue(1920);
    m_height->setValue(1080);
    form->addRow(tr("网络名称:"), m_netName);
    form->addRow(tr("显示名称:"), m_uiName);
    form->addRow(tr("地址:"), m_address);
    form->addRow(tr("宽:"), m_width);
    form->addRow(tr("高:"), m_height);
    setFixedSize(420, 180);
}

void StreamcastDlg::getParam(void *result)
{
    auto *source = static_cast<st_NDIConnectDataStru *>(result);
    if (!source)
        return;
    source->_netName = m_netName->text().trimmed();
    source->_uiName = m_uiName->text().trimmed();
    source->_IP = m_address->text().trimmed();
    source->_iWidth = m_width->value();
    source->_iHeight = m_height->value();
}
