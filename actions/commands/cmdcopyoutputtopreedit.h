#pragma once

#include <QMap>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Canvas {

// Replaces the programs of the pre-edit stage by copies of the programs on the output, under the
// GUIDs of the map (output object -> its pre-edit copy). Only rebuilt from a received pack.
class ZV_EXPORT CopyOutputToPreedit : public ZCMD::ZCommandAction
{
    ZV_COMMAND(CopyOutputToPreedit, 605)

public:
    explicit CopyOutputToPreedit(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::map(0, &CopyOutputToPreedit::m_guidMap)); }

    // Sends 2107, empties both pre-edit stages, copies each output program (a pre-plan cloned
    // once per redo), then sends 2111 and 2108.
    void redo() override;
    // The copying itself, shared with the operator's command that agreed its map first.
    static void copyOutput(const QMap<QString, QString> &guidMap);

protected:
    int attributes() const override { return 0x07; }

private:
    QMap<QString, QString> m_guidMap;
};

} // namespace Canvas
} // namespace CmdImpl
