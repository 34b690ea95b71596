#pragma once

#include <QStringList>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace AudioPlay {

// Removes the entries of the GUIDs; GUIDs not in the list are ignored.
class ZV_EXPORT RemoveAudioItem : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 802;
    int type() const override { return TypeId; }

    explicit RemoveAudioItem(const QStringList &guids);
    explicit RemoveAudioItem(const QString &guid);
    explicit RemoveAudioItem(const ZDataPack &pack);

    void redo() override;

private:
    QStringList m_guids;
};

} // namespace AudioPlay
} // namespace CmdImpl
