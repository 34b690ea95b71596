#pragma once

// The real video engine for the render-rectangle tests: libReelbox.so loaded by the application's
// engine loader (so render notifications reach the cut controller as in the product), on Mesa's
// software OpenGL with a manual clock, one frame at a time.

#include <gtest/gtest.h>

#include <QImage>
#include <QList>
#include <QObject>
#include <any>
#include <functional>
#include <memory>

#include "engine/core/ireelboxtesthooks.h"
#include "engine/core/ivideoplayercom.h"
#include "engine/core/reelboxtypes.h"

class IZorvaneRenderTarget;
class IZorvaneRenderObject;
class ZAbstractRenderObject;
class ZMediaItemBase;
class ZProgramFileItemBase;
class ZRenderRectBase;
class ZVideoPlayerLoader;

namespace rectstest {

// Records the messages of some ids (from one sender, or any), in order of arrival: for a
// rectangle message (1451, 1452, 1453, 1277) the rectangle as data; for 1003, 1016, 1274 and
// 1631 the sender and the value (a pointer value also as data); other ids by id alone.
class Probe : public QObject
{
public:
    struct Message
    {
        int id;
        QObject *sender;
        void *data;
        std::any payload;
    };
    explicit Probe(std::initializer_list<int> ids, QObject *sender = nullptr);
    QList<Message> messages;
    int count(int id) const;
    // Delivers posted events until the count of the id reaches n (bounded).
    bool waitFor(int id, int n);

protected:
    void customEvent(QEvent *event) override;
};

// An upright quadrilateral.
PointRect box(double x, double y, double w, double h);

class RectsEngine : public ::testing::Test
{
public:
    RectsEngine();
    ~RectsEngine() override;

protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    IVideoPlayerCOM *engine() const;
    // A render target of a kind (2 canvas, 3 real texture) and size, kept until the test ends.
    IZorvaneRenderTarget *newTarget(int kind, int width, int height, quint32 backColor = 0);
    // A wrapper of a new canvas target, kept until the test ends.
    ZAbstractRenderObject *newCanvas(int width, int height, const QString &name = QStringLiteral("canvas"));
    // A wrapper of a new headless output window, kept until the test ends.
    ZAbstractRenderObject *newWindow(int width, int height);
    // A rectangle of the red picture on the canvas at the destination, through the registry.
    ZRenderRectBase *placePicture(const PointRect &destination, int group = 0);
    // The same with its frame drawn on the canvas at the destination (the canvas is its frame target).
    ZRenderRectBase *placeFramedPicture(const PointRect &destination);
    // A program file item of a video item, owning a rectangle of the source on the canvas at the
    // destination, as the program layer makes them; kept until the test ends.
    ZRenderRectBase *placeFileRect(IZorvaneRenderObject *source, const PointRect &destination);
    ZProgramFileItemBase *placedFile() const { return m_placedFile; }
    // The 320 x 180 canvas shown whole on the window through a rectangle (which takes effects).
    ZRenderRectBase *showCanvasOn(ZAbstractRenderObject *window);
    void runFrames(int count);
    // Runs frames while the call waits for the render thread.
    bool withFrames(const std::function<bool()> &call);
    // Runs main-thread code that waits for the render thread while frames are stepped.
    void whileStepping(const std::function<void()> &call);
    // The target's picture after two more frames (ARGB32).
    QImage capture(IZorvaneRenderTarget *target);
    // The canvas as an output window shows it (a headless window of the canvas's size).
    QImage view(ZAbstractRenderObject *shown);
    // Engine clock time now (the next frame's time is at most a frame period later).
    qint64 renderClock();
    void advanceClock(qint64 ms);

    IZorvaneRenderTarget *picture = nullptr;
    ZAbstractRenderObject *canvas = nullptr;

private:
    struct Targets;
    std::unique_ptr<Targets> m_targets;
    std::unique_ptr<ZMediaItemBase> m_placedMedia;
    ZProgramFileItemBase *m_placedFile = nullptr;
    static inline IReelboxTestHooks *s_hooks = nullptr;
    static inline ZVideoPlayerLoader *s_loader = nullptr;
};

// Pixels of the image within the box (x0 <= x < x1, y0 <= y < y1) that match, and those outside
// that do not, as a count of mismatches (colours within 2 per channel, alpha ignored).
// Pixels of the image of exactly that colour (alpha ignored).
int pixelsOf(const QImage &image, QRgb colour);
int boxMismatches(const QImage &image, int x0, int y0, int x1, int y1, QRgb inside, QRgb outside);

} // namespace rectstest
