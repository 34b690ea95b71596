#include "kinds/items/arttext/zlotterymediaitem.h"
#include "kinds/items/zkindsitemsinit.h"

#include <QDateTime>
#include <QLineF>
#include <QPointer>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>
#include <QVariantMap>
#include <algorithm>
#include <random>

#include "kinds/items/arttext/cmdlotteryfinishonce.h"
#include "engine/core/izorvanefile.h"
#include "kinds/items/arttext/cmdlotterypick.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zdatapack.h"
#include "base/core/zevent.h"
#include "base/core/zglobalinitializer.h"
#include "base/core/zinvokerhelper.h"
#include "model/rects/zrenderrectbase.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramlotteryitem.h"
#include "base/core/zstate.h"
#include "base/core/zstreamlimits.h"
#include "base/core/zmessageids.h"
#include "model/media/zmediakindinfo.h"
#include "kinds/items/arttext/cmdaddlottery.h"
#include "model/show/zmodelshowinit.h"
#include "model/media/zmediatypes.h"

namespace zlotterymediaitem {
struct LotteryResetEvent : Event
{
    ZV_EVENT_NAME("LotteryResetEvent")
};
struct LotteryStartEvent : Event
{
    ZV_EVENT_NAME("LotteryStartEvent")
};
struct LotteryUpEndEvent : Event
{
    ZV_EVENT_NAME("LotteryUpEndEvent")
};
struct LotteryStopEvent : Event
{
    ZV_EVENT_NAME("LotteryStopEvent")
};
struct LotteryEndEvent : Event
{
    ZV_EVENT_NAME("LotteryEndEvent")
};
struct LotteryFinishOnceEvent : Event
{
    ZV_EVENT_NAME("LotteryFinishOnceEvent")
};
struct LotteryFinishOnceEvent2 : Event
{
    ZV_EVENT_NAME("LotteryFinishOnceEvent2")
};
struct LotteryChangeAwardEvent : Event
{
    ZV_EVENT_NAME("LotteryChangeAwardEvent")
};

// Layers are never made bigger than this on a side
constexpr int LargestLayerSide = 16384;

qint64 steadyMs()
{
    static QElapsedTimer clock;
    static const bool started = (clock.start(), true);
    Q_UNUSED(started)
    return clock.elapsed();
}

// A value animation of the roll position, deleted with the state that made it.
QVariantAnimation *rollAnimation(ZLotteryMediaItem *item, int from, int to, QEasingCurve::Type easing)
{
    auto *animation = new QVariantAnimation(item);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(10);
    animation->setEasingCurve(easing);
    QObject::connect(animation, &QVariantAnimation::valueChanged, item,
                     [item](const QVariant &value) { item->setRollPosition(int(value.toDouble())); });
    return animation;
}
} // namespace zlotterymediaitem

using namespace zlotterymediaitem;

ZLotteryMediaItem::ZLotteryMediaItem(const QString &guid, const LotteryData &data)
    : ZCoreImageMediaItemBase(MT_Lottery, guid, tr("抽奖"))
{
    m_currentAward = tr("特等奖");
    applyData(data);
    startMachine();
    subscribe();
}

ZLotteryMediaItem::ZLotteryMediaItem(const QString &guid, const QByteArray &state)
    : ZCoreImageMediaItemBase(MT_Lottery, guid, tr("抽奖"))
{
    restoreState(state);
    startMachine();
    postEvent(QSharedPointer<LotteryFinishOnceEvent>::create());
    postEvent(QSharedPointer<LotteryFinishOnceEvent2>::create());
    subscribe();
}

ZLotteryMediaItem::~ZLotteryMediaItem()
{
    // The machine's states own timers and animations parented to the item
    current.reset();
}

void ZLotteryMediaItem::startMachine()
{
    setMimeText(QStringLiteral("zmedia/lottery"));
    setIconPath(QStringLiteral(":/mediaitem/Resources/mediaItem/icon_goods.png"));
    setColor(QColor(161, 153, 122, 255));
    setGeneratedDuration(60000);
    info().width = 960;
    info().height = 600;
    m_titleFont.setPixelSize(80);
    m_countFont.setPixelSize(44);
    m_nameFont.setPixelSize(68);
    for (int i = 0; i < 3; ++i) {
        m_layers[i].picture = QImage(960, 600, i == 0 ? QImage::Format_ARGB32 : QImage::Format_ARGB32_Premultiplied);
        m_layers[i].picture.fill(Qt::transparent);
    }
    setUpMachine();
    init(m_root);
}

void ZLotteryMediaItem::subscribe()
{
    ZMsgEngine *messages = ZMsgEngine::instance();
    messages->subscribe(this, ZMsg::GatherState);
    messages->subscribe(this, ZMsg::RestoreState);
}

ZLotteryMediaItem *ZLotteryMediaItem::create(const QString &guid, ZMediaGroup *group)
{
    auto *item = new ZLotteryMediaItem(guid, LotteryData::makeDefault());
    if (group)
        group->addChild(item, -1, false);
    return item;
}

ZMediaItemBase *ZLotteryMediaItem::fromPack(ZDataPack pack)
{
    const QString guid = pack.value(QStringLiteral("resourceid")).toString();
    auto *item = new ZLotteryMediaItem(guid, QByteArray());
    const QString name = pack.value(QStringLiteral("name")).toString();
    if (!name.isEmpty())
        item->rename(name, true);
    return item;
}

void ZLotteryMediaItem::setUpMachine()
{
    auto layerState = [this](int layer, std::function<void(QImage &)> paint) {
        auto state = QSharedPointer<State>::create();
        state->onEntry = [this, layer, paint] { setLayerPainter(layer, paint); };
        return state;
    };
    m_root = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->addSubMachine(m_awardArea);
        state->addSubMachine(m_currentStill);
        state->addSubMachine(m_allStill);
        state->addTransition(LotteryResetEvent::Name, m_root,
                             [this](QSharedPointer<State>, QSharedPointer<Event>) { resetDraw(); });
        return state;
    };
    m_awardArea = [this, layerState](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = layerState(0, [this](QImage &picture) { paintIdle(picture); });
        state->addSubMachine(m_idle);
        state->addTransition(LotteryChangeAwardEvent::Name, m_awardArea);
        return state;
    };
    m_idle = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->onEntry = [this] { setDrawState(0); };
        state->addTransition(LotteryStartEvent::Name, m_drawing);
        return state;
    };
    m_drawing = [this, layerState](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = layerState(0, [this](QImage &picture) {
            const QString key = candidateOnShow();
            if (!key.isEmpty())
                paintPerson(picture, key);
        });
        state->addSubMachine(m_spinUp);
        state->addTransition(LotteryEndEvent::Name, m_idle,
                             [this](QSharedPointer<State>, QSharedPointer<Event>) { commitWinner(); });
        return state;
    };
    m_spinUp = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        auto *animation = rollAnimation(this, int(rollPosition()), int(rollPosition()) + 540, QEasingCurve::InQuad);
        connect(animation, &QVariantAnimation::finished, this,
                [this] { postEvent(QSharedPointer<LotteryUpEndEvent>::create()); });
        state->onEntry = [this, animation] {
            setDrawState(1);
            animation->start();
        };
        state->onExit = [animation] {
            animation->stop();
            animation->deleteLater();
        };
        state->addTransition(LotteryUpEndEvent::Name, m_rolling);
        return state;
    };
    m_rolling = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        auto *timer = new QTimer(this);
        timer->setInterval(30);
        connect(timer, &QTimer::timeout, this, [this] { setRollPosition(int(rollPosition() + 16.2)); });
        state->onEntry = [this, timer] {
            setDrawState(2);
            timer->start();
        };
        state->onExit = [timer] {
            timer->stop();
            timer->deleteLater();
        };
        state->addTransition(LotteryStopEvent::Name, m_slowDown);
        return state;
    };
    m_slowDown = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        const int from = int(rollPosition());
        auto *animation = rollAnimation(this, from, (from + 540) / RollUnit * RollUnit + RollUnit / 2,
                                        QEasingCurve::OutQuad);
        connect(animation, &QVariantAnimation::finished, this,
                [this] { postEvent(QSharedPointer<LotteryEndEvent>::create()); });
        state->onEntry = [this, animation] {
            setDrawState(3);
            animation->start();
        };
        state->onExit = [animation] {
            animation->stop();
            animation->deleteLater();
        };
        return state;
    };
    // The lists: still, or scrolling while they do not fit their picture
    m_currentStill = [this, layerState](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = layerState(1, [this](QImage &picture) {
            QPainter painter(&picture);
            if (beginList(painter, picture))
                paintAwardBlock(painter, currentAward(), 0);
        });
        state->addTransition(LotteryFinishOnceEvent::Name, m_currentScrolling)->guard =
            [this](QSharedPointer<Event>) { return currentListFits(); };
        return state;
    };
    m_currentScrolling = [this, layerState](QSharedPointer<State>, QSharedPointer<Event>) {
        const qint64 start = steadyMs();
        auto state = layerState(1, [this, start](QImage &picture) {
            QPainter painter(&picture);
            if (beginList(painter, picture)) {
                const int height = painter.window().height();
                paintAwardBlock(painter, currentAward(),
                                scrollOffset(height, awardBlockHeight(currentAward(), 1), steadyMs() - start));
            }
        });
        state->addTransition(LotteryFinishOnceEvent::Name, m_currentStill)->guard =
            [this](QSharedPointer<Event>) { return !currentListFits(); };
        return state;
    };
    m_allStill = [this, layerState](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = layerState(2, [this](QImage &picture) {
            QPainter painter(&picture);
            if (beginList(painter, picture))
                paintAllAwards(painter, 0);
        });
        state->addTransition(LotteryFinishOnceEvent2::Name, m_allScrolling)->guard =
            [this](QSharedPointer<Event>) { return allListsFit(); };
        return state;
    };
    m_allScrolling = [this, layerState](QSharedPointer<State>, QSharedPointer<Event>) {
        const qint64 start = steadyMs();
        auto state = layerState(2, [this, start](QImage &picture) {
            QPainter painter(&picture);
            if (beginList(painter, picture)) {
                const int height = painter.window().height();
                paintAllAwards(painter, scrollOffset(height, allAwardsHeight(), steadyMs() - start));
            }
        });
        state->addTransition(LotteryFinishOnceEvent2::Name, m_allStill)->guard =
            [this](QSharedPointer<Event>) { return !allListsFit(); };
        return state;
    };
}

void ZLotteryMediaItem::setDrawState(int state)
{
    m_drawState.store(state);
    zmsg::post<ZMsg::DrawStateChanged>(this, this, true);
}

void ZLotteryMediaItem::setLayerPainter(int layer, std::function<void(QImage &)> paint)
{
    QMutexLocker lock(&m_lock);
    m_layers[layer].paint = std::move(paint);
}

bool ZLotteryMediaItem::currentListFits() const
{
    QMutexLocker lock(&m_lock);
    return m_layers[1].wanted.height() >= awardBlockHeight(m_currentAward, 1);
}

bool ZLotteryMediaItem::allListsFit() const
{
    QMutexLocker lock(&m_lock);
    return m_layers[2].wanted.height() >= allAwardsHeight();
}

int ZLotteryMediaItem::findAward(const QString &name) const
{
    for (int i = 0; i < m_data.awards.size(); ++i) {
        if (m_data.awards.at(i).name == name)
            return i;
    }
    return -1;
}

void ZLotteryMediaItem::buildCandidates()
{
    m_candidates = m_data.persons.keys();
    std::mt19937 random(static_cast<std::uint32_t>(QDateTime::currentSecsSinceEpoch()));
    std::shuffle(m_candidates.begin(), m_candidates.end(), random);
}

void ZLotteryMediaItem::resetDraw()
{
    QMutexLocker lock(&m_lock);
    m_winners.clear();
    m_awardWinners.clear();
    buildCandidates();
}

void ZLotteryMediaItem::commitWinner()
{
    QString key;
    {
        QMutexLocker lock(&m_lock);
        key = candidateOnShow();
    }
    if (!key.isEmpty())
        ZCMD::executeOutsideCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::LotteryFinishOnce(this, key)));
}

void ZLotteryMediaItem::applyData(const LotteryData &data)
{
    {
        QMutexLocker lock(&m_lock);
        m_data = data;
        if (m_winners.isEmpty()) {
            buildCandidates();
            if (!m_data.persons.isEmpty())
                m_photoSize = m_data.persons.value(m_data.persons.keys().first()).fileSize;
        }
    }
    rename(data.name, true);
    zmsg::post<ZMsg::AwardChanged>(this, this, false);
}

void ZLotteryMediaItem::reset()
{
    postEvent(QSharedPointer<LotteryResetEvent>::create());
}

void ZLotteryMediaItem::pick(bool start)
{
    if (start)
        postEvent(QSharedPointer<LotteryStartEvent>::create());
    else
        postEvent(QSharedPointer<LotteryStopEvent>::create());
}

void ZLotteryMediaItem::finishOnce(const QString &key)
{
    {
        QMutexLocker lock(&m_lock);
        setLayerPainter(0, [this, key](QImage &picture) { paintPerson(picture, key); });
        m_winners.append(LotteryWinner{key, m_currentAward, false});
        m_awardWinners[m_currentAward].append(key);
        m_candidates.removeOne(key);
    }
    zmsg::post<ZMsg::WinnersChanged>(this, this, false);
    postEvent(QSharedPointer<LotteryFinishOnceEvent>::create());
    postEvent(QSharedPointer<LotteryFinishOnceEvent2>::create());
}

void ZLotteryMediaItem::giveUp(const QString &key)
{
    {
        QMutexLocker lock(&m_lock);
        for (LotteryWinner &winner : m_winners) {
            if (winner.person != key)
                continue;
            winner.givenUp = true;
            m_awardWinners[winner.award].removeOne(key);
        }
    }
    postEvent(QSharedPointer<LotteryFinishOnceEvent>::create());
    postEvent(QSharedPointer<LotteryFinishOnceEvent2>::create());
    zmsg::post<ZMsg::WinnersChanged>(this, this, false);
}

void ZLotteryMediaItem::addOne()
{
    {
        QMutexLocker lock(&m_lock);
        for (LotteryAward &award : m_data.awards) {
            if (award.name == m_currentAward)
                ++award.places;
        }
    }
    zmsg::post<ZMsg::AwardChanged>(this, this, false);
}

bool ZLotteryMediaItem::changeAward(const QString &award)
{
    {
        QMutexLocker lock(&m_lock);
        if (award == m_currentAward)
            return false;
        m_currentAward = award;
    }
    postEvent(QSharedPointer<LotteryChangeAwardEvent>::create());
    postEvent(QSharedPointer<LotteryFinishOnceEvent>::create());
    zmsg::post<ZMsg::AwardChanged>(this, this, false);
    return true;
}

int ZLotteryMediaItem::toggleDraw()
{
    if (!hasCandidates())
        return 4;
    if (!currentAwardHasRoom())
        return 5;
    const int state = drawState();
    if (state == 0 || state == 2)
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::LotteryPick(this, state == 0)));
    return -2;
}

bool ZLotteryMediaItem::hasCandidates() const
{
    QMutexLocker lock(&m_lock);
    return !m_candidates.isEmpty();
}

bool ZLotteryMediaItem::currentAwardHasRoom() const
{
    QMutexLocker lock(&m_lock);
    // Without awards nothing can be drawn for
    if (m_data.awards.isEmpty())
        return false;
    const int found = findAward(m_currentAward);
    const LotteryAward &award = m_data.awards.at(found < 0 ? 0 : found);
    return m_awardWinners.value(award.name).size() < award.places;
}

bool ZLotteryMediaItem::isDrawStarted() const
{
    QMutexLocker lock(&m_lock);
    return drawState() != 0 || m_candidates.size() != m_data.persons.size();
}

LotteryData ZLotteryMediaItem::exportData(bool countRunning) const
{
    QMutexLocker lock(&m_lock);
    LotteryData data = m_data;
    for (LotteryAward &award : data.awards) {
        award.drawn = m_awardWinners.value(award.name).size();
        if (countRunning && drawState() != 0 && award.name == m_currentAward)
            ++award.drawn;
    }
    data.name = name();
    return data;
}

QVector<LotteryWinner> ZLotteryMediaItem::winnerList(bool includeGivenUp) const
{
    QMutexLocker lock(&m_lock);
    QVector<LotteryWinner> list;
    for (const LotteryWinner &winner : m_winners) {
        if (includeGivenUp || !winner.givenUp)
            list.append(winner);
    }
    std::stable_sort(list.begin(), list.end(), [this](const LotteryWinner &a, const LotteryWinner &b) {
        return qMax(0, findAward(a.award)) < qMax(0, findAward(b.award));
    });
    return list;
}

int ZLotteryMediaItem::currentAwardIndex() const
{
    QMutexLocker lock(&m_lock);
    return qMax(0, findAward(m_currentAward));
}

QString ZLotteryMediaItem::currentAward() const
{
    QMutexLocker lock(&m_lock);
    return m_currentAward;
}

LotteryData ZLotteryMediaItem::data() const
{
    QMutexLocker lock(&m_lock);
    return m_data;
}

QStringList ZLotteryMediaItem::candidates() const
{
    QMutexLocker lock(&m_lock);
    return m_candidates;
}

QMap<QString, QStringList> ZLotteryMediaItem::awardWinners() const
{
    QMutexLocker lock(&m_lock);
    return m_awardWinners;
}

QVector<LotteryWinner> ZLotteryMediaItem::winners() const
{
    QMutexLocker lock(&m_lock);
    return m_winners;
}

QSize ZLotteryMediaItem::photoSize() const
{
    QMutexLocker lock(&m_lock);
    return m_photoSize;
}

void ZLotteryMediaItem::setRollPosition(int value)
{
    double p = value;
    QMutexLocker lock(&m_lock);
    const int span = m_candidates.size() * RollUnit;
    if (span > 0) {
        while (p >= span)
            p -= span;
        while (p < 0)
            p += span;
    }
    m_roll.store(p);
}

QString ZLotteryMediaItem::candidateOnShow() const
{
    QMutexLocker lock(&m_lock);
    if (m_candidates.isEmpty())
        return QString();
    return m_candidates.at((int(rollPosition()) / RollUnit) % m_candidates.size());
}

QByteArray ZLotteryMediaItem::saveState() const
{
    QMutexLocker lock(&m_lock);
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << m_data << m_currentAward;
    stream << qint32(m_candidates.size());
    for (const QString &key : m_candidates)
        stream << key;
    stream << qint32(m_winners.size());
    for (const LotteryWinner &winner : m_winners)
        stream << winner.person << winner.award << winner.givenUp;
    stream << m_awardWinners;
    return bytes;
}

void ZLotteryMediaItem::restoreState(const QByteArray &bytes)
{
    QDataStream stream(bytes);
    LotteryData data;
    QString award;
    QStringList candidates;
    QVector<LotteryWinner> winners;
    QMap<QString, QStringList> byAward;
    stream >> data;
    ZStreamLimits::readString(stream, award);
    ZStreamLimits::readCounted(stream, candidates, 4, 1u << 20,
                               [](QDataStream &s, QString &key) { ZStreamLimits::readString(s, key); });
    ZStreamLimits::readCounted(stream, winners, 9, 1u << 20, [](QDataStream &s, LotteryWinner &winner) {
        ZStreamLimits::readString(s, winner.person);
        ZStreamLimits::readString(s, winner.award);
        s >> winner.givenUp;
    });
    ZStreamLimits::readAssociative(stream, byAward, 8, 1u << 16, [](QDataStream &s, QString &name, QStringList &keys) {
        ZStreamLimits::readString(s, name);
        ZStreamLimits::readStringList(s, keys);
    });
    QMutexLocker lock(&m_lock);
    m_data = data;
    m_currentAward = award;
    m_candidates = candidates;
    m_winners = winners;
    m_awardWinners = byAward;
    if (!m_data.persons.isEmpty())
        m_photoSize = m_data.persons.value(m_data.persons.keys().first()).fileSize;
}

void ZLotteryMediaItem::toggleDrawsOnStage()
{
    for (ZMediaItemBase *item : ZMediaManager::instance()->itemsOfTypes(MT_Lottery)) {
        auto *lottery = dynamic_cast<ZLotteryMediaItem *>(item);
        if (lottery && lottery->hasCore())
            lottery->toggleDraw();
    }
}

void ZLotteryMediaItem::setLayerSize(int mode, const QSize &size)
{
    if (mode < 0 || mode > 2)
        return;
    {
        QMutexLocker lock(&m_lock);
        m_layers[mode].wanted = QSize(qBound(1, size.width(), LargestLayerSide), qBound(1, size.height(), LargestLayerSide));
    }
    if (mode == 1)
        postEvent(QSharedPointer<LotteryFinishOnceEvent>::create());
    else if (mode == 2)
        postEvent(QSharedPointer<LotteryFinishOnceEvent2>::create());
}

QImage ZLotteryMediaItem::layerPicture(int mode)
{
    if (mode < 0 || mode > 2)
        mode = 0;
    QMutexLocker lock(&m_lock);
    LotteryLayer &layer = m_layers[mode];
    if (layer.picture.size() != layer.wanted)
        layer.picture = QImage(layer.wanted, mode == 0 ? QImage::Format_ARGB32 : QImage::Format_ARGB32_Premultiplied);
    if (layer.paint)
        layer.paint(layer.picture);
    return layer.picture;
}

void ZLotteryMediaItem::fitLayerToRect(IZorvaneMedia *core)
{
    ZProgramFileItemBase *program = nullptr;
    for (ZCoreMediaUser *user : usersOfCore(core)) {
        program = dynamic_cast<ZProgramFileItemBase *>(user);
        if (program)
            break;
    }
    ZRenderRectBase *rect = program ? program->renderRect() : nullptr;
    if (!rect)
        return;
    const PointRect &shown = rect->baseDstRect();
    const int w = int(QLineF(shown.pt[2].x, shown.pt[2].y, shown.pt[3].x, shown.pt[3].y).length());
    const int h = int(QLineF(shown.pt[0].x, shown.pt[0].y, shown.pt[2].x, shown.pt[2].y).length());
    const int mode = modeOfCore(core);
    if (w <= 0 || h <= 0)
        return;
    {
        QMutexLocker lock(&m_lock);
        if (m_layers[mode].wanted == QSize(w, h))
            return;
    }
    info().width = qMin(w, LargestLayerSide);
    info().height = qMin(h, LargestLayerSide);
    applySizeToHolders(false);
    setLayerSize(mode, QSize(w, h));
}

IZorvaneMedia *ZLotteryMediaItem::createCoreFor(ZCoreMediaUser *holder, int previewMode)
{
    auto *program = dynamic_cast<ZProgramLotteryItem *>(holder);
    if (!program)
        return nullptr;
    const int mode = qBound(0, program->lotteryDisplayMode(), 2);
    IZorvaneMedia *core = nullptr;
    const QList<IZorvaneMedia *> live = cores();
    {
        QMutexLocker lock(&m_lock);
        // Objects deleted all at once leave their entries behind
        for (auto it = m_modeOfCore.begin(); it != m_modeOfCore.end();)
            it = live.contains(it.key()) ? std::next(it) : m_modeOfCore.erase(it);
        for (auto it = m_modeOfCore.cbegin(); it != m_modeOfCore.cend(); ++it)
            if (it.value() == mode)
                core = it.key();
    }
    if (core) {
        recordHolder(core, holder);
        return core;
    }
    core = createCoreMedia(previewMode);
    if (!core)
        return nullptr;
    {
        QMutexLocker lock(&m_lock);
        m_modeOfCore.insert(core, mode);
    }
    recordHolder(core, holder);
    if (ZMediaManager *manager = ZMediaManager::instance())
        manager->registerCore(core, this);
    runCreatedHook(core);
    return core;
}

void ZLotteryMediaItem::releaseCoreFor(ZCoreMediaUser *holder, IZorvaneMedia *core)
{
    const bool last = core && usersOfCore(core) == QList<ZCoreMediaUser *>{holder};
    if (last) {
        QMutexLocker lock(&m_lock);
        m_modeOfCore.remove(core);
    }
    ZCoreImageMediaItemBase::releaseCoreFor(holder, core);
}

int ZLotteryMediaItem::modeOfCore(IZorvaneMedia *core) const
{
    QMutexLocker lock(&m_lock);
    return m_modeOfCore.value(core, 0);
}

const QImage &ZLotteryMediaItem::currentImage(IZorvaneFile *file, bool wantsPixels)
{
    Q_UNUSED(wantsPixels)
    const int mode = modeOfCore(static_cast<IZorvaneMedia *>(file));
    // The rectangle's size is read on the main thread, one request at a time per object
    if (InvokerHelper *invoker = InvokerHelper::instance()) {
        QPointer<ZLotteryMediaItem> self(this);
        IZorvaneMedia *core = static_cast<IZorvaneMedia *>(file);
        invoker->uniqueExecute(file, [self, core] {
            if (self)
                self->fitLayerToRect(core);
        });
    }
    const QImage drawn = layerPicture(mode);
    QMutexLocker lock(&m_lock);
    m_served[mode] = drawn.convertToFormat(QImage::Format_ARGB32);
    return m_served[mode];
}

void ZLotteryMediaItem::customEvent(QEvent *event)
{
    if (QVariantMap *map = zmsg::read<ZMsg::GatherState>(event)) {
        map->insert(guid(), saveState());
    } else if (const std::optional<QVariantMap> map = zmsg::read<ZMsg::RestoreState>(event)) {
        restoreState(map->value(guid()).toByteArray());
        postEvent(QSharedPointer<LotteryFinishOnceEvent>::create());
        postEvent(QSharedPointer<LotteryFinishOnceEvent2>::create());
    }
    ZCoreImageMediaItemBase::customEvent(event);
}

void registerLotteryKind()
{
    using namespace zlotterymediaitem;
    ZMediaKindInfo kind = ZMediaKindInfo::plain(
        MT_Lottery, QT_TRANSLATE_NOOP("ZMediaManager", "抽奖"), QT_TRANSLATE_NOOP("ZMediaItemBase", "抽奖"),
        ZMediaKindInfo::Editable | ZMediaKindInfo::Generated | ZMediaKindInfo::Overlay |
            ZMediaKindInfo::NoSharedCoreReplace | ZMediaKindInfo::NoNaturalEnd | ZMediaKindInfo::NoDuration |
            ZMediaKindInfo::LibraryEdit | ZMediaKindInfo::LibraryEditEntry | ZMediaKindInfo::NoSoundOutput);
    kind.icon = QStringLiteral(":/mediaitem/Resources/mediaItem/icon_tools_choujiang.png");
    kind.thumbnail = QStringLiteral("icon_tools_choujiang.png");
    kind.entranceIcon = QStringLiteral(":/mediaitem/Resources/mediaItem/icon_goods.png");
    kind.mediaItem = &ZLotteryMediaItem::fromPack;
    kind.fileItem = lotteryFileItemCreator();
    kind.addCommand = ZMediaKindInfo::addCommandOf<CmdImpl::Media::AddLottery>();
    kind.entrancePlace = 7;
    ZMediaKinds::registerKind(kind);
}
