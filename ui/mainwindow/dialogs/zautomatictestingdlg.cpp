#include "zautomatictestingdlg.h"

#include <QLabel>
#include <QVBoxLayout>

ZAutomaticTestingDlg::ZAutomaticTestingDlg(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->addWidget(new QLabel(tr("自动化测试尚未提供"), this));
    resize(400, 200);
}
