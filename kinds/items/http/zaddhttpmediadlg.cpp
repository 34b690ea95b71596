#include "kinds/items/http/zaddhttpmediadlg.h"

#include <QLabel>
#include <QLineEdit>

ZAddHttpMediaDlg::ZAddHttpMediaDlg(QWidget *parent) : ZDialogContentBase(parent)
{
    setFixedSize(375, 80);
    auto *caption = new QLabel(tr("请输入网络URL："), this);
    caption->setObjectName(QStringLiteral("label"));
    caption->setStyleSheet(QStringLiteral("color:rgb(255,255,255);"));
    caption->setGeometry(0, 0, 351, 16);
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("urlEdit"));
    m_address->setMinimumWidth(368);
    m_address->setGeometry(0, 27, 368, 22);
    auto *hint = new QLabel(tr("支持http、https、rtsp、rtmp等格式"), this);
    hint->setObjectName(QStringLiteral("hint"));
    hint->setStyleSheet(QStringLiteral("color:rgb(143,148,160);"));
    hint->setGeometry(0, 59, 341, 16);
}

void ZAddHttpMediaDlg::getParam(void *result)
{
    if (auto *address = static_cast<QString *>(result))
        *address = m_address->text().trimmed();
}
