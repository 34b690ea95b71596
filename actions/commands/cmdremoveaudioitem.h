#pragma once

#include <QStringList>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace AudioPlay {

// Removes the entries of the GUIDs; GUIDs not in the list are ignored.
class ZV_EXPORT RemoveAudioItem : public ZCMD::ZCommandAction
{
    ZV_COMMAND(RemoveAudioItem, 802)

public:
    explicit RemoveAudioItem(const QStringList &guids);
    explicit RemoveAudioItem(const QString &guid);
    explicit RemoveAudioItem(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::list(0, &RemoveAudioItem::m_guids)); }

    void redo() override;

private:
    QStringList m_guids;
};

} // namespace AudioPlay
} // namespace CmdImpl
