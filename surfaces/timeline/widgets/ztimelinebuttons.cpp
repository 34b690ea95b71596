#include "surfaces/timeline/widgets/ztimelinebuttons.h"

#include <QFile>
#include <QPainter>

#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace ztimelinebuttons {

QImage strip(const QString &resource, const QString &sign, const QColor &colour)
{
    const QString path = QStringLiteral(":/timeline/Resources/timeline/") + resource;
    if (QFile::exists(path)) {
        QImage picture(path);
        if (!picture.isNull())
            return picture;
    }
    constexpr int Side = 18;
    QImage image(Side * 4, Side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = painter.font();
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    const QColor frames[] = {QColor(0x66, 0x66, 0x66), colour, QColor(0x26, 0x87, 0xFE), QColor(0x63, 0xB0, 0xFF)};
    for (int i = 0; i < 4; ++i) {
        painter.setPen(frames[i]);
        painter.drawText(QRect(i * Side, 0, Side, Side), Qt::AlignCenter, sign);
    }
    return image;
}

void setImage(ZUILIB::ZToolButton *button, const QString &resource, const QString &sign)
{
    ZUILIB::setButtonImage(button, strip(resource, sign));
}

void setChecked(ZUILIB::ZToolButton *button, const QString &uncheckedResource, const QString &uncheckedSign,
                const QString &checkedResource, const QString &checkedSign)
{
    ZUILIB::setCheckedImages(button, strip(uncheckedResource, uncheckedSign), strip(checkedResource, checkedSign));
}

} // namespace ztimelinebuttons
