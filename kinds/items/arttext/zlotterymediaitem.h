#pragma once

#include <QHash>
#include <QFont>
#include <QImage>
#include <QMap>
#include <QRecursiveMutex>
#include <QStringList>
#include <QVector>
#include <atomic>
#include <functional>

#include "model/media/zcoreimagemediaitembase.h"
#include "base/core/zlotterydata.h"
#include "base/core/zlotterywinner.h"
#include "base/core/zstatemachine.h"

class QPainter;
class ZMediaGroup;

// One picture of a prize draw, per display mode: its routine draws it whole at its size.
struct LotteryLayer
{
    QImage picture;
    std::function<void(QImage &)> paint;
    QSize wanted{960, 600};
};

// A prize draw (0x1000000) drawn by the application: persons roll on the draw view (mode 0), the
// winners of the current award (mode 1) and of all awards (mode 2) are lists that scroll when
// they do not fit. The draw runs on the item's state machine (idle, spinning up, rolling, slowing
// down); every change comes from a lottery command's redo. Main thread, except the frames, which
// the engine's memory-image thread draws under the runtime lock.
class ZV_EXPORT ZLotteryMediaItem : public ZCoreImageMediaItemBase, public StateMachine
{
    Q_OBJECT

public:
    // One candidate covers this much of the roll.
    static constexpr int RollUnit = 30;

    // A new prize draw with the data; the current award "特等奖".
    ZLotteryMediaItem(const QString &guid, const LotteryData &data);
    // A prize draw rebuilt from its state bytes (empty bytes: an empty draw).
    ZLotteryMediaItem(const QString &guid, const QByteArray &state);
    ~ZLotteryMediaItem() override;

    // A prize draw of the default data, appended to the group (null: none) without notification.
    static ZLotteryMediaItem *create(const QString &guid, ZMediaGroup *group);
    // The draw of a saved pack under its GUID, renamed (announced) to the pack's name; its content
    // arrives with the project's state map. Registered for 0x1000000.
    static ZMediaItemBase *fromPack(ZDataPack pack);
    // Nothing of the draw travels in its pack.
    void updateFromPack(const ZDataPack &pack) override { Q_UNUSED(pack) }

    // Operations the commands' redos call.
    // Takes title, folder, persons and awards, renames the item to the title (announced); before
    // the first winner the candidates are drawn anew. Sends 1623.
    void applyData(const LotteryData &data);
    // Posts the reset: winners cleared, every person a candidate again in a new order.
    void reset();
    // Starts (true) or stops the draw.
    void pick(bool start);
    // The person wins the current award: shown on the draw view, out of the candidates; 1625.
    void finishOnce(const QString &key);
    // The person's wins are given up: out of the award lists (not back in the draw); 1625.
    void giveUp(const QString &key);
    // One more place in every award named as the current one; 1623 always.
    void addOne();
    // A new current award (ends a running draw without a winner); 1623. False when unchanged.
    bool changeAward(const QString &award);

    // 4 without candidates, 5 when the current award is full (or there are no awards), else
    // starts an idle draw or stops a rolling one through the pick command; -2.
    int toggleDraw();
    bool hasCandidates() const;
    // 0 idle, 1 spinning up, 2 rolling, 3 slowing down.
    int drawState() const { return m_drawState.load(); }
    bool currentAwardHasRoom() const;
    // True while drawing or once anybody has left the candidates.
    bool isDrawStarted() const;
    // The data with each award's drawn count (plus the running draw's when asked) and the item's
    // name as title.
    LotteryData exportData(bool countRunning) const;
    // The winners (given-up ones when asked), in the order of their award in the list (stable).
    QVector<LotteryWinner> winnerList(bool includeGivenUp) const;
    int currentAwardIndex() const;
    QString currentAward() const;
    LotteryData data() const;
    QStringList candidates() const;
    QMap<QString, QStringList> awardWinners() const;
    QVector<LotteryWinner> winners() const;
    QSize photoSize() const;

    // The roll position, wrapped into [0, candidates × 30).
    void setRollPosition(int value);
    double rollPosition() const { return m_roll.load(); }
    // The candidate on show at the roll position (empty without candidates).
    QString candidateOnShow() const;

    // The state bytes kept in the project's state map.
    QByteArray saveState() const;
    void restoreState(const QByteArray &bytes);

    // The draw key: every prize draw outside the temporary library that has its engine object
    // starts or stops its draw.
    static void toggleDrawsOnStage();

    // The layer of a display mode drawn now at its wanted size (a copy). Any thread.
    QImage layerPicture(int mode);
    // The size the layer is drawn at, as the rectangle that shows it; the lists decide anew
    // whether they scroll. Main thread.
    void setLayerSize(int mode, const QSize &size);

    // The pictures (drawing routines of the layers).
    void paintIdle(QImage &picture) const;
    void paintPerson(QImage &picture, const QString &key) const;
    void paintPersonFrame(QPainter &painter, const QString &key) const;
    void paintAwardBlock(QPainter &painter, const QString &award, int offset) const;
    void paintAllAwards(QPainter &painter, int offset) const;
    void paintWinnerGrid(QPainter &painter, int columns, int top, const QStringList &keys) const;
    int awardBlockHeight(const QString &award, int layer) const;
    int allAwardsHeight() const;
    // The list frame: cleared; false when too small to draw; narrow pictures in a 500-unit window.
    static bool beginList(QPainter &painter, QImage &picture);
    // The scroll offset of a list of content height in a picture of height at t ms.
    static int scrollOffset(int height, int content, qint64 ms);

    // The shown layer sized as the rectangle of the object's first holder shows it (bottom edge by
    // left edge): the item's size and the holders' source rectangles follow. Main thread.
    void fitLayerToRect(IZorvaneMedia *core);
    // Only a program lottery item gets an engine object, one per display mode shared by the
    // holders of that mode; any other holder gets none. Main thread.
    IZorvaneMedia *createCoreFor(ZCoreMediaUser *holder, int previewMode) override;
    // One release; the object's last holder drops its display-mode entry. Main thread.
    void releaseCoreFor(ZCoreMediaUser *holder, IZorvaneMedia *core) override;
    // The display mode an engine object was made for (0 when unknown). Any thread.
    int modeOfCore(IZorvaneMedia *core) const;
    // The drawing of the layer of the object's display mode. Engine thread.
    const QImage &currentImage(IZorvaneFile *file, bool wantsPixels = true) override;

protected:
    void customEvent(QEvent *event) override;

private:
    void setUpMachine();
    void startMachine();
    void setDrawState(int state);
    void setLayerPainter(int layer, std::function<void(QImage &)> paint);
    void buildCandidates();
    void resetDraw();
    void commitWinner();
    bool currentListFits() const;
    bool allListsFit() const;
    int findAward(const QString &name) const;
    void subscribe();

    mutable QRecursiveMutex m_lock;
    LotteryData m_data;
    QString m_currentAward;
    QStringList m_candidates;
    QVector<LotteryWinner> m_winners;
    QMap<QString, QStringList> m_awardWinners;
    QSize m_photoSize;
    LotteryLayer m_layers[3];
    QImage m_served[3];
    QHash<IZorvaneMedia *, int> m_modeOfCore;
    std::atomic<double> m_roll{15.0};
    std::atomic<int> m_drawState{0};
    QFont m_titleFont;
    QFont m_countFont;
    QFont m_nameFont;

    StateFactory m_root, m_awardArea, m_idle, m_drawing, m_spinUp, m_rolling, m_slowDown;
    StateFactory m_currentStill, m_currentScrolling, m_allStill, m_allScrolling;
};
