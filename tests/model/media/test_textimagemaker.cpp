// Text pictures: measuring and rendering, strips, folded and scrolling frames.
#include <gtest/gtest.h>

#include <QImage>
#include <QVector>
#include <memory>

#include "base/core/zsafeobjectregistry.h"
#include "kinds/items/subtitle/zsubtitlemediaitem.h"
#include "model/media/ztextimagemaker.h"

namespace {

constexpr quint32 Blue = 0xff0000ffu;
constexpr quint32 Red = 0xffff0000u;

st_SubtitleMediaStru record(const QString &text, int pixelSize = 20)
{
    st_SubtitleMediaStru r;
    r.text = text;
    QFont font = r.font;
    font.setPixelSize(pixelSize);
    r.font = font;
    return r;
}

// Draws every piece as a solid block of the given colour.
ZTextImageMaker::Renderer solid(quint32 colour)
{
    return [colour](const QString &, const QRect &rect) {
        QImage image(rect.size(), QImage::Format_ARGB32);
        image.fill(colour);
        return image;
    };
}

quint32 at(const TextImageData &data, int x, int y)
{
    return data.pixels.get()[qint64(y) * data.size.width() + x];
}

TextImageData picture(const QSize &size)
{
    TextImageData data = TextImageData::allocate(size);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            data.pixels.get()[y * size.width() + x] = quint32(1000 * (y + 1) + x);
    return data;
}

} // namespace

TEST(TextImageMaker, StripSizes)
{
    struct Case
    {
        QSize size;
        int length;
        int mode;
        QSize expected;
    };
    const Case cases[] = {
        {{5000, 100}, 2048, 2, {2048, 300}}, {{100, 50}, 2048, 2, {100, 50}}, {{2048, 40}, 2048, 2, {2048, 40}},
        {{100, 5000}, 2048, 1, {300, 2048}}, {{100, 50}, 2048, 1, {100, 50}},  {{5000, 100}, 2048, 1, {5000, 100}},
        {{5000, 100}, 0, 2, {5000, 100}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZTextImageMaker::stripSize(c.size, c.length, c.mode), c.expected) << c.size.width() << "x"
                                                                                 << c.size.height() << " " << c.mode;
}

TEST(TextImageMaker, CuttingMovesSlicesAndLeavesThePaddingTransparent)
{
    // 5 x 2 in slices of width 2: three slices stacked, the last one half empty
    const TextImageData wide = picture({5, 2});
    const TextImageData vertical = ZTextImageMaker::cutStrips(wide.pixels.get(), wide.size, 2);
    ASSERT_EQ(vertical.size, QSize(2, 6));
    EXPECT_EQ(at(vertical, 0, 0), 1000u);
    EXPECT_EQ(at(vertical, 1, 1), 2001u);
    EXPECT_EQ(at(vertical, 0, 2), 1002u);
    EXPECT_EQ(at(vertical, 1, 3), 2003u);
    EXPECT_EQ(at(vertical, 0, 4), 1004u);
    EXPECT_EQ(at(vertical, 1, 4), 0u);
    EXPECT_EQ(at(vertical, 1, 5), 0u);

    // 2 x 5 in slices of height 2: three slices side by side
    const TextImageData tall = picture({2, 5});
    const TextImageData horizontal = ZTextImageMaker::cutStrips(tall.pixels.get(), tall.size, 2);
    ASSERT_EQ(horizontal.size, QSize(6, 2));
    EXPECT_EQ(at(horizontal, 0, 0), 1000u);
    EXPECT_EQ(at(horizontal, 3, 1), 4001u);
    EXPECT_EQ(at(horizontal, 4, 0), 5000u);
    EXPECT_EQ(at(horizontal, 5, 1), 0u);

    // No cut needed: a copy, also when one side equals the length (as the strip size says)
    for (const QSize &size : {QSize(2, 1), QSize(1, 2), QSize(2, 2)}) {
        const TextImageData small = picture(size);
        const TextImageData copy = ZTextImageMaker::cutStrips(small.pixels.get(), small.size, 2);
        ASSERT_EQ(copy.size, size);
        EXPECT_EQ(ZTextImageMaker::stripSize(size, 2, size.width() >= 2 ? 2 : 1), size);
        EXPECT_NE(copy.pixels.get(), small.pixels.get());
        EXPECT_EQ(at(copy, size.width() - 1, size.height() - 1), at(small, size.width() - 1, size.height() - 1));
    }
    EXPECT_EQ(ZTextImageMaker::cutStrips(wide.pixels.get(), wide.size, 0).size, wide.size);
}

TEST(TextImageMaker, CopyingClipsBothSidesAndKeepsPlaces)
{
    const TextImageData source = picture({4, 3});
    TextImageData target = TextImageData::allocate({5, 5});
    // Half off the left and top edges: only the lower right part lands, in its place
    ZTextImageMaker::copyRect(source.pixels.get(), source.size, QRect(0, 0, 4, 3), target.pixels.get(), target.size,
                              QPoint(-2, -1));
    EXPECT_EQ(at(target, 0, 0), 2002u);
    EXPECT_EQ(at(target, 1, 1), 3003u);
    EXPECT_EQ(at(target, 2, 0), 0u);
    // Off the right edge
    ZTextImageMaker::copyRect(source.pixels.get(), source.size, QRect(0, 0, 4, 3), target.pixels.get(), target.size,
                              QPoint(3, 2));
    EXPECT_EQ(at(target, 3, 2), 1000u);
    EXPECT_EQ(at(target, 4, 4), 3001u);
    // Nothing for empty rectangles or buffers
    ZTextImageMaker::copyRect(source.pixels.get(), source.size, QRect(9, 9, 2, 2), target.pixels.get(), target.size,
                              QPoint(0, 0));
    ZTextImageMaker::copyRect(source.pixels.get(), QSize(), QRect(0, 0, 2, 2), target.pixels.get(), target.size,
                              QPoint(0, 0));
    EXPECT_EQ(at(target, 0, 0), 2002u);
}

TEST(TextImageMaker, TheTextIsMeasuredAndDrawnOnTransparency)
{
    ZTextImageMaker maker;
    st_SubtitleMediaStru r = record(QStringLiteral("Hello\nworld"), 24);
    r.frontColor = QColor(255, 255, 255, 255);
    r.bkColor = QColor(0, 0, 0, 0);
    maker.setSubtitleStru(r, true);
    const QSize size = maker.textSize();
    EXPECT_GT(size.width(), 24);
    EXPECT_GT(size.height(), 40) << "two lines";
    const TextImageData text = maker.textStrips(0);
    ASSERT_EQ(text.size, size);
    int transparent = 0;
    int glyph = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const quint32 p = at(text, x, y);
            if (qAlpha(p) == 0)
                ++transparent;
            if (qAlpha(p) == 255) {
                ++glyph;
                EXPECT_EQ(p, 0xffffffffu);
            }
        }
    }
    EXPECT_GT(transparent, 0);
    EXPECT_GT(glyph, 0);
    EXPECT_EQ(maker.frameSize(), size) << "the frame is as large as the text";

    // An opaque background fills the picture around the glyphs
    r.bkColor = QColor(0, 0, 255, 255);
    maker.setSubtitleStru(r, true);
    const TextImageData onBlue = maker.textStrips(0);
    EXPECT_EQ(at(onBlue, 0, 0), Blue);
}

TEST(TextImageMaker, AnEmptyTextGivesTheBackgroundFrame)
{
    ZTextImageMaker maker;
    st_SubtitleMediaStru r = record(QString());
    r.displayMode = 1;
    r.areaWidth = 40;
    r.areaHeight = 10;
    r.bkColor = QColor(255, 0, 0, 255);
    maker.setSubtitleStru(r, true);
    EXPECT_EQ(maker.textSize(), QSize(0, 0));
    EXPECT_TRUE(maker.textStrips(16).isEmpty());
    const TextImageData frame = maker.nextFrame(false);
    ASSERT_EQ(frame.size, QSize(40, 10));
    for (int i = 0; i < 400; ++i)
        ASSERT_EQ(frame.pixels.get()[i], Red);
    r.bkColor = QColor(255, 0, 0, 0);
    maker.setSubtitleStru(r, true);
    EXPECT_EQ(maker.nextFrame(false).pixels.get()[0], 0u);
}

TEST(TextImageMaker, AFixedAreaPlacesTheTextByItsAlignment)
{
    struct Case
    {
        int align;
        int valign;
        QPoint topLeft;
    };
    ZTextImageMaker maker;
    maker.setRenderer(solid(Blue));
    st_SubtitleMediaStru r = record(QStringLiteral("Mm"), 16);
    maker.setSubtitleStru(r, true);
    const QSize text = maker.textSize();
    ASSERT_FALSE(text.isEmpty());
    const QSize area(text.width() + 40, text.height() + 20);
    const int x0 = 20;
    const int y0 = 10;
    const Case cases[] = {
        {0x4, 0x80, {x0, y0}}, {0x1, 0x80, {0, y0}}, {0x2, 0x80, {2 * x0, y0}},
        {0x4, 0x20, {x0, 0}},  {0x1, 0x40, {0, 2 * y0}},
    };
    for (const Case &c : cases) {
        r.displayMode = 1;
        r.areaWidth = area.width();
        r.areaHeight = area.height();
        r.align = c.align;
        r.valign = c.valign;
        maker.setSubtitleStru(r, true);
        const TextImageData frame = maker.nextFrame(false);
        ASSERT_EQ(frame.size, area);
        const QPoint p = c.topLeft;
        EXPECT_EQ(at(frame, p.x(), p.y()), Blue) << c.align << " " << c.valign;
        EXPECT_EQ(at(frame, p.x() + text.width() - 1, p.y() + text.height() - 1), Blue) << c.align;
        if (p.x() > 0) {
            EXPECT_EQ(at(frame, p.x() - 1, p.y()), 0u) << c.align;
        }
        if (p.y() > 0) {
            EXPECT_EQ(at(frame, p.x(), p.y() - 1), 0u) << c.valign;
        }
    }
}

TEST(TextImageMaker, AFoldedFrameIsCutIntoStrips)
{
    ZTextImageMaker maker;
    st_SubtitleMediaStru r = record(QStringLiteral("fold"));
    r.displayMode = 1;
    r.areaWidth = 3000;
    r.areaHeight = 40;
    r.foldSize = 1000;
    maker.setSubtitleStru(r, true);
    EXPECT_EQ(maker.nextFrame(true).size, QSize(1000, 120));
    EXPECT_EQ(maker.nextFrame(false).size, QSize(3000, 40));
    r.fold = true;
    maker.setSubtitleStru(r, true);
    EXPECT_EQ(maker.nextFrame(false).size, QSize(1000, 120));
    // An unfolded frame is the maker's own buffer, reused while the size stays
    r.fold = false;
    maker.setSubtitleStru(r, true);
    const TextImageData first = maker.nextFrame(false);
    const TextImageData second = maker.nextFrame(false);
    EXPECT_EQ(first.pixels.get(), second.pixels.get());
}

TEST(TextImageMaker, ARightToLeftTrainWrapsAndStaysContinuous)
{
    ZTextImageMaker maker;
    maker.setRenderer(solid(Blue));
    st_SubtitleMediaStru r = record(QStringLiteral("Scrolling text"), 18);
    r.displayMode = 1;
    r.areaWidth = 1920;
    r.areaHeight = 40;
    r.scrollDirection = 2;
    r.scrollSpeed = 4;
    r.scrollSpace = 100;
    maker.setSubtitleStru(r, true);
    const int tw = maker.textSize().width();
    const int period = tw + 100;
    ASSERT_GT(tw, 0);
    const int y = maker.nextFrame(false).size.height() / 2;
    maker.resetScroll();

    QVector<quint32> previous;
    int wraps = 0;
    for (int step = 1; step <= 1200; ++step) {
        const int before = maker.scrollPosition();
        const TextImageData frame = maker.nextFrame(false);
        const int now = maker.scrollPosition();
        if (now < before) {
            ++wraps;
            EXPECT_GE(before + 4, 1920 + period);
            EXPECT_EQ(now, before + 4 - period);
        } else {
            EXPECT_EQ(now, before + 4);
        }
        EXPECT_LT(now, 1920 + period);
        QVector<quint32> row(1920);
        for (int x = 0; x < 1920; ++x)
            row[x] = at(frame, x, y);
        // Once the frame is full, each frame is the previous one moved 4 pixels to the left
        if (maker.filledExtent() == 1920 && !previous.isEmpty() && step > 1920 / 4 + 1) {
            for (int x = 0; x + 4 < 1920; ++x)
                ASSERT_EQ(row[x], previous[x + 4]) << "step " << step << " x " << x;
        }
        previous = row;
    }
    EXPECT_GE(wraps, 1);
}

TEST(TextImageMaker, AVerticalTrainKeepsItsSpacing)
{
    ZTextImageMaker maker;
    maker.setRenderer(solid(Blue));
    st_SubtitleMediaStru r = record(QStringLiteral("Up"), 12);
    r.displayMode = 1;
    r.areaWidth = 60;
    r.areaHeight = 300;
    r.scrollDirection = 4;
    r.scrollSpeed = 3;
    r.scrollSpace = 25;
    maker.setSubtitleStru(r, true);
    const QSize text = maker.textSize();
    for (int i = 0; i < 400; ++i)
        maker.advanceScroll();
    const TextImageData frame = maker.nextFrame(false);
    const int x = 1; // left aligned
    QVector<int> starts;
    for (int y = 0; y < 300; ++y) {
        if (at(frame, x, y) == Blue && (y == 0 || at(frame, x, y - 1) != Blue))
            starts << y;
    }
    ASSERT_GE(starts.size(), 3);
    for (int i = 2; i < starts.size(); ++i)
        EXPECT_EQ(starts[i] - starts[i - 1], text.height() + 25);
}

TEST(TextImageMaker, AVeryWideLineIsDrawnInOverlappingPieces)
{
    ZTextImageMaker maker;
    QVector<QRect> asked;
    const quint32 colours[] = {0xff000001u, 0xff000002u, 0xff000003u, 0xff000004u, 0xff000005u, 0xff000006u,
                               0xff000007u, 0xff000008u};
    maker.setRenderer([&](const QString &, const QRect &rect) {
        QImage image(rect.size(), QImage::Format_ARGB32);
        image.fill(colours[asked.size() % 8]);
        asked << rect;
        return image;
    });
    maker.setSubtitleStru(record(QString(130, QLatin1Char('W')), 300), true);
    ASSERT_GT(maker.textSize().width(), 32767);
    ASSERT_GE(asked.size(), 2);
    const TextImageData text = maker.textStrips(0);
    int x = 0;
    for (int k = 0; k < asked.size(); ++k) {
        EXPECT_LE(asked[k].width(), 32767);
        EXPECT_EQ(asked[k].topLeft(), QPoint(0, 0));
        // Each piece starts on the last column of the one before
        if (x < text.size.width()) {
            EXPECT_EQ(at(text, x, 0), colours[k % 8]) << k;
        }
        if (k > 0 && x - 1 >= 0) {
            EXPECT_EQ(at(text, x - 1, 0), colours[(k - 1) % 8]) << k;
        }
        x += asked[k].width() - 1;
    }
}

TEST(TextImageMaker, AssignmentTakesThePictureButNotTheScroll)
{
    ZTextImageMaker source;
    st_SubtitleMediaStru r = record(QStringLiteral("copy me"));
    r.scrollDirection = 1;
    r.scrollSpeed = 5;
    source.setSubtitleStru(r, true);
    ZTextImageMaker target;
    target.advanceScroll();
    target = source;
    EXPECT_EQ(target.textSize(), source.textSize());
    EXPECT_EQ(target.subtitleStru().text, QStringLiteral("copy me"));
    EXPECT_EQ(target.frameSize(), QSize()) << "the frame size stays the target's own";
    const TextImageData a = source.textStrips(0);
    const TextImageData b = target.textStrips(0);
    ASSERT_EQ(a.size, b.size);
    EXPECT_EQ(0, memcmp(a.pixels.get(), b.pixels.get(), size_t(a.size.width()) * a.size.height() * 4));
    target.setSubtitleStru(target.subtitleStru(), false);
    EXPECT_EQ(target.frameSize(), source.textSize());
}

// The subtitle item's picture is the maker's text picture: its alignment decides where the
// shorter line stands.
TEST(TextImageMaker, TheSubtitleItemDrawsItsTextThroughTheMaker)
{
    st_SubtitleMediaStru r = record(QStringLiteral("Wide line here\r\nI"), 24);
    r.frontColor = QColor(255, 255, 255, 255);
    r.bkColor = QColor(0, 0, 255, 255);
    const auto inkColumns = [](const QImage &image, int fromY, int toY) {
        int first = image.width();
        int last = -1;
        for (int y = fromY; y < toY; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (QColor(image.pixel(x, y)).red() > 128) {
                    first = qMin(first, x);
                    last = qMax(last, x);
                }
            }
        }
        return std::make_pair(first, last);
    };
    QList<int> shortLineStarts;
    for (const Qt::Alignment align : {Qt::AlignLeft, Qt::AlignRight}) {
        r.align = align;
        std::unique_ptr<ZSubtitleMediaItem> item(ZSubtitleMediaItem::create(ZSafeObjectRegistry::createGuid(), r, nullptr));
        const QImage drawn = item->drawPicture();
        ZTextImageMaker maker;
        st_SubtitleMediaStru same = r;
        same.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        maker.setSubtitleStru(same, true);
        ASSERT_FALSE(drawn.isNull());
        EXPECT_EQ(drawn.size(), maker.textSize());
        EXPECT_EQ(drawn, maker.textImage());
        EXPECT_EQ(QColor(drawn.pixel(0, 0)), QColor(0, 0, 255)) << "the background of the record";
        shortLineStarts << inkColumns(drawn, drawn.height() / 2 + 2, drawn.height()).first;
    }
    EXPECT_LT(shortLineStarts.at(0), shortLineStarts.at(1)) << "left-aligned stands left, right-aligned right";
}
