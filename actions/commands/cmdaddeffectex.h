#pragma once

#include <QString>
#include <QVariant>

#include "base/core/zcommandaction.h"
#include "base/core/zdatapack.h"

class ZProgramFileItemBase;

namespace CmdImpl {
namespace ProgramFile {

// Adds a render effect given as an "effect" pack to a file item and files the pack under its "Effects".
class ZV_EXPORT AddEffectEx : public ZCMD::ZCommandAction
{
    ZV_COMMAND(AddEffectEx, 519)

public:
    AddEffectEx(const QString &fileGuid, const ZDataPack &effect);
    explicit AddEffectEx(const ZDataPack &pack);
    static constexpr auto fields()
    {
        return ZCMD::fieldList(ZCMD::arg(0, &AddEffectEx::m_file),
                               ZCMD::childForm<&writeEffect, &readEffect>(0, &AddEffectEx::m_effect));
    }
    QString fileGuid() const { return m_file.guid(); }
    // Nothing when the item already shows the type; message 1295 with the type.
    void redo() override;

private:
    // The effect pack is the command pack's first child, without this process's picture handles
    static void writeEffect(ZDataPack &pack, int index, const ZDataPack &effect);
    static void readEffect(const ZDataPack &pack, int index, ZDataPack &effect);

    ZCMD::ZObjectRef<ZProgramFileItemBase> m_file;
    ZDataPack m_effect = ZDataPack();
};

} // namespace ProgramFile
} // namespace CmdImpl
