#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include "platform/zorvaneres/zorvaneres.h"
#include "base/core/zutility.h"

TEST(TextHelpers, FormatDuration)
{
    struct Case { qint64 ms; const char *text; };
    const Case cases[] = {
        {0, "00:00:00"},
        {999, "00:00:00"},
        {3723000, "01:02:03"},
        {360000000, "100:00:00"},
        {59999, "00:00:59"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatDurationMs(c.ms), QLatin1String(c.text)) << c.ms;
}

TEST(TextHelpers, FormatByteSize)
{
    struct Case { qint64 n; const char *text; };
    const Case cases[] = {
        {0, "0Bytes"},
        {1023, "1023Bytes"},
        {1024, "1.00KB"},
        {1536, "1.50KB"},
        {1048576, "1.00M"},
        {5 * 1048576 + 524288, "5.50M"},
        {1073741824, "1.00G"},
        {1099511627775LL, "1024.00G"},
        {1099511627776LL, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatByteSize(c.n), QLatin1String(c.text)) << c.n;
    EXPECT_EQ(formatByteSize(-1), QString::fromUtf8("未知"));
}

TEST(TextHelpers, Truncation)
{
    EXPECT_EQ(truncateText(QStringLiteral("abcdef"), 6), QStringLiteral("abcdef"));
    EXPECT_EQ(truncateText(QStringLiteral("abcdef"), 3), QStringLiteral("abc..."));
    EXPECT_EQ(truncateText(QStringLiteral("abc"), -2), QStringLiteral("..."));

    const QString chinese = QString::fromUtf8("节目一");  // 6 bytes in GB18030
    EXPECT_EQ(truncateTextBytes(chinese, 6), chinese);
    EXPECT_EQ(truncateTextBytes(chinese, 4), QString::fromUtf8("节目..."));
    // A cut through a two-byte character leaves a replacement character
    const QString cut = truncateTextBytes(chinese, 3);
    EXPECT_TRUE(cut.startsWith(QString::fromUtf8("节")));
    EXPECT_TRUE(cut.endsWith(QStringLiteral("...")));
    EXPECT_EQ(cut, QString::fromUtf8("节") + QChar(QChar::ReplacementCharacter) + QStringLiteral("..."));
    EXPECT_EQ(fromWideText(L"宽字符"), QString::fromUtf8("宽字符"));
    EXPECT_EQ(fromWideText(nullptr), QString());
}

TEST(TextHelpers, ElisionKeepsTheExtension)
{
    QFont font(QStringLiteral("Liberation Sans"), 10);
    QFontMetrics metrics(font);
    const QString name = QStringLiteral("a_very_long_recording_of_the_opening_night.mp4");
    EXPECT_EQ(elideText(name, font, 10000), name);
    const int width = metrics.horizontalAdvance(name) / 2;
    const QString elided = elideFileName(name, font, width);
    EXPECT_TRUE(elided.endsWith(QStringLiteral(".mp4")));
    EXPECT_LT(elided.size(), name.size());
    EXPECT_LE(metrics.horizontalAdvance(elided), width + 1);
    EXPECT_EQ(elideFileName(QStringLiteral("short.mp4"), font, 10000), QStringLiteral("short.mp4"));
    EXPECT_LE(metrics.horizontalAdvance(elideText(name, font, width)), width);
}

TEST(ColourHelpers, ArgbRoundTripAndOpaque)
{
    const QColor c = colorFromArgb(0x80112233u);
    EXPECT_EQ(c.alpha(), 0x80);
    EXPECT_EQ(c.red(), 0x11);
    EXPECT_EQ(c.green(), 0x22);
    EXPECT_EQ(c.blue(), 0x33);
    EXPECT_EQ(colorToArgb(c), 0x80112233u);
    EXPECT_EQ(opaqueRgb(0x11, 0x22, 0x33), 0xFF112233u);
    // Inputs are not masked: an overflowing green spills into red
    EXPECT_EQ(opaqueRgb(0, 0x100, 0), 0xFF010000u);
}

TEST(SizeHelpers, FitSizeKeepRatio)
{
    struct Case { int w, h; float ratio; int outW, outH; float ratioAfter; };
    const Case cases[] = {
        {720, 576, 16.0f / 15.0f, 720, 540, 4.0f / 3.0f},
        {1920, 1080, 1.0f, 1920, 1080, 1.0f},
        {720, 576, 1.000001f, 720, 576, 1.000001f},
        {720, 480, 0.9f, 648, 480, 1.35f},
    };
    for (const Case &c : cases) {
        float ratio = c.ratio;
        int w = -1, h = -1;
        fitSizeKeepRatio(c.w, c.h, ratio, w, h);
        EXPECT_EQ(w, c.outW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.outH) << c.w << "x" << c.h;
        EXPECT_NEAR(ratio, c.ratioAfter, 1e-4);
    }
    float ratio = 2.0f;
    int w = -1, h = -1;
    fitSizeKeepRatio(0, 0, ratio, w, h); // an empty frame gives an empty size, no division by zero
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST(SizeHelpers, FitSizeCenteredAndCenteredRect)
{
    int x = -1, y = -1;
    fitSizeCentered(1920, 1080, 4, 3, x, y);
    EXPECT_EQ(x, 240);
    EXPECT_EQ(y, 0);
    fitSizeCentered(1000, 1000, 16, 9, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, (1000 - 562) / 2);
    fitSizeCentered(100, 100, 16, 0, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    const QRect r = centeredRect(QRect(0, 0, 101, 40), QSize(50, 60));
    EXPECT_EQ(r, QRect(25, 0, 51, 40));
}

TEST(GeometryHelpers, RotationDistancesAndFrames)
{
    const QPointF turned = rotatePoint(QPointF(2, 1), QPointF(1, 1), 90.0f);
    EXPECT_NEAR(turned.x(), 1.0, 1e-5);
    EXPECT_NEAR(turned.y(), 2.0, 1e-5);
    EXPECT_FLOAT_EQ(pointLength(3, 4), 5.0f);
    EXPECT_FLOAT_EQ(pointDistance(QPointF(0.9, 0), QPointF(3.95, 4.99)), 5.0f); // |3.05|->3, |4.99|->4
    EXPECT_DOUBLE_EQ(signedDistanceToLine(QPointF(0, 5), QLineF(0, 0, 10, 0)), -5.0);
    EXPECT_DOUBLE_EQ(signedDistanceToLine(QPointF(1, 1), QLineF(2, 2, 2, 2)), 0.0);

    // An upright frame gives coordinates relative to its first corner, also when rotated
    const std::array<QPointF, 4> upright{QPointF(10, 10), QPointF(110, 10), QPointF(10, 60), QPointF(110, 60)};
    const std::array<QPointF, 4> points{QPointF(13, 14), QPointF(10, 10), QPointF(110, 60), QPointF(60, 35)};
    const auto mapped = mapPointsToFrame(upright, points);
    EXPECT_NEAR(mapped[0].x(), 3, 1e-9);
    EXPECT_NEAR(mapped[0].y(), 4, 1e-9);
    EXPECT_NEAR(mapped[2].x(), 100, 1e-9);
    EXPECT_NEAR(mapped[2].y(), 50, 1e-9);

    std::array<QPointF, 4> rotated;
    std::array<QPointF, 4> rotatedPoints;
    for (int i = 0; i < 4; ++i) {
        rotated[i] = rotatePoint(upright[i], QPointF(10, 10), 30.0f);
        rotatedPoints[i] = rotatePoint(points[i], QPointF(10, 10), 30.0f);
    }
    const auto mappedRotated = mapPointsToFrame(rotated, rotatedPoints);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(mappedRotated[i].x(), mapped[i].x(), 1e-3);
        EXPECT_NEAR(mappedRotated[i].y(), mapped[i].y(), 1e-3);
    }
}

TEST(PictureHelpers, IconFromFourFrameStrip)
{
    QTemporaryDir dir;
    QImage strip(90, 10, QImage::Format_RGB32);
    const QRgb colours[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};
    for (int x = 0; x < 90; ++x)
        strip.setPixel(x, 0, x < 88 ? colours[x / 22] : qRgb(0, 0, 0));
    for (int y = 1; y < 10; ++y)
        for (int x = 0; x < 90; ++x)
            strip.setPixel(x, y, strip.pixel(x, 0));
    const QString path = dir.filePath(QStringLiteral("strip.png"));
    ASSERT_TRUE(strip.save(path));

    const QIcon icon = iconFromImageStrip(path);
    const QIcon::Mode modes[4] = {QIcon::Disabled, QIcon::Normal, QIcon::Active, QIcon::Selected};
    for (int i = 0; i < 4; ++i) {
        const QImage frame = icon.pixmap(QSize(22, 10), modes[i]).toImage();
        EXPECT_EQ(frame.width(), 22);
        EXPECT_EQ(frame.pixel(0, 0), colours[i]) << i;
        EXPECT_EQ(frame.pixel(21, 9), colours[i]) << i;
    }
    EXPECT_TRUE(iconFromImageStrip(dir.filePath(QStringLiteral("missing.png"))).isNull());
}

TEST(PictureHelpers, StyleSheetsFromResources)
{
    ZorvaneRes::init();
    EXPECT_FALSE(loadApplicationStyleSheet().isEmpty());
    EXPECT_FALSE(loadDialogStyleSheet().isEmpty());
    const StyleSheetTable &table = styleSheetTable();
    EXPECT_EQ(styleSheetPath(table, 0), QStringLiteral(":/Zorvane/Resources/qss_dlg_aio_demand_config.qss"));
    EXPECT_EQ(styleSheetPath(table, 7), QStringLiteral(":/Zorvane/Resources/"));

    QWidget widget;
    applyStyleSheet(table, 0, &widget);
    EXPECT_TRUE(widget.styleSheet().contains(QStringLiteral("aioDemandConfig")));
    applyStyleSheet(table, 7, &widget);
    EXPECT_TRUE(widget.styleSheet().isEmpty());
    applyStyleSheet(table, 0, nullptr);
    releaseStyleSheet(table, 0, &widget);
}

TEST(GeometryHelpers, PointRectRecord)
{
    const std::array<QPointF, 4> corners{QPointF(0.1, 0.2), QPointF(100.75, 0.2), QPointF(0.1, 50.9), QPointF(1e-7, -3)};
    const PointRect rect = pointRectFromPoints(corners);
    EXPECT_EQ(pointRectToPoints(rect), corners);
    EXPECT_EQ(rect.toString(), QStringLiteral("0.1,0.2,100.75,0.2,0.1,50.9,1e-07,-3"));
    // Every number reads back exactly
    const QStringList parts = rect.toString().split(QLatin1Char(','));
    ASSERT_EQ(parts.size(), 8);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(parts[2 * i].toDouble(), corners[size_t(i)].x());
        EXPECT_EQ(parts[2 * i + 1].toDouble(), corners[size_t(i)].y());
    }
    EXPECT_EQ(rect.intWidth(), 100);  // 100.65 cut
    EXPECT_EQ(rect.intHeight(), 50);  // 50.7 cut
    const PointRect flipped = pointRectFromPoints({QPointF(10, 10), QPointF(0.5, 10), QPointF(10, 0.5), QPointF(0, 0)});
    EXPECT_EQ(flipped.intWidth(), -9);
    EXPECT_EQ(flipped.intHeight(), -9);
}
