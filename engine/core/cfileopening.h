#pragma once

#include "cfilesourcespec.h"
#include "reelboxtypes.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class CBaseInputSource;
class CFilePicture;
class CFilePlayer;
class CFileSound;
class CFileThumbnails;
class CObjectLogger;

// The open and close work of a media file object on its own thread: the source is made from
// what the Open operations gave, probed (decoding off) or wired to the picture and the sound,
// and closed with the streams. It owns the source and its kind; the object routes the host's
// opens and closes here and counts the work in flight (Host).
class CFileOpening
{
public:
    // What the work asks of the media object.
    class Host
    {
    public:
        // The source's context: the renderer, callback, thread ids and the object itself.
        virtual void openingContext(CFileSourceSpec::Context *context) = 0;
        virtual int32_t openingPreview() const = 0;
        virtual bool openingDecodes() const = 0;
        virtual bool openingRenders() const = 0;
        virtual void openingSetState(int32_t state) = 0;
        // The stream switches and the full volume of a new open.
        virtual void openingWired() = 0;
        virtual void openingOpened() = 0;
        // The work is done: the render thread takes the fields over.
        virtual void openingDone() = 0;
        // Runs call on the render thread.
        virtual void openingPost(const char *name, std::function<void()> call) = 0;
        virtual bool openingAudioOnly() const = 0;
        virtual void openingSetAudioOnly() = 0;
        // An Open operation asks for kind: the object takes it on the render thread.
        virtual HRESULT openingRequest(const char *name, int32_t kind) = 0;
        // A local file that is missing: the open failed at once (E_FAIL).
        virtual HRESULT openingRefused() = 0;

    protected:
        ~Host() = default;
    };

    // The completion of an open or close that a caller may wait for. Shared by the waiter and
    // the worker, so a waiter that gave up leaves nothing dangling.
    struct Wait
    {
        std::mutex lock;
        std::condition_variable changed;
        bool signalled = false;

        void signal();
        bool waitFor(int64_t ms);
    };

    CFileOpening(Host &host, CObjectLogger &log, IZorvaneFile *file, const void *owner, CFileSourceSpec &spec,
                 CFileThumbnails &thumbs, CFilePicture &picture, CFileSound &sound, CFilePlayer &player);

    CBaseInputSource *source() const { return m_source; }
    // Set by the render thread, asked by the host's Open.
    int32_t kind() const { return m_kind.load(); }
    void setKind(int32_t kind) { m_kind = kind; }
    // Set by the open thread, read by the render thread while the open runs.
    int32_t sourceType() const { return m_sourceType.load(); }
    bool isLive() const { return m_sourceType == 1 || m_sourceType == 3; }
    // Open operations (any thread): the parameters of each kind, then the request.
    HRESULT requestDevice(int32_t index, const char16_t *name);
    // Memory and Spout pictures: size, live and push mode.
    HRESULT requestFedPicture(const char *call, int32_t kind, const char16_t *name, int32_t width, int32_t height,
                              int32_t live, int32_t pushMode);
    HRESULT requestMapImage(const char16_t *name, const char16_t *eventName, const char16_t *mapName, HWND window);
    HRESULT requestScreenCapture(const char16_t *name, HWND window, RECT rect, int32_t fps);
    HRESULT requestScreenCapture2(const char16_t *name, int32_t monitorIndex, HWND window, RECT rect, int32_t fps);
    HRESULT requestSequenceFrames(const char16_t *path, int32_t fps);
    HRESULT request(const char *name, int32_t kind);
    void setRequestedKind(int32_t kind) { m_requestedKind = kind; }
    // An Open operation chose (or has queued the choice of) a kind.
    bool kindChosen() const;

    // Another thread stops a source that is opening (under the lock, never a source being freed).
    void abortOpening();

    // Open thread.
    void open(const std::shared_ptr<Wait> &wait);
    void close(const std::shared_ptr<Wait> &wait, bool fault);
    // Closes the sound input, the renderers and the source that are open.
    void closeStreams();
    void closeSource();

private:
    void begin(const std::u16string &path);
    CBaseInputSource *createSource(bool *opened);
    bool wireSource();

    Host &m_host;
    CObjectLogger &m_log;
    IZorvaneFile *m_file;
    const void *m_owner;
    CFileSourceSpec &m_spec;
    CFileThumbnails &m_thumbs;
    CFilePicture &m_picture;
    CFileSound &m_sound;
    CFilePlayer &m_player;

    std::atomic<int32_t> m_kind{0};
    std::atomic<int32_t> m_requestedKind{0};
    std::atomic<int32_t> m_sourceType{0};
    CBaseInputSource *m_source = nullptr;
    // Held while the file thread sets or drops the source and while another thread aborts the
    // source's open, so that the abort never reaches a source being freed
    std::mutex m_sourceLock;
};
