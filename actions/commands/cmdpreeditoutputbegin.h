#pragma once

#include <QMap>
#include <QStringList>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Canvas {

// First step of putting the pre-edit stage on the output: opens copies of the pre-edit programs
// on the real stage as incoming programs under the GUIDs of a map built at construction. A slave
// or display host receiving it builds its own map and runs that command instead.
class ZV_EXPORT PreeditOutputBegin : public ZCMD::ZCommandAction
{
    ZV_COMMAND(PreeditOutputBegin, 603)

public:
    // The map of the pre-edit stage's objects: each pre-plan takes the next new GUID (a fresh one
    // when the list runs out); programs, layers, files, clone ids and instructions fresh GUIDs.
    explicit PreeditOutputBegin(const QStringList &newGuids);
    explicit PreeditOutputBegin(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::map(0, &PreeditOutputBegin::m_guidMap),
                               ZCMD::list(1, &PreeditOutputBegin::m_newGuids));
    }

    QMap<QString, QString> guidMap() const { return m_guidMap; }
    QStringList newGuids() const { return m_newGuids; }
    // Result: the GUIDs of the programs placed on the output (empty when the step was handed on).
    void redo() override;

protected:
    int attributes() const override { return 0x07; }

private:
    QMap<QString, QString> m_guidMap;
    QStringList m_newGuids;
    // Built from a received pack: only such a command hands the step on
    bool m_fromPack = false;
};

} // namespace Canvas
} // namespace CmdImpl
