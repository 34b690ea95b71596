#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace AudioPlay {

// Plays the current entry (play) or pauses the player, when the GUID is in the list.
class ZV_EXPORT AudioItemPlayPause : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 804;
    int type() const override { return TypeId; }

    AudioItemPlayPause(const QString &guid, bool play);
    explicit AudioItemPlayPause(const ZDataPack &pack);

    void redo() override;

private:
    QString m_guid;
    bool m_play = false;
};

} // namespace AudioPlay
} // namespace CmdImpl
