#include "actions/commands/cmdsetpreviewmode.h"

#include "platform/zconfig/zconfiger.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"

namespace CmdImpl {
namespace Canvas {

SetPreviewMode::SetPreviewMode(int mode) : m_mode(mode)
{
    writeFields(*this);
}

SetPreviewMode::SetPreviewMode(const ZDataPack &pack) : ZCMD::ZCommandAction(pack)
{
    readFields(*this);
}

void SetPreviewMode::redo()
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("CanvasPreviewMode"), m_mode);
    ZProgramManager *programs = ZProgramManager::instance();
    const QList<ZProgramItem *> stages[2] = {programs->realStagePrograms(), programs->preeditStagePrograms()};
    for (const QList<ZProgramItem *> &list : stages) {
        for (ZProgramItem *program : list) {
            for (ZProgramFileItemBase *file : program->getAllFiles(-1))
                file->applyPreviewMode();
        }
    }
}

} // namespace Canvas
} // namespace CmdImpl
