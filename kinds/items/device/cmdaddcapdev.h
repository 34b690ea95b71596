#pragma once

#include <QStringList>

#include "base/core/zcommandaction.h"

class ZMediaItemBase;

namespace CmdImpl {
namespace Media {

// Makes a capture-card item under the GUID in the group of the group GUID (without a parent when
// no live group bears it) from a description of name, video path, audio path, other information
// and parameters. Result: the item (QObject*), null when the GUID names a live object; a made
// item is announced with 1612.
class ZV_EXPORT AddCapDev : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 209;
    int type() const override { return TypeId; }

    AddCapDev(const QString &guid, const QString &groupGuid, const QStringList &description);
    // Reads the description's five keys; a missing one reads empty.
    explicit AddCapDev(const ZDataPack &pack);

    void redo() override;
    void undo() override;
    QStringList description() const { return m_description; }
    ZMediaItemBase *item() const { return m_item; }

    // The description's keys in their child pack, in order.
    static const QStringList &descriptionKeys();

private:
    QString m_guid;
    QString m_groupGuid;
    QStringList m_description;
    ZMediaItemBase *m_item = nullptr;
};

} // namespace Media
} // namespace CmdImpl
