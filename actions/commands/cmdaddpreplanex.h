#pragma once

#include <QPixmap>
#include <QPointer>

#include "actions/commands/cmdfieldforms.h"
#include "base/core/zcommandaction.h"

class ZPrePlanMediaItem;

namespace CmdImpl {
namespace Preplan {

// Adds a pre-plan item made from its record pack to a group of the library; a group in view gets
// a still of the current stage as the pre-plan's picture. Result: the new item (QObject*).
class ZV_EXPORT AddPreplanEx : public ZCMD::ZCommandAction
{
    ZV_COMMAND(AddPreplanEx, 302)

public:
    // The record pack is copied; a negative index, or one past the last child, appends.
    AddPreplanEx(const QString &groupGuid, const ZDataPack &record, int index = -1);
    explicit AddPreplanEx(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &AddPreplanEx::m_groupGuid), ZCMD::arg(1, &AddPreplanEx::m_index),
                               ZCMD::arg(2, &AddPreplanEx::m_pictureBytes),
                               ZCMD::childForm<&writeChildPack, &readChildPack>(0, &AddPreplanEx::m_record));
    }

    // Nothing (null result) when the group is gone or the pre-plan's GUID is in use; 1275 for a
    // pre-plan outside the hidden library. Main thread.
    void redo() override;

    // The item the last redo made; null when none or gone.
    ZPrePlanMediaItem *created() const { return m_created.data(); }
    QPixmap picture() const { return m_picture; }

protected:
    int attributes() const override { return 0x25; }

private:
    QPixmap m_picture;
    int m_index = -1;
    // Empty: no group
    QString m_groupGuid;
    // PNG bytes of the picture
    QByteArray m_pictureBytes;
    // The pack's first child
    ZDataPack m_record;
    QPointer<ZPrePlanMediaItem> m_created;
};

} // namespace Preplan
} // namespace CmdImpl
