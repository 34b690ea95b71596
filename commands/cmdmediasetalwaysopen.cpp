#include "cmdmediasetalwaysopen.h"

#include "zcommandfactory.h"
#include "zcoresinglecoremediaitembase.h"
#include "zmediamanager.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<SetAlwaysOpen> setAlwaysOpenRegistration(SetAlwaysOpen::TypeId);
}

SetAlwaysOpen::SetAlwaysOpen(const QString &guid, bool on)
{
    writeArg(0, guid);
    writeArg(1, on);
}

SetAlwaysOpen::SetAlwaysOpen(const ZDataPack &pack) : ZCMD::ZCommandAction(pack) {}

void SetAlwaysOpen::redo()
{
    auto *single = dynamic_cast<ZCoreSingleCoreMediaItemBase *>(ZMediaManager::instance()->findItem(readArg(0).toString()));
    if (single)
        single->setKeepCoreOpen(readArg(1).toBool());
}

} // namespace Media
} // namespace CmdImpl
