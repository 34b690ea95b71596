#include "cmdpreeditoutputbegin.h"

#include "zcommandfactory.h"
#include "zcommandmanager.h"
#include "zcommandpacks.h"
#include "zconfiger.h"
#include "zcontrolitem.h"
#include "zmsgengine.h"
#include "zpreplanmediaitem.h"
#include "zprogramfileitembase.h"
#include "zprogramitem.h"
#include "zprogramlayeritem.h"
#include "zprogrammanager.h"
#include "zsafeobjectregistry.h"
#include "zstageitem.h"
#include "zstagemanager.h"
#include "zstageobjects.h"

namespace CmdImpl {
namespace Canvas {

namespace {
const ZCMD::ZCommandRegistration<PreeditOutputBegin> preeditBeginRegistration(PreeditOutputBegin::TypeId);
const int kOutputSwitchBeginMsg = 2107;
} // namespace

PreeditOutputBegin::PreeditOutputBegin(const QStringList &newGuids) : m_newGuids(newGuids)
{
    if (ZStageItem *stage = ZStageManager::instance()->findStage(ZStageIds::PreeditStage)) {
        for (ZProgramItem *program : stage->programList()) {
            if (ZPrePlanMediaItem *preplan = program->fromPreplan())
                m_guidMap.insert(preplan->guid(),
                                 newGuids.isEmpty() ? ZSafeObjectRegistry::createGuid() : newGuids.first());
            m_guidMap.insert(program->guid(), ZSafeObjectRegistry::createGuid());
            for (const ZProgramItem::LayerPtr &layer : program->getLayers()) {
                m_guidMap.insert(layer->guid(), ZSafeObjectRegistry::createGuid());
                for (const auto &file : layer->files()) {
                    m_guidMap.insert(file->guid(), ZSafeObjectRegistry::createGuid());
                    const QString clone = file->cloneID();
                    if (clone != ZProgramFileItemBase::NullCloneId && !m_guidMap.contains(clone))
                        m_guidMap.insert(clone, ZSafeObjectRegistry::createGuid());
                }
                for (ZControlItem *control : layer->controls()) {
                    const QString guid = control->pack().value(QStringLiteral("guid")).toString();
                    if (!guid.isEmpty())
                        m_guidMap.insert(guid, ZSafeObjectRegistry::createGuid());
                }
            }
        }
    }
    ZCMD::writeStringMap(pack(), 0, m_guidMap);
    writeListArg(1, ZCMD::toVariantList(newGuids));
}

PreeditOutputBegin::PreeditOutputBegin(const ZDataPack &pack) : ZCMD::ZCommandAction(pack), m_fromPack(true)
{
    m_guidMap = ZCMD::readStringMap(pack, 0);
    m_newGuids = ZCMD::toStringList(readListArg(1));
}

void PreeditOutputBegin::redo()
{
    const int role = ZConfiger::instance()->getConfigInt(QStringLiteral("ZorvaneDeviceRole"));
    if (m_fromPack && !isDirectExecution() && (role & (0x08 | 0x10))) {
        // A slave or display host copies its own pre-edit programs under its own map
        ZMsgEngine::instance()->postData(kOutputSwitchBeginMsg, nullptr, false);
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new PreeditOutputBegin(m_newGuids)));
        return;
    }
    setResult(ZProgramManager::instance()->copyPreeditToOutput(m_guidMap));
}

} // namespace Canvas
} // namespace CmdImpl
