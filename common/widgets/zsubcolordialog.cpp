#include "zsubcolordialog.h"

#include <QDialogButtonBox>
#include <QPushButton>

namespace ZUILIB {

ZSubColorDialog::ZSubColorDialog(QWidget *parent)
    : QColorDialog(parent)
{
    setOptions(options() | QColorDialog::ShowAlphaChannel);
    setWindowTitle(tr("选择颜色"));
    if (auto *buttons = findChild<QDialogButtonBox *>()) {
        if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(tr("确定"));
        if (QPushButton *cancel = buttons->button(QDialogButtonBox::Cancel))
            cancel->setText(tr("取消"));
    }
}

void ZSubColorDialog::setColor(const QColor &color)
{
    m_startColor = color;
    setCurrentColor(color);
}

QColor ZSubColorDialog::selectedColor() const
{
    QColor color = currentColor();
    if (color.alpha() == 0 && m_startColor.alpha() == 0 && color != m_startColor)
        color.setAlpha(255);
    return color;
}

} // namespace ZUILIB
