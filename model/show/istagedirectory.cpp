#include "model/show/istagedirectory.h"

#include <memory>

IStageDirectory::~IStageDirectory() = default;

namespace {

// Answers empty: no stage, canvas or output exists.
class EmptyStageDirectory final : public IStageDirectory
{
public:
    ZStageItem *findStage(const QString &) const override { return nullptr; }
    ZStageItem *currentStage() const override { return nullptr; }
    ZStageItem *liveCurrentStage() const override { return nullptr; }
    ZStageItem *asStage(ZSafeObject *) const override { return nullptr; }
    QString stageId(const ZStageItem *) const override { return QString(); }
    bool isOutputStage(const ZStageItem *) const override { return false; }
    bool isPreeditStage(const ZStageItem *) const override { return false; }
    bool isZetaStage(const ZStageItem *) const override { return false; }
    QList<ZProgramItem *> stagePrograms(const ZStageItem *) const override { return {}; }
    ZProgramItem *firstProgram(const ZStageItem *) const override { return nullptr; }
    ZProgramItem *mainProgram(const ZStageItem *) const override { return nullptr; }
    ZProgramItem *renderCanvasProgram(const ZStageItem *) const override { return nullptr; }
    void setCurrentCanvas(ZStageItem *, ZCanvasItem *) override {}
    ZCanvasItem *createCanvas(ZStageItem *, const QString &, const QString &, ZProgramItem *) override
    {
        return nullptr;
    }
    void startCanvas(ZCanvasItem *, ZProgramItem *, bool) override {}
    void releaseCanvas(ZCanvasItem *) override {}
    ZStageItem *canvasStage(const ZCanvasItem *) const override { return nullptr; }
    QObject *canvasObject(ZCanvasItem *) const override { return nullptr; }
    QString canvasName(const ZCanvasItem *) const override { return QString(); }
    IZorvaneRenderTarget *canvasRenderTarget(const ZCanvasItem *) const override { return nullptr; }
    bool isCanvasVisible(const ZCanvasItem *) const override { return false; }
    void setCanvasVisible(ZCanvasItem *, bool) override {}
    bool onOutputScreens(const PointRect &) const override { return false; }
    QList<PointRect> outputRegions() const override { return {}; }
    void quickQuitBlack(int) override {}
};

std::unique_ptr<IStageDirectory> &installed()
{
    static std::unique_ptr<IStageDirectory> directory;
    return directory;
}

} // namespace

IStageDirectory *stageDirectory()
{
    static EmptyStageDirectory empty;
    IStageDirectory *directory = installed().get();
    return directory ? directory : &empty;
}

void installStageDirectory(IStageDirectory *directory)
{
    installed().reset(directory);
}
