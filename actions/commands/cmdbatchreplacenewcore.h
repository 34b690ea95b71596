#pragma once

#include <QStringList>

#include "base/core/zcommandaction.h"

namespace CmdImpl {
namespace ProgramFile {

// Gives each named file item a new engine object of its own media, restoring its state and sound.
class ZV_EXPORT BatchReplaceNewCore : public ZCMD::ZCommandAction
{
    ZV_COMMAND(BatchReplaceNewCore, 531)

public:
    explicit BatchReplaceNewCore(const QStringList &fileGuids);
    explicit BatchReplaceNewCore(const ZDataPack &pack);
    static constexpr auto fields() { return ZCMD::fieldList(ZCMD::list(0, &BatchReplaceNewCore::m_files)); }
    QStringList fileGuids() const { return m_files; }
    // Skips GUIDs naming no file item; waits up to 10000 ms for the last item's program to load.
    void redo() override;

protected:
    int attributes() const override { return 0x07; }

private:
    QStringList m_files;
};

} // namespace ProgramFile
} // namespace CmdImpl
