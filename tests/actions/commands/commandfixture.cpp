#include "commandfixture.h"

#include <QCoreApplication>

#include "base/core/zcommandfactory.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "model/show/zprogramlayeritem.h"
#include "model/project/document/zprojectmanager.h"
#include "drivers/hosts/zsdnetwork.h"
#include "base/core/zshowengine.h"
#include "model/show/zaudiomixermanager.h"

namespace commandtest {

namespace {
const ZCMD::ZCommandRegistration<ProbeCommand> probeRegistration(ProbeCommand::TypeId);
}

ProbeCommand::ProbeCommand(int type, int attributes, ZProgramLayerItem *layerItem, int number, const QVariantList &values)
    : layer(layerItem), value(number), list(values), m_type(type), m_attributes(attributes)
{
    writeObjectArg(0, layerItem);
    writeArg(1, number);
    writeListArg(2, values);
    addObjectPrecondition(0, layer);
}

ProbeCommand::ProbeCommand(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readArg(1, value);
    list = readListArg(2);
    body = receivedBody();
    addObjectPrecondition(0, layer);
}

void ProbeCommand::redo()
{
    sawDirect = isDirectExecution();
    runs() << QStringLiteral("%1:%2").arg(m_type).arg(value);
    if (body)
        body(this);
    setResult(value);
}

bool ProbeCommand::merge(const QSharedPointer<ZCMD::ZCommandBase> &newer)
{
    if (m_type != MergingTypeId)
        return false;
    value = newer.staticCast<ProbeCommand>()->value;
    return true;
}

std::function<void(ProbeCommand *)> &ProbeCommand::receivedBody()
{
    static std::function<void(ProbeCommand *)> body;
    return body;
}

QStringList &ProbeCommand::runs()
{
    static QStringList list;
    return list;
}

void CommandTest::SetUp()
{
    engine = std::make_unique<recording::Engine>(&log);
    ZShowEngine::setPlayer(engine.get());
    ZSDNetwork::instance()->setClient(&client);
    ZSDNetwork::instance()->setRole(2);
    ZConfiger::instance()->setConfigValue(QStringLiteral("SyncCommandEnable"), true);
    ProbeCommand::runs().clear();
}

void CommandTest::TearDown()
{
    drainPosted();
    ZSDNetwork::instance()->setClient(nullptr);
    ZSDNetwork::instance()->setRole(0);
    ZProjectManager::instance()->setProjectState(ZProjectManager::NoProject);
    ZShowEngine::setPlayer(nullptr);
    ZAudioMixerManager::instance()->releaseBindings();
    engine.reset();
    EXPECT_EQ(log.liveObjects.load(), 0) << "every engine object was released";
}

void CommandTest::drainPosted()
{
    for (int i = 0; i < 100; ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(ZCMD::pendingCommands().isEmpty());
}

} // namespace commandtest
