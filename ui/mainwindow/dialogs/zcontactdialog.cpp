#include "zcontactdialog.h"

ZContactDialog::ZContactDialog(QWidget *parent)
    : ZWebAddressPage(tr("联系我们请访问："), parent)
{
}
