// The pre-plan folder's side of what the media library asks of it (IPrePlanLibrary).
#include <QElapsedTimer>

#include "model/media/ipreplanmedia.h"
#include "model/project/preplan/zmodelpreplaninit.h"
#include "base/core/zeventwait.h"
#include "model/project/preplan/zpreplancacher.h"
#include "model/project/preplan/zpreplancreation.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/project/preplan/zpreplanshortcuts.h"
#include "model/show/zprogramitem.h"

namespace {

class PrePlanLibrary : public IPrePlanLibrary
{
public:
    ZMediaItemBase *makePrePlan(ZMediaGroup *group, const st_PreplanMediaStru &record, int index) override
    {
        return createPrePlanMediaItem(group, record, index);
    }

    void unregisterShortcut(const QString &key) override { unregisterPrePlanShortcut(key); }

    void clearCache(int waitMs) override
    {
        ZPrePlanCacher *cacher = ZPrePlanCacher::instance();
        // A project opened after a close finds the cache empty: no drop to queue and wait for
        if (!cacher || cacher->isIdle())
            return;
        cacher->clearCache();
        QElapsedTimer waited;
        waited.start();
        while (cacher->isBusy() && waited.elapsed() < waitMs)
            zWaitForEvents(10);
    }

    ZDataPack makeProgramPack(const QString &guid, const QString &name, const QStringList &layerGuids) override
    {
        return ZProgramItem::makeProgramPack(guid, name, layerGuids);
    }
};

} // namespace

void installPrePlanLibraryPart()
{
    installPrePlanLibrary(new PrePlanLibrary);
}
