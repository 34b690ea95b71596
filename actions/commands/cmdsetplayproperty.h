#pragma once

#include <QString>

#include "base/core/zcommandaction.h"
#include "model/media/zplayproperty.h"

namespace CmdImpl {
namespace ProgramFile {

// Replaces a program file item's play property record; each field travels at its own position.
class ZV_EXPORT SetPlayProperty : public ZCMD::ZCommandAction
{
public:
    static constexpr int TypeId = 533;
    int type() const override { return TypeId; }

    SetPlayProperty(const QString &fileGuid, const ZPlayProperty &property);
    explicit SetPlayProperty(const ZDataPack &pack);
    QString fileGuid() const { return m_file; }
    ZPlayProperty property() const { return m_property; }
    // Nothing when the GUID names no file item.
    void redo() override;

private:
    QString m_file;
    ZPlayProperty m_property;
};

} // namespace ProgramFile
} // namespace CmdImpl
