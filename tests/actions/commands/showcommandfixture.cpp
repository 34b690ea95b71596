#include "showcommandfixture.h"

#include <QCoreApplication>

#include "model/media/zmediatypes.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/project/document/zprojectmanager.h"
#include "drivers/hosts/zsdnetwork.h"
#include "actions/user/zusercallerimpl.h"

namespace commandtest {

void ShowCommandTest::SetUp()
{
    ShowTest::SetUp();
    ZSDNetwork::instance()->setClient(&client);
    ZSDNetwork::instance()->setRole(2);
    ZConfiger::instance()->setConfigValue(QStringLiteral("SyncCommandEnable"), true);
    ZUserCallerImpl::setClock([this] { return now += 500; });
}

void ShowCommandTest::TearDown()
{
    drainPosted();
    ZUserCallerImpl::setClock({});
    ZSDNetwork::instance()->setClient(nullptr);
    ZSDNetwork::instance()->setRole(0);
    ZProjectManager::instance()->setProjectState(ZProjectManager::NoProject);
    ShowTest::TearDown();
}

ZProgramItem *ShowCommandTest::openProgram(const QString &name, ZStageItem *stage, int files)
{
    ZProgramItem *program = makeProgram(name);
    program->createProgCoreObj();
    program->open(stage, true);
    for (int i = 0; i < files; ++i)
        place(program->getLayer(0), makeMedia(MT_Video, name + QString::number(i)));
    return program;
}

QStringList ShowCommandTest::programCalls() const
{
    QStringList calls;
    for (const QString &call : log.calls) {
        // The time scale polls the progress of playing programs: a query, as IsLoaded
        if (call.startsWith(QLatin1String("program")) && !call.contains(QLatin1String(".IsLoaded"))
            && !call.contains(QLatin1String(".GetProgressInfo")))
            calls << call;
    }
    return calls;
}

QStringList ShowCommandTest::named(QStringList calls, const QList<ZProgramItem *> &programs)
{
    for (QString &call : calls) {
        for (int i = 0; i < programs.size(); ++i)
            call.replace(QStringLiteral("P%1.").arg(i + 1), coreName(programs.at(i)) + '.');
    }
    return calls;
}

QString ShowCommandTest::coreName(ZProgramItem *program)
{
    recording::Program *core = programOf(program);
    return core ? core->name : QString();
}

void ShowCommandTest::drainPosted()
{
    for (int i = 0; i < 100; ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(ZCMD::pendingCommands().isEmpty());
}

} // namespace commandtest
