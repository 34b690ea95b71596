#pragma once

#include <QMap>
#include <QStringList>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace UserCommand {

// Puts the pre-edit stage on the output on every host: agrees the GUIDs of the copies, opens them
// on the real stage beside the programs shown there, plays them from one agreed clock time and
// cuts the real stage over through PreeditOutputEnd.
class ZV_EXPORT PreeditOutput : public ZCMD::ZCommandAction
{
    ZV_COMMAND(PreeditOutput, 1104)

public:
    PreeditOutput(const QStringList &newGuids, const QMap<QString, QString> &guidMap);
    explicit PreeditOutput(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::list(0, &PreeditOutput::m_newGuids), ZCMD::map(1, &PreeditOutput::m_guidMap));
    }

    // True only while the switch detector allows a switch.
    bool canExecute() override;
    // Main thread; the waits run the event loop. The output switch begun here (2107) ends with
    // the cut (2108).
    void redo() override;

    QStringList newGuids() const { return m_newGuids; }
    QMap<QString, QString> guidMap() const { return m_guidMap; }

protected:
    int attributes() const override { return 0x27; }

private:
    QStringList m_newGuids;
    QMap<QString, QString> m_guidMap;
};

} // namespace UserCommand
} // namespace CmdImpl
