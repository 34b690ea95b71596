#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRecursiveMutex>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QVector>
#include <functional>

#include "engine/core/reelboxtypes.h"
#include "model/show/st_programinfostru.h"
#include "model/show/st_programlayerinfostru.h"
#include "base/core/zbinder.h"
#include "model/media/zrenderrectowner.h"
#include "base/core/zsafeobject.h"

class IZorvaneProgram;
class IZorvaneRenderItem;
class ZCanvasItem;
class IPrePlanMedia;
class ZPrePlanMediaItem;
class ZProgramFileItemBase;
class ZProgramLayerItem;
class ZMediaItemBase;
class ZRenderRectBase;
class ZStageItem;
class ZTimeLine;
class ZControlItem;
class ZUniqueName;

// One program (scene): an ordered list of layers holding file items, its settings bound to the
// "Program" pack that roots the pack tree of its layers and files, a canvas on the stage it is
// open on, and an engine program that plays its files together. Created by the program container;
// main thread.
class ZV_EXPORT ZProgramItem : public QObject, public ZRenderRectOwner, public ZSafeObject
{
    Q_OBJECT

public:
    using LayerPtr = QSharedPointer<ZProgramLayerItem>;
    using FilePredicate = std::function<bool(ZProgramFileItemBase *)>;

    // Play-state codes of message 1265.
    enum PlayCode { CodePlaying = 0, CodePaused = 1, CodeStopped = 2 };
    // What curState answers.
    enum ProgramCurState { StatePlaying = 0, StateHasProgress = 1, StateAtStart = 2 };

    // The parent argument is not used: the program container owns the program.
    ZProgramItem(const QString &guid, const QString &name, QObject *parent = nullptr);
    ~ZProgramItem() override;

    // Packs
    virtual void packdata(ZDataPack &pack);
    virtual void setData(const ZDataPack &pack);
    virtual void bind(const ZDataPack &pack);
    virtual ZBinder &binder() { return m_binder; }
    virtual ZDataPack bindData() const { return m_binder.pack(); }
    // The data type of the program's pre-plan; 0 without one.
    virtual int dataType() const;
    bool isMain() const { return dataType() == 1 && m_invokeType == 0; }
    static ZDataPack makeProgramPack(const QString &guid, const QString &name, const QStringList &layerGuids);
    ZDataPack merge(const QList<ZProgramItem *> &programs, bool unused, bool shift);
    static ZDataPack mergeProgramsPack(QList<ZProgramItem *> programs, const QString &name);

    // Engine program and playback
    virtual IZorvaneProgram *coreObj() const { return m_core; }
    bool isOpened() const { return m_core != nullptr; }
    bool createProgCoreObj();
    virtual void deleteCoreObj();
    bool isLoaded() const;
    int getCoreState() const { return m_coreState; }
    int curState();
    bool isClockSync() const { return m_clockSync; }
    bool isSeeked() const { return m_seeked; }
    // Results: the engine's result code (negative on failure); a failure without an engine program.
    virtual int play(qint64 clock);
    virtual int pause(qint64 clock);
    virtual int stop(qint64 clock);
    virtual int seek(qint64 position, qint64 clock);
    virtual int playEx(bool flag, const QList<ZProgramFileItemBase *> &files, qint64 clock);
    virtual int pauseEx(bool flag, const QList<ZProgramFileItemBase *> &files, qint64 clock);
    virtual int seekEx(qint64 position, const QList<ZProgramFileItemBase *> &files, qint64 clock);
    virtual int playWithRender(QList<ZRenderRectBase *> &rects, qint64 clock);
    virtual int pauseWithRender(QList<ZRenderRectBase *> &rects, qint64 clock);
    void syncPlayProgress(ZProgramItem *other);
    // 1 without an engine program.
    virtual int addRenderItem(IZorvaneRenderItem *item);
    virtual int deleteRenderItem(IZorvaneRenderItem *item);

    // Stage and rendering
    // Renders on the stage and adds the stored layers; a time-line program (clock sync) shorter
    // than its layers' minimum duration is lengthened to it.
    void open(ZStageItem *stage, bool visible, bool unused = false);
    // A time-line program shorter than its files' stored times or its controls is lengthened to them.
    void fitDurationToLayers();
    ZCanvasItem *startRender(ZStageItem *stage, bool visible);
    void endRender();
    virtual bool close();
    virtual ZCanvasItem *renderCanvas() const { return m_canvas; }
    virtual ZStageItem *renderStage() const;
    virtual bool isOutput() const;
    virtual bool isPreedit() const;
    bool isVisible() const;
    void setProgramVisible(bool visible);
    void refreshFileFrame(qint64 time);

    // Layers
    virtual ZProgramLayerItem *addLayer(const ZDataPack &layerPack, bool filesFlag);
    virtual ZProgramLayerItem *addLayer(const st_ProgramLayerInfoStru &info);
    virtual ZProgramLayerItem *addLayer(const QString &guid, const QString &name, int index);
    virtual void changeLayer(ZProgramLayerItem *layer, int index);
    virtual bool deleteLayer(ZProgramLayerItem *layer);
    void clearLayer();
    virtual QList<LayerPtr> &getLayers() { return m_layers; }
    virtual int indexOf(ZProgramLayerItem *layer) const;
    virtual void setCurrentLayer(ZProgramLayerItem *layer);
    virtual ZProgramLayerItem *getCurrentLayer() const;
    virtual ZProgramLayerItem *getLayer(int index) const;
    QString uniqueLayerName() const;
    bool hasLayerName(const QString &name) const;
    int getLayerFileStartIndex(ZProgramLayerItem *layer) const;
    QVector<int> gatherAllKeyPoints() const;

    // Duration and settings
    virtual qint64 duration();
    virtual void updateDuration();
    virtual void setDuration(qint64 duration);
    virtual qint64 getMinDuration() const;
    // Waits for this program's seeks, here and on the related hosts.
    void waitForSeeks();
    // The file items that play now.
    QList<ZProgramFileItemBase *> playingFiles() const;
    // Gives the pre-edit side's shared file items engine objects of their own (op flag 4 meanwhile).
    void replacePreeditCores();
    qint64 getProgress();
    void setProgress(qint64 progress) { m_info.runtime_progress = progress; }
    void setVolume(int volume);
    int getVolume() const { return m_info.volume; }
    st_ProgramInfoStru getProgramInfo() const { return m_info; }
    QString getName() const { return m_info.name; }
    void setName(const QString &name) { m_info.name = name; }
    bool equalName(const QString &name) const { return m_info.name == name; }
    bool equalId(const QString &guid) const { return guid == this->guid(); }
    bool isProgramPlaying() const { return m_info.runtime_bAutoPlay; }
    void setProgramPlaying(bool playing) { m_info.runtime_bAutoPlay = playing; }
    bool isLoop() const { return m_info.loop; }
    void setLoop(bool loop) { m_info.loop = loop; }
    bool isEnable() const { return m_info.enable; }
    void setIsEnable(bool enable) { m_info.enable = enable; }
    float getAlpha() const { return m_info.alpha; }
    void setAlpha(float value) { m_info.alpha = value; }
    float getBrightness() const { return m_info.brightness; }
    void setBrightness(float value) { m_info.brightness = value; }
    float getConstrat() const { return m_info.contrast; }
    void setConstrat(float value) { m_info.contrast = value; }
    float getStaturation() const { return m_info.saturation; }
    void setStaturation(float value) { m_info.saturation = value; }
    float getEclosion() const { return m_info.eclosion; }
    void setEclosion(float value) { m_info.eclosion = value; }
    qint64 getInsertOffset() const { return m_info.insertOffset; }
    void setInsertOffset(qint64 offset) { m_info.insertOffset = offset; }
    bool isZeta() const { return m_info.bIsZeta; }

    // The pre-plan the program was opened from; null without one.
    ZPrePlanMediaItem *fromPreplan() const;
    IPrePlanMedia *fromPrePlanMedia() const;
    void setFromPreplan(IPrePlanMedia *preplan);
    int invokeType() const { return m_invokeType; }
    void setInvokeType(int type) { m_invokeType = type; }
    bool isProgramUsing() const { return m_inUse; }
    void setProgramUsing(bool inUse) { m_inUse = inUse; }
    int opFlag() const { return m_opFlag; }
    void setOpFlag(int flag) { m_opFlag = flag; }
    int switchFlag() const { return m_switchFlag; }
    void setSwitchFlag(int flag) { m_switchFlag = flag; }
    ZTimeLine *timeLine() const { return m_timeLine; }
    void setTimeLine(ZTimeLine *timeLine) { m_timeLine = timeLine; }

    // Files
    virtual bool addProgFile(ZProgramLayerItem *layer, ZProgramFileItemBase *file, bool flag);
    // Where a new file item showing the media goes: a split part of a device group's stream at its
    // cell of the split grid, anything else at the given position. Stored items keep their own.
    static PointRect splitPartPosition(const ZMediaItemBase *media, const PointRect &position);
    ZRenderRectBase *renderFileOnCanvas(ZProgramFileItemBase *file, const PointRect &destination, bool flag);
    virtual QList<ZProgramFileItemBase *> getAllFiles(int mask = -1) const;
    virtual QList<ZProgramFileItemBase *> getFiles(const FilePredicate &accept) const;
    virtual ZProgramFileItemBase *getOneFile(const FilePredicate &accept) const;
    virtual int fileCount(int mask = -1) const;
    virtual ZProgramFileItemBase *getProgramFileOfCloneID(const QString &cloneId) const;
    int getFileIndexInProgram(ZProgramFileItemBase *file) const;
    bool haveMediaType(int mask) const;
    bool isEmpty() const;
    ZProgramFileItemBase *getOneProgramFileAuioEnabled(ZProgramFileItemBase *skip) const;
    void getFileItemsHitPoint(const QPointF &point, QList<ZProgramFileItemBase *> &list) const;
    ZProgramFileItemBase *getTopFileItemHitPoint(const QPointF &point) const;
    void setLocked(bool locked);
    void updateFileSetting();
    // Empties the program; returns how many locked file items were kept.
    int clearContent(bool removeAllLayers, bool force);

    // Labels: the time-line control items of the layers.
    void appendLabel(ZControlItem *control);
    void removeLabel(ZControlItem *control);
    QList<ZControlItem *> labels() const { return m_labels; }
    // Trimmed names, empty ones left out.
    QSet<QString> getLabelsName() const;
    bool hasLabel(const QString &name) const;
    int getControlLabelTime(const QString &name) const;
    bool executeShortcut(const QString &name);

protected:
    void customEvent(QEvent *event) override;

private:
    void _bind();
    void addFileFromPack(ZProgramLayerItem *layer, const ZDataPack &filePack, bool filesFlag, int &position);
    // Puts the layer at index (append when outside the list) in the list and in the program's pack and
    // announces it.
    ZProgramLayerItem *insertLayer(const LayerPtr &layer, int index);
    void onPlayState(int state);
    void sendPlayCode(int code);
    template <class Call>
    int callEngine(Call call) const;
    // Plays (or pauses) the render items of the rectangles through the engine program; shows them on success.
    int runRenderItems(QList<ZRenderRectBase *> &rects, qint64 clock, bool play);

    IZorvaneProgram *m_core = nullptr;
    QPointer<QObject> m_preplan;
    int m_invokeType = 0;
    ZCanvasItem *m_canvas = nullptr;
    // The record outlives the binder that reads it.
    st_ProgramInfoStru m_info;
    ZBinder m_binder;
    mutable QRecursiveMutex m_layerLock;
    QList<LayerPtr> m_layers;
    bool m_inUse = false;
    ZProgramLayerItem *m_currentLayer = nullptr;
    int m_opFlag = 0;
    int m_coreState = 8;
    bool m_seeked = true;
    ZTimeLine *m_timeLine = nullptr;
    QList<ZControlItem *> m_labels;
    bool m_clockSync = false;
    int m_switchFlag = 0;
    ZUniqueName *m_layerNamer = nullptr;
};
