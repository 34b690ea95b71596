#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QStringList>
#include <QVariant>

#include "base/core/zpackfieldreader.h"

namespace {

// What the general conversions give: a failed one is the type's zero value
int fieldReaderGeneralInt(const QVariant &v)
{
    bool ok = false;
    const int value = v.toInt(&ok);
    return ok ? value : 0;
}

qint64 fieldReaderGeneralLong(const QVariant &v)
{
    bool ok = false;
    const qint64 value = v.toLongLong(&ok);
    return ok ? value : 0;
}

// Each value read into fields holding a mark, and through toInt and toLongLong, as the general
// conversions read it
void fieldReaderExpectSameAsGeneral(const QVariant &v)
{
    const QString shown = v.toString();
    int intField = -77;
    ZPackFieldReader::convert(v, intField);
    EXPECT_EQ(intField, v.isValid() ? fieldReaderGeneralInt(v) : -77) << qPrintable(shown);
    qint64 longField = -77;
    ZPackFieldReader::convert(v, longField);
    EXPECT_EQ(longField, v.isValid() ? fieldReaderGeneralLong(v) : -77) << qPrintable(shown);
    EXPECT_EQ(ZPackFieldReader::toInt(v), v.toInt()) << qPrintable(shown);
    EXPECT_EQ(ZPackFieldReader::toLongLong(v), v.toLongLong()) << qPrintable(shown);
}

} // namespace

TEST(PackFieldReader, NumberTextsReadAsTheVariantsOwnConversionReadsThem)
{
    const QStringList texts = {
        QStringLiteral("0"), QStringLiteral("7"), QStringLiteral("-0"), QStringLiteral("-7"),
        QStringLiteral("007"), QStringLiteral("-007"), QStringLiteral("123456789"),
        QStringLiteral("-123456789"), QStringLiteral("999999999"), QStringLiteral("-999999999"),
        QStringLiteral("1234567890"), QStringLiteral("2147483647"), QStringLiteral("2147483648"),
        QStringLiteral("-2147483648"), QStringLiteral("-2147483649"), QStringLiteral("99999999999"),
        QStringLiteral("0000000001"), QStringLiteral(""), QStringLiteral("-"), QStringLiteral("--5"),
        QStringLiteral("+5"), QStringLiteral(" 5"), QStringLiteral("5 "), QStringLiteral("5x"),
        QStringLiteral("x5"), QStringLiteral("1.5"), QStringLiteral("1e3"), QStringLiteral("0x10"),
        QStringLiteral("1,000"), QStringLiteral("true"), QStringLiteral("abc"),
        QString::fromUtf8("\xd9\xa3"), QString::fromUtf8("\xef\xbc\x95"), QStringLiteral("5\n"),
        QStringLiteral("/"), QStringLiteral(":"),
    };
    for (const QString &text : texts)
        fieldReaderExpectSameAsGeneral(QVariant(text));
    QRandomGenerator random(20261229);
    for (int i = 0; i < 2000; ++i) {
        const qint64 number = qint64(random.generate64() >> (random.bounded(64)));
        const QString text = QString::number(random.bounded(2) ? number : -number);
        fieldReaderExpectSameAsGeneral(QVariant(text));
    }
}

TEST(PackFieldReader, ValuesOtherThanTextsTakeTheGeneralConversion)
{
    const QList<QVariant> values = {
        QVariant(), QVariant(42), QVariant(-42), QVariant(qint64(1) << 40), QVariant(3.75), QVariant(true),
        QVariant(QByteArray("123")), QVariant(QByteArray("abc")), QVariant(QChar(u'5')),
    };
    for (const QVariant &v : values)
        fieldReaderExpectSameAsGeneral(v);
}
