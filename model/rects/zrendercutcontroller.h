#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QReadWriteLock>
#include <QSet>
#include <atomic>
#include <functional>

#include "base/core/zinstance.h"
#include "model/rects/zrendereffectorbase.h"

class IZorvaneRenderItem;
class QTimer;
class ZRenderRectBase;

// Runs the cuts and fades of a switch: queues the render rectangles of one switch by engine
// render item, runs one timer per distinct switch length, feeds the engine's render notifications
// with the faded alpha and volume, and reports completion per rectangle and for the whole switch.
// Main thread, except applyEffects (render thread).
class ZV_EXPORT ZRenderCutController : public QObject, public Instance<ZRenderCutController>
{
    Q_OBJECT
    friend class Instance<ZRenderCutController>;

public:
    using Callback = std::function<void()>;

    ~ZRenderCutController() override;

    // Queues a live rectangle for a switch of duration ms (cut for 0 or less). A rectangle that is
    // not live or already queued is ignored and its callback never called.
    void startCut(ZRenderRectBase *rect, qint64 duration, Callback onFinished = {});
    // Engine time (ms) at which the switch begins; true.
    bool setSwitchTime(qint64 time);
    qint64 switchTime() const { return m_switchTime.load(); }
    // Sets the fades' key points and starts the timers (queued on the invoker's thread); allFinished
    // runs once when every timer has fired, at once when nothing is queued.
    void startAll(Callback allFinished);
    // Render thread: writes the switch effect's values for the item into params; true when the
    // item is not queued (nothing written) or its effect ran, false for an entry without rectangle.
    bool applyEffects(IZorvaneRenderItem *item, quint64 value, qint64 time, RenderNotifyParams &params);
    // True from the first startCut until the switch has ended.
    bool isSwitching() const;
    // The longest a switch waits for its timers before it ends anyway, ms (60,000 unless a test
    // shortens it).
    void setEndWaitLimit(int ms) { m_endWaitMs = ms; }
    int endWaitLimit() const { return m_endWaitMs; }

    // The engine loader's relay (render thread): applyEffects with the notification's alpha; the
    // volume the effectors give goes to the engine object of the rectangle's program file item.
    // False when the item is not queued.
    bool onRenderNotify(IZorvaneRenderItem *item, qint64 time, float *alpha);
    // A switch held open by a caller that queues no rectangle; isCutting counts it.
    void cutQueued() { ++m_held; }
    void cutFinished();
    bool isCutting() const { return m_held.load() > 0 || isSwitching(); }
    int queuedRectCount() const;

protected:
    // Message 1277: a rectangle about to be removed loses its entry, uncalled.
    void customEvent(QEvent *event) override;

private:
    // Sets the fade volume on the engine object of the rectangle's program file item.
    void applyFadeVolume(IZorvaneRenderItem *item, ZRenderRectBase *rect, int volume);
    struct SwitchEntry
    {
        ZRenderRectBase *rect = nullptr;
        QPointer<ZRenderRectBase> live;
        Callback onFinished;
        QTimer *timer = nullptr;
        RenderSwitchEffectType type = RenderSwitchCut;
    };

    ZRenderCutController();
    void prepareFade(ZRenderRectBase *rect, qint64 interval);
    // A timer of the switch fired: its rectangles' callbacks run; the last one ends the switch.
    void onTimeout(QTimer *timer);
    // Ends the switch: timers and entries dropped, allFinished called once.
    void endWait();

    mutable QReadWriteLock m_lock;
    QMap<IZorvaneRenderItem *, SwitchEntry> m_entries;
    Callback m_allFinished;
    QSet<QTimer *> m_timers;
    QSet<QTimer *> m_connected;
    std::atomic<qint64> m_switchTime{0};
    std::atomic<int> m_held{0};
    int m_endWaitMs = 60000;
    // Counts switches started and ended: a limit timer of an ended switch does nothing
    quint64 m_generation = 0;
};

// The render-cut controller, made on first use.
ZV_EXPORT ZRenderCutController *RenderCutControllerGetter();
