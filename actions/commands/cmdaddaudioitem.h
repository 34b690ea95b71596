#pragma once

#include <QStringList>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace AudioPlay {

// Appends play-list entries: guids[i] for the file paths[i]; unsupported files are skipped.
// The lists are walked to the shorter length.
class ZV_EXPORT AddAudioItem : public ZCMD::ZCommandAction
{
    ZV_COMMAND(AddAudioItem, 801)

public:
    AddAudioItem(const QStringList &guids, const QStringList &paths);
    explicit AddAudioItem(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::list(0, &AddAudioItem::m_guids), ZCMD::arg(1, &AddAudioItem::m_paths));
    }

    void redo() override;

private:
    QStringList m_guids;
    QStringList m_paths;
};

} // namespace AudioPlay
} // namespace CmdImpl
