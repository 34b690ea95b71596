#pragma once

#include <QStringList>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace AudioPlay {

// Appends play-list entries: guids[i] for the file paths[i]; unsupported files are skipped.
// The lists are walked to the shorter length.
class ZV_EXPORT AddAudioItem : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 801;
    int type() const override { return TypeId; }

    AddAudioItem(const QStringList &guids, const QStringList &paths);
    explicit AddAudioItem(const ZDataPack &pack);

    void redo() override;

private:
    QStringList m_guids;
    QStringList m_paths;
};

} // namespace AudioPlay
} // namespace CmdImpl
