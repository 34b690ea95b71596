#include "streamcastdlg.h"

#include <QFormLayout>
#include <QLineEdit>

#include "zsourcesizefields.h"

StreamcastDlg::StreamcastDlg(QWidget *parent) : ZDialogContentBase(parent)
{
    auto *form = new QFormLayout(this);
    m_netName = new QLineEdit(this);
    m_uiName = new QLineEdit(this);
    m_address = new QLineEdit(this);
    m_size = new ZSourceSizeFields(this);
    form->addRow(tr("网络名称:"), m_netName);
    form->addRow(tr("显示名称:"), m_uiName);
    form->addRow(tr("地址:"), m_address);
    form->addRow(tr("尺寸:"), m_size);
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
    source->_iWidth = m_size->sourceWidth();
    source->_iHeight = m_size->sourceHeight();
}
