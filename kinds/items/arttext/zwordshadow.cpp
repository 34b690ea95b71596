#include "kinds/items/arttext/zwordshadow.h"

#include <QPainter>

namespace ColorfulWord {

void drawShadow(QPainter *painter, const QImage &picture, const QPoint &offset, double radius, const QColor &color)
{
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return;
    QImage work(picture.size(), QImage::Format_ARGB32_Premultiplied);
    work.setDevicePixelRatio(picture.devicePixelRatio());
    work.fill(Qt::transparent);
    {
        QPainter onWork(&work);
        onWork.setCompositionMode(QPainter::CompositionMode_Source);
        onWork.drawImage(offset, picture);
    }
    QImage blurred(picture.size(), QImage::Format_ARGB32_Premultiplied);
    blurred.setDevicePixelRatio(picture.devicePixelRatio());
    blurred.fill(Qt::transparent);
    {
        QPainter onBlurred(&blurred);
        qt_blurImage(&onBlurred, work, radius, false, true);
    }
    {
        QPainter tint(&blurred);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(blurred.rect(), color);
    }
    painter->drawImage(0, 0, blurred);
    painter->drawImage(0, 0, picture);
}

} // namespace ColorfulWord
