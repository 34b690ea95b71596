#pragma once

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Preplan {

// Moves every program opened from a pre-plan to a position: pauses them, seeks them and resumes
// the ones that played, at clock times agreed with the related hosts.
class ZV_EXPORT PreplanSeek : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 325;
    int type() const override { return TypeId; }

    PreplanSeek(const QString &preplanGuid, qint64 position);
    explicit PreplanSeek(const ZDataPack &pack);

    // Nothing without the pre-plan or its programs. Main thread; the waits run the event loop.
    void redo() override;

    QString preplanGuid() const { return m_preplanGuid; }
    qint64 position() const { return m_position; }

protected:
    int attributes() const override { return 0x27; }

private:
    QString m_preplanGuid;
    qint64 m_position = 0;
};

} // namespace Preplan
} // namespace CmdImpl
