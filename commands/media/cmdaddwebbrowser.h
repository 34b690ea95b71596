#pragma once

#include "zcommandaction.h"

class ZMediaGroup;

namespace CmdImpl {
namespace Media {

// Makes a web page item (0x1000) under the GUID in the group (null: none), resolved by a
// precondition; nothing when the GUID names a live object. Its record is the default one keyed by
// the GUID, shown on screen only on the host that built the command. No result and no 1612.
class ZV_EXPORT AddWebBrowser : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 215;
    int type() const override { return TypeId; }

    AddWebBrowser(const QString &guid, ZMediaGroup *group);
    explicit AddWebBrowser(const ZDataPack &pack);

    void redo() override;

private:
    QString m_guid;
    ZMediaGroup *m_group = nullptr;
};

} // namespace Media
} // namespace CmdImpl
