#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Media {

// Plays (true) or pauses the slide show of the PowerPoint item of the GUID; nothing for a GUID
// that names no PowerPoint item.
class ZV_EXPORT OfficePlayPause : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 244;
    int type() const override { return TypeId; }

    OfficePlayPause(const QString &guid, bool play);
    explicit OfficePlayPause(const ZDataPack &pack);

    void redo() override;

protected:
    int attributes() const override { return 0x25; }

private:
    QString m_guid;
    bool m_play = true;
};

} // namespace Media
} // namespace CmdImpl
