#pragma once

#include "st_ndiconnectdatastru.h"
#include "zcommandaction.h"

class ZMediaGroup;
class ZMediaItemBase;

namespace CmdImpl {
namespace Media {

// Makes an NDI item (0x800000) opened on "NDI:<network name>,<address>" under the GUID in the
// group (null: none), resolved by a precondition, named after the source's display name.
// Result: the item (QObject*), null when the GUID names a live object; a made item is announced
// with 1612.
class ZV_EXPORT AddNDI : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 210;
    int type() const override { return TypeId; }

    AddNDI(const QString &guid, ZMediaGroup *group, const st_NDIConnectDataStru &source);
    explicit AddNDI(const ZDataPack &pack);

    void redo() override;
    const st_NDIConnectDataStru &source() const { return m_source; }

private:
    QString m_guid;
    ZMediaGroup *m_group = nullptr;
    st_NDIConnectDataStru m_source;
    ZMediaItemBase *m_item = nullptr;
};

} // namespace Media
} // namespace CmdImpl
