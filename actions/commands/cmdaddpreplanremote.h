#pragma once

#include <QMap>
#include <QPixmap>
#include <QStringList>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace Preplan {

// Hands pre-plans of this host to the related hosts: their records, pictures and groups. A host
// that has a pre-plan already leaves it alone.
class ZV_EXPORT AddPreplanRemote : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 303;
    int type() const override { return TypeId; }

    // GUIDs that name no live pre-plan are skipped. A pre-plan without a stored picture carries
    // the pre-plans' resource picture.
    explicit AddPreplanRemote(const QStringList &preplanGuids);
    explicit AddPreplanRemote(const ZDataPack &pack);

    // Each missing pre-plan is made in its own group (a pack of another sender: the one group
    // carried); a gone group skips its pre-plans. Main thread.
    void redo() override;

    QString groupGuid() const { return m_group; }
    QMap<QString, QPixmap> pictures() const { return m_pictures; }

protected:
    int attributes() const override { return 0x25; }

private:
    QList<ZDataPack> m_records;
    QMap<QString, QPixmap> m_pictures;
    QString m_group;
    QStringList m_groups;
};

} // namespace Preplan
} // namespace CmdImpl
