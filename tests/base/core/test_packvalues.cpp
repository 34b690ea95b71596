#include <gtest/gtest.h>

#include <QBitArray>
#include <QBrush>
#include <QColor>
#include <QDataStream>
#include <QDateTime>
#include <QEasingCurve>
#include <QFont>
#include <QImage>
#include <QJsonValue>
#include <QKeySequence>
#include <QLineF>
#include <QPalette>
#include <QPen>
#include <QPolygonF>
#include <QRegion>
#include <QTextCharFormat>
#include <QTimeZone>
#include <QTransform>
#include <QUrl>
#include <QUuid>
#include <functional>

#include "packtestsupport.h"
#include "base/core/zdatapack.h"

namespace {

// A value's own bytes (without the variant's type and null flag).
template <class T>
QByteArray packValuesRaw(const T &value)
{
    return packtest::streamBytes([&](QDataStream &s) { s << value; });
}

// The binary form of a pack named "p" with one attribute "v" of the type whose bytes are given.
QByteArray packValuesPack(int typeId, const QByteArray &raw)
{
    return packtest::streamBytes([&](QDataStream &s) {
        s << quint64(1) << QStringLiteral("v") << quint32(typeId) << qint8(0);
        s.writeRawData(raw.constData(), raw.size());
        s << quint64(0) << quint32(0) << QStringLiteral("p");
    });
}

void packValuesPut32(QByteArray &bytes, int offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char(value >> (24 - 8 * i));
}

quint32 packValuesGet32(const QByteArray &bytes, int offset)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | quint8(bytes.at(offset + i));
    return value;
}

// Offsets inside a pen's bytes: style, cosmetic flag, width, then a solid brush (style, colour,
// transform) and the miter limit come before the dash count.
constexpr int kPenDashCount = 2 + 1 + 8 + (1 + 11 + 72) + 8;
// Inside a gradient brush: style, colour, then type and three modes before the stop count.
constexpr int kBrushStopCount = 1 + 11 + 16;

} // namespace

TEST(PackValues, DeclaredCountsBeyondTheDataAreRefusedBeforeAnyReader)
{
    QPen dashed(QBrush(Qt::red), 2.0, Qt::CustomDashLine);
    dashed.setDashPattern({1, 2});
    QByteArray pen = packValuesRaw(dashed);
    ASSERT_EQ(packValuesGet32(pen, kPenDashCount), 2u);

    QLinearGradient linear(0, 0, 1, 1);
    linear.setColorAt(0, Qt::red);
    linear.setColorAt(1, Qt::blue);
    QByteArray brush = packValuesRaw(QBrush(linear));
    ASSERT_EQ(packValuesGet32(brush, kBrushStopCount), 2u);

    QByteArray penWithGradient = packValuesRaw(QPen(QBrush(linear), 1.0));

    // A region's byte array: length, form (10 = rectangles), count, rectangles
    QByteArray region = packValuesRaw(QRegion(QRect(1, 2, 3, 4)) + QRegion(QRect(10, 10, 5, 5)));
    ASSERT_EQ(packValuesGet32(region, 8), 2u);

    struct Case
    {
        const char *what;
        int typeId;
        QByteArray raw;
        int offset;
        quint32 count;
        const char *logged;
    } cases[] = {
        {"pen with 2^31 dashes", QMetaType::QPen, pen, kPenDashCount, 0x80000000u, "dash pattern"},
        {"pen with 2^32-1 dashes", QMetaType::QPen, pen, kPenDashCount, 0xFFFFFFFFu, "dash pattern"},
        {"gradient of 2^31 stops", QMetaType::QBrush, brush, kBrushStopCount, 0x80000000u, "gradient"},
        {"pen whose gradient has 2^28 stops", QMetaType::QPen, penWithGradient, 2 + 1 + 8 + kBrushStopCount,
         0x10000000u, "gradient"},
        {"region of 2^28 rectangles", QMetaType::QRegion, region, 8, 0x10000000u, "region"},
        {"region byte array longer than the data", QMetaType::QRegion, region, 0, 0x7FFFFFF0u, ""},
        {"polygon of 2^30 points", QMetaType::QPolygonF, packValuesRaw(QPolygonF(QVector<QPointF>{QPointF(1, 2)})), 0, 0x40000000u,
         "cannot hold"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray raw = c.raw;
        packValuesPut32(raw, c.offset, c.count);
        const QByteArray bytes = packValuesPack(c.typeId, raw);
        EXPECT_LT(bytes.size(), 400);
        packtest::WarningLog log;
        bool ok = true;
        const ZDataPack pack = ZDataPack::fromByteArray(bytes, &ok);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(pack.contains("v"));
        EXPECT_TRUE(log.contains(QString::fromLatin1(c.logged))) << qPrintable(log.all());
    }
}

TEST(PackValues, ValuesOfQtTypesRoundTrip)
{
    QPen pen(QBrush(QColor(1, 2, 3, 4)), 2.5, Qt::CustomDashLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setDashPattern({1, 2, 3, 4});
    pen.setDashOffset(0.5);
    QRadialGradient radial(QPointF(1, 2), 3, QPointF(1.5, 2.5));
    radial.setColorAt(0, Qt::red);
    radial.setColorAt(0.5, Qt::green);
    // A focal point outside the circle, which Qt's reader would move inside
    QRadialGradient radialFar(QPointF(1, 2), 3, QPointF(40, -50), 0);
    radialFar.setColorAt(0.5, Qt::blue);
    QConicalGradient conical(QPointF(4, 5), 30);
    conical.setColorAt(1, Qt::blue);
    QRegion region = QRegion(QRect(0, 0, 10, 10)) + QRegion(QRect(20, 5, 10, 10)) + QRegion(QRect(3, 30, 4, 4));
    QEasingCurve bounce(QEasingCurve::OutBounce);
    bounce.setAmplitude(0.7);
    QFont font(QStringLiteral("Liberation Sans"), 17);
    font.setBold(true);

    ZDataPack pack;
    const QList<QPair<QString, QVariant>> values = {
        {"pen", pen},
        {"radial", QBrush(radial)},
        {"radialFar", QBrush(radialFar)},
        {"penRadialFar", QPen(QBrush(radialFar), 1.5)},
        {"conical", QBrush(conical)},
        {"pattern", QBrush(Qt::green, Qt::Dense3Pattern)},
        {"colour", QColor::fromHsv(100, 50, 200, 9)},
        {"region", region},
        {"emptyRegion", QRegion()},
        {"easing", bounce},
        {"polygon", QPolygonF(QVector<QPointF>{QPointF(0.5, 1), QPointF(2, 3)})},
        {"font", font},
        {"transform", QTransform().rotate(30).scale(2, 3)},
        {"keys", QKeySequence(QStringLiteral("Ctrl+Shift+P"))},
        {"line", QLineF(1, 2, 3, 4)},
        {"bits", QBitArray(13, true)},
        {"url", QUrl(QStringLiteral("https://example.org/a?b=c"))},
        {"uuid", QUuid::createUuid()},
        {"utc", QDateTime(QDate(2024, 2, 9), QTime(20, 0), Qt::UTC)},
        {"offset", QDateTime(QDate(2024, 2, 9), QTime(20, 0), Qt::OffsetFromUTC, 3600)},
        {"zoned", QDateTime(QDate(2024, 7, 1), QTime(8, 30), QTimeZone("Europe/Paris"))},
        {"local", QDateTime(QDate(2024, 7, 1), QTime(8, 30))},
        {"float", QVariant(1.5f)},
        {"long", QVariant(qlonglong(-5))},
    };
    for (const auto &value : values)
        pack.setValue(value.first, value.second);
    packtest::WarningLog log;
    bool ok = false;
    const ZDataPack back = ZDataPack::fromByteArray(pack.toByteArray(), &ok);
    EXPECT_TRUE(ok) << qPrintable(log.all());
    for (const auto &value : values) {
        SCOPED_TRACE(qPrintable(value.first));
        EXPECT_EQ(back.value(value.first).userType(), value.second.userType());
        EXPECT_EQ(back.value(value.first), value.second);
    }
}

TEST(PackValues, TypesOutsideTheAllowListAreRefused)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QTextCharFormat format;
    format.setFontPointSize(12);
    const struct
    {
        const char *what;
        QVariant value;
    } cases[] = {
        {"picture", image},
        {"text format", QVariant::fromValue<QTextFormat>(format)},
        {"palette", QPalette(Qt::red)},
        {"JSON", QJsonValue(3)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ZDataPack pack;
        pack.setValue("a", 1);
        pack.setValue("v", c.value);
        packtest::WarningLog log;
        bool ok = true;
        const ZDataPack back = ZDataPack::fromByteArray(pack.toByteArray(), &ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(back.value("a").toInt(), 1);
        EXPECT_FALSE(back.contains("v"));
        EXPECT_TRUE(log.contains(QStringLiteral("are not read"))) << qPrintable(log.all());
    }
}

TEST(PackValues, UnsafeFieldsInsideQtValuesAreRefused)
{
    QByteArray easing = packValuesRaw(QEasingCurve(QEasingCurve::InOutQuad));
    // type (1 byte), then the 64-bit function address Qt would call
    QByteArray withFunction = easing;
    withFunction[8] = char(0x41);

    QLinearGradient linear(0, 0, 1, 1);
    QBrush texture(QImage(2, 2, QImage::Format_RGB32));

    QByteArray zoned = packValuesRaw(QDateTime(QDate(2024, 7, 1), QTime(8, 30), QTimeZone("Europe/Paris")));
    const QByteArray escaping = packtest::streamBytes([](QDataStream &s) {
        s << QDate(2024, 7, 1) << QTime(8, 30) << qint8(Qt::TimeZone) << QStringLiteral("../../../../dev/zero");
    });
    ASSERT_EQ(zoned.left(13), escaping.left(13));

    // A stop at "not a number" (Qt keeps it, and its place among the stops changes on every reading)
    QLinearGradient twoStops(0, 0, 1, 1);
    twoStops.setColorAt(0.25, Qt::red);
    twoStops.setColorAt(0.75, Qt::blue);
    QByteArray nanStop = packValuesRaw(QBrush(twoStops));
    for (int i = 0; i < 8; ++i)
        nanStop[kBrushStopCount + 4 + i] = char(i < 2 ? 0xFF : 0);

    // A gradient's spread, coordinate mode and interpolation beyond their enumerations
    QByteArray modes = packValuesRaw(QBrush(twoStops));
    QByteArray spread = modes, coordinates = modes, interpolation = modes;
    packValuesPut32(spread, kBrushStopCount - 12, 0x01000000u);
    packValuesPut32(coordinates, kBrushStopCount - 8, 9);
    packValuesPut32(interpolation, kBrushStopCount - 4, 2);

    // A region built by operations: the union of two nested regions
    const QByteArray nestedRegion = packtest::streamBytes([](QDataStream &s) {
        const QByteArray inner = packtest::streamBytes([](QDataStream &t) { t << qint32(6) << qint32(0) << qint32(0); });
        s << inner;
    });

    const struct
    {
        const char *what;
        int typeId;
        QByteArray raw;
        const char *logged;
    } cases[] = {
        {"easing curve naming a function", QMetaType::QEasingCurve, withFunction, "function address"},
        {"easing curve of an unknown type", QMetaType::QEasingCurve,
         QByteArray(1, char(200)) + easing.mid(1), "easing curve of type"},
        {"texture brush", QMetaType::QBrush, packValuesRaw(texture), "texture brush"},
        {"pen with a texture brush", QMetaType::QPen, packValuesRaw(QPen(texture, 1)), "texture brush"},
        {"brush of an unknown style", QMetaType::QBrush, QByteArray(1, char(99)) + packValuesRaw(QBrush()).mid(1),
         "unknown style"},
        {"colour of an unknown kind", QMetaType::QColor, QByteArray(1, char(9)) + packValuesRaw(QColor(Qt::red)).mid(1),
         "unknown kind"},
        {"zone name leaving the zone folder", QMetaType::QDateTime, escaping, "unknown zone"},
        {"date and time of an unknown kind", QMetaType::QDateTime, zoned.left(12) + QByteArray(1, char(11)), "unknown kind"},
        {"region of nested operations", QMetaType::QRegion, nestedRegion, "region in form 6"},
        {"gradient stop without a position", QMetaType::QBrush, nanStop, "without a position"},
        {"gradient of an unknown spread", QMetaType::QBrush, spread, "unknown spread"},
        {"gradient of an unknown coordinate mode", QMetaType::QBrush, coordinates, "unknown coordinate mode"},
        {"gradient of an unknown interpolation", QMetaType::QBrush, interpolation, "unknown interpolation"},
        {"pen whose gradient has an unknown spread", QMetaType::QPen, packValuesRaw(QPen(QBrush(twoStops), 1)).left(11)
         + spread + packValuesRaw(QPen(QBrush(twoStops), 1)).mid(11 + modes.size()), "unknown spread"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        packtest::WarningLog log;
        bool ok = true;
        const ZDataPack pack = ZDataPack::fromByteArray(packValuesPack(c.typeId, c.raw), &ok);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(pack.contains("v"));
        EXPECT_TRUE(log.contains(QString::fromLatin1(c.logged))) << qPrintable(log.all());
    }
}

// A date and time in a zone named as Qt names the system's own zone ("Etc/UTC", "UTC", or no name
// at all, which Qt reads as the system's zone and writes again by that zone's name) reads, and what
// is written of it reads back to the same bytes; names that leave the zone folder are refused
TEST(PackValues, DatesInTheSystemsZoneNamesReadAndWriteBackTheSame)
{
    const auto raw = [](const QString &zone) {
        return packtest::streamBytes([&](QDataStream &s) {
            s << QDate(2024, 7, 1) << QTime(8, 30) << qint8(Qt::TimeZone) << zone;
        });
    };
    for (const char *zone : {"Etc/UTC", "UTC", "", "Europe/Paris", "America/Argentina/Buenos_Aires", "Etc/GMT+5"}) {
        SCOPED_TRACE(zone);
        bool ok = false;
        const ZDataPack pack = ZDataPack::fromByteArray(packValuesPack(QMetaType::QDateTime, raw(QString::fromLatin1(zone))), &ok);
        ASSERT_TRUE(ok);
        const QByteArray written = pack.toByteArray();
        const ZDataPack back = ZDataPack::fromByteArray(written, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(back.toByteArray(), written);
        EXPECT_EQ(back.value("v").toDateTime(), pack.value("v").toDateTime());
    }
    for (const char *zone : {"Europe/../../etc/passwd", "/etc/localtime", "Europe//Paris", "Europe/Paris ", "..", "Etc/UTC/"}) {
        SCOPED_TRACE(zone);
        packtest::WarningLog log;
        bool ok = true;
        ZDataPack::fromByteArray(packValuesPack(QMetaType::QDateTime, raw(QString::fromLatin1(zone))), &ok);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(log.contains(QStringLiteral("unknown zone"))) << qPrintable(log.all());
    }
}

TEST(PackValues, EveryTruncationOfQtValuesIsRefused)
{
    QPen pen(QBrush(QRadialGradient(QPointF(1, 2), 3)), 2.0, Qt::CustomDashLine);
    pen.setDashPattern({1, 2, 3, 4});
    ZDataPack pack;
    pack.setValue("pen", pen);
    pack.setValue("region", QRegion(QRect(0, 0, 3, 3)) + QRegion(QRect(5, 5, 3, 3)));
    pack.setValue("easing", QEasingCurve(QEasingCurve::OutElastic));
    pack.setValue("zoned", QDateTime(QDate(2024, 7, 1), QTime(8, 30), QTimeZone("Asia/Shanghai")));
    const QByteArray bytes = pack.toByteArray();
    packtest::WarningLog log;
    for (int cut = 0; cut < bytes.size(); ++cut) {
        bool ok = true;
        ZDataPack::fromByteArray(bytes.left(cut), &ok);
        EXPECT_FALSE(ok) << "cut at " << cut;
    }
    bool ok = false;
    const ZDataPack whole = ZDataPack::fromByteArray(bytes, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(whole.value("pen").value<QPen>(), pen);
}
