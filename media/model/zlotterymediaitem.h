#pragma once

#include <QMap>
#include <QStringList>
#include <QVector>

#include "izorvanefile.h"
#include "zcorefilemediaitembase.h"
#include "zlotterydata.h"
#include "zlotterywinner.h"
#include "zstatemachine.h"

class ZMediaGroup;

// A prize draw (0x1000000): its settings, the current award and the winners, driven by a state
// machine that is idle or drawing. Main thread.
class ZV_EXPORT ZLotteryMediaItem : public ZCoreFileMediaItemBase, public StateMachine
{
    Q_OBJECT

public:
    ZLotteryMediaItem(const QString &guid, const QString &name);

    // The item under the GUID, added last to the group (null: no parent) without notification.
    // The caller registers it with the media manager.
    static ZLotteryMediaItem *create(const QString &guid, ZMediaGroup *group);

    const LotteryData &data() const { return m_data; }
    // Replaces title, persons and awards, renames the item to the title (notifying) and makes the
    // first award current.
    void setData(const LotteryData &data);
    QString currentAward() const { return m_currentAward; }
    // One more place in the current award, then 1623; nothing without a current award.
    void addOneToCurrentAward();
    // When the name differs from the current award: makes it current, a change-award event and a
    // display refresh, then 1623. False when nothing changed.
    bool changeAward(const QString &award);
    // Starts (true) or stops the draw.
    void pick(bool start);
    // Marks the person's winning withdrawn and takes it out of its award's winners, two
    // finish-once events, then 1625. Nothing for a person who has not won.
    void giveUp(const QString &person);
    // Records the person as a winner of the current award, 1625 and two display events.
    void finishOnce(const QString &person);
    // Back to idle: winners and drawn counts cleared.
    void reset();

    bool isDrawing() const { return m_drawing; }
    // 0 idle or 2 drawing (this item has no run-up or slow-down states); each change posts 1622
    // queued with the item.
    int drawState() const { return m_drawing ? 2 : 0; }
    // The awards after recounting the drawn places from the winners not given up, plus one for
    // the current award while a draw runs when countRunning. The list lives as long as the item.
    const QVector<LotteryAward> *awardList(bool countRunning);
    // Index of the current award in the list; 0 when it is not there.
    int currentAwardIndex() const;
    // True while some person has never been drawn.
    bool hasCandidates() const;
    // True while the current award has a place left (drawn places recounted).
    bool awardHasRoom();
    // 4 with no candidate, 5 when the current award is full, else starts an idle draw or stops a
    // running one through the pick command and answers -2.
    int toggleDraw();
    // The draw key: every prize draw of the library outside the temporary library that has its
    // engine object starts or stops its draw.
    static void toggleDrawsOnStage();
    // Copies of the winners (given-up ones only when includeGivenUp), ordered by the position of
    // their award in the award list.
    QVector<LotteryWinner> winnerList(bool includeGivenUp) const;
    QVector<LotteryWinner> winners() const { return m_winners; }
    // Winners of each award, in drawing order.
    QMap<QString, QStringList> awardWinners() const { return m_awardWinners; }
    // The names of the events the machine took, in order.
    QStringList takenEvents() const { return m_taken; }

    long openCore(IZorvaneMedia *core) override { return openFileObject(dynamic_cast<IZorvaneFile *>(core), info().path); }
    // The item of a saved pack under its GUID, named after the pack's name when it has one
    // (announced); its content is not in the pack. Owned by the caller. Registered for 0x1000000.
    static ZMediaItemBase *fromPack(ZDataPack pack);
    // A pack whose name differs from the item's renames it (announced); nothing else is read.
    void updateFromPack(const ZDataPack &pack) override;

private:
    void setUpMachine();
    void setDrawing(bool drawing);
    LotteryAward *award(const QString &name);

    LotteryData m_data;
    QString m_currentAward;
    QVector<LotteryWinner> m_winners;
    QMap<QString, QStringList> m_awardWinners;
    bool m_drawing = false;
    QStringList m_taken;
    StateFactory m_idle;
    StateFactory m_drawingState;
};
