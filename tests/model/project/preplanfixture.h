#pragma once

#include <QList>
#include <QStringList>

#include "showfixture.h"
#include "base/core/zdatapack.h"

class ZMediaGroup;
class ZMediaItemBase;
class ZPrePlanMediaItem;

namespace preplantest {

// Pre-plans in the media library's pre-plan group on the recording engine; the cacher is emptied
// and gives its engine objects back after each test.
class PreplanTest : public showtest::ShowTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A registered pre-plan of the group (the test's visible group when null) storing the packs.
    ZPrePlanMediaItem *addPreplan(const QString &name, const QList<ZDataPack> &programs, ZMediaGroup *group = nullptr);
    // A stored program pack whose files carry the given attributes (one map per file).
    ZDataPack programWith(const QList<ZMediaItemBase *> &items, const QList<QVariantMap> &fileValues = {},
                          QStringList *fileGuids = nullptr);
    // The stored file packs of the pre-plan's programs, in order.
    static QList<ZDataPack> filesOf(ZPrePlanMediaItem *preplan);
    // Runs the event loop until the condition holds (5 s at most).
    static bool waitFor(const std::function<bool()> &condition, int timeoutMs = 5000);

    ZMediaGroup *group = nullptr;
    ZMediaGroup *temporary = nullptr;
};

} // namespace preplantest
