#include "base/core/zpacktextforms.h"

#include <QDataStream>
#include <QIODevice>
#include <QMetaType>

#include "base/core/st_colorstru.h"
#include "base/core/zqtvaluereader.h"

namespace ZPackTextForms {

QString colorToText(const QColor &colour)
{
    return st_ColorStru(colour).toString();
}

QColor colorFromText(const QString &text)
{
    return st_ColorStru::fromString(text).toColor();
}

QString fontToText(const QFont &font)
{
    return streamedToText(font);
}

QFont fontFromText(const QString &text)
{
    QFont font;
    streamedFromText(text, font);
    return font;
}

QString brushToText(const QBrush &brush)
{
    return streamedToText(brush);
}

QBrush brushFromText(const QString &text)
{
    const QByteArray bytes = QByteArray::fromBase64(text.toLocal8Bit());
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_5_12);
    // Project text: the brush's counts are checked before Qt's reader reserves for them
    QBrush brush;
    if (!ZQtValueReader::read(stream, QMetaType::QBrush, &brush))
        return QBrush();
    return brush;
}

} // namespace ZPackTextForms
