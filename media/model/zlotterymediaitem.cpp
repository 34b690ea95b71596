#include "zlotterymediaitem.h"

#include <algorithm>

#include "cmdlotterypick.h"
#include "zcommandmanager.h"
#include "zdatapack.h"
#include "zevent.h"
#include "zglobalinitializer.h"
#include "zkindpack.h"
#include "zmediagroup.h"
#include "zmediamanager.h"
#include "zmsgengine.h"
#include "zstate.h"

namespace zlotterymediaitem {
struct LotteryStartEvent : Event
{
    ZV_EVENT_NAME("LotteryStartEvent")
};
struct LotteryStopEvent : Event
{
    ZV_EVENT_NAME("LotteryStopEvent")
};
struct LotteryResetEvent : Event
{
    ZV_EVENT_NAME("LotteryResetEvent")
};
struct LotteryChangeAwardEvent : Event
{
    ZV_EVENT_NAME("LotteryChangeAwardEvent")
};
struct LotteryFinishOnceEvent : Event
{
    ZV_EVENT_NAME("LotteryFinishOnceEvent")
};
struct LotteryFinishOnceEvent2 : Event
{
    ZV_EVENT_NAME("LotteryFinishOnceEvent2")
};
struct LotteryDisplayEvent : Event
{
    ZV_EVENT_NAME("LotteryDisplayEvent")
};

constexpr int MsgDrawStateChanged = 1622;
constexpr int MsgAwardChanged = 1623;
constexpr int MsgWinnersChanged = 1625;
} // namespace zlotterymediaitem

using namespace zlotterymediaitem;

ZLotteryMediaItem::ZLotteryMediaItem(const QString &guid, const QString &name)
    : ZCoreFileMediaItemBase(0x1000000, guid, name)
    , m_data(LotteryData::makeDefault())
{
    setUpMachine();
}

ZLotteryMediaItem *ZLotteryMediaItem::create(const QString &guid, ZMediaGroup *group)
{
    auto *item = new ZLotteryMediaItem(guid, ZMediaItemBase::typeName(0x1000000));
    if (group)
        group->addChild(item, -1, false);
    return item;
}

void ZLotteryMediaItem::setUpMachine()
{
    // Every taken event is noted; the display events and award changes keep the state.
    auto note = [this](QSharedPointer<State>, QSharedPointer<Event> event) { m_taken << QString::fromLatin1(event->name()); };
    auto clear = [this, note](QSharedPointer<State> from, QSharedPointer<Event> event) {
        note(from, event);
        m_winners.clear();
        m_awardWinners.clear();
        for (LotteryAward &each : m_data.awards)
            each.drawn = 0;
    };
    auto common = [this, note, clear](const QSharedPointer<State> &state) {
        state->addTransition(LotteryResetEvent::Name, m_idle, clear);
        for (const char *name : {LotteryChangeAwardEvent::Name, LotteryFinishOnceEvent::Name,
                                 LotteryFinishOnceEvent2::Name, LotteryDisplayEvent::Name})
            state->addTransition(name, stayInState, note);
    };
    m_idle = [this, note, common](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->onEntry = [this]() { setDrawing(false); };
        state->addTransition(LotteryStartEvent::Name, m_drawingState, note);
        common(state);
        return state;
    };
    m_drawingState = [this, note, common](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->onEntry = [this]() { setDrawing(true); };
        state->addTransition(LotteryStopEvent::Name, m_idle, note);
        common(state);
        return state;
    };
    init(m_idle);
}

LotteryAward *ZLotteryMediaItem::award(const QString &name)
{
    for (LotteryAward &each : m_data.awards) {
        if (each.name == name)
            return &each;
    }
    return nullptr;
}

void ZLotteryMediaItem::setData(const LotteryData &data)
{
    m_data = data;
    m_currentAward = m_data.awards.isEmpty() ? QString() : m_data.awards.first().name;
    rename(m_data.name, true);
}

void ZLotteryMediaItem::addOneToCurrentAward()
{
    LotteryAward *current = award(m_currentAward);
    if (!current)
        return;
    ++current->places;
    ZMsgEngine::instance()->postDataFrom(this, MsgAwardChanged, this, false);
}

bool ZLotteryMediaItem::changeAward(const QString &name)
{
    if (name == m_currentAward)
        return false;
    m_currentAward = name;
    postEvent(QSharedPointer<LotteryChangeAwardEvent>::create());
    postEvent(QSharedPointer<LotteryDisplayEvent>::create());
    ZMsgEngine::instance()->postDataFrom(this, MsgAwardChanged, this, false);
    return true;
}

void ZLotteryMediaItem::pick(bool start)
{
    if (start)
        postEvent(QSharedPointer<LotteryStartEvent>::create());
    else
        postEvent(QSharedPointer<LotteryStopEvent>::create());
}

void ZLotteryMediaItem::giveUp(const QString &person)
{
    LotteryWinner *won = nullptr;
    for (LotteryWinner &each : m_winners) {
        if (each.person == person && !each.givenUp)
            won = &each;
    }
    if (!won)
        return;
    won->givenUp = true;
    m_awardWinners[won->award].removeAll(person);
    postEvent(QSharedPointer<LotteryFinishOnceEvent>::create());
    postEvent(QSharedPointer<LotteryFinishOnceEvent2>::create());
    ZMsgEngine::instance()->postDataFrom(this, MsgWinnersChanged, this, false);
}

void ZLotteryMediaItem::finishOnce(const QString &person)
{
    m_winners.append(LotteryWinner{person, m_currentAward, false});
    m_awardWinners[m_currentAward].append(person);
    ZMsgEngine::instance()->postDataFrom(this, MsgWinnersChanged, this, false);
    postEvent(QSharedPointer<LotteryDisplayEvent>::create());
    postEvent(QSharedPointer<LotteryDisplayEvent>::create());
}

void ZLotteryMediaItem::reset()
{
    postEvent(QSharedPointer<LotteryResetEvent>::create());
}

void ZLotteryMediaItem::setDrawing(bool drawing)
{
    if (m_drawing == drawing)
        return;
    m_drawing = drawing;
    ZMsgEngine::instance()->postDataFrom(this, MsgDrawStateChanged, this, true);
}

const QVector<LotteryAward> *ZLotteryMediaItem::awardList(bool countRunning)
{
    for (LotteryAward &each : m_data.awards) {
        each.drawn = 0;
        for (const LotteryWinner &winner : qAsConst(m_winners)) {
            if (!winner.givenUp && winner.award == each.name)
                ++each.drawn;
        }
        if (countRunning && m_drawing && each.name == m_currentAward)
            ++each.drawn;
    }
    return &m_data.awards;
}

int ZLotteryMediaItem::currentAwardIndex() const
{
    for (int i = 0; i < m_data.awards.size(); ++i) {
        if (m_data.awards.at(i).name == m_currentAward)
            return i;
    }
    return 0;
}

bool ZLotteryMediaItem::hasCandidates() const
{
    for (const QString &person : m_data.persons.keys()) {
        const bool drawn = std::any_of(m_winners.cbegin(), m_winners.cend(),
                                       [&person](const LotteryWinner &winner) { return winner.person == person; });
        if (!drawn)
            return true;
    }
    return false;
}

bool ZLotteryMediaItem::awardHasRoom()
{
    awardList(false);
    const LotteryAward *current = award(m_currentAward);
    return current && current->drawn < current->places;
}

int ZLotteryMediaItem::toggleDraw()
{
    if (!hasCandidates())
        return 4;
    awardList(false);
    const LotteryAward *current = award(m_currentAward);
    if (!m_drawing && (!current || current->drawn >= current->places))
        return 5;
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::LotteryPick(this, !m_drawing)));
    return -2;
}

QVector<LotteryWinner> ZLotteryMediaItem::winnerList(bool includeGivenUp) const
{
    QVector<LotteryWinner> list;
    for (const LotteryAward &each : m_data.awards) {
        for (const LotteryWinner &winner : m_winners) {
            if (winner.award == each.name && (includeGivenUp || !winner.givenUp))
                list.append(winner);
        }
    }
    return list;
}

void ZLotteryMediaItem::toggleDrawsOnStage()
{
    for (ZMediaItemBase *item : ZMediaManager::instance()->itemsOfTypes(0x1000000)) {
        auto *lottery = dynamic_cast<ZLotteryMediaItem *>(item);
        if (lottery && lottery->hasCore())
            lottery->toggleDraw();
    }
}

ZMediaItemBase *ZLotteryMediaItem::fromPack(ZDataPack pack)
{
    return ZKindPack::namedFromPack<ZLotteryMediaItem>(pack);
}

void ZLotteryMediaItem::updateFromPack(const ZDataPack &pack)
{
    ZKindPack::takeName(*this, pack);
}

namespace zlotterymediaitem {
[[maybe_unused]] const bool registered = ZGlobalInitializer::registerMediaItemCreator(0x1000000, &ZLotteryMediaItem::fromPack);
} // namespace zlotterymediaitem
