#pragma once

#include <QMap>
#include <QStringList>

#include "zcommandaction.h"

namespace CmdImpl {
namespace Canvas {

// First step of putting the pre-edit stage on the output: opens copies of the pre-edit programs
// on the real stage as incoming programs under the GUIDs of a map built at construction.
class ZV_EXPORT PreeditOutputBegin : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 603;
    int type() const override { return TypeId; }

    explicit PreeditOutputBegin(const QStringList &newGuids);

    QMap<QString, QString> guidMap() const { return m_guidMap; }
    QStringList newGuids() const { return m_newGuids; }
    // The GUIDs of the programs placed on the output.
    void redo() override;

private:
    QMap<QString, QString> m_guidMap;
    QStringList m_newGuids;
    QStringList m_result;
};

} // namespace Canvas
} // namespace CmdImpl
