// The office items of the library convert their documents through the office server: loading
// until the document player reports, then ready, or failed with the player's reason.
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>

#include "bridgefixture.h"
#include "kinds/bridge/st_officemediastru.h"
#include "kinds/bridge/excel/zexcelmediaitem.h"
#include "base/common/zmd5cachemanager.h"
#include "kinds/bridge/zofficeserver.h"
#include "kinds/bridge/zofficetransfer.h"
#include "kinds/bridge/zplayerprotocol.h"
#include "kinds/bridge/pdf/zpdfmediaitem.h"
#include "kinds/bridge/ppt/zpowerpointmediaitem.h"
#include "kinds/bridge/word/zwordimagemediaitem.h"

namespace {
const QString DocumentPlayer = QStringLiteral("DocHost");

QString makeDocument(const QString &folder, const QString &name)
{
    QFile file(QDir(folder).filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write("a document of " + name.toUtf8());
    return file.fileName();
}

} // namespace

TEST_F(BridgeTest, WordExcelAndPowerPointItemsAreConvertedIntoTheirCacheByTheDocumentPlayer)
{
    players->install(DocumentPlayer, {QStringLiteral("connect"), QStringLiteral("key"), QStringLiteral("wait 1 8000"),
                               QStringLiteral("sleep 200"), QStringLiteral("send result0"), QStringLiteral("send quit"),
                               QStringLiteral("wait-end 8000")});
    const QString word = makeDocument(players->path(), QStringLiteral("notes.docx"));
    const QString sheet = makeDocument(players->path(), QStringLiteral("sheet.xlsx"));
    const QString deck = makeDocument(players->path(), QStringLiteral("deck.pptx"));
    auto wordItem = documentItem<ZWordImageMediaItem>(0x2000, word);
    auto sameWord = documentItem<ZWordImageMediaItem>(0x2000, word);
    auto sheetItem = documentItem<ZExcelMediaItem>(0x8000, sheet);
    auto deckItem = documentItem<ZPowerPointMediaItem>(0x40, deck);
    for (ZOfficeMedia *item : {static_cast<ZOfficeMedia *>(wordItem.get()), static_cast<ZOfficeMedia *>(sameWord.get()),
                               static_cast<ZOfficeMedia *>(sheetItem.get()), static_cast<ZOfficeMedia *>(deckItem.get())}) {
        item->initMedia();
        EXPECT_EQ(item->initState(), 2) << "loading until the player reports";
    }
    ASSERT_TRUE(waitFor([&] {
        return wordItem->initState() != 2 && sameWord->initState() != 2 && sheetItem->initState() != 2
               && deckItem->initState() != 2;
    }, 30000));
    // Nor a sheet record: the Excel item cannot open it.
    EXPECT_EQ(sheetItem->initState(), 4);
    EXPECT_EQ(sheetItem->info().excp, QStringLiteral("打不开缓存文件"));
    // This player reports success but writes no page: the Word items find no first page.
    EXPECT_EQ(wordItem->initState(), 4);
    EXPECT_EQ(wordItem->info().excp, QStringLiteral("获取图片失败!"));
    EXPECT_EQ(sameWord->info().excp, QStringLiteral("获取图片失败!"));
    EXPECT_EQ(wordItem->officeDispacher(), sameWord->officeDispacher()) << "one conversion per document";
    // The deck: export, a capture whose empty report fails, the export again, and no slide 1.
    EXPECT_EQ(deckItem->initState(), 4);
    EXPECT_EQ(deckItem->info().excp, QStringLiteral("图片获取失败"));
    EXPECT_TRUE(deckItem->captureFailed());
    ASSERT_TRUE(players->waitRuns(DocumentPlayer, 5, true, 15000));
    QMap<int, OpenMessage> modes;
    for (const PlayerRun &run : players->runs(DocumentPlayer))
        modes.insert(readOpen(run.block(1)).mode, readOpen(run.block(1)));
    ASSERT_EQ(modes.keys(), (QList<int>{0, 1, 2, 3}));
    ZMD5CacheManager *cache = ZMD5CacheManager::instance();
    EXPECT_EQ(modes[0].path, word);
    EXPECT_EQ(modes[0].argument, cache->officeCachePath(word));
    EXPECT_TRUE(modes[0].argument.endsWith(QStringLiteral("/office_cache")));
    EXPECT_EQ(modes[1].path, sheet);
    EXPECT_EQ(modes[1].argument, cache->officeCachePath(sheet));
    EXPECT_EQ(modes[2].path, deck);
    EXPECT_NE(modes[2].argument, modes[0].argument);
}

TEST_F(BridgeTest, AnOfficeItemWhosePlayerFailsShowsThePlayersReason)
{
    players->install(DocumentPlayer, {QStringLiteral("connect"), QStringLiteral("key"), QStringLiteral("wait 1 8000"),
                               QStringLiteral("send result1 文件打开失败"), QStringLiteral("wait-end 8000")});
    auto item = documentItem<ZWordImageMediaItem>(0x2000, makeDocument(players->path(), QStringLiteral("bad.docx")));
    item->initMedia();
    ASSERT_TRUE(waitFor([&] { return item->initState() == 4; }));
    EXPECT_EQ(item->info().excp, QStringLiteral("文件打开失败"));

    players->removeProgram(DocumentPlayer);
    auto lost = documentItem<ZPowerPointMediaItem>(0x40, makeDocument(players->path(), QStringLiteral("lost.pptx")));
    lost->initMedia();
    ASSERT_TRUE(waitFor([&] { return lost->initState() == 4; }));
    EXPECT_EQ(lost->info().excp, QStringLiteral("未找到DocHost"));

    // Opened again once the player is there: a new conversion, not the kept failure.
    players->install(DocumentPlayer, {QStringLiteral("connect"), QStringLiteral("key"), QStringLiteral("wait 1 8000"),
                                      QStringLiteral("send result0"), QStringLiteral("send quit"), QStringLiteral("wait-end 8000")});
    lost->initMedia();
    ASSERT_TRUE(waitFor([&] { return lost->info().excp != QStringLiteral("未找到DocHost"); }));
    ASSERT_TRUE(waitFor([&] { return lost->initState() == 4; }));
    EXPECT_EQ(lost->info().excp, QStringLiteral("图片获取失败")) << "this player writes no slide";

    // A PDF is rasterised by its own program, not by the document player; here there is none.
    auto pdf = documentItem<ZPDFMediaItem>(0x4000, makeDocument(players->path(), QStringLiteral("paper.pdf")));
    pdf->initMedia();
    ASSERT_TRUE(waitFor([&] { return pdf->initState() == 4; }));
    EXPECT_EQ(pdf->info().excp, QStringLiteral("加载失败"));
    EXPECT_TRUE(pdf->officeDispacher().isNull());
}

// A document whose pages were made before shows page 1 on its library tile, not the kind's icon.
TEST_F(BridgeTest, AWordItemShowsItsFirstPageAsItsThumbnail)
{
    const QString word = makeDocument(players->path(), QStringLiteral("letter.docx"));
    const QString pages = ZMD5CacheManager::instance()->officeCachePath(word);
    ASSERT_TRUE(QDir().mkpath(pages));
    QImage first(900, 1200, QImage::Format_RGB32);
    first.fill(QColor(200, 30, 40));
    ASSERT_TRUE(first.save(QDir(pages).filePath(QStringLiteral("1.png"))));
    QFile done(QDir(pages).filePath(QStringLiteral("done.txt")));
    ASSERT_TRUE(done.open(QIODevice::WriteOnly));
    done.close();
    auto item = documentItem<ZWordImageMediaItem>(0x2000, word);
    EXPECT_TRUE(item->thumbnail().isNull());
    item->initMedia();
    ASSERT_TRUE(waitFor([&] { return item->initState() == 3 && !item->thumbnail().isNull(); }));
    const QImage tile = item->thumbnail().toImage();
    // Cut to tile size, the page's shape kept
    EXPECT_LE(qMax(tile.width(), tile.height()), 480);
    EXPECT_EQ(tile.width() * 4, tile.height() * 3);
    EXPECT_EQ(QColor(tile.pixel(tile.width() / 2, tile.height() / 2)), QColor(200, 30, 40));
}

// No document player outlives a failure or its item: the player that reported a failure and the
// one whose item was deleted while it worked each get Quit, and none is left running (the
// players wait a minute for their end).
TEST_F(BridgeTest, NoDocumentPlayerOutlivesAFailureOrItsItem)
{
    const auto running = [this] {
        QStringList left;
        for (const PlayerRun &run : players->runs(DocumentPlayer)) {
            if (run.end.isEmpty())
                left << QStringLiteral("mode %1").arg(readOpen(run.block(1)).mode);
        }
        return left.join(QStringLiteral(", ")).toStdString();
    };
    // Within half the work time: a Quit sent at the work time-out is not the item's
    const auto allQuit = [this](int runs) {
        // The handles go with deleteLater(), which the application's loop delivers and the
        // test's waits (processEvents) do not
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!players->waitRuns(DocumentPlayer, runs, true, ZPlayerProtocol::timeouts().work / 2))
            return false;
        for (const PlayerRun &run : players->runs(DocumentPlayer)) {
            if (run.end != QStringLiteral("quit"))
                return false;
        }
        return true;
    };

    // A failed conversion
    players->install(DocumentPlayer, {QStringLiteral("connect"), QStringLiteral("key"), QStringLiteral("wait 1 8000"),
                                      QStringLiteral("send result1 文件打开失败"), QStringLiteral("wait-end 60000")});
    auto failed = documentItem<ZWordImageMediaItem>(0x2000, makeDocument(players->path(), QStringLiteral("bad.docx")));
    failed->initMedia();
    ASSERT_TRUE(waitFor([&] { return failed->initState() == 4; }));
    EXPECT_TRUE(allQuit(1)) << "left after a failed conversion: " << running();

    // An item deleted while its player works
    players->install(DocumentPlayer, {QStringLiteral("connect"), QStringLiteral("key"), QStringLiteral("wait 1 8000"),
                                      QStringLiteral("wait-end 60000")});
    auto busy = documentItem<ZExcelMediaItem>(0x8000, makeDocument(players->path(), QStringLiteral("busy.xlsx")));
    busy->initMedia();
    ASSERT_TRUE(players->waitRuns(DocumentPlayer, 2, false, 15000));
    ASSERT_TRUE(waitFor([&] { return running() == "mode 1"; })) << running();
    busy.reset();
    EXPECT_TRUE(allQuit(2)) << "left after the item went: " << running();

    failed.reset();
    EXPECT_TRUE(allQuit(2)) << "left at the end: " << running();
}
