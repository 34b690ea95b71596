#include "cmdmediaaddgroup.h"

#include "zcommandfactory.h"
#include "zmediagroup.h"
#include "zmediamanager.h"
#include "zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<AddGroup> addGroupRegistration(AddGroup::TypeId);
}

AddGroup::AddGroup(const QString &guid, const QString &name, int groupType, const QString &parentGuid, int index,
                   bool unfold, bool visible)
{
    writeArg(0, guid);
    writeArg(1, name);
    writeArg(2, groupType);
    writeArg(3, parentGuid);
    writeArg(4, index);
    writeArg(5, unfold);
    writeArg(6, visible);
}

AddGroup::AddGroup(const ZDataPack &pack) : ZCMD::ZCommandAction(pack) {}

void AddGroup::redo()
{
    auto *parent = dynamic_cast<ZMediaNode *>(ZSafeObjectRegistry::instance()->find(readArg(3).toString()));
    ZMediaGroup *group = ZMediaManager::instance()->createGroup(readArg(0).toString(), readArg(1).toString(),
                                                                readArg(2).toInt(), parent, readArg(4).toInt(),
                                                                readArg(5).toBool(), readArg(6).toBool());
    setResult(QVariant::fromValue<QObject *>(group));
}

} // namespace Media
} // namespace CmdImpl
