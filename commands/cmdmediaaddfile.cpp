#include "cmdmediaaddfile.h"

#include "zcommandfactory.h"
#include "zmediagroup.h"
#include "zmediaitembase.h"
#include "zmediamanager.h"
#include "zsafeobjectregistry.h"

namespace CmdImpl {
namespace Media {

namespace {
const ZCMD::ZCommandRegistration<AddFile> addFileRegistration(AddFile::TypeId);
}

AddFile::AddFile(const QString &groupGuid, const QStringList &paths, const QStringList &guids, int position)
{
    writeArg(0, groupGuid);
    writeArg(1, paths);
    writeArg(2, guids);
    writeArg(3, position);
}

AddFile::AddFile(const ZDataPack &pack) : ZCMD::ZCommandAction(pack) {}

void AddFile::redo()
{
    ZMediaManager *manager = ZMediaManager::instance();
    auto *group = dynamic_cast<ZMediaGroup *>(ZSafeObjectRegistry::instance()->find(readArg(0).toString()));
    const QStringList paths = readArg(1).toStringList();
    const QStringList guids = readArg(2).toStringList();
    const int position = readArg(3).toInt();
    int placed = 0;
    manager->beginBatch();
    for (int i = 0; i < paths.size(); ++i) {
        ZMediaItemBase *item = group ? group->findItemByPath(paths.at(i)) : nullptr;
        if (!item) {
            const int type = ZMediaManager::mediaTypeOfFile(paths.at(i));
            if (type == 1 || type == 2 || type == 4)
                item = manager->createFileItem(group, guids.value(i), type, paths.at(i));
        }
        if (!item)
            continue;
        ++placed;
        if (position >= 0 && group)
            group->moveChild(item, qMin(position, group->childCount() - 1));
    }
    manager->endBatch();
    setResult(placed);
}

} // namespace Media
} // namespace CmdImpl
