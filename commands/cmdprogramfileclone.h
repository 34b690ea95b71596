#pragma once

#include <QString>

#include "reelboxtypes.h"
#include "zcommandaction.h"

namespace CmdImpl {
namespace ProgramFile {

// Clones a program file item under a new GUID at a place, in the source's clone group.
class ZV_EXPORT Clone : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 526;
    int type() const override { return TypeId; }

    Clone(const QString &newGuid, const QString &sourceGuid, const QString &mediaGuid, const PointRect &position);
    // The new file item (ZProgramFileItemBase *), or null.
    void redo() override;

private:
    QString m_guid;
    QString m_source;
    QString m_media;
    PointRect m_position{};
};

} // namespace ProgramFile
} // namespace CmdImpl
