#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>

#include "model/media/zcoreimagemediaitembase.h"

// Kinds whose picture the application draws from the item's settings (clocks, count-downs,
// art text, scrolling text). The engine's memory-image thread asks for each frame; the kind
// draws from a copy of its settings taken under settingsLock(), which the main thread holds while
// it changes them.
class ZV_EXPORT ZGeneratedImageMediaItemBase : public ZCoreImageMediaItemBase
{
    Q_OBJECT

public:
    ZGeneratedImageMediaItemBase(int mediaType, const QString &guid, const QString &name, QObject *parent = nullptr);
    // A kind whose record arrives filled.
    explicit ZGeneratedImageMediaItemBase(std::shared_ptr<st_MediaInfoStru> info, QObject *parent = nullptr);

    // Pauses for the kind's frame pause, then, when needsDrawing agrees or the engine's request
    // wants a whole picture (produce), serves the picture drawPicture gives (the last one served
    // when it gives a null picture); otherwise serves nothing, so the engine keeps showing the
    // last frame. Engine thread.
    const QImage &currentImage(IZorvaneFile *file, bool wantsPixels = true) override;
    // The base's produce; a request that wants a whole picture (the engine object was opened
    // again for a further holder, or sought) is served one whether the kind's picture changed or
    // not. Engine thread.
    void produce(IZorvaneFile *file, void *request, CMediaSample *sample) override;
    // The picture drawn now, without the pause; what the engine would be served. Any thread.
    virtual QImage drawPicture() const = 0;
    // Whether this frame request draws a new picture; kinds whose picture changes only now and
    // then clear their redraw mark here. Engine thread.
    virtual bool needsDrawing() { return true; }

    // Lines of text, each centred in its own band of line height + 20, the picture as wide as the
    // widest line + 20; filled with the background (replacing alpha), drawn with the pen colour.
    // An unset colour counts as opaque black.
    static QImage paintTextLines(const QStringList &lines, const QFont &font, const QColor &pen,
                                 const QColor &background);

protected:
    // Whether the engine's request being served on this thread wants a whole picture: a kind that
    // serves only changed pictures serves one then. Engine thread.
    static bool wholePictureWanted();
    // Takes part in the project's state map: on 1629 the kind's serializedState is stored under
    // its GUID, on 1630 the entry of its GUID (when there is one) is handed to restoreSerializedState.
    void keepStateInProject();
    // The kind's state beyond its pack. Main thread.
    virtual QByteArray serializedState() const { return QByteArray(); }
    virtual void restoreSerializedState(const QByteArray &state) { Q_UNUSED(state) }
    void customEvent(QEvent *event) override;

    // Held by the main thread while it changes the settings and by drawPicture while it copies them.
    QMutex &settingsLock() const { return m_settingsLock; }
    // Milliseconds each frame request waits: the engine's loop is the kind's clock.
    void setFramePause(int ms) { m_framePause = ms; }
    // Copies the settings into the kind's own record under settingsLock(), the item's record
    // fields left out, then takes the drawn size.
    template <class Record>
    void takeRecord(Record &own, const Record &settings)
    {
        {
            QMutexLocker lock(&m_settingsLock);
            own = settings;
            static_cast<st_MediaInfoStru &>(own) = st_MediaInfoStru();
        }
        takeDrawnSize();
    }
    // Takes the size of the picture drawPicture gives as the item's size; the holders follow.
    void takeDrawnSize();

private:
    mutable QMutex m_settingsLock;
    QImage m_served;
    int m_framePause = 200;
};
