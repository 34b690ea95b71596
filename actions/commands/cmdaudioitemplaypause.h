#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace AudioPlay {

// Plays the current entry (play) or pauses the player, when the GUID is in the list.
class ZV_EXPORT AudioItemPlayPause : public ZCMD::ZCommandAction
{
    ZV_COMMAND(AudioItemPlayPause, 804)

public:
    AudioItemPlayPause(const QString &guid, bool play);
    explicit AudioItemPlayPause(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &AudioItemPlayPause::m_guid), ZCMD::arg(1, &AudioItemPlayPause::m_play));
    }

    void redo() override;

private:
    QString m_guid;
    bool m_play = false;
};

} // namespace AudioPlay
} // namespace CmdImpl
