#include "zfeedback.h"

ZFeedback::ZFeedback(QWidget *parent)
    : ZWebAddressPage(tr("问题反馈请访问："), parent)
{
}
