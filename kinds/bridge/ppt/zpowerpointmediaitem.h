#pragma once

#include <QDir>
#include <QPointer>
#include <QRecursiveMutex>
#include <QSize>
#include <functional>
#include <memory>

#include "kinds/bridge/zofficemedia.h"
#include "kinds/bridge/zpagefolder.h"
#include "base/core/zstatemachine.h"

class ZCaptureSegment;
class ZProgramOfficeFileItem;

// A PowerPoint presentation (0x40, "zmedia/ppt") played in one of two modes. Image mode: the
// document player exports every slide once as "1.JPG", "2.JPG", ... with "done.txt" into the
// office cache, and the item turns and cross-fades those pictures itself. Capture mode: a second
// document player runs the live show and writes it into a capture segment keyed by a fresh UUID;
// page and play commands go to the show, its page and play reports come back. Image mode always
// loads first (thumbnail, pages); a failed capture falls back to image mode until the next
// reload. Main thread, except the frames (engine thread, under the frame lock).
class ZV_EXPORT ZPowerPointMediaItem : public ZOfficeMedia, public StateMachine
{
    Q_OBJECT

public:
    // The render size is the size asked of the live show; an invalid one gives the screen's.
    explicit ZPowerPointMediaItem(std::shared_ptr<st_MediaInfoStru> info, const QSize &renderSize = QSize(),
                                  QObject *parent = nullptr);
    // A running show is told to quit and its segment detached.
    ~ZPowerPointMediaItem() override;

    // Mode in force: 0 none (loading, failed), 1 capture, 2 image.
    int playMode() const { return m_activeMode; }
    // 1 capture, 2 image: from "PPTImageMode" (true: 2) until set by the settings.
    int preferredPlayMode() const { return m_preferredMode; }
    QSize renderSize() const { return m_renderSize; }
    void setRenderSize(const QSize &size) { m_renderSize = size; }
    // Whether the show plays (the record's flag, set by the show's reports).
    bool isPlaying() const { return optionFlag(); }
    // Whether the last capture failed since the last start of loading.
    bool captureFailed() const { return m_captureFailed; }
    // The capture report: slides, size, method (10 segment, 16 hook).
    int slideCount() const { return m_slideCount; }
    QSize captureSize() const { return QSize(m_captureWidth, m_captureHeight); }
    int captureMethod() const { return m_captureMethod; }
    // The handle of the latest transfer (export or show); null when none.
    QSharedPointer<ZOfficeDispacher> dispatcher() const { return m_dispatcher; }
    // The office cache folder of the presentation.
    QString pageFolder() const { return m_pages.path(); }

    // A new mode or size: the preferred mode and the render size change; loading starts again
    // when image mode is preferred or the mode in force differs, else the running show takes
    // the size fitted to its aspect.
    void applyPptSettings(int mode, const QSize &size);

    // State machine start, then the file check; false when the file is missing.
    bool load() override;
    // Starts again from the mode select, unless loading.
    void reload() override;
    // Queued to the item's thread: the text in the record, loading failed. False.
    bool setFailed(const QString &text) override;
    // Image mode: the folder's "*.JPG" pictures; otherwise the show's slides.
    int pageCount() const override;
    // Mode 0: remembered for the load; 2: the pictures; 1: the show (one-based there).
    void setPage(int page) override;
    void previousPage() override;
    void nextPage() override;
    // Capture mode only: asks the show to pause or resume when the wish differs from its state.
    void setPlaying(bool playing) override;
    // Capture mode only: the show toggles between running and paused.
    void playPause();

    // Playback objects: holders that follow the document share one memory-image object showing
    // the page plus the follow offset; the others share one main object per kind, a memory image
    // (key 0, fed here) or, after a hook capture, a mapped image (key 1, read by the engine).
    IZorvaneMedia *createCoreFor(ZCoreMediaUser *holder, int previewMode) override;
    // After the last main object went while the follow object stays, the page falls back to
    // one below the follow page shown.
    void releaseCoreFor(ZCoreMediaUser *holder, IZorvaneMedia *core) override;
    // A memory image as the office items open it, or the mapped image of the hook capture.
    long openCore(IZorvaneMedia *core) override;
    // The object that following holders share; null while none does.
    IZorvaneMedia *followObject() const;
    // The main object of the kind (0 memory image, 1 mapped image); null when none.
    IZorvaneMedia *mainObject(int kind) const;

    // Engine thread: image pictures with their cross-fade, or the capture's frames.
    const QImage &currentImage(IZorvaneFile *file, bool wantsPixels = true) override;
    const uchar *frameBits(IZorvaneFile *file, bool wantsPixels, int &width, int &height) override;
    // The engine opened an object: the show starts capturing (capture mode).
    void onWatchedNotify(IZorvaneMedia *core, int *state) override;
    // Shown by no program: the show stops capturing; shown again: it starts.
    void onHoldersChanged(bool hasHolders) override;

    // The office keys with the preferred mode under "excelStream", then "rwidth", "rheight".
    void writePack(ZDataPack &pack) override;
    // A pack that differs: its settings through PptSetting (flags 0), its name.
    void updateFromPack(const ZDataPack &pack) override;
    // The preferred mode as int32.
    static QByteArray encodeExtraState(int preferredMode);

private:
    using Frames = std::function<const uchar *(IZorvaneFile *, bool, int &, int &)>;

    void initStateMachine();
    void startImageLoad();
    void startCaptureLoad();
    void onExportResult(int code, const QString &text);
    void onCaptureResult(int code, const QString &text);
    void loadSucceeded(const QSize &size, bool memoryImage);
    void enterCapturePlaying();
    void attachFrameMemory();
    void detachFrameMemory();
    void setFrameSource(Frames source);
    const uchar *pictureFrame(IZorvaneFile *file, bool force, int &width, int &height);
    const uchar *readCaptureFrame(int &width, int &height);
    void setPreferredMode(int mode);
    bool exportComplete() const;
    void quitShow();
    void onCoreReleased(IZorvaneMedia *core);
    // Moves the holders to an object of the kind now in force, one holder per 30 ms step.
    void rebindUsers(bool memoryImage);
    void rebindNext(QList<QPointer<ZProgramOfficeFileItem>> files);
    bool isFollowObject(IZorvaneFile *file) const;
    const uchar *followFrame(bool force, int &width, int &height);

    StateFactory m_root;
    StateFactory m_modeSelect;
    StateFactory m_imageLoad;
    StateFactory m_imagePlay;
    StateFactory m_captureLoad;
    StateFactory m_capturePlay;
    StateFactory m_memoryWait;
    StateFactory m_memoryUse;

    ZPageFolder m_pages{QStringLiteral("JPG")};
    int m_slideCount = 0;
    int m_preferredMode = 1;
    int m_activeMode = 0;
    bool m_captureFailed = false;
    qint64 m_windowHandle = 0;
    int m_captureWidth = 0;
    int m_captureHeight = 0;
    int m_captureMethod = 0;
    bool m_memoryImage = true;
    QSize m_renderSize;
    int m_pendingPage = 0;
    QString m_frameKey;
    QString m_mapKey;
    QSharedPointer<ZOfficeDispacher> m_dispatcher;
    // Whether m_dispatcher is a live show's (else the export's, or none).
    bool m_showDispatcher = false;
    // Guards the frame source and the capture reader; recursive, so a source may draw pictures.
    QRecursiveMutex m_frameLock;
    Frames m_frames;
    std::unique_ptr<ZCaptureSegment> m_segment;
    QImage m_captureFrame;
    // The playback objects; guarded by m_objectLock.
    mutable QMutex m_objectLock;
    QMap<int, IZorvaneMedia *> m_objects;
    IZorvaneMedia *m_follow = nullptr;
    bool m_creatingForFollower = false;
    // The follow stream's own pictures and page mark (frame thread).
    ZPageFolder m_followPages{QStringLiteral("JPG")};
    int m_followShown = -1;
};
