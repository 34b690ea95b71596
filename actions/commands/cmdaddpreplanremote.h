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
    ZV_COMMAND(AddPreplanRemote, 303)

public:
    // GUIDs that name no live pre-plan are skipped. A pre-plan without a stored picture carries
    // the pre-plans' resource picture.
    explicit AddPreplanRemote(const QStringList &preplanGuids);
    explicit AddPreplanRemote(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::form<&writeRecords, &readRecords>(0, &AddPreplanRemote::m_records),
                               ZCMD::form<&writePictures, &readPictures>(1, &AddPreplanRemote::m_pictures),
                               ZCMD::arg(2, &AddPreplanRemote::m_group), ZCMD::list(3, &AddPreplanRemote::m_groups));
    }

    // Each missing pre-plan is made in its own group (a pack of another sender: the one group
    // carried); a gone group skips its pre-plans. Main thread.
    void redo() override;

    QString groupGuid() const { return m_group; }
    QMap<QString, QPixmap> pictures() const;

protected:
    int attributes() const override { return 0x25; }

private:
    // The records as the children of the record child at the position
    static void writeRecords(ZDataPack &pack, int position, const QList<ZDataPack> &records);
    static void readRecords(const ZDataPack &pack, int position, QList<ZDataPack> &records);
    // One child per picture in GUID order: the GUID at position 0, the PNG bytes at 1
    static void writePictures(ZDataPack &pack, int position, const QMap<QString, QByteArray> &pictures);
    static void readPictures(const ZDataPack &pack, int position, QMap<QString, QByteArray> &pictures);

    QList<ZDataPack> m_records;
    // Pre-plan GUID -> PNG bytes of its picture
    QMap<QString, QByteArray> m_pictures;
    QString m_group;
    QStringList m_groups;
};

} // namespace Preplan
} // namespace CmdImpl
