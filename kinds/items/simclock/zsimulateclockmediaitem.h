#pragma once

#include <QImage>
#include <QTimer>
#include <atomic>

#include "kinds/items/simclock/st_simulateclockmediastru.h"
#include "model/media/zgeneratedimagemediaitembase.h"

class ZMediaGroup;

// An analogue clock (0x200000): an 800 x 800 face drawn from its look at the show clock's moment,
// drawn again when its redraw mark is set (every 500 ms by its own timer, and by a new look).
// Main thread, except the drawing on the engine's memory-image thread, which works on a copy
// of the look.
class ZV_EXPORT ZSimulateClockMediaItem : public ZGeneratedImageMediaItemBase
{
    Q_OBJECT

public:
    // Kind style, a default look, the redraw mark set, the timer started; ready at once.
    ZSimulateClockMediaItem(int mediaType, const QString &guid, const QString &name, QObject *parent = nullptr);
    ~ZSimulateClockMediaItem() override;

    // The item under the GUID, added last to the group (null: no parent) without notification.
    // The caller registers it with the media manager.
    static ZSimulateClockMediaItem *create(const QString &guid, ZMediaGroup *group);

    // A copy of the look. Any thread.
    st_SimulateClockMediaStru::_SimulateClockInfo settings() const;
    // Takes the look; the face shows it at the next tick.
    void applySettings(const st_SimulateClockMediaStru::_SimulateClockInfo &settings);
    // The look of the project-file keys ("s_family" ... "s_state"); missing keys read as empty
    // text or 0. Then the pack's name, when it differs, is taken (announced).
    void applyLookFromPack(const ZDataPack &pack);

    // The face of the show clock's moment, 800 x 800 premultiplied ARGB. Any thread.
    QImage drawPicture() const override;
    // True once per set redraw mark (cleared here). Engine thread.
    bool needsDrawing() override;
    // Whether the next frame request draws.
    bool isRedrawMarked() const { return m_redraw.load(); }

    // A colour as one signed 32-bit number 0xAARRGGBB, and back.
    static int colorNumber(const QColor &colour);
    static QColor numberColor(int number);

    // The item of a saved pack, its look applied; owned by the caller. Registered for 0x200000.
    static ZMediaItemBase *fromPack(ZDataPack pack);
    // The base keys, then the look's project-file keys.
    void writePack(ZDataPack &pack) override;
    // A pack that differs from the item's own: its look applied and its name announced.
    void updateFromPack(const ZDataPack &pack) override;

private:
    st_SimulateClockMediaStru::_SimulateClockInfo m_look;
    QTimer m_timer;
    std::atomic<bool> m_redraw{true};
};
