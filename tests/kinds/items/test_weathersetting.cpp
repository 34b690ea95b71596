#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include "kinds/items/weather/cmdaddweather.h"
#include "kinds/items/weather/cmdweathersetting.h"
#include "mediacommandfixture.h"
#include "kinds/items/weather/zcitykeymap.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zsafeobjectregistry.h"
#include "kinds/items/weather/zweathermediaitem.h"

namespace mediacmdtest {
namespace {

const QByteArray Reply = R"(<?xml version="1.0" encoding="UTF-8"?>
<resp><city>上海</city><wendu>25</wendu><fengli><![CDATA[2级]]></fengli><shidu>40%</shidu>
<forecast><weather><type>晴</type><fengli>3级</fengli></weather>
<weather><type>多云</type><fengli>4级</fengli></weather></forecast>
<zhishus><zhishu><detail>a</detail></zhishu><zhishu><detail>b</detail></zhishu>
<zhishu><detail>穿短袖</detail></zhishu></zhishus></resp>)";

// A weather service on 127.0.0.1: answers each request with the body, or never when silent.
class WeatherService : public QTcpServer
{
public:
    explicit WeatherService(bool silent) : m_silent(silent)
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, [this, socket] {
                    requests << socket->readAll();
                    if (m_silent)
                        return;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: "
                                  + QByteArray::number(Reply.size()) + "\r\nConnection: close\r\n\r\n" + Reply);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1/").arg(serverPort()); }

    QList<QByteArray> requests;

private:
    bool m_silent;
};

class WeatherSettingTest : public MediaCommandTest
{
protected:
    void SetUp() override
    {
        MediaCommandTest::SetUp();
        previous = ZConfiger::instance()->getConfigString(QStringLiteral("WeatherServiceAddress"));
    }
    void TearDown() override
    {
        ZConfiger::instance()->setConfigValue(QStringLiteral("WeatherServiceAddress"), previous);
        MediaCommandTest::TearDown();
    }
    // A new weather item; its own first fetch is taken by the service (when there is one) and not
    // counted.
    ZWeatherMediaItem *addWeather(WeatherService *service = nullptr)
    {
        auto *item = dynamic_cast<ZWeatherMediaItem *>(
            ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddWeather(ZSafeObjectRegistry::createGuid(), media)))
                .value<QObject *>());
        if (!service)
            return item;
        QElapsedTimer waited;
        waited.start();
        while (service->requests.isEmpty() && waited.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(service->requests.size(), 1) << "the new item asks for its city at once";
        service->requests.clear();
        return item;
    }
    // The settings command rebuilt from its pack, as every host runs it.
    static void runRebuilt(ZWeatherMediaItem *item, const st_WeatherMediaStru &settings)
    {
        ZCMD::ZCommandPtr typed(new CmdImpl::Media::WeatherSetting(item, settings));
        ZCMD::executeCommand(ZCMD::createCommand(typed->type(), typed->pack().clone()));
    }

    QString previous;
};

TEST_F(WeatherSettingTest, AReplyInTimeFillsTheRecordAndReachesTheItem)
{
    WeatherService service(false);
    ASSERT_TRUE(service.isListening());
    ZConfiger::instance()->setConfigValue(QStringLiteral("WeatherServiceAddress"), service.address());
    ZWeatherMediaItem *item = addWeather(&service);
    ASSERT_TRUE(item);

    st_WeatherMediaStru settings;
    settings._strPlace = QStringLiteral("上海");
    settings._preTemp = QStringLiteral("T:");
    settings._iWidth = 800;
    settings._iHeight = 300;
    runRebuilt(item, settings);

    ASSERT_EQ(service.requests.size(), 1);
    EXPECT_TRUE(service.requests.first().startsWith("GET /WeatherApi?citykey=101020100 "))
        << "the shipped table names the city's key: " << service.requests.first().constData();
    const st_WeatherMediaStru &applied = item->settings();
    EXPECT_EQ(applied._strPlace, QStringLiteral("上海"));
    EXPECT_EQ(applied._strTemp, QStringLiteral("25"));
    EXPECT_EQ(applied._strHumidity, QStringLiteral("40%"));
    EXPECT_EQ(applied._strWind, QStringLiteral("3级")) << "the second wind";
    EXPECT_EQ(applied._strWeather, QStringLiteral("多云")) << "the second weather type";
    EXPECT_EQ(applied._strWear, QStringLiteral("穿短袖")) << "the third advice";
    EXPECT_TRUE(applied._strPM25.isEmpty());
    EXPECT_EQ(applied._preTemp, QStringLiteral("T:")) << "labels come from the command";
    EXPECT_EQ(item->generatedDuration(), 60000);
}

TEST_F(WeatherSettingTest, WithoutAReplyTheItemKeepsItsSettings)
{
    WeatherService service(true);
    ASSERT_TRUE(service.isListening());
    ZConfiger::instance()->setConfigValue(QStringLiteral("WeatherServiceAddress"), service.address());
    ZWeatherMediaItem *item = addWeather(&service);
    ASSERT_TRUE(item);
    const QString before = item->settings()._strPlace;

    st_WeatherMediaStru settings;
    settings._strPlace = QStringLiteral("广州");
    settings._preTemp = QStringLiteral("T:");
    runRebuilt(item, settings);
    EXPECT_EQ(service.requests.size(), 1) << "the request went out";
    EXPECT_EQ(item->settings()._strPlace, before);
    EXPECT_NE(item->settings()._preTemp, QStringLiteral("T:"));
}

TEST_F(WeatherSettingTest, RebuildsFromItsPackAndRunsOnlyOnAWeatherItem)
{
    st_WeatherMediaStru settings;
    settings._strPlace = QStringLiteral("北京");
    settings._bWindShow = false;
    ZCMD::ZCommandPtr typed(new CmdImpl::Media::WeatherSetting(nullptr, settings));
    ZCMD::ZCommandPtr rebuilt = ZCMD::createCommand(235, typed->pack().clone());
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->type(), 235);
    EXPECT_TRUE(rebuilt->pack() == typed->pack());
    EXPECT_EQ(rebuilt->commandAttributes(), 5);
    EXPECT_FALSE(typed->merge(rebuilt));
    auto *command = dynamic_cast<CmdImpl::Media::WeatherSetting *>(rebuilt.data());
    ASSERT_TRUE(command);
    EXPECT_EQ(command->settings()._strPlace, QStringLiteral("北京"));
    EXPECT_FALSE(command->settings()._bWindShow);

    ZWeatherMediaItem *item = addWeather();
    ASSERT_TRUE(item);
    const ZDataPack pack = CmdImpl::Media::WeatherSetting(item, settings).pack().clone();
    resetLibrary();
    EXPECT_FALSE(ZCMD::createCommand(235, pack)->canExecute()) << "the item is gone";
}

TEST(CityKeys, EntriesAreSplitAtTheColonWithoutQuotesAndTheFirstWins)
{
    const QString table = QStringLiteral(R"("101010100":"北京","101020100":"上海",broken,"999":"北京")");
    EXPECT_EQ(ZCityKeyMap::keyIn(table, QStringLiteral("北京")), QStringLiteral("101010100"));
    EXPECT_EQ(ZCityKeyMap::keyIn(table, QStringLiteral("上海")), QStringLiteral("101020100"));
    EXPECT_TRUE(ZCityKeyMap::keyIn(table, QStringLiteral("broken")).isEmpty());
    EXPECT_TRUE(ZCityKeyMap::keyIn(table, QStringLiteral("上")).isEmpty()) << "names compare exactly";
}

TEST(CityKeys, TheShippedTableResolvesTheCitiesOfTheProvinces)
{
    const struct
    {
        const char *city;
        const char *key;
    } cases[] = {{"北京", "101010100"}, {"上海", "101020100"}, {"广州", "101280101"}, {"深圳", "101280601"},
                 {"成都", "101270101"}, {"海口", "101310101"}, {"哈尔滨", "101050101"}};
    for (const auto &c : cases)
        EXPECT_EQ(ZCityKeyMap::key(QString::fromUtf8(c.city)), QString::fromLatin1(c.key)) << c.city;
    EXPECT_TRUE(ZCityKeyMap::key(QStringLiteral("Atlantis")).isEmpty());
}

} // namespace
} // namespace mediacmdtest
