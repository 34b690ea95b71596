// The analogue clock, the LED cabinet picture and the weather panel: their pictures from their
// settings, their packs, their redraw marks, and on the real engine the canvas showing them.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtMath>
#include <functional>
#include <memory>
#include <utility>

#include "kindengine.h"
#include "kinds/items/simclock/simulateclock.h"
#include "kinds/items/boxbody/zboxbodymediaitem.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zdatapack.h"
#include "model/media/zgeneratedimagemediaitembase.h"
#include "base/common/zlunardateconverter.h"
#include "model/show/zprogramfileitembase.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "kinds/items/simclock/zsimulateclockmediaitem.h"
#include "kinds/items/subtitle/zsubtitlemediaitem.h"
#include "kinds/items/table/ztablemediaitem.h"
#include "base/core/zmessages.h"
#include "kinds/items/weather/zweathermediaitem.h"
#include "kinds/items/clock/zweek.h"

using kindstest::differences;
using kindstest::InjectedTime;
using kindstest::KindEngine;

namespace {

QDateTime at(int h, int m, int s)
{
    return QDateTime(QDate(2026, 3, 5), QTime(h, m, s));
}

bool near(QRgb pixel, const QColor &colour, int tolerance = 40)
{
    return qAbs(qRed(pixel) - colour.red()) <= tolerance && qAbs(qGreen(pixel) - colour.green()) <= tolerance
           && qAbs(qBlue(pixel) - colour.blue()) <= tolerance && qAlpha(pixel) > 200;
}

// Pixels of the colour within the rectangle of the picture.
int countNear(const QImage &picture, const QRect &area, const QColor &colour)
{
    int count = 0;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += near(picture.pixel(x, y), colour) ? 1 : 0;
    return count;
}

std::unique_ptr<ZSimulateClockMediaItem> newDial()
{
    return std::unique_ptr<ZSimulateClockMediaItem>(
        ZSimulateClockMediaItem::create(ZSafeObjectRegistry::createGuid(), nullptr));
}

} // namespace

TEST(AnalogueClock, ANewClockShowsItsTicksNumbersHandsAndTextsOnATransparentSquare)
{
    InjectedTime time;
    time.set(at(15, 0, 30));
    std::unique_ptr<ZSimulateClockMediaItem> dial = newDial();
    EXPECT_EQ(dial->initState(), 3) << "ready from the start";
    EXPECT_EQ(dial->info().width, 800);
    EXPECT_EQ(dial->info().height, 800);
    EXPECT_EQ(dial->settings().fixedText, QStringLiteral("北京"));
    const QImage face = dial->drawPicture().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(face.size(), QSize(800, 800));
    EXPECT_EQ(face.format(), QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(face.pixel(5, 5)), 0) << "the square stays transparent";

    // The twelve o'clock tick (red, 64 long from radius 392) and a minute tick at 6 degrees (green, 40 long)
    EXPECT_GT(countNear(face, QRect(398, 12, 5, 60), Qt::red), 100);
    const QPointF minuteTick(400 + 372 * qSin(qDegreesToRadians(6.0)), 400 - 372 * qCos(qDegreesToRadians(6.0)));
    EXPECT_TRUE(near(face.pixel(minuteTick.toPoint()), Qt::green)) << "minute tick";
    EXPECT_EQ(qAlpha(face.pixel(400, 60)), 255);
    EXPECT_EQ(qAlpha(face.pixel(minuteTick.x(), 60)), 0) << "between the ticks";

    // 15:00:30: the hour hand to the right, the minute hand up, the second hand down
    EXPECT_TRUE(near(face.pixel(500, 400), Qt::red)) << "hour hand";
    EXPECT_EQ(qAlpha(face.pixel(400 + 200, 400)), 0) << "the hour hand ends at 160";
    const QPoint minuteHand(qRound(400 + 200 * qSin(qDegreesToRadians(3.0))), qRound(400 - 200 * qCos(qDegreesToRadians(3.0))));
    EXPECT_TRUE(near(face.pixel(minuteHand), Qt::green)) << "minute hand, half a minute past";
    EXPECT_TRUE(near(face.pixel(400, 700), Qt::blue)) << "second hand";
    EXPECT_TRUE(near(face.pixel(400, 400), Qt::black, 10)) << "the centre dot";

    // White numbers around the rim and white text above and below the centre
    EXPECT_GT(countNear(face, QRect(370, 80, 60, 70), Qt::white), 50) << "the 12";
    EXPECT_GT(countNear(face, QRect(640, 370, 60, 60), Qt::white), 30) << "the 3";
    EXPECT_GT(countNear(face, QRect(250, 160, 300, 80), Qt::white), 100) << "北京 above the centre";
    EXPECT_GT(countNear(face, QRect(300, 480, 200, 150), Qt::white), 100) << "the date lines below it";
}

TEST(AnalogueClock, TheStateBitsChooseAndJoinTheDateLines)
{
    // Expected texts written out: the lunar year is the one holding the date (new year 2026 on
    // 17 February, 2025 on 29 January); outside the tables the lunar part is empty
    struct Case
    {
        QDate day;
        int state;
        const char *text;
    } cases[] = {
        {QDate(2026, 3, 5), 11, "3/5\n星期四 "},
        {QDate(2026, 3, 5), 7, "3/5\t星期四 \t丙午[马]年正月十七"},
        {QDate(2026, 2, 10), 15, "2/10\n星期二 \n乙巳[蛇]年腊月廿三"},
        {QDate(2026, 2, 10), 4, "\t乙巳[蛇]年腊月廿三"},
        {QDate(2026, 2, 17), 12, "\n丙午[马]年正月"},
        {QDate(2025, 1, 29), 12, "\n乙巳[蛇]年正月"},
        {QDate(2025, 1, 28), 12, "\n甲辰[龙]年腊月廿九"},
        {QDate(2026, 2, 10), 2, "\t星期二 "},
        {QDate(2026, 2, 10), 3, "2/10\t星期二 "},
        {QDate(2026, 2, 10), 10, "\n星期二 "},
        {QDate(2026, 2, 10), 11, "2/10\n星期二 "},
        {QDate(2041, 1, 1), 13, "1/1\n"},
        {QDate(2041, 1, 1), 5, "1/1\t"},
        {QDate(1968, 1, 29), 4, "\t"},
        {QDate(2026, 2, 10), 0, ""},
    };
    st_SimulateClockMediaStru::_SimulateClockInfo look;
    EXPECT_EQ(look.state, 11);
    for (const Case &c : cases) {
        look.state = c.state;
        EXPECT_EQ(SimulateClock::dateText(look, QDateTime(c.day, QTime(9, 0, 0))), QString::fromUtf8(c.text))
            << qPrintable(c.day.toString(Qt::ISODate)) << " state " << c.state;
    }
    EXPECT_TRUE(ZWeek::name(0).isEmpty());
    EXPECT_TRUE(ZWeek::name(8).isEmpty());
    EXPECT_EQ(ZWeek::name(7), QStringLiteral("星期日 "));

    // State 0 leaves the band below the centre empty
    InjectedTime time;
    time.set(at(15, 0, 30));
    std::unique_ptr<ZSimulateClockMediaItem> dial = newDial();
    look = dial->settings();
    look.state = 0;
    dial->applySettings(look);
    EXPECT_EQ(countNear(dial->drawPicture(), QRect(300, 480, 200, 150), Qt::white), 0);
}

TEST(AnalogueClock, AFixedTextOfTwoLinesShowsBothAndATransparentGroundKeepsTheDevice)
{
    InjectedTime time;
    time.set(at(15, 0, 30));
    std::unique_ptr<ZSimulateClockMediaItem> dial = newDial();
    st_SimulateClockMediaStru::_SimulateClockInfo look = dial->settings();
    look.state = 0;
    look.fixedText = QStringLiteral("北京");
    dial->applySettings(look);
    const QImage one = dial->drawPicture().convertToFormat(QImage::Format_ARGB32);
    look.fixedText = QStringLiteral("北京\n上海");
    dial->applySettings(look);
    const QImage two = dial->drawPicture().convertToFormat(QImage::Format_ARGB32);
    // The first line begins 240 above the centre (y 160); the second runs on below it
    const int lineHeight = QFontMetrics(look.font).height();
    const QRect secondLine(200, 160 + lineHeight, 400, lineHeight);
    const QRect firstLine(200, 160, 400, lineHeight);
    EXPECT_GT(countNear(two, secondLine, Qt::white), countNear(one, secondLine, Qt::white) + 300)
        << "the second line is drawn, not clipped";
    EXPECT_EQ(countNear(two, firstLine, Qt::white), countNear(one, firstLine, Qt::white)) << "the first as before";

    // The default transparent back colour paints over the device, it does not clear it
    QImage device(600, 600, QImage::Format_ARGB32_Premultiplied);
    device.fill(Qt::red);
    {
        QPainter painter(&device);
        SimulateClock::paintClock(painter, st_SimulateClockMediaStru::_SimulateClockInfo(), at(15, 0, 30));
    }
    EXPECT_TRUE(near(device.pixel(3, 3), Qt::red)) << "the corner keeps the device's red";
}

TEST(AnalogueClock, ThePackKeepsTheLookAsNumbersAndAnEqualPackChangesNothing)
{
    std::unique_ptr<ZSimulateClockMediaItem> dial = newDial();
    st_SimulateClockMediaStru::_SimulateClockInfo look = dial->settings();
    look.fixedText = QStringLiteral("Hall A");
    look.state = 7;
    look.font.setBold(true);
    look.hourHandColor = QColor(10, 20, 30, 40);
    dial->applySettings(look);
    dial->rename(QStringLiteral("Lobby"), false);
    ZDataPack pack;
    dial->writePack(pack);
    EXPECT_EQ(pack.value(QStringLiteral("s_fontColor")).toString(), QStringLiteral("-1")) << "opaque white";
    EXPECT_EQ(pack.value(QStringLiteral("s_backColor")).toString(), QStringLiteral("0"));
    EXPECT_EQ(pack.value(QStringLiteral("s_state")).toString(), QStringLiteral("7"));
    EXPECT_EQ(pack.value(QStringLiteral("s_fontState")).toString(), QStringLiteral("1"));
    EXPECT_EQ(ZSimulateClockMediaItem::numberColor(-1), QColor(255, 255, 255, 255));
    EXPECT_EQ(ZSimulateClockMediaItem::numberColor(0), QColor(0, 0, 0, 0));

    std::unique_ptr<ZMediaItemBase> back(ZSimulateClockMediaItem::fromPack(pack));
    auto *reopened = dynamic_cast<ZSimulateClockMediaItem *>(back.get());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->guid(), dial->guid());
    EXPECT_EQ(reopened->name(), QStringLiteral("Lobby"));
    const st_SimulateClockMediaStru::_SimulateClockInfo read = reopened->settings();
    EXPECT_EQ(read.fixedText, QStringLiteral("Hall A"));
    EXPECT_EQ(read.state, 7);
    EXPECT_TRUE(read.font.bold());
    EXPECT_EQ(read.font.family(), look.font.family());
    EXPECT_EQ(read.font.pointSize(), look.font.pointSize());
    EXPECT_EQ(read.hourHandColor, QColor(10, 20, 30, 40));
    EXPECT_EQ(read.fontColor, QColor(255, 255, 255, 255));
    ZDataPack again;
    reopened->writePack(again);
    EXPECT_TRUE(again == pack);

    // A pack without the look's keys: empty family, no styles, transparent colours, no date lines
    ZDataPack bare;
    bare.setValue(QStringLiteral("resourceid"), ZSafeObjectRegistry::createGuid());
    std::unique_ptr<ZMediaItemBase> plain(ZSimulateClockMediaItem::fromPack(bare));
    auto *blank = dynamic_cast<ZSimulateClockMediaItem *>(plain.get());
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->settings().state, 0);
    EXPECT_EQ(blank->settings().hourHandColor.alpha(), 0);
    EXPECT_TRUE(blank->settings().fixedText.isEmpty());

    // A differing state reaches the look; an equal pack leaves a changed look alone
    pack.setValue(QStringLiteral("s_state"), QStringLiteral("15"));
    reopened->updateFromPack(pack);
    EXPECT_EQ(reopened->settings().state, 15);
    ZDataPack own;
    reopened->writePack(own);
    reopened->updateFromPack(own);
    EXPECT_EQ(reopened->settings().state, 15);
}

TEST(AnalogueClock, TheFaceIsDrawnAgainOnlyWhenTheHalfSecondMarkIsSet)
{
    std::unique_ptr<ZSimulateClockMediaItem> dial = newDial();
    EXPECT_TRUE(dial->needsDrawing()) << "a new clock draws at once";
    EXPECT_FALSE(dial->needsDrawing());
    EXPECT_TRUE(dial->currentImage(nullptr).isNull()) << "no new face until the mark is set again";
    QElapsedTimer timer;
    timer.start();
    while (!dial->isRedrawMarked() && timer.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(dial->isRedrawMarked());
    EXPECT_GE(timer.elapsed(), 400) << "the mark comes with the 500 ms tick";
    EXPECT_EQ(dial->currentImage(nullptr).size(), QSize(800, 800));
    EXPECT_FALSE(dial->isRedrawMarked());
}

TEST(CabinetPicture, ANewPictureIsAnEightByEightCheckerboardWithItsLinesRingAndTexts)
{
    std::unique_ptr<ZBoxBodyMediaItem> box(ZBoxBodyMediaItem::create(ZSafeObjectRegistry::createGuid(), nullptr));
    EXPECT_EQ(box->info().width, 1920);
    EXPECT_EQ(box->info().height, 1080);
    EXPECT_TRUE(box->isChanged());
    const QImage picture = box->drawPicture();
    ASSERT_EQ(picture.size(), QSize(1920, 1080));
    const QColor odd(QStringLiteral("#4631a1"));
    const QColor even(QStringLiteral("#ff7fca"));
    EXPECT_TRUE(near(picture.pixel(20, 40), odd, 3)) << "cell A1";
    EXPECT_TRUE(near(picture.pixel(260, 40), even, 3)) << "cell A2";
    EXPECT_TRUE(near(picture.pixel(260, 175), odd, 3)) << "cell B2";
    EXPECT_TRUE(near(picture.pixel(480, 270), QColor(QStringLiteral("#4bffa8")))) << "the diagonal";
    EXPECT_TRUE(near(picture.pixel(960 + 342, 540), QColor(QStringLiteral("#e6e63e")))) << "the ring, radius 342";
    EXPECT_TRUE(near(picture.pixel(0, 700), Qt::white)) << "the frame";
    int lighter = 0;
    for (int y = 300; y < 400; ++y) {
        const QRgb p = picture.pixel(240, y);
        lighter += qMin(qRed(p), qMin(qGreen(p), qBlue(p))) > 145 ? 1 : 0;
    }
    EXPECT_GT(lighter, 90) << "a white grid line, lighter than both cells";
    EXPECT_GT(countNear(picture, QRect(60, 30, 120, 75), QColor(QStringLiteral("#ffeff8"))), 50) << "A1's number";
    EXPECT_EQ(ZBoxBodyMediaItem::cabinetNumber(0, 0, 0), QStringLiteral("A1"));
    EXPECT_EQ(ZBoxBodyMediaItem::cabinetNumber(7, 7, 0), QStringLiteral("H8"));
    EXPECT_EQ(ZBoxBodyMediaItem::cabinetNumber(26, 0, 0), QStringLiteral("A1")) << "row 26 starts again at A";
    EXPECT_EQ(ZBoxBodyMediaItem::cabinetNumber(2, 4, 1), QStringLiteral("3-5"));

    // The resolution above the cabinet count, near the bottom: the texts as drawn alone
    st_BoxBodyMediaStru textsOnly = box->settings();
    textsOnly.fillMode = 3;
    textsOnly.enSerial = textsOnly.enInnerLine = textsOnly.enOuterLine = textsOnly.enDiagonal = textsOnly.enRing = false;
    const QImage texts = ZBoxBodyMediaItem::paintBoxBody(textsOnly);
    QFont font;
    font.setFamily(QStringLiteral("微软雅黑"));
    font.setPixelSize(43);
    const int line = int(QFontMetrics(font).height() * 1.1);
    const QRect countBand(0, 1080 - line - 88, 1920, line);
    const QRect resolutionBand(0, 1080 - 2 * line - 88, 1920, line);
    const QColor green(QStringLiteral("#4bffa8"));
    EXPECT_GT(countNear(texts, resolutionBand, green), 100) << "分辨率:1920*1080";
    EXPECT_GT(countNear(texts, countBand, green), 100) << "箱体数:64";
    EXPECT_EQ(countNear(texts, QRect(0, 0, 1920, resolutionBand.top() - 2), green), 0);
    QImage alone(1920, 1080, QImage::Format_ARGB32);
    alone.fill(Qt::transparent);
    {
        QPainter painter(&alone);
        painter.setFont(font);
        painter.setPen(green);
        painter.drawText(countBand, Qt::AlignCenter, QStringLiteral("箱体数:64"));
        painter.drawText(resolutionBand, Qt::AlignCenter, QStringLiteral("分辨率:1920*1080"));
    }
    EXPECT_LT(differences(texts, alone), 200) << "the two texts in their bands";
}

TEST(CabinetPicture, ColourBarsCoverTwoColumnsEachAndAListWithoutColoursFillsNothing)
{
    st_BoxBodyMediaStru bars;
    bars.fillMode = 1;
    bars.boxCol = 5;
    bars.boxWidth = 500;
    bars.boxHeight = 100;
    bars.colorBar = QStringLiteral("red,,nocolour,#00ff00");
    bars.enSerial = bars.enInnerLine = bars.enOuterLine = bars.enDiagonal = bars.enRing = false;
    bars.enResolution = bars.enBodyNum = false;
    const QImage picture = ZBoxBodyMediaItem::paintBoxBody(bars);
    const QList<QColor> expected = {Qt::red, Qt::red, Qt::green, Qt::green, Qt::red};
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(near(picture.pixel(k * 100 + 50, 50), expected.at(k), 2)) << "column " << k;
    bars.colorBar = QStringLiteral("nothing,at all");
    EXPECT_EQ(qAlpha(ZBoxBodyMediaItem::paintBoxBody(bars).pixel(50, 50)), 0);

    // Grid lines keep their inset with the frame off
    st_BoxBodyMediaStru lines = bars;
    lines.fillMode = 3;
    lines.enInnerLine = true;
    lines.outerWidth = 10;
    lines.innerWidth = 2;
    const QImage grid = ZBoxBodyMediaItem::paintBoxBody(lines);
    EXPECT_TRUE(near(grid.pixel(100, 50), Qt::white));
    EXPECT_EQ(qAlpha(grid.pixel(100, 3)), 0) << "inset at the top";
    EXPECT_EQ(qAlpha(grid.pixel(100, 96)), 0) << "inset at the bottom";
}

TEST(CabinetPicture, SizesAreHeldAndThePictureIsDrawnOncePerChange)
{
    std::unique_ptr<ZBoxBodyMediaItem> box(ZBoxBodyMediaItem::create(ZSafeObjectRegistry::createGuid(), nullptr));
    EXPECT_EQ(box->currentImage(nullptr).size(), QSize(1920, 1080)) << "the first request draws";
    EXPECT_TRUE(box->currentImage(nullptr).isNull()) << "nothing new until the settings change";
    st_BoxBodyMediaStru huge = box->settings();
    huge.boxWidth = 1000000;
    huge.boxHeight = 64;
    huge.boxCol = 2000000000;
    huge.boxRow = -3;
    box->applySettings(huge);
    EXPECT_EQ(box->info().width, 16384);
    EXPECT_EQ(box->settings().boxWidth, 16384);
    EXPECT_EQ(box->settings().boxCol, 16384);
    EXPECT_EQ(box->settings().boxRow, 0);
    EXPECT_TRUE(box->isChanged());
    EXPECT_EQ(box->currentImage(nullptr).size(), QSize(16384, 64));

    // Through the pack: the same settings come back (a wall of 27 x 48 cabinets: every cabinet's
    // number is drawn, and 16384 columns of them took seconds)
    st_BoxBodyMediaStru settings = box->settings();
    settings.boxWidth = 1280;
    settings.boxHeight = 720;
    settings.boxRow = 27;
    settings.boxCol = 48;
    settings.fillMode = 2;
    box->applySettings(settings);
    box->rename(QStringLiteral("Wall"), false);
    ZDataPack pack;
    box->writePack(pack);
    std::unique_ptr<ZMediaItemBase> back(ZBoxBodyMediaItem::fromPack(pack));
    auto *reopened = dynamic_cast<ZBoxBodyMediaItem *>(back.get());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->name(), QStringLiteral("Wall"));
    EXPECT_EQ(reopened->settings().boxRow, 27);
    EXPECT_EQ(reopened->settings().boxCol, 48);
    EXPECT_EQ(reopened->info().width, 1280);
    EXPECT_EQ(reopened->drawPicture(), box->drawPicture());
}

namespace {

const QByteArray WeatherReply = R"(<?xml version="1.0" encoding="UTF-8"?>
<resp><city>上海</city><wendu>25</wendu><fengli>2级</fengli><shidu>40%</shidu>
<forecast><weather><type>晴</type><fengli>3级</fengli></weather>
<weather><type>多云</type><fengli>4级</fengli></weather></forecast>
<zhishus><zhishu><detail>a</detail></zhishu><zhishu><detail>b</detail></zhishu>
<zhishu><detail>穿短袖</detail></zhishu></zhishus></resp>)";

// A weather service on 127.0.0.1 answering every request after a delay (never when negative).
class WeatherService : public QTcpServer
{
public:
    explicit WeatherService(int delayMs)
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, [this, delayMs] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, [this, socket, delayMs] {
                    requests << socket->readAll();
                    if (delayMs < 0) {
                        held << socket;
                        return;
                    }
                    QTimer::singleShot(delayMs, socket, [socket] { reply(socket); });
                });
            }
        });
        ZConfiger::instance()->setConfigValue(QStringLiteral("WeatherServiceAddress"),
                                              QStringLiteral("http://127.0.0.1:%1/").arg(serverPort()));
    }
    ~WeatherService() override
    {
        ZConfiger::instance()->setConfigValue(QStringLiteral("WeatherServiceAddress"), QString());
    }

    // Answers the requests held so far (a service made with a negative delay holds them all)
    void answerHeld()
    {
        for (const QPointer<QTcpSocket> &socket : std::exchange(held, {}))
            if (socket)
                reply(socket);
    }

    QList<QByteArray> requests;

private:
    static void reply(QTcpSocket *socket)
    {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: "
                      + QByteArray::number(WeatherReply.size()) + "\r\nConnection: close\r\n\r\n" + WeatherReply);
        socket->disconnectFromHost();
    }

    QList<QPointer<QTcpSocket>> held;
};

// Runs events until the condition holds (bounded).
bool within(int ms, const std::function<bool()> &condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

std::unique_ptr<ZWeatherMediaItem> newWeather()
{
    return std::unique_ptr<ZWeatherMediaItem>(ZWeatherMediaItem::create(ZSafeObjectRegistry::createGuid(), nullptr));
}

} // namespace

TEST(WeatherPanel, WithoutAServiceANewPanelAsksNothingAndShowsTheFailureMessage)
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("WeatherServiceAddress"), QString());
    std::unique_ptr<ZWeatherMediaItem> weather = newWeather();
    EXPECT_FALSE(weather->isFetching());
    EXPECT_EQ(weather->info().width, 1862);
    EXPECT_EQ(weather->info().height, 528);
    const QImage picture = weather->drawPicture();
    ASSERT_EQ(picture.size(), QSize(1862, 528));
    EXPECT_EQ(qAlpha(picture.pixel(3, 3)), 0) << "transparent ground";
    EXPECT_GT(countNear(picture, QRect(0, 200, 1862, 128), Qt::white), 500) << "the message in white";
    EXPECT_EQ(countNear(picture, QRect(0, 0, 1862, 150), Qt::white), 0) << "centred";
    EXPECT_EQ(weather->settings()._strPlace, QStringLiteral("北京"));
    EXPECT_EQ(weather->settings().font.pointSize(), 40);

    // An address of another scheme asks nothing either
    ZConfiger::instance()->setConfigValue(QStringLiteral("WeatherServiceAddress"), QStringLiteral("file:///etc/"));
    std::unique_ptr<ZWeatherMediaItem> other = newWeather();
    EXPECT_FALSE(other->isFetching());
    ZConfiger::instance()->setConfigValue(QStringLiteral("WeatherServiceAddress"), QString());
}

TEST(WeatherPanel, TheFetchDoesNotBlockAndItsReplyFillsThePanelWhenItComes)
{
    // The service answers only when told: a creation that waited for the reply would not return
    WeatherService service(-1);
    ASSERT_TRUE(service.isListening());
    std::unique_ptr<ZWeatherMediaItem> weather = newWeather();
    EXPECT_TRUE(weather->isFetching());
    EXPECT_TRUE(weather->settings()._strTemp.isEmpty());
    ASSERT_TRUE(within(5000, [&] { return service.requests.size() == 1; }));
    EXPECT_TRUE(weather->isFetching()) << "no reply yet";
    service.answerHeld();
    ASSERT_TRUE(within(5000, [&] { return !weather->isFetching(); }));
    ASSERT_EQ(service.requests.size(), 1);
    EXPECT_TRUE(service.requests.first().startsWith("GET /WeatherApi?citykey=101010100 "))
        << service.requests.first().constData();
    const st_WeatherMediaStru s = weather->settings();
    EXPECT_EQ(s._strTemp, QStringLiteral("25"));
    EXPECT_EQ(s._strWind, QStringLiteral("3级")) << "the second wind";
    EXPECT_EQ(s._strWeather, QStringLiteral("多云")) << "the second type";
    EXPECT_EQ(s._strWear, QStringLiteral("穿短袖")) << "the third detail";
    EXPECT_EQ(s._strHumidity, QStringLiteral("40%"));
    const QStringList lines = ZWeatherMediaItem::weatherLines(s);
    EXPECT_EQ(lines, QStringList({QStringLiteral(" 北京：多云"), QStringLiteral(" 温度：25℃"), QStringLiteral(" 风力：3级"),
                                  QStringLiteral(" 湿度：40%"), QStringLiteral(" PM2.5：暂无"),
                                  QStringLiteral(" 穿衣指数：穿短袖")}));
    const QFontMetrics metrics(s.font);
    const QImage picture = weather->drawPicture();
    EXPECT_EQ(picture.size(), QSize(metrics.horizontalAdvance(QStringLiteral("穿衣指数：穿短袖")) + 30,
                                    6 * (metrics.height() + 20)));
    EXPECT_EQ(weather->info().width, picture.width());
    EXPECT_TRUE(weather->needsDrawing()) << "the new values are drawn at the next frame";

    // Written and read back: the same type and advice
    ZDataPack pack;
    weather->writePack(pack);
    const st_WeatherMediaStru read = [&] {
        st_WeatherMediaStru r;
        r.unpack(pack);
        return r;
    }();
    EXPECT_EQ(read._strWeather, QStringLiteral("多云"));
    EXPECT_EQ(read._strWear, QStringLiteral("穿短袖"));
}

TEST(WeatherPanel, AReplyAfterThreeSecondsIsDroppedAndNewSettingsWinOverAFetchStillWaiting)
{
    WeatherService service(3600);
    ASSERT_TRUE(service.isListening());
    std::unique_ptr<ZWeatherMediaItem> weather = newWeather();
    ASSERT_TRUE(weather->isFetching());
    EXPECT_TRUE(within(3500, [&] { return !weather->isFetching(); })) << "given up after 3 s";
    within(800, [] { return false; });
    EXPECT_TRUE(weather->settings()._strTemp.isEmpty()) << "the late reply is not taken";

    // A fetch still waiting does not overwrite settings applied meanwhile
    weather->UpdateWeather();
    ASSERT_TRUE(weather->isFetching());
    st_WeatherMediaStru settings = weather->settings();
    settings._strPlace = QStringLiteral("上海");
    settings._strTemp = QStringLiteral("12");
    weather->applySettings(settings);
    EXPECT_FALSE(weather->isFetching());
    within(4200, [] { return false; });
    EXPECT_EQ(weather->settings()._strPlace, QStringLiteral("上海"));
    EXPECT_EQ(weather->settings()._strTemp, QStringLiteral("12"));
}

TEST(WeatherPanel, ShownPartsSizeThePicture)
{
    st_WeatherMediaStru s;
    s.font = QFont(QStringLiteral("Liberation Sans"), 20);
    s._strTemp = QStringLiteral("25");
    s._bkgColor = QColor(0, 0, 255, 255);
    s._bPlaceShow = s._bTempShow = s._bWindShow = s._bWearShow = s._bPM25Show = s._bHumidityShow = false;
    EXPECT_TRUE(ZWeatherMediaItem::paintWeather(s).isNull()) << "multi-line, nothing shown: no picture";
    EXPECT_EQ(s._iHeight, 0);
    s._bMultiLine = false;
    const QFontMetrics metrics(s.font);
    const QImage line = ZWeatherMediaItem::paintWeather(s);
    EXPECT_EQ(line.size(), QSize(20, metrics.height() + 20));
    EXPECT_EQ(line.pixel(10, 5), 0xff0000ffu) << "filled with the ground";
    s._bTempShow = s._bPM25Show = true;
    EXPECT_EQ(ZWeatherMediaItem::weatherLines(s), QStringList({QStringLiteral("温度：25℃  PM2.5：暂无")}));
    EXPECT_EQ(ZWeatherMediaItem::paintWeather(s).width(),
              metrics.horizontalAdvance(QStringLiteral("温度：25℃  PM2.5：暂无")) + 20);
}

namespace {

// What the canvas shows of a picture drawn whole into the rectangle, over the canvas's black.
QImage expectedCanvas(const QImage &picture, const QRect &into)
{
    QImage expected(320, 180, QImage::Format_ARGB32);
    expected.fill(Qt::black);
    QPainter painter(&expected);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(into, picture);
    return expected;
}

} // namespace

TEST_F(KindEngine, TheAnalogueClocksHandsMoveOnTheCanvasWithTheMoment)
{
    InjectedTime time;
    time.set(at(15, 0, 30));
    auto *dial = ZSimulateClockMediaItem::create(ZSafeObjectRegistry::createGuid(), nullptr);
    ASSERT_NE(place(dial, 70, 0, 180, 180), nullptr);
    const QRect into(70, 0, 180, 180);
    const QImage first = expectedCanvas(dial->drawPicture(), into);
    QImage last;
    EXPECT_TRUE(canvasShows([&](const QImage &shown) { return differences(shown, first) < 400; }, 15000, &last))
        << differences(last, first) << " pixels differ from the face at 15:00:30";
    // Hands at 09:30:00 instead: the canvas follows within a tick
    time.set(at(9, 30, 0));
    const QImage second = expectedCanvas(dial->drawPicture(), into);
    ASSERT_GT(differences(first, second), 400);
    EXPECT_TRUE(canvasShows([&](const QImage &shown) { return differences(shown, second) < 400; }, 15000, &last))
        << differences(last, second) << " pixels differ from the face at 09:30:00";
}

TEST_F(KindEngine, TheCabinetPictureShowsOnTheCanvasAndFollowsItsSettings)
{
    auto *box = ZBoxBodyMediaItem::create(ZSafeObjectRegistry::createGuid(), nullptr);
    ZRenderRectBase *rect = place(box, 0, 0, 320, 180);
    ASSERT_NE(rect, nullptr);
    const QImage expected = expectedCanvas(box->drawPicture(), QRect(0, 0, 320, 180));
    QImage last;
    EXPECT_TRUE(canvasShows([&](const QImage &shown) { return differences(shown, expected) < 2000; }, 15000, &last))
        << differences(last, expected) << " pixels differ from the checkerboard";
    EXPECT_TRUE(near(last.pixel(5, 10), QColor(QStringLiteral("#4631a1")), 30)) << "cell A1";

    // New settings: the rectangle takes the new size and the canvas the new picture
    st_BoxBodyMediaStru settings = box->settings();
    settings.boxWidth = 640;
    settings.boxHeight = 360;
    settings.oddColor = QColor(Qt::yellow);
    box->applySettings(settings);
    EXPECT_EQ(rect->info().size, QSize(640, 360));
    EXPECT_TRUE(canvasShows([&](const QImage &shown) { return near(shown.pixel(5, 10), Qt::yellow, 30); }, 15000, &last))
        << "cell A1 turned yellow";
}

TEST_F(KindEngine, ANewWeatherPanelWithoutAServiceShowsTheFailureMessage)
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("WeatherServiceAddress"), QString());
    auto *weather = ZWeatherMediaItem::create(ZSafeObjectRegistry::createGuid(), nullptr);
    const QRect into(0, 0, 320, 91);
    ASSERT_NE(place(weather, into.x(), into.y(), into.width(), into.height()), nullptr);
    const QImage expected = expectedCanvas(weather->drawPicture(), into);
    QImage last;
    EXPECT_TRUE(canvasShows(
        [&](const QImage &shown) {
            return differences(shown, expected) < 300 && countNear(shown, QRect(0, 30, 320, 30), Qt::white) > 20;
        },
        15000, &last))
        << differences(last, expected) << " pixels differ from the message";
}

// Kinds that draw only when their settings change (the cabinet, the table, the weather) keep one
// engine object for every holder: a further holder (the items of a program called from the
// library) opens it again, and the object, waiting for its first picture, gets one: the canvas
// shows the picture again, not an empty frame
TEST_F(KindEngine, APictureDrawnOnChangeComesBackWhenAFurtherHolderOpensTheObjectAgain)
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("WeatherServiceAddress"), QString());
    const struct
    {
        const char *name;
        std::function<ZMediaItemBase *()> make;
    } cases[] = {
        {"cabinet", [] { return ZBoxBodyMediaItem::create(ZSafeObjectRegistry::createGuid(), nullptr); }},
        {"table", [] { return ZTableMediaItem::create(ZSafeObjectRegistry::createGuid(), nullptr); }},
        {"weather", [] { return ZWeatherMediaItem::create(ZSafeObjectRegistry::createGuid(), nullptr); }},
        {"subtitle", [] {
             st_SubtitleMediaStru settings;
             settings.text = QStringLiteral("Welcome");
             return ZSubtitleMediaItem::create(ZSafeObjectRegistry::createGuid(), settings, nullptr);
         }},
    };
    const QRect into(0, 0, 320, 180);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ZMediaItemBase *made = c.make();
        ASSERT_NE(place(made, into.x(), into.y(), into.width(), into.height()), nullptr);
        // What the canvas shows of the picture: its pixels other than the canvas's black
        const QImage black = expectedCanvas(QImage(), into);
        int drawn = 0;
        QImage last;
        ASSERT_TRUE(canvasShows([&](const QImage &shown) { return (drawn = differences(shown, black)) > 300; }, 15000, &last))
            << drawn << " pixels drawn";

        auto *further = new ZProgramFileItemBase(ZSafeObjectRegistry::createGuid(), made);
        IZorvaneMedia *again = nullptr;
        whileStepping([&] { again = further->createCore(made, further->previewMode()); });
        EXPECT_EQ(again, core) << "the one engine object";
        int shownAgain = 0;
        EXPECT_TRUE(canvasShows([&](const QImage &shown) { return (shownAgain = differences(shown, black)) > drawn * 8 / 10; },
                                15000, &last))
            << shownAgain << " pixels drawn after the further holder, " << drawn << " before";

        QCoreApplication::sendPostedEvents();
        ZRenderRectManager::instance()->removeRenderRects(ZRenderRectManager::instance()->allRects());
        whileStepping([&] {
            delete further;
            delete file;
            file = nullptr;
            item.reset();
        });
    }
}

TEST(TableItem, AnUnchangedTableSendsNoFrameAndKeepsItsBytesInTheProjectMap)
{
    std::unique_ptr<ZTableMediaItem> table(ZTableMediaItem::create(ZSafeObjectRegistry::createGuid(), nullptr));
    QElapsedTimer paced;
    paced.start();
    EXPECT_FALSE(table->currentImage(nullptr).isNull()) << "a new table is drawn once";
    EXPECT_GE(paced.elapsed(), 95) << "100 ms a frame";
    EXPECT_TRUE(table->currentImage(nullptr).isNull()) << "no frame while unchanged";
    const QByteArray bytes = table->tableData();
    table->applyTableData(bytes);
    EXPECT_FALSE(table->currentImage(nullptr).isNull()) << "a change is drawn again";

    // The bytes go into the project's state map under the GUID (1629) and come back (1630)
    QVariantMap state;
    zmsg::post<ZMsg::GatherState>(nullptr, &state, false);
    ASSERT_TRUE(state.contains(table->guid()));
    EXPECT_EQ(state.value(table->guid()).toByteArray(), bytes);
}

TEST(SubtitleItem, NamedByItsSimplifiedTextAndItsAreasHeld)
{
    st_SubtitleMediaStru settings;
    settings.text = QStringLiteral("  Welcome\r\n to   the  grand opening night of the hall ");
    std::unique_ptr<ZSubtitleMediaItem> subtitle(
        ZSubtitleMediaItem::create(ZSafeObjectRegistry::createGuid(), settings, nullptr));
    EXPECT_EQ(subtitle->name(), QStringLiteral("Welcome to the grand open...")) << "25 characters at construction";
    settings.displayMode = 1;
    settings.areaWidth = 100000;
    settings.areaHeight = 60;
    subtitle->applySettings(settings);
    EXPECT_EQ(subtitle->name(), QStringLiteral("Welcome to the grand ope...")) << "24 characters later";
    EXPECT_EQ(subtitle->settings().areaWidth, 16384) << "held before anything is drawn";
    EXPECT_EQ(subtitle->settings().areaHeight, 60);
    settings.text = QStringLiteral("Short");
    subtitle->applySettings(settings);
    EXPECT_EQ(subtitle->name(), QStringLiteral("Short"));
}
