#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace AudioPlay {

// Seeks the entry of the GUID to a progress of 0..1000, loading it first when it is not playing.
class ZV_EXPORT AudioItemSeek : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 806;
    int type() const override { return TypeId; }

    AudioItemSeek(const QString &guid, int progress);
    explicit AudioItemSeek(const ZDataPack &pack);

    void redo() override;

private:
    QString m_guid;
    int m_progress = 0;
};

} // namespace AudioPlay
} // namespace CmdImpl
