#pragma once

#include <QMap>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace UserCommand {

// Replaces the pre-edit programs by copies of the output programs on every host, under GUIDs
// agreed with the group first.
class ZV_EXPORT CopyOutputToPreedit : public ZCMD::ZCommandAction
{
    ZV_COMMAND(CopyOutputToPreedit, 1105)

public:
    explicit CopyOutputToPreedit(const QMap<QString, QString> &guidMap);
    explicit CopyOutputToPreedit(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::map(0, &CopyOutputToPreedit::m_guidMap)); }

    // Sends 2107, copies, then 2111, 2108 and 1016. The command's own map keeps its entries when
    // the group's differ. Main thread; the wait runs the event loop.
    void redo() override;

    QMap<QString, QString> guidMap() const { return m_guidMap; }

protected:
    int attributes() const override { return 0x27; }

private:
    QMap<QString, QString> m_guidMap;
};

} // namespace UserCommand
} // namespace CmdImpl
