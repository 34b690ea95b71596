#pragma once

#include <QStringList>

#include "base/core/zcommandaction.h"

class ZMediaGroup;
class ZPrePlanMediaItem;

namespace CmdImpl {
namespace UserCommand {

// Turns media items into pre-plans: each is put where the template (a program file item, or an
// output monitor's area) marks, and the stage is then saved as a pre-plan of the target group.
// Every host places the media under the same GUIDs; only the host that started the command makes
// the pre-plans, and hands each one it made to the hosts the batch reached.
class ZV_EXPORT BatchProducedPreplans : public ZCMD::ZCommandAction
{
    ZV_COMMAND(BatchProducedPreplans, 1107)

public:
    // One new file GUID is made per media GUID.
    BatchProducedPreplans(const QStringList &preplanGuids, const QStringList &mediaGuids, const QString &templateGuid,
                          const QString &groupGuid);
    explicit BatchProducedPreplans(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::list(0, &BatchProducedPreplans::m_fileGuids),
                               ZCMD::list(1, &BatchProducedPreplans::m_mediaGuids),
                               ZCMD::arg(2, &BatchProducedPreplans::m_template),
                               ZCMD::list(3, &BatchProducedPreplans::m_preplanGuids),
                               ZCMD::arg(4, &BatchProducedPreplans::m_group));
    }

    // 1709 and 1710 around the batch; nothing when the template or the group is gone. The GUID
    // lists are used from the front and the batch stops when the file GUIDs run out. Main thread;
    // the waits run the event loop.
    void redo() override;

    QStringList preplanGuids() const { return m_preplanGuids; }
    QStringList newFileGuids() const { return m_fileGuids; }

protected:
    int attributes() const override { return 0x25; }

private:
    void handOn(ZPrePlanMediaItem *made, ZMediaGroup *group);

    QStringList m_preplanGuids;
    QStringList m_mediaGuids;
    QStringList m_fileGuids;
    QString m_template;
    ZCMD::ZObjectRef<ZMediaGroup> m_group;
};

} // namespace UserCommand
} // namespace CmdImpl
