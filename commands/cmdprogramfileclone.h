#pragma once

#include <QString>

#include "reelboxtypes.h"
#include "zcommandbase.h"

namespace CmdImpl {
namespace ProgramFile {

// Clones a program file item under a new GUID at a place, in the source's clone group.
class ZV_EXPORT Clone : public ZCMD::ZCommandBase
{
public:
    static constexpr int TypeId = 526;

    Clone(const QString &newGuid, const QString &sourceGuid, const QString &mediaGuid, const PointRect &position);
    // The new file item (ZProgramFileItemBase *), or null.
    QVariant redo() override;

private:
    QString m_guid;
    QString m_source;
    QString m_media;
    PointRect m_position{};
};

} // namespace ProgramFile
} // namespace CmdImpl
