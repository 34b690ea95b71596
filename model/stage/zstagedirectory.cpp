// The stage directory the show model reaches the stages, canvases and outputs through.
#include "model/show/istagedirectory.h"
#include "model/stage/zmodelstageinit.h"

#include "model/stage/zcanvasitem.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"

namespace {

class ZStageDirectory final : public IStageDirectory
{
public:
    ZStageItem *findStage(const QString &id) const override { return ZStageManager::instance()->findStage(id); }
    ZStageItem *currentStage() const override { return ZStageManager::instance()->currentStage(); }
    ZStageItem *liveCurrentStage() const override
    {
        ZStageItem *stage = currentStage();
        ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
        return stage && registry && registry->isAlive(stage) ? stage : nullptr;
    }
    ZStageItem *asStage(ZSafeObject *object) const override { return dynamic_cast<ZStageItem *>(object); }
    QString stageId(const ZStageItem *stage) const override { return stage ? stage->guid() : QString(); }
    bool isOutputStage(const ZStageItem *stage) const override { return isRealStageObject(stage); }
    bool isPreeditStage(const ZStageItem *stage) const override { return isPreeditStageObject(stage); }
    bool isZetaStage(const ZStageItem *stage) const override { return isZetaStageObject(stage); }

    QList<ZProgramItem *> stagePrograms(const ZStageItem *stage) const override
    {
        return stage ? stage->programList() : QList<ZProgramItem *>();
    }
    ZProgramItem *firstProgram(const ZStageItem *stage) const override
    {
        return stage ? stage->firstProgram() : nullptr;
    }
    ZProgramItem *mainProgram(const ZStageItem *stage) const override
    {
        return stage ? stage->mainProgram() : nullptr;
    }
    ZProgramItem *renderCanvasProgram(const ZStageItem *stage) const override
    {
        ZCanvasItem *canvas = stage ? stage->renderCanvas() : nullptr;
        return canvas ? canvas->program() : nullptr;
    }
    void setCurrentCanvas(ZStageItem *stage, ZCanvasItem *canvas) override
    {
        if (stage)
            stage->setCurrentCanvas(canvas);
    }

    ZCanvasItem *createCanvas(ZStageItem *stage, const QString &guid, const QString &name,
                              ZProgramItem *program) override
    {
        return stage ? stage->createCanvas(guid, name, program) : nullptr;
    }
    void startCanvas(ZCanvasItem *canvas, ZProgramItem *program, bool visible) override
    {
        if (!canvas)
            return;
        canvas->setProgram(program);
        canvas->start(visible);
    }
    void releaseCanvas(ZCanvasItem *canvas) override
    {
        if (!canvas)
            return;
        canvas->setProgram(nullptr);
        if (ZStageItem *stage = canvas->stage())
            stage->removeCanvas(canvas);
    }
    ZStageItem *canvasStage(const ZCanvasItem *canvas) const override { return canvas ? canvas->stage() : nullptr; }
    QObject *canvasObject(ZCanvasItem *canvas) const override { return canvas; }
    QString canvasName(const ZCanvasItem *canvas) const override { return canvas ? canvas->name() : QString(); }
    IZorvaneRenderTarget *canvasRenderTarget(const ZCanvasItem *canvas) const override
    {
        return canvas ? canvas->renderTarget() : nullptr;
    }
    bool isCanvasVisible(const ZCanvasItem *canvas) const override
    {
        return canvas && canvas->isVisibleOn(canvas->stage());
    }
    void setCanvasVisible(ZCanvasItem *canvas, bool visible) override
    {
        if (canvas)
            canvas->setVisibleOnStage(visible);
    }

    bool onOutputScreens(const PointRect &corners) const override
    {
        return ZMonitorManager::instance()->checkMonitorScreens(corners);
    }
    QList<PointRect> outputRegions() const override
    {
        QList<PointRect> regions;
        for (ZMonitorItem *output : ZMonitorManager::instance()->monitorList())
            regions.append(output->getInfo().posInSrceenMangeDlg);
        return regions;
    }
    void quickQuitBlack(int fadeMs) override { ZStageItem::quickQuitBlack(fadeMs); }
};

} // namespace

void installStageDirectoryPart()
{
    installStageDirectory(new ZStageDirectory);
}
