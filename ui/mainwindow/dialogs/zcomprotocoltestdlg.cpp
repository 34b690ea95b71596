#include "zcomprotocoltestdlg.h"

#include <QLabel>
#include <QVBoxLayout>

ZComProtocolTestDlg::ZComProtocolTestDlg(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->addWidget(new QLabel(tr("中控协议测试尚未提供"), this));
    resize(500, 300);
}
