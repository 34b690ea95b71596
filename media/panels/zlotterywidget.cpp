#include "zlotterywidget.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "zlotterymediaitem.h"
#include "ztipdlg.h"

ZLotteryWidget::ZLotteryWidget(ZLotteryMediaItem *item, const LotteryData &data, QWidget *parent)
    : QWidget(parent), m_item(item), m_data(data), m_name(new QLineEdit(this))
{
    m_name->setText(data.name);
    auto *column = new QVBoxLayout(this);
    column->addWidget(m_name);
    column->addStretch();
    resize(480, 320);
}

bool ZLotteryWidget::checkName()
{
    if (!m_name->text().trimmed().isEmpty())
        return false;
    ZTipDlg::warning(this, tr("提示"), tr("名称不能为空!"), ZTipDlg::Ok);
    m_name->setFocus();
    return true;
}

LotteryData ZLotteryWidget::result() const
{
    LotteryData data = m_data;
    data.name = m_name->text();
    return data;
}
