#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDataStream>

#include "model/media/browserparams.h"
#include "kinds/bridge/browser/cmdaddwebbrowser.h"
#include "kinds/bridge/browser/cmdbrowsersetting.h"
#include "mediacommandfixture.h"
#include "kinds/bridge/browser/zbrowsermediaitem.h"
#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zdatapack.h"
#include "base/core/zglobalinitializer.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "base/core/zsafeobjectregistry.h"

namespace mediacmdtest {
namespace {

BrowserParams twoPages()
{
    BrowserParams params;
    params.urls = QStringList{QStringLiteral("http://127.0.0.1/a"), QStringLiteral("http://127.0.0.1/b")};
    params.url = QStringLiteral("http://127.0.0.1/b");
    params.windowRect = QRect(10, 20, 640, 360);
    params.pageSize = QSize(1280, 720);
    params.fullScreen = true;
    return params;
}

QByteArray streamed(const BrowserParams &params)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << params;
    return bytes;
}

TEST(WebPageSettings, DefaultsAndTheStreamFormInItsOrder)
{
    const BrowserParams params;
    EXPECT_EQ(params.windowRect, QRect(0, 0, 960, 570));
    EXPECT_EQ(params.pageSize, QSize(1920, 1080));
    EXPECT_EQ(params.urls, QStringList{BrowserParams::defaultStartPage()});
    EXPECT_EQ(params.url, BrowserParams::defaultStartPage());
    EXPECT_EQ(params.key, QStringLiteral("default"));
    EXPECT_TRUE(params.hidden);
    EXPECT_FALSE(params.fullScreen);

    QDataStream in(streamed(params));
    qint32 left, top, right, bottom;
    bool full;
    QStringList urls;
    QString url, key;
    bool hidden;
    qint32 width, height;
    in >> left >> top >> right >> bottom >> full >> urls >> url >> key >> hidden >> width >> height;
    EXPECT_EQ(QList<qint32>({left, top, right, bottom}), QList<qint32>({0, 0, 959, 569}));
    EXPECT_EQ(urls, params.urls);
    EXPECT_EQ(key, QStringLiteral("default"));
    EXPECT_TRUE(hidden);
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1080);
    EXPECT_TRUE(in.atEnd());
}

TEST(WebPageSettings, EqualityIgnoresKeyAndHiddenAndBase64RoundTrips)
{
    BrowserParams keyed = twoPages();
    keyed.key = QStringLiteral("{A}");
    keyed.hidden = false;
    EXPECT_TRUE(keyed == twoPages());
    const struct
    {
        const char *what;
        std::function<void(BrowserParams &)> change;
    } differences[] = {
        {"pages", [](BrowserParams &p) { p.urls.removeLast(); }},
        {"page order", [](BrowserParams &p) { std::swap(p.urls[0], p.urls[1]); }},
        {"current page", [](BrowserParams &p) { p.url = QStringLiteral("http://127.0.0.1/c"); }},
        {"render size", [](BrowserParams &p) { p.pageSize = QSize(1920, 1080); }},
        {"window", [](BrowserParams &p) { p.windowRect.moveLeft(11); }},
        {"full screen", [](BrowserParams &p) { p.fullScreen = false; }},
    };
    for (const auto &each : differences) {
        BrowserParams other = twoPages();
        each.change(other);
        EXPECT_TRUE(other != twoPages()) << each.what;
    }

    const QString text = keyed.toBase64();
    EXPECT_FALSE(text.contains(QLatin1Char(' ')));
    const BrowserParams back = BrowserParams::fromBase64(text);
    EXPECT_TRUE(back == keyed);
    EXPECT_EQ(back.key, QStringLiteral("{A}"));
    EXPECT_FALSE(back.hidden);

    BrowserParams none;
    none.urls.clear();
    none.url = QStringLiteral("http://127.0.0.1/elsewhere");
    const BrowserParams emptyBack = BrowserParams::fromBase64(none.toBase64());
    EXPECT_TRUE(emptyBack.urls.isEmpty());
    EXPECT_EQ(emptyBack.url, none.url) << "the current page need not be one of the pages";
}

TEST(WebPageSettings, TruncatedDataKeepsWhatWasWrittenAndZeroesTheRest)
{
    const QByteArray whole = streamed(twoPages());
    // Window, full-screen flag, the count and the first page only.
    const int cut = 16 + 1 + 4 + 4 + 2 * QStringLiteral("http://127.0.0.1/a").size();
    const BrowserParams inList = BrowserParams::fromBase64(QString::fromLatin1(whole.left(cut).toBase64()));
    EXPECT_EQ(inList.windowRect, QRect(10, 20, 640, 360));
    EXPECT_TRUE(inList.fullScreen);
    EXPECT_TRUE(inList.urls.isEmpty()) << "a list cut short reads empty";
    EXPECT_TRUE(inList.url.isEmpty());
    EXPECT_TRUE(inList.key.isEmpty());
    EXPECT_FALSE(inList.hidden);
    EXPECT_EQ(inList.pageSize, QSize(0, 0));

    const BrowserParams nothing = BrowserParams::fromBase64(QString());
    EXPECT_EQ(nothing.windowRect, QRect(QPoint(0, 0), QPoint(0, 0)));
    EXPECT_FALSE(nothing.fullScreen);
}

class WebPageCommands : public MediaCommandTest
{
protected:
    // The command rebuilt from its pack, run as on the host that built it.
    static QVariant runRebuilt(ZCMD::ZCommandBase *command)
    {
        ZCMD::ZCommandPtr typed(command);
        return ZCMD::executeCommand(ZCMD::createCommand(typed->type(), typed->pack().clone()));
    }
    // The command rebuilt from its pack, run as received from the master.
    static void runReceived(ZCMD::ZCommandBase *command)
    {
        ZCMD::ZCommandPtr typed(command);
        ZCMD::ZCommandManager::instance()->executeReceived(ZCMD::createCommand(typed->type(), typed->pack().clone()),
                                                           {QStringLiteral("master"), 2, true});
    }
    ZBrowserMediaItem *page(const QString &guid) { return dynamic_cast<ZBrowserMediaItem *>(manager->findItem(guid)); }
    ZBrowserMediaItem *addPage()
    {
        const QString guid = ZSafeObjectRegistry::createGuid();
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddWebBrowser(guid, media)));
        return page(guid);
    }
};

TEST_F(WebPageCommands, BothCommandsRebuildFromTheirPacksAsTheyWereBuilt)
{
    const QString guid = ZSafeObjectRegistry::createGuid();
    const std::function<ZCMD::ZCommandBase *()> makes[] = {
        [&] { return new CmdImpl::Media::AddWebBrowser(guid, nullptr); },
        [&] { return new CmdImpl::Media::BrowserSetting(nullptr, twoPages(), true); },
    };
    for (const auto &make : makes) {
        ZCMD::ZCommandPtr typed(make());
        SCOPED_TRACE(typed->type());
        ZCMD::ZCommandPtr rebuilt = ZCMD::createCommand(typed->type(), typed->pack().clone());
        ASSERT_TRUE(rebuilt);
        EXPECT_EQ(rebuilt->type(), typed->type());
        EXPECT_TRUE(rebuilt->pack() == typed->pack());
        EXPECT_EQ(rebuilt->commandAttributes(), 5);
        EXPECT_FALSE(typed->merge(rebuilt));
    }
    ZCMD::ZCommandPtr setting(new CmdImpl::Media::BrowserSetting(nullptr, twoPages(), true));
    EXPECT_EQ(setting->pack().value("_key0").toString(), QStringLiteral("{nullptr_guid}"));
    EXPECT_EQ(setting->pack().value("_key1").toByteArray(), streamed(twoPages())) << "the record's stream form, direct";
    EXPECT_EQ(setting->pack().value("_key2").toBool(), true);
    auto rebuilt = ZCMD::createCommand(239, setting->pack().clone()).dynamicCast<CmdImpl::Media::BrowserSetting>();
    ASSERT_TRUE(rebuilt);
    EXPECT_TRUE(rebuilt->params() == twoPages());
    EXPECT_TRUE(rebuilt->applyLocally());

    ZDataPack bare = setting->pack().clone();
    bare.removeValue("_key1");
    auto defaults = ZCMD::createCommand(239, bare).dynamicCast<CmdImpl::Media::BrowserSetting>();
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->params().windowRect, QRect(QPoint(0, 0), QPoint(0, 0))) << "a missing record reads from an empty array";
}

TEST_F(WebPageCommands, AddMakesTheDefaultPageKeyedByItsGuidWithNoResultOrAnnouncement)
{
    mediatest::Recorder recorder({1601, 1612});
    const QString guid = ZSafeObjectRegistry::createGuid();
    const QVariant result = runRebuilt(new CmdImpl::Media::AddWebBrowser(guid, media));
    EXPECT_FALSE(result.isValid()) << "no result";
    ZBrowserMediaItem *item = page(guid);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->mediaType(), 0x1000);
    EXPECT_EQ(item->parentNode(), media);
    EXPECT_EQ(item->browserParams().key, guid);
    EXPECT_FALSE(item->browserParams().hidden) << "shown where it was run directly";
    EXPECT_EQ(item->path(), BrowserParams::defaultStartPage());
    EXPECT_EQ(item->info().width, 1920);
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.count(1601), 1);
    EXPECT_EQ(recorder.count(1612), 0);
    // No page player is built in: the item ends failed, with its reason, rather than loading forever.
    EXPECT_TRUE(waitFor([item] { return item->initState() == 4; }));
    EXPECT_FALSE(item->info().excp.isEmpty());

    runRebuilt(new CmdImpl::Media::AddWebBrowser(guid, media));
    EXPECT_EQ(media->children().count(item), 1) << "a GUID in use makes nothing";

    const QString received = ZSafeObjectRegistry::createGuid();
    runReceived(new CmdImpl::Media::AddWebBrowser(received, nullptr));
    ASSERT_TRUE(page(received));
    EXPECT_TRUE(page(received)->browserParams().hidden) << "hidden on the hosts that received it";
    EXPECT_EQ(page(received)->parentNode(), nullptr);
}

TEST_F(WebPageCommands, SettingsWithFlagZeroLeaveTheBuildingHostAndReachThePeers)
{
    ZBrowserMediaItem *item = addPage();
    ASSERT_TRUE(item);
    const QString guid = item->guid();
    ASSERT_FALSE(item->browserParams().hidden);
    client.sent.clear();

    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::BrowserSetting(item, twoPages(), false)));
    EXPECT_EQ(item->path(), BrowserParams::defaultStartPage()) << "the building host is left alone";
    ASSERT_EQ(client.sent.size(), 1);
    EXPECT_EQ(client.sent.first().type, 239);

    // The peer: the same page under the same GUID, then the recorded settings.
    const QList<commandtest::RecordingClient::Sent> settings = client.sent;
    resetLibrary();
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddWebBrowser(guid, media)));
    client.sent = settings;
    replayRecorded();
    ZBrowserMediaItem *peer = page(guid);
    ASSERT_TRUE(peer);
    EXPECT_TRUE(peer->browserParams() == twoPages());
    EXPECT_EQ(peer->path(), QStringLiteral("http://127.0.0.1/b"));
    EXPECT_TRUE(peer->browserParams().hidden);
    EXPECT_EQ(peer->browserParams().key, guid) << "the key stays the item's";
}

TEST_F(WebPageCommands, AConfirmedSettingsDialogGivesThePeersPageItsRenderSizeInTheSavedStreamForm)
{
    ZBrowserMediaItem *item = addPage();
    ASSERT_TRUE(item);
    const QString guid = item->guid();
    ASSERT_EQ(QSize(item->info().width, item->info().height), QSize(1920, 1080));
    client.sent.clear();

    // PageHost's settings dialog confirmed with another render size: the item plays at that size here
    item->settingDone(twoPages());
    EXPECT_EQ(QSize(item->info().width, item->info().height), QSize(1280, 720));
    ASSERT_EQ(client.sent.size(), 1);
    ASSERT_EQ(client.sent.first().type, 239);
    // The record travels in the saved form's stream, byte for byte
    EXPECT_EQ(client.sent.first().pack.value("_key1").toByteArray(),
              QByteArray::fromBase64(item->browserParams().toBase64().toLocal8Bit()));

    // The peer: the same page under the same GUID at the default size, then the command from the master
    const QList<commandtest::RecordingClient::Sent> settings = client.sent;
    resetLibrary();
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddWebBrowser(guid, media)));
    ZBrowserMediaItem *peer = page(guid);
    ASSERT_TRUE(peer);
    ASSERT_EQ(QSize(peer->info().width, peer->info().height), QSize(1920, 1080));
    client.sent = settings;
    replayRecorded();
    ASSERT_EQ(page(guid), peer);
    EXPECT_TRUE(peer->browserParams() == twoPages());
    EXPECT_EQ(QSize(peer->info().width, peer->info().height), QSize(1280, 720)) << "the peer plays at the page's size too";
}

TEST_F(WebPageCommands, SettingsWithFlagOneApplyEverywhereButOnlyWhereTheyDiffer)
{
    ZBrowserMediaItem *item = addPage();
    ASSERT_TRUE(item);
    ASSERT_FALSE(item->browserParams().hidden);

    BrowserParams same = item->browserParams();
    same.key = QStringLiteral("other");
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::BrowserSetting(item, same, true)));
    EXPECT_FALSE(item->browserParams().hidden) << "equal settings are not applied";
    EXPECT_EQ(item->browserParams().key, item->guid());

    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::BrowserSetting(item, twoPages(), true)));
    EXPECT_TRUE(item->browserParams() == twoPages());
    EXPECT_TRUE(item->browserParams().hidden);
    EXPECT_EQ(item->browserParams().key, item->guid());

    ZCMD::ZCommandPtr onGone(new CmdImpl::Media::BrowserSetting(item, BrowserParams(), true));
    const ZDataPack pack = onGone->pack().clone();
    resetLibrary();
    EXPECT_FALSE(ZCMD::createCommand(239, pack)->canExecute()) << "the page is gone";
}

TEST_F(WebPageCommands, ASavedPageComesBackFromItsPackAndFollowsAnotherHostsPack)
{
    ZBrowserMediaItem *item = addPage();
    ASSERT_TRUE(item);
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::BrowserSetting(item, twoPages(), true)));
    item->rename(QStringLiteral("Schedule"), false);
    ZDataPack pack;
    item->writePack(pack);
    EXPECT_EQ(pack.name(), QStringLiteral("file"));
    EXPECT_EQ(pack.value("path").toString(), QStringLiteral("http://127.0.0.1/b"));
    EXPECT_EQ(pack.value("browserStream").toString(), item->browserParams().toBase64());

    const auto creator = ZGlobalInitializer::instance()->mediaItemCreators().value(0x1000);
    ASSERT_TRUE(creator);
    // Under another GUID, so the live item keeps its own.
    const QString copyGuid = ZSafeObjectRegistry::createGuid();
    ZDataPack copy = pack.clone();
    copy.setValue("resourceid", copyGuid);
    std::unique_ptr<ZMediaItemBase> made(creator(copy));
    auto *back = dynamic_cast<ZBrowserMediaItem *>(made.get());
    ASSERT_TRUE(back) << "the saved pack makes a web page again";
    EXPECT_EQ(back->name(), QStringLiteral("Schedule"));
    EXPECT_TRUE(back->browserParams() == twoPages());
    EXPECT_EQ(back->guid(), copyGuid);
    EXPECT_EQ(back->browserParams().key, copyGuid) << "the key follows the saved item";
    made.reset();

    ZDataPack other = pack.clone();
    BrowserParams changed = twoPages();
    changed.urls.append(QStringLiteral("http://127.0.0.1/c"));
    changed.url = QStringLiteral("http://127.0.0.1/c");
    other.setValue("browserStream", changed.toBase64());
    other.setValue("path", changed.url);
    other.setValue("name", QStringLiteral("Agenda"));
    item->updateFromPack(other);
    EXPECT_EQ(item->name(), QStringLiteral("Agenda"));
    EXPECT_TRUE(item->browserParams() == changed);
    EXPECT_EQ(item->path(), QStringLiteral("http://127.0.0.1/c"));
}

} // namespace
} // namespace mediacmdtest
