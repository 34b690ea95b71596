#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace AudioPlay {

// Seeks the entry of the GUID to a progress of 0..1000, loading it first when it is not playing.
class ZV_EXPORT AudioItemSeek : public ZCMD::ZCommandAction
{
    ZV_COMMAND(AudioItemSeek, 806)

public:
    AudioItemSeek(const QString &guid, int progress);
    explicit AudioItemSeek(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &AudioItemSeek::m_guid), ZCMD::arg(1, &AudioItemSeek::m_progress));
    }

    void redo() override;

private:
    QString m_guid;
    int m_progress = 0;
};

} // namespace AudioPlay
} // namespace CmdImpl
