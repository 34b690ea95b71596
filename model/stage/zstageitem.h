#pragma once

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <functional>

#include "base/core/zsafeobject.h"

class ZCanvasItem;
class ZProgramFileItemBase;
struct PointRect;
class ZProgramItem;
class ZRenderRectBase;
class ZRenderWindow;

// A stage: a background canvas at index 0, then the canvases of the programs shown on it. The
// stage owns its canvases. Main thread only.
class ZV_EXPORT ZStageItem : public QObject, public ZSafeObject
{
    Q_OBJECT

public:
    // Size of the background canvas and of the canvases made by addCanvas.
    static constexpr int StageWidth = 49920;
    static constexpr int StageHeight = 27904;

    // Makes the background canvas "<name>#BackgroundCanvas" (2104, then 2113) and listens to 1265.
    ZStageItem(const QString &guid, const QString &name, QObject *parent = nullptr);
    ~ZStageItem() override;

    QString name() const { return m_name; }

    // A new stage-sized canvas inserted at index (> 0) or appended; sends 2104 (sender the stage)
    // and makes it current.
    ZCanvasItem *addCanvas(const QString &guid, const QString &name, int index = -1);
    // A new canvas of the stage's layout size appended after the others; sends 2104 and makes it
    // current (2113), as addCanvas does; the program, when given, is the canvas's before 2104.
    ZCanvasItem *createCanvas(const QString &guid, const QString &name, ZProgramItem *program = nullptr);
    // For one of the stage's canvases other than the background: leaves no current canvas when it
    // was current (no 2113), sends 2105 (sender the stage), then deletes it.
    void removeCanvas(ZCanvasItem *canvas);
    // The canvases, without the background canvas unless asked.
    QList<ZCanvasItem *> canvasList(bool withBackground = false) const;
    QList<ZCanvasItem *> canvases() const { return canvasList(false); }
    ZCanvasItem *backgroundCanvas() const { return m_background; }

    // The programs that own canvases of the stage, in canvas order.
    QList<ZProgramItem *> programList() const;
    ZProgramItem *firstProgram() const;
    // The canvas that shows the stage's main program (the current canvas), and that program.
    ZCanvasItem *renderCanvas() const { return m_currentCanvas; }
    // Same as setCurrentCanvas.
    void setRenderCanvas(ZCanvasItem *canvas) { setCurrentCanvas(canvas); }
    ZProgramItem *mainProgram() const;
    // A JPEG still of what the stage's program canvases show, scaled to the size, written by the
    // engine to the path. False without an engine, canvas or written file. Main thread; waits.
    bool snapshotToFile(const QString &path, int width, int height) const;
    // The engine draws every canvas of the stage (background first), each cut to the region, into
    // a picture file of the size; true when the engine wrote it. Main thread; waits.
    bool capture(const QString &path, const PointRect &region, int width, int height) const;
    // capture of the region the mode names: 0 the bounding rectangle of the destinations of every
    // visible file of the stage's programs, 1 that of every screen, else an empty region.
    bool captureContent(const QString &path, int mode, int width, int height) const;
    // The file's position among the files of all programs of the stage in order (the files of the
    // programs before its own, then its index in its program); -1 for null.
    int fileIndex(ZProgramFileItemBase *file) const;

    ZCanvasItem *currentCanvas() const { return m_currentCanvas; }
    // Null or one of the stage's canvases: makes it current and sends message 2113 with the stage.
    void setCurrentCanvas(ZCanvasItem *canvas);

    // The size of the program canvases made by createCanvas (the stage's layout size).
    QSize canvasSize() const { return m_canvasSize; }
    void setCanvasSize(const QSize &size) { m_canvasSize = size; }

    // 0 playing, 1 paused, 2 stopped; a change is posted as 2114 (sender the stage).
    int playState() const { return m_playState; }
    void setPlayState(int state);
    bool isEditLocked() const { return m_editLocked; }
    void setEditLocked(bool locked) { m_editLocked = locked; }
    ZRenderWindow *editWindow() const { return m_editWindow; }
    void setEditWindow(ZRenderWindow *window) { m_editWindow = window; }
    // The region marked in the edit view (not owned); plain, no messages.
    ZRenderRectBase *recordFrame() const { return m_recordFrame; }
    void setRecordFrame(ZRenderRectBase *frame) { m_recordFrame = frame; }
    // Shows (or hides) the record frame without its outline and, in the stage's edit view, clears
    // the selection, locks the frame unless frameOnly, and locks every file of the stage's programs
    // while the frame is shown alone (show and frameOnly), unlocking them otherwise. Nothing
    // without a record frame. Main thread.
    void showEditFrame(bool show, bool frameOnly);

    // Play, pause or stop every program of the stage at the engine time, in canvas order.
    void playPrograms(qint64 time);
    void pausePrograms(qint64 time);
    void stopPrograms(qint64 time);

    using Done = std::function<void()>;
    // Cuts the stage's entering programs (switch flag 1) in over cutIn ms and its leaving ones
    // (flag 2) out, the pictures meeting at the engine time switchTime; plays (or pauses) the first
    // entering program there. Leaving programs are removed when every fade has ended, then done
    // runs. True.
    static bool switchPrograms(ZStageItem *stage, int cutIn, int cutOut, qint64 switchTime, bool play,
                               const Done &done = Done());
    // Fades every program picture of the stage on the outputs to black (or back) over fadeMs (the
    // setting "SwitchEffLen" when negative), starting at switchTime. True.
    static bool switchBlack(ZStageItem *stage, bool black, qint64 switchTime, const Done &done = Done(),
                            qint64 fadeMs = -1);

    // Enters (or leaves) black on every host together through the black-screen commands, meeting
    // at the sync point "?wrapBlack@ZStageItem@@SAX_N@Z"; nothing when already there or while no
    // switch is allowed. A fade length of 0 or more goes down to the fade; the stored
    // "SwitchEffLen" otherwise.
    static void wrapBlack(bool black, qint64 fadeMs = -1);
    // Leaves black over fadeMs, then waits (processing events, user input excluded) for the end of
    // black at most 60 s (then logs). Nothing when not black or while no switch is allowed.
    static void quickQuitBlack(int fadeMs);
    // The clock (ms) the wait for the end of black reads; a monotonic clock when unset. Tests set it.
    using WaitClock = std::function<qint64()>;
    static void setBlackWaitClock(const WaitClock &clock);

protected:
    // Message 1265: a program of this stage (invoke type 0) was played, paused or stopped.
    void customEvent(QEvent *event) override;

private:
    void insertCanvas(ZCanvasItem *canvas, int index);

    QString m_name;
    QSize m_canvasSize{1920, 1080};
    QList<ZCanvasItem *> m_canvases;
    ZCanvasItem *m_background = nullptr;
    ZCanvasItem *m_currentCanvas = nullptr;
    int m_playState = 1;
    bool m_editLocked = false;
    ZRenderWindow *m_editWindow = nullptr;
    ZRenderRectBase *m_recordFrame = nullptr;
};
