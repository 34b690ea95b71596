// The engine objects of a presentation shown by programs: placements that follow the document
// share one object one page ahead, the others share the main object, each fed its own page.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "engine/core/izorvanefile.h"
#include "showfixture.h"
#include "kinds/bridge/st_officemediastru.h"
#include "platform/zconfig/zconfiger.h"
#include "base/common/zmd5cachemanager.h"
#include "model/media/zmediamanager.h"
#include "kinds/bridge/zofficeserver.h"
#include "kinds/bridge/zplayerprotocol.h"
#include "base/common/zthreadhelper.h"
#include "zvtestenv.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogramofficefileitem.h"
#include "kinds/bridge/ppt/zpowerpointmediaitem.h"
#include "base/core/zsafeobjectregistry.h"

using namespace showtest;

namespace slideobjects {
const QColor SlideColours[] = {Qt::red, Qt::green, Qt::blue};

// The middle colour of the frame the engine would take for the object; 0 for none.
QRgb frameColour(ZPowerPointMediaItem *item, IZorvaneMedia *core)
{
    int width = 0;
    int height = 0;
    const uchar *bits = item->frameBits(dynamic_cast<IZorvaneFile *>(core), true, width, height);
    if (!bits)
        return 0;
    return QImage(bits, width, height, width * 4, QImage::Format_RGB32).pixel(width / 2, height / 2) | 0xff000000u;
}

bool isColour(QRgb seen, const QColor &wanted)
{
    return qAbs(qRed(seen) - wanted.red()) < 40 && qAbs(qGreen(seen) - wanted.green()) < 40
           && qAbs(qBlue(seen) - wanted.blue()) < 40;
}
} // namespace slideobjects

class SlideObjects : public ShowTest
{
protected:
    void SetUp() override
    {
        ShowTest::SetUp();
        program = makeProgram("p");
        program->createProgCoreObj();
        program->open(output, true);
        layer = program->getLayer(0);
        ZConfiger::instance()->setConfigValue(QStringLiteral("PPTImageMode"), true);
        ZConfiger::instance()->setConfigValue(QStringLiteral("SwitchEffLen"), 0);
    }
    void TearDown() override
    {
        ZConfiger::instance()->setConfigValue(QStringLiteral("PPTImageMode"), false);
        // The decks go first: a running show is told to quit through the server.
        ShowTest::TearDown();
        if (m_serverStarted) {
            ZOfficeServer::shutDown();
            ZPlayerProtocol::setProgramFolder(QString());
        }
    }
    // The office server with a document player that answers every Open with the report.
    bool startPlayer(const QString &report)
    {
        const QString program = players.filePath(QStringLiteral("DocHost"));
        if (!QFile::copy(zvtest::binaryPath(QStringLiteral("bridge_scriptedplayer")), program))
            return false;
        QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
        QFile script(players.filePath(QStringLiteral("DocHost.script")));
        if (!script.open(QIODevice::WriteOnly))
            return false;
        script.write("connect\nkey\nwait 1 8000\nsend result0 " + report.toLatin1() + "\nwait-end 2000\n");
        script.close();
        ZThreadHelper *worker = ZThreadHelper::instance();
        if (!worker->invoker())
            worker->startAndWait();
        ZPlayerProtocol::setProgramFolder(players.path());
        ZOfficeServer::startUp();
        m_serverStarted = true;
        return zvtest::waitUntil([] { return ZOfficeServer::instance()->isListening(); }, 10000);
    }
    QTemporaryDir players;
    bool m_serverStarted = false;
    // A deck whose export of three slides (red, green, blue) is finished, shown one page ahead
    // by following placements.
    ZPowerPointMediaItem *makeDeck()
    {
        const QString path = folder.filePath(QStringLiteral("deck.pptx"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("deck");
        file.close();
        const QDir cache(ZMD5CacheManager::instance()->officeCachePath(path));
        QDir().mkpath(cache.path());
        for (int slide = 0; slide < 3; ++slide) {
            QImage picture(160, 120, QImage::Format_RGB32);
            picture.fill(slideobjects::SlideColours[slide]);
            picture.save(cache.filePath(QStringLiteral("%1.JPG").arg(slide + 1)));
        }
        QFile done(cache.filePath(QStringLiteral("done.txt")));
        done.open(QIODevice::WriteOnly);
        done.write("0X0");
        done.close();
        auto record = std::make_shared<st_OfficeMediaStru>();
        record->type = 0x40;
        record->path = path;
        record->name = QStringLiteral("deck.pptx");
        record->resourceid = ZSafeObjectRegistry::createGuid();
        record->forward = 1;
        auto *deck = new ZPowerPointMediaItem(record, QSize(1920, 1080));
        media.append(deck);
        // Registered as the library registers a new item, which loads it.
        ZMediaManager::instance()->registerCreatedItem(deck);
        return deck;
    }

    ZProgramFileItemBase *placeDeck(ZMediaItemBase *item, int x)
    {
        return placeThroughCreators(item, layer, rectAt(x, 0, 100, 100));
    }

    QTemporaryDir folder;
    ZProgramItem *program = nullptr;
    ZProgramLayerItem *layer = nullptr;
};

TEST_F(SlideObjects, FollowingPlacementsShareAnObjectOnePageAheadOfTheMainOne)
{
    using slideobjects::frameColour;
    using slideobjects::isColour;
    ZPowerPointMediaItem *deck = makeDeck();
    ASSERT_TRUE(zvtest::waitUntil([&] { return deck->initState() == 3; }, 10000)) << qPrintable(deck->info().excp);
    ASSERT_EQ(deck->pageCount(), 3);
    ZProgramFileItemBase *mainFile = placeDeck(deck, 0);
    ZProgramFileItemBase *secondFile = placeDeck(deck, 100);
    auto *followFile = dynamic_cast<ZProgramOfficeFileItem *>(placeDeck(deck, 200));
    ASSERT_TRUE(mainFile && secondFile && followFile);
    followFile->setFollow(true, true);

    IZorvaneMedia *main = deck->mainObject(0);
    IZorvaneMedia *ahead = deck->followObject();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(ahead, nullptr);
    EXPECT_NE(main, ahead);
    EXPECT_EQ(mainFile->coreObj(), main);
    EXPECT_EQ(secondFile->coreObj(), main) << "non-following placements share the main object";
    EXPECT_EQ(followFile->coreObj(), ahead);
    EXPECT_EQ(deck->mainObject(1), nullptr) << "no mapped image without a hook capture";

    // Each stream its own page: the main one the current page, the follow one a page ahead.
    EXPECT_TRUE(isColour(frameColour(deck, main), Qt::red));
    EXPECT_TRUE(isColour(frameColour(deck, ahead), Qt::green));
    EXPECT_EQ(frameColour(deck, ahead), 0u) << "nothing new until its page changes";
    deck->setPage(1);
    EXPECT_TRUE(isColour(frameColour(deck, ahead), Qt::blue)) << "the follow object asked first loads its page";
    EXPECT_TRUE(isColour(frameColour(deck, main), Qt::green));
    deck->setPage(2);
    EXPECT_EQ(frameColour(deck, ahead), 0u) << "a page ahead of the last is the last";
    EXPECT_TRUE(isColour(frameColour(deck, main), Qt::blue));
    EXPECT_EQ(followFile->currentPage(), 3) << "the following placement's label shows its page";

    // Back to a main placement: the follow object goes when its last holder lets go.
    followFile->setFollow(false, true);
    EXPECT_EQ(followFile->coreObj(), main);
    EXPECT_EQ(deck->followObject(), nullptr);
}

TEST_F(SlideObjects, AHookCaptureMovesTheMainPlacementsToAMappedImageAndTheFollowersStay)
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("PPTImageMode"), false);
    ASSERT_TRUE(startPlayer(QStringLiteral("3X1440X1080X263456X16")));
    ZPowerPointMediaItem *deck = makeDeck();
    ZProgramFileItemBase *mainFile = placeDeck(deck, 0);
    auto *followFile = dynamic_cast<ZProgramOfficeFileItem *>(placeDeck(deck, 200));
    ASSERT_TRUE(mainFile && followFile);
    followFile->setFollow(true, true);
    IZorvaneMedia *memory = deck->mainObject(0);
    IZorvaneMedia *ahead = deck->followObject();
    ASSERT_NE(memory, nullptr);
    ASSERT_EQ(mainFile->coreObj(), memory);

    ASSERT_TRUE(zvtest::waitUntil([&] { return deck->playMode() == 1; }, 30000))
        << deck->initState() << " " << qPrintable(deck->info().excp);
    EXPECT_EQ(deck->captureMethod(), 16);
    EXPECT_EQ(deck->slideCount(), 3);
    // The main placement moves to the mapped image the engine reads from the hook's mapping.
    ASSERT_TRUE(zvtest::waitUntil([&] {
        return deck->mainObject(1) != nullptr && mainFile->coreObj() == deck->mainObject(1);
    }, 5000));
    EXPECT_NE(deck->mainObject(1), memory);
    EXPECT_TRUE(zvtest::waitUntil([&] { return deck->mainObject(0) == nullptr; }, 5000))
        << "the memory image goes with its last holder";
    EXPECT_EQ(followFile->coreObj(), ahead) << "the following placement keeps its memory image";
    EXPECT_EQ(deck->followObject(), ahead);
}
