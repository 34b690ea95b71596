// Engine utilities: play-state names, geometry on quads, frame helpers, text and strings.

#include "engine/core/cbstr.h"
#include "engine/core/ctextconv.h"
#include "engine/core/engineutils.h"
#include "engine/core/framehelpers.h"
#include "engine/core/quadgeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ctime>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

namespace {
PointRect utilsRect(double x, double y, double w, double h)
{
    return PointRect{{{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}}};
}
} // namespace

TEST(EngineUtils, PlayStateNames)
{
    const std::pair<int32_t, std::u16string> names[] = {
        {0, u"Ready"},    {1, u"Opening"},  {2, u"Opened"},        {3, u"Open Failed"},   {4, u"Buffering"},
        {5, u"Seeking"},  {6, u"Seek Complete"}, {7, u"Pausing"},  {8, u"Paused"},        {9, u"Playing"},
        {10, u"Looped"},  {11, u"Play Complete"}, {12, u"Stoping"}, {13, u"Stoped"},      {14, u"Closing"},
        {15, u"Closed"},  {16, u"Unknown"},  {-1, u"Unknown"}};
    for (const auto &entry : names)
        EXPECT_EQ(std::u16string(EngineUtils::playerStateName(entry.first)), entry.second) << entry.first;
}

TEST(EngineUtils, TimeStampAndFreePort)
{
    const int64_t now = EngineUtils::utcMicroseconds();
    EXPECT_LE(std::llabs(now / 1000000 - static_cast<int64_t>(std::time(nullptr))), 2);
    const int port = EngineUtils::freeTcpPort();
    ASSERT_GT(port, 0);
    // The port is really free: it can be bound
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
}

namespace {
// A clock of whole milliseconds over a time in microseconds that each wait advances by what it was
// asked plus a fixed wake-up delay
struct TickClock
{
    int64_t us = 0;
    int64_t overshootUs = 60;
    int waits = 0;
    int cutAtWait = -1;
    std::function<int64_t()> clock()
    {
        return [this] { return us / 1000; };
    }
    std::function<bool(int64_t)> wait()
    {
        return [this](int64_t asked) {
            us += asked + overshootUs;
            return waits++ == cutAtWait;
        };
    }
};
} // namespace

TEST(EngineUtils, WaitForTickEndsOnTheTickWhereverInItsMillisecondItBegan)
{
    // A plain sleep of (due - now) ms from a clock read 0.99 ms into its millisecond ends 1.05 ms
    // after the tick; the wait ends within one step and a wake-up of it
    for (const int64_t fractionUs : {0, 1, 500, 990, 999}) {
        for (const int64_t ms : {1, 2, 17}) {
            TickClock tick;
            tick.us = 100000 + fractionUs;
            const int64_t now = tick.us / 1000;
            EXPECT_FALSE(EngineUtils::waitForTick(now + ms, now, tick.clock(), tick.wait(), 100));
            EXPECT_GE(tick.us, (now + ms) * 1000) << fractionUs << " " << ms;
            EXPECT_LE(tick.us, (now + ms) * 1000 + 100 + tick.overshootUs) << fractionUs << " " << ms;
        }
    }
}

TEST(EngineUtils, WaitForTickEndsOnACutABackwardClockOrAStandingOne)
{
    TickClock cut;
    cut.us = 100500;
    cut.cutAtWait = 1;
    EXPECT_TRUE(EngineUtils::waitForTick(117, 100, cut.clock(), cut.wait(), 100));
    EXPECT_EQ(cut.waits, 2);
    EXPECT_LT(cut.us, 117000);

    // A due time that has passed waits nothing
    TickClock passed;
    passed.us = 100500;
    EXPECT_FALSE(EngineUtils::waitForTick(100, 100, passed.clock(), passed.wait(), 100));
    EXPECT_EQ(passed.waits, 0);

    // The clock went back (a network clock's correction): no wait for a tick that moved away
    TickClock back;
    int calls = 0;
    const auto stepsBack = [&calls] { return ++calls == 1 ? int64_t{99} : int64_t{116}; };
    EXPECT_FALSE(EngineUtils::waitForTick(117, 100, stepsBack, back.wait(), 100));
    EXPECT_EQ(calls, 1);

    // A clock that stands still ends the steps after two milliseconds
    TickClock still;
    EXPECT_FALSE(EngineUtils::waitForTick(117, 100, [] { return int64_t{116}; }, still.wait(), 100));
    EXPECT_LE(still.us, 16000 + 2000 + 100 + 22 * still.overshootUs);
    EXPECT_GE(still.us, 16000 + 2000);
}

TEST(EngineUtils, FitSize)
{
    struct Case
    {
        int w, h, maxW, maxH, outW, outH;
    };
    const Case cases[] = {{1920, 1080, 1280, 1280, 1280, 720},
                          {800, 600, 1920, 1080, 800, 600},
                          {1080, 1920, 1920, 1080, 608, 1080},
                          {4000, 1000, 1000, 1000, 1000, 250}};
    for (const Case &c : cases) {
        int w = 0;
        int h = 0;
        QuadGeometry::fitSize(c.w, c.h, c.maxW, c.maxH, &w, &h);
        EXPECT_EQ(w, c.outW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.outH) << c.w << "x" << c.h;
    }
}

TEST(EngineUtils, SegmentsIntersect)
{
    struct Case
    {
        PointD p, q, r, s;
        bool expected;
    };
    const Case cases[] = {{{0, 0}, {3, -1}, {1, 0}, {0, 1}, false},
                          {{0, 0}, {2, 0}, {1, -1}, {1, 1}, true},
                          {{0, 0}, {2, 0}, {2, 0}, {3, 1}, true},
                          {{0, 0}, {1, 1}, {5, 5}, {6, 6}, false},
                          {{0, 0}, {4, 4}, {0, 4}, {4, 0}, true}};
    for (const Case &c : cases)
        EXPECT_EQ(QuadGeometry::segmentsIntersect(c.p, c.q, c.r, c.s), c.expected)
            << c.p.x << "," << c.p.y << "-" << c.q.x << "," << c.q.y;
}

TEST(EngineUtils, PointsAndQuads)
{
    const PointRect square = utilsRect(0, 0, 100, 100);
    EXPECT_TRUE(QuadGeometry::pointInQuad({50, 50}, square));
    EXPECT_FALSE(QuadGeometry::pointInQuad({0, 0}, square)) << "a corner lies on the outline";
    EXPECT_FALSE(QuadGeometry::pointInQuad({100, 50}, square));
    EXPECT_FALSE(QuadGeometry::pointInQuad({150, 50}, square));

    EXPECT_TRUE(QuadGeometry::quadsOverlap(square, utilsRect(50, 50, 100, 100)));
    EXPECT_TRUE(QuadGeometry::quadsOverlap(square, utilsRect(10, 10, 5, 5))) << "one inside the other";
    EXPECT_FALSE(QuadGeometry::quadsOverlap(square, utilsRect(200, 0, 50, 50)));

    EXPECT_TRUE(QuadGeometry::isRectangleQuad(square));
    const PointRect skewed{{{0, 0}, {100, 0}, {30, 100}, {100, 100}}};
    EXPECT_FALSE(QuadGeometry::isRectangleQuad(skewed));

    EXPECT_FALSE(QuadGeometry::isTransformedQuad(square));
    const PointRect flipped{{{0, 100}, {100, 100}, {0, 0}, {100, 0}}};
    EXPECT_TRUE(QuadGeometry::isTransformedQuad(flipped)) << "upside down";
    EXPECT_TRUE(QuadGeometry::isTransformedQuad(skewed));

    const PointD turned = QuadGeometry::rotatePoint({10, 0}, {0, 0}, 90);
    EXPECT_NEAR(turned.x, 0, 1e-5);
    EXPECT_NEAR(turned.y, 10, 1e-5);
}

TEST(EngineUtils, ColorDataTypes)
{
    struct Case
    {
        int32_t type;
        int format;
        int bytes;
    };
    const Case cases[] = {{0, AV_PIX_FMT_BGR0, 4}, {1, AV_PIX_FMT_BGRA, 4}, {2, AV_PIX_FMT_BGR24, 3},
                          {3, AV_PIX_FMT_NONE, 0}, {-1, AV_PIX_FMT_NONE, 0}};
    for (const Case &c : cases) {
        EXPECT_EQ(FrameHelpers::colorDataTypeToPixelFormat(c.type), c.format) << c.type;
        EXPECT_EQ(FrameHelpers::colorDataTypeBytesPerPixel(c.type), c.bytes) << c.type;
    }
    EXPECT_EQ(FrameHelpers::colorDataTypeToPixelFormat(3), -1);
}

TEST(EngineUtils, FrameHelpers)
{
    AVFrame *own = FrameHelpers::allocVideoFrame(64, 32, 32, AV_PIX_FMT_BGRA);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->width, 64);
    EXPECT_GE(own->linesize[0], 64 * 4);
    av_frame_free(&own);
    EXPECT_EQ(FrameHelpers::allocVideoFrame(64, 32, 32, AV_PIX_FMT_NONE), nullptr);

    std::vector<uint8_t> pixels(16 * 8 * 3, 0x7F);
    AVFrame *wrapped = FrameHelpers::wrapImageBuffer(pixels.data(), 16, 8, AV_PIX_FMT_BGR24, 1, 1234);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->data[0], pixels.data()) << "no copy";
    EXPECT_EQ(wrapped->linesize[0], 48);
    EXPECT_EQ(wrapped->pts, 1234);
    av_frame_free(&wrapped);
    EXPECT_EQ(pixels[0], 0x7F) << "the buffer stays the caller's";

    AVFrame *raw = FrameHelpers::allocRawFrame(100);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->linesize[0], 100);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(raw->data[0][i], 0);
    EXPECT_TRUE(FrameHelpers::attachRawBuffer(raw, 10));
    EXPECT_EQ(raw->linesize[0], 10);
    EXPECT_FALSE(FrameHelpers::attachRawBuffer(raw, 0));
    av_frame_free(&raw);
}

TEST(EngineUtils, TextConversionAndEngineStrings)
{
    const std::string utf8 = "显示引擎 😀 ok";
    const std::u16string utf16 = CTextConv::toUtf16(utf8.c_str());
    EXPECT_EQ(utf16, u"显示引擎 😀 ok");
    EXPECT_EQ(CTextConv::toUtf8(utf16), utf8);
    EXPECT_EQ(CTextConv::toUtf16("a\xff" "b"), u"a\uFFFDb") << "malformed input becomes U+FFFD";
    EXPECT_EQ(CTextConv::toUtf16("\xe6\x98"), u"\uFFFD\uFFFD") << "a cut sequence";

    BSTR text = CBstr::fromUtf8("错误码=11000");
    EXPECT_EQ(CBstr::length(text), 9u);
    EXPECT_EQ(std::u16string(text), u"错误码=11000");
    CBstr::free(text);
    BSTR empty = CBstr::allocLen(nullptr, 3);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(CBstr::length(empty), 3u);
    EXPECT_EQ(empty[0], 0);
    CBstr::free(empty);
}
