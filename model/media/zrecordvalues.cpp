#include "model/media/zrecordvalues.h"

#include "base/core/zpacktextforms.h"

namespace {
const QString dateTimePattern = QStringLiteral("yyyy-MM-dd hh:mm:ss");
const QString timePattern = QStringLiteral("hh:mm:ss");
} // namespace

QString ZRecordValues::colorText(const QColor &colour)
{
    if (!colour.isValid())
        return QStringLiteral("0,0,0,255");
    return ZPackTextForms::colorToText(colour);
}

QString ZRecordValues::fontText(const QFont &font)
{
    return ZPackTextForms::streamedToText(font);
}

QString ZRecordValues::dateTimeText(const QDateTime &moment)
{
    return moment.toString(dateTimePattern);
}

QString ZRecordValues::timeText(const QTime &time)
{
    return time.toString(timePattern);
}

QVariant ZRecordValues::raw(const char *key) const
{
    return m_pack.value(QString::fromLatin1(key));
}

bool ZRecordValues::flag(const char *key) const
{
    return raw(key).toBool();
}

int ZRecordValues::integer(const char *key) const
{
    return raw(key).toInt();
}

qint64 ZRecordValues::integer64(const char *key) const
{
    return raw(key).toLongLong();
}

QString ZRecordValues::text(const char *key) const
{
    return raw(key).toString();
}

QColor ZRecordValues::color(const char *key) const
{
    return ZPackTextForms::colorFromText(text(key));
}

QFont ZRecordValues::font(const char *key) const
{
    QFont font;
    if (!ZPackTextForms::streamedFromText(text(key), font))
        return QFont();
    return font;
}

QDateTime ZRecordValues::dateTime(const char *key) const
{
    return QDateTime::fromString(text(key), dateTimePattern);
}

QTime ZRecordValues::time(const char *key) const
{
    return QTime::fromString(text(key), timePattern);
}

void ZRecordValues::appendLook(ZDataPack::ValueMap &values, const QFont &font, const QColor &colour,
                               const QColor &background, int width, int height, bool multiLine)
{
    values.insert(QStringLiteral("font"), fontText(font));
    values.insert(QStringLiteral("_color"), colorText(colour));
    values.insert(QStringLiteral("_bkgColor"), colorText(background));
    values.insert(QStringLiteral("_iWidth"), width);
    values.insert(QStringLiteral("_iHeight"), height);
    values.insert(QStringLiteral("_bMultiLine"), multiLine);
}

void ZRecordValues::readLook(QFont &font, QColor &colour, QColor &background, int &width, int &height,
                             bool &multiLine) const
{
    font = this->font("font");
    colour = color("_color");
    background = color("_bkgColor");
    width = integer("_iWidth");
    height = integer("_iHeight");
    multiLine = flag("_bMultiLine");
}
