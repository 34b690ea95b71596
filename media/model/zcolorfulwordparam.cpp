#include "zcolorfulwordparam.h"

#include <QCoreApplication>

namespace ColorfulWord {

ZColorfulWordParam::ZColorfulWordParam()
    : font(QCoreApplication::translate("ColorfulWord", "方正舒体"), 70),
      outlinePen(QBrush(QColor(255, 255, 255, 60)), 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin),
      text(QCoreApplication::translate("ColorfulWord", "请输入内容"))
{
}

QString ZColorfulWordParam::derivedName() const
{
    QString name = text.left(20);
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return name;
}

QDataStream &operator<<(QDataStream &stream, const ZColorfulWordParam &param)
{
    stream << qint32(param.alignment) << qint32(param.animationIndex) << qint32(param.switchDuration)
           << param.backgroundColor << param.textureImage << param.brush << param.brush << param.font << param.outline
           << param.outlinePen << param.shadowRadius << param.shadowColor << param.shadow << param.shadowOffsetX
           << param.shadowOffsetY << param.size << qint32(param.holdDuration) << param.text << param.underline
           << param.scroll << qint32(param.scrollOffset) << qint32(param.scrollStep) << qint32(param.scrollGap);
    return stream;
}

QDataStream &operator>>(QDataStream &stream, ZColorfulWordParam &param)
{
    qint32 alignment = 0, animation = 0, switchDuration = 0, hold = 0, offset = 0, step = 0, gap = 0;
    stream >> alignment >> animation >> switchDuration >> param.backgroundColor >> param.textureImage >> param.brush
        >> param.brush >> param.font >> param.outline >> param.outlinePen >> param.shadowRadius >> param.shadowColor
        >> param.shadow >> param.shadowOffsetX >> param.shadowOffsetY >> param.size >> hold >> param.text
        >> param.underline >> param.scroll >> offset >> step >> gap;
    param.alignment = alignment;
    param.animationIndex = animation;
    param.switchDuration = switchDuration;
    param.holdDuration = hold;
    param.scrollOffset = offset;
    param.scrollStep = step;
    param.scrollGap = gap;
    return stream;
}

} // namespace ColorfulWord
