#include "filecommandfixture.h"

#include <QCoreApplication>
#include <memory>

#include "model/media/st_mediainfostru.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediamanager.h"
#include "model/media/zmediatypes.h"
#include "kinds/bridge/zofficemedia.h"
#include "model/show/zprogramitem.h"
#include "drivers/hosts/zsdnetwork.h"

namespace filecommandtest {

void FileCommandTest::SetUp()
{
    ShowTest::SetUp();
    // Seeks end on the engine's report, not on the wait's limit
    reportProgramSeeks();
    ZSDNetwork::instance()->setClient(&client);
    ZSDNetwork::instance()->setRole(2);
    ZConfiger::instance()->setConfigValue(QStringLiteral("SyncCommandEnable"), true);
    ZConfiger::instance()->setConfigValue(QStringLiteral("AudioMode"), 0);
    program = makeProgram(QStringLiteral("p"), 2);
    program->createProgCoreObj();
    program->open(output, true);
}

void FileCommandTest::TearDown()
{
    drainPosted();
    ZSDNetwork::instance()->setClient(nullptr);
    ZSDNetwork::instance()->setRole(0);
    ShowTest::TearDown();
}

ZOfficeMedia *FileCommandTest::makeDocument(const QString &name, int pages)
{
    auto info = std::make_unique<st_MediaInfoStru>();
    info->type = MT_PDF;
    info->name = name;
    info->path = "/media/" + name;
    info->width = 640;
    info->height = 360;
    info->aspect = 1.0f;
    info->region = showtest::rectAt(0, 0, 640, 360);
    auto *document = new ZOfficeMedia(std::move(info));
    document->setPageCount(pages);
    media.append(document);
    ZMediaManager::instance()->registerCreatedItem(document);
    return document;
}

void FileCommandTest::drainPosted()
{
    for (int i = 0; i < 100 && !ZCMD::pendingCommands().isEmpty(); ++i)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_TRUE(ZCMD::pendingCommands().isEmpty());
}

QStringList FileCommandTest::engineCalls(ZProgramFileItemBase *file, const QString &operation) const
{
    // From its open on: the object pauses itself once when it is made, before it opens
    QStringList calls = log.callsOf(fileOf(file)->name);
    for (int i = 0; i < calls.size(); ++i) {
        if (calls.at(i).section('.', 1).startsWith(QLatin1String("Open("))) {
            calls = calls.mid(i);
            break;
        }
    }
    QStringList found;
    for (const QString &call : qAsConst(calls)) {
        if (call.section('.', 1).startsWith(operation + QLatin1Char('(')))
            found << call.section('.', 1);
    }
    return found;
}

} // namespace filecommandtest
