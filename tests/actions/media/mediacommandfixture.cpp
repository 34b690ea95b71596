#include "mediacommandfixture.h"

#include <QColor>
#include <QDir>
#include <QImage>

#include <QDataStream>

#include "kinds/bridge/excel/zexcelmediaitem.h"
#include "base/common/zmd5cachemanager.h"
#include "kinds/bridge/pdf/zpdfmediaitem.h"
#include "kinds/bridge/ppt/zpowerpointmediaitem.h"
#include "kinds/bridge/word/zwordimagemediaitem.h"

#include <QCoreApplication>
#include <QFile>
#include <QVariantMap>

#include "actions/media/cmdmediaaddfile.h"

#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmessages.h"
#include "kinds/bridge/zofficemedia.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "drivers/hosts/zsdnetwork.h"

namespace mediacmdtest {

void MediaCommandTest::SetUp()
{
    LibraryTest::SetUp();
    ZSDNetwork::instance()->setClient(&client);
    ZSDNetwork::instance()->setRole(2);
    ZConfiger::instance()->setConfigValue(QStringLiteral("SyncCommandEnable"), true);
    ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
}

void MediaCommandTest::TearDown()
{
    drainPosted();
    ZConfiger::instance()->setConfigValue(QStringLiteral("PPTImageMode"), false);
    ZSDNetwork::instance()->setClient(nullptr);
    ZSDNetwork::instance()->setRole(0);
    LibraryTest::TearDown();
}

void MediaCommandTest::drainPosted()
{
    ASSERT_TRUE(waitFor([] {
        QCoreApplication::processEvents();
        return ZCMD::pendingCommands().isEmpty();
    }));
    QCoreApplication::processEvents();
}

ZOfficeMedia *MediaCommandTest::addDocument(const QString &name, int pages)
{
    QFile file(folder.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("document " + name.toUtf8());
    file.close();
    // A deck plays the slide pictures of a finished export in its office cache.
    if (name.endsWith(QStringLiteral(".pptx"))) {
        ZConfiger::instance()->setConfigValue(QStringLiteral("PPTImageMode"), true);
        QDir cache(ZMD5CacheManager::instance()->officeCachePath(file.fileName()));
        // The cache follows the file's content: a deck of the same name and bytes made by an
        // earlier test of this process left its pictures there
        cache.removeRecursively();
        QDir().mkpath(cache.path());
        for (int page = 1; page <= pages; ++page) {
            QImage picture(64, 48, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(page * 40 % 360, 255, 255));
            picture.save(cache.filePath(QStringLiteral("%1.JPG").arg(page)));
        }
        QFile done(cache.filePath(QStringLiteral("done.txt")));
        done.open(QIODevice::WriteOnly);
        done.write("0X0");
    }
    const auto items = ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::AddFile(
                                                media->guid(), file.fileName(), ZSafeObjectRegistry::createGuid())))
                           .value<QList<ZMediaItemBase *>>();
    auto *office = items.isEmpty() ? nullptr : qobject_cast<ZOfficeMedia *>(items.first());
    if (office)
        office->setPageCount(pages);
    // Word and PDF count the pictures of their page folder: made here once the item has loaded.
    QString pageFolder;
    if (auto *word = qobject_cast<ZWordImageMediaItem *>(office)) {
        waitFor([word] { return word->initState() != 2; });
        pageFolder = word->pageFolder();
    } else if (auto *deck = qobject_cast<ZPowerPointMediaItem *>(office)) {
        waitFor([deck] { return deck->initState() != 2; });
    } else if (auto *pdf = qobject_cast<ZPDFMediaItem *>(office)) {
        waitFor([pdf] { return pdf->initState() != 2; });
        pageFolder = pdf->pageFolder();
    }
    // Excel reads its sheet record: rows of 1000 pixels, one a page (at most 1080 high).
    if (auto *sheet = qobject_cast<ZExcelMediaItem *>(office)) {
        waitFor([sheet] { return sheet->initState() != 2; });
        ExcelPageCache record;
        record.image = QImage(64, 1000 * pages, QImage::Format_ARGB32_Premultiplied);
        record.image.fill(Qt::white);
        record.columns = {64};
        for (int page = 1; page <= pages; ++page)
            record.rows.append(1000.0 * page);
        QFile cache(ZMD5CacheManager::instance()->officeCachePath(sheet->info().path));
        EXPECT_TRUE(cache.open(QIODevice::WriteOnly));
        QDataStream stream(&cache);
        stream << record;
        cache.close();
        sheet->reload();
        waitFor([sheet] { return sheet->initState() != 2; });
        EXPECT_EQ(sheet->pageCount(), pages);
    }
    for (int page = 1; !pageFolder.isEmpty() && page <= pages; ++page) {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(page * 40 % 360, 255, 255));
        picture.save(QDir(pageFolder).filePath(QStringLiteral("%1.png").arg(page)));
    }
    return office;
}

void MediaCommandTest::resetLibrary()
{
    manager->clear();
    QCoreApplication::sendPostedEvents();
    manager->createDefaultGroups(false);
    media = manager->topGroup(ZMediaManager::MediaGroupType);
}

void MediaCommandTest::reopenLibrary()
{
    QVariantMap state;
    zmsg::post<ZMsg::GatherState>(nullptr, &state, false);
    const ZDataPack section = manager->writeMediaLibs();
    resetLibrary();
    manager->readMediaLibs(section, false);
    zmsg::post<ZMsg::RestoreState>(nullptr, state, false);
}

void MediaCommandTest::replayRecorded()
{
    const QList<commandtest::RecordingClient::Sent> sent = client.sent;
    client.sent.clear();
    ZSDNetwork::instance()->setRole(4);
    const ZCMD::ZCommandOrigin master{QStringLiteral("master"), 2, true};
    for (const auto &each : sent) {
        ZCMD::postCommandFromPack(each.type, each.pack.clone(), master);
        drainPosted();
    }
    ZSDNetwork::instance()->setRole(2);
}

ZMediaGroup *MediaCommandTest::findGroupOf(const QString &guid)
{
    return dynamic_cast<ZMediaGroup *>(ZSafeObjectRegistry::instance()->find(guid));
}

QStringList MediaCommandTest::tree(ZMediaNode *parent)
{
    QStringList lines;
    std::function<void(ZMediaNode *, int)> walk = [&](ZMediaNode *node, int depth) {
        for (ZMediaNode *child : node->children()) {
            const QString name = qobject_cast<ZMediaGroup *>(child) ? static_cast<ZMediaGroup *>(child)->name()
                                                                    : static_cast<ZMediaItemBase *>(child)->name();
            lines << QString(depth * 2, QLatin1Char(' ')) + child->guid() + QLatin1Char(' ') + name;
            walk(child, depth + 1);
        }
    };
    walk(parent, 0);
    return lines;
}

} // namespace mediacmdtest
