#include "kinds/items/arttext/zcolorfulwordparam.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QTransform>

#include "base/core/zlogmsgmanage.h"
#include "base/core/zpicturelimits.h"
#include "base/core/zqtvaluereader.h"
#include "base/core/zstreamlimits.h"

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

QSize ZColorfulWordParam::boundedSize(const QSize &size)
{
    return QSize(qBound(1, size.width(), 3840), qBound(1, size.height(), 2160));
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

namespace {

// A brush in Qt's stream form. A texture brush (style, colour, picture, transform) has its picture
// read within the picture limits: one beyond them leaves the brush as it was and sets *refused;
// the bounded value reader takes any other brush. False when the brush does not read.
bool readBrush(QDataStream &stream, QBrush &brush, bool *refused)
{
    QIODevice *device = stream.device();
    char style = 0;
    if (stream.status() != QDataStream::Ok || !device || device->peek(&style, 1) != 1
        || quint8(style) != quint8(Qt::TexturePattern))
        return ZQtValueReader::read(stream, QMetaType::QBrush, &brush);
    quint8 styleByte = 0;
    stream >> styleByte;
    QColor colour;
    if (!ZQtValueReader::read(stream, QMetaType::QColor, &colour))
        return false;
    QImage texture;
    const ZPictureLimits::Outcome outcome = ZPictureLimits::readStream(stream, texture);
    if (outcome == ZPictureLimits::Damaged)
        return false;
    QTransform transform;
    stream >> transform;
    if (stream.status() != QDataStream::Ok)
        return false;
    if (outcome == ZPictureLimits::Refused) {
        *refused = true;
        return true;
    }
    if (texture.isNull())
        return true;
    brush = QBrush(texture);
    brush.setTransform(transform);
    return true;
}

QDataStream &readFields(QDataStream &stream, ZColorfulWordParam &param, bool *textureRefused)
{
    qint32 alignment = 0, animation = 0, switchDuration = 0, hold = 0, offset = 0, step = 0, gap = 0;
    stream >> alignment >> animation >> switchDuration >> param.backgroundColor;
    bool refused = ZPictureLimits::readStream(stream, param.textureImage) == ZPictureLimits::Refused;
    // The brush is written twice; both land in the one field
    for (int i = 0; i < 2; ++i) {
        if (!readBrush(stream, param.brush, &refused))
            param.brush = QBrush();
    }
    if (textureRefused)
        *textureRefused = refused;
    stream >> param.font >> param.outline;
    if (!ZQtValueReader::read(stream, QMetaType::QPen, &param.outlinePen))
        param.outlinePen = QPen();
    stream >> param.shadowRadius >> param.shadowColor >> param.shadow >> param.shadowOffsetX >> param.shadowOffsetY
        >> param.size >> hold;
    if (stream.status() == QDataStream::Ok)
        ZStreamLimits::readString(stream, param.text);
    else
        param.text.clear();
    stream >> param.underline >> param.scroll >> offset >> step >> gap;
    param.alignment = alignment;
    param.animationIndex = animation;
    param.switchDuration = switchDuration;
    param.holdDuration = hold;
    param.scrollOffset = offset;
    param.scrollStep = step;
    param.scrollGap = gap;
    return stream;
}

} // namespace

QDataStream &operator>>(QDataStream &stream, ZColorfulWordParam &param)
{
    return readFields(stream, param, nullptr);
}

bool readParam(QDataStream &stream, ZColorfulWordParam &param, bool *textureRefused)
{
    ZColorfulWordParam read;
    readFields(stream, read, textureRefused);
    if (stream.status() != QDataStream::Ok)
        return false;
    read.scrollImage = param.scrollImage;
    param = read;
    return true;
}

void logRefusedTexture(const ZColorfulWordParam &param)
{
    ZLogMsgManage::instance()->warning(
        2, QCoreApplication::translate("ColorfulWord", "艺术字“%1”的纹理图片过大（每边至多 %2 像素，共至多 %3 像素），已不使用")
               .arg(param.derivedName())
               .arg(ZPictureLimits::MaxSide)
               .arg(ZPictureLimits::MaxPixels));
}

} // namespace ColorfulWord
