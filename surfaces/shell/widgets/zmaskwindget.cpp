#include "surfaces/shell/widgets/zmaskwindget.h"

#include <QPixmap>

ZMaskWindget::ZMaskWindget(QWidget *parent)
    : QLabel(parent)
{
    setStyleSheet(QStringLiteral("QLabel{ background-color: rgba(255, 255, 255, 0%); }"));
    setPixmap(QPixmap(QStringLiteral(":/mediaitem/Resources/mediaItem/medialib_mask_background.png")));
}

void ZMaskWindget::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    repaint();
}

void ZMaskWindget::hide()
{
    setVisible(false);
}
