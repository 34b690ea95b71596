#pragma once

#include <QLibrary>
#include <QObject>
#include <QSize>
#include <QStringList>

#include "engine/core/ivideoplayercallback.h"
#include "base/core/iengineaccess.h"
#include "base/core/zinstance.h"

// Where the application meets the video engine: loads the engine library, registers the
// application's callback, chooses the display adapter, applies the engine settings and starts
// the engine, and turns the engine's notifications into messages. What the lower layers ask of
// it they ask through IEngineAccess.
class ZV_EXPORT ZVideoPlayerLoader : public QObject, public IVideoPlayerCallback, public IEngineAccess,
                                    public Instance<ZVideoPlayerLoader>
{
    Q_OBJECT
    friend class Instance<ZVideoPlayerLoader>;

public:
    // PushStreamState, PlaylistRecord and kDefaultTextureSize come with IEngineAccess.
    static constexpr int kClockPort = 57000;
    // The port this host serves the group's clock on as master: "NetworkClockPort", else kClockPort.
    static int clockPort();

    // Loads the engine library at the path instead of the one beside the application library.
    explicit ZVideoPlayerLoader(const QString &libraryPath);
    ~ZVideoPlayerLoader() override;

    // The engine interface; null when the engine library gave none.
    IVideoPlayerCOM *engine() const override { return m_engine; }
    // Maximum texture size of the chosen adapter; 8192 x 8192 until known.
    QSize maxTextureSize() const override { return QSize(m_maxTextureWidth, m_maxTextureHeight); }
    // The engine's frame-aligned clock time, framesAhead frames on (no lead without a usable
    // multi-host network).
    qint64 correctClock(int framesAhead) override;
    // Rate of a "SyncFPS" code: 1 30.0, 2 59.94, 3 60.0; 0.0 for any other.
    static float frameRateOfCode(int code);
    // libReelbox.so beside the application library.
    static QString defaultLibraryPath();
    QString libraryPath() const override { return m_library.fileName(); }
    // Asks the connections' hosts to follow this host's engine clock (message 1103 per host that did).
    void askPeersToFollowClock(const QStringList &connectionNames);
    // Whether this host runs the engine clock server for its group.
    static bool isClockServer();

    // Engine callbacks, called on engine threads.
    void OnRenderNotify(IZorvaneRenderItem *item, int32_t code, int64_t renderClock, RenderNotifyRecord *record) override;
    void OnPlayStatus(EnginePlayStatus *status) override;
    void OnRequestImage(IZorvaneFile *file, void *request, CMediaSample *sample) override;
    void OnLogMessage(int32_t level, const char16_t *line) override;

    // Frees a string the engine handed out
    void freeString(char16_t *text) const override;
    // The engine library's file probe (GetFileInfo): non-zero when the zeroed record was filled;
    // 0 without the export. Any thread; the caller frees the texts (releaseMediaFileInfo).
    int getFileInfo(const QString &path, FILE_INFO *info) const override;
    // The engine library's snapshot (SaveVideoSnapshot): 1 when the picture of the video at timeMs
    // was written, 0 otherwise or without the export. Any thread; blocks up to the engine's limit.
    int saveVideoSnapshot(const QString &videoPath, qint64 timeMs, int width, int height, const QString &imagePath) const override;
    // Ends the snapshots running now (CancelVideoSnapshots): their calls return 0 at once, their
    // programs killed and reaped. Nothing without the export. Any thread.
    void cancelVideoSnapshots() const override;
    // The loader whose engine library is loaded, for the probe; null when none.
    static ZVideoPlayerLoader *activeLoader();

protected:
    // Messages 1102 (settings changed) and 2515 (a connection between hosts changed).
    void customEvent(QEvent *event) override;

private:
    ZVideoPlayerLoader();
    void start();
    bool loadEngine();
    void chooseAdapter();
    void applyFrameRate();
    void onSettingsChanged(const QStringList &keys);
    void onConnectionChanged(const QString &connectionName, bool connected);

    QLibrary m_library;
    IVideoPlayerCOM *m_engine = nullptr;
    int32_t m_maxTextureWidth = kDefaultTextureSize;
    int32_t m_maxTextureHeight = kDefaultTextureSize;
    void (*m_freeString)(char16_t *) = nullptr;
    int (*m_getFileInfo)(const char16_t *, FILE_INFO *) = nullptr;
    int (*m_saveVideoSnapshot)(const char16_t *, int64_t, int, int, const char16_t *) = nullptr;
    void (*m_cancelVideoSnapshots)() = nullptr;
};
