#pragma once

#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

#include "base/core/zcommandbase.h"

class QObject;
class ZControlItem;
class ZMediaGroup;
class ZMediaItemBase;
class ZPrePlanMediaItem;
class ZProgramFileItemBase;
class ZProgramItem;
class ZProgramLayerItem;
class ZProgramLotteryItem;
class ZStageItem;

namespace goldenpacks {

// The fixed GUID text number n: "{00000000-0000-4000-8000-<n in 12 hex digits>}". Every GUID the
// rows hand a command, and every object they build, has one.
QString guid(int n);
// True for the fixed GUIDs; any other GUID-shaped text in a pack is one a command made itself.
bool isFixedGuid(const QString &text);

// Real objects under fixed GUIDs for the constructors that take an object. Built once for the
// whole table; nothing is placed or opened.
struct Objects
{
    Objects();
    ~Objects();

    ZProgramItem *program = nullptr;
    ZProgramItem *secondProgram = nullptr;
    ZProgramLayerItem *layer = nullptr;
    ZProgramLayerItem *secondLayer = nullptr;
    ZControlItem *control = nullptr;
    ZMediaItemBase *video = nullptr;
    ZProgramFileItemBase *file = nullptr;
    ZProgramFileItemBase *secondFile = nullptr;
    ZProgramLotteryItem *lotteryFile = nullptr;
    ZMediaGroup *group = nullptr;
    ZPrePlanMediaItem *preplan = nullptr;
    ZPrePlanMediaItem *secondPreplan = nullptr;
    ZStageItem *stage = nullptr;
    // The kinds' own items, each of its class, for the kinds' commands
    ZMediaItemBase *countDown = nullptr;
    ZMediaItemBase *clock = nullptr;
    ZMediaItemBase *simClock = nullptr;
    ZMediaItemBase *soFrames = nullptr;
    ZMediaItemBase *subtitle = nullptr;
    ZMediaItemBase *table = nullptr;
    ZMediaItemBase *weather = nullptr;
    ZMediaItemBase *boxBody = nullptr;
    ZMediaItemBase *lottery = nullptr;
    ZMediaItemBase *colorfulWord = nullptr;
    ZMediaItemBase *browser = nullptr;
    ZMediaItemBase *excel = nullptr;
    ZMediaItemBase *powerPoint = nullptr;
    ZMediaItemBase *word = nullptr;

private:
    // Deleted in reverse order of making
    std::vector<std::unique_ptr<QObject>> m_owned;
    template <class T>
    T *keep(T *object);
};

// One row of the table: a command of one registered type built from distinct argument values.
struct PackRow
{
    // The class, without "CmdImpl::"
    QString name;
    // The class's TypeId
    int type = 0;
    std::function<ZCMD::ZCommandBase *(Objects &)> make;
    // The class has no argument constructor (only peers of another build send it): the row builds
    // it from the positional pack its header documents
    bool fromPack = false;
    // The constructor writes GUIDs it makes itself: the row is compared with those masked
    bool freshGuids = false;

    PackRow &withFreshGuids()
    {
        freshGuids = true;
        return *this;
    }
};

template <class Cls>
PackRow packRow(const char *name, std::function<ZCMD::ZCommandBase *(Objects &)> make, bool fromPack = false)
{
    QString text = QString::fromLatin1(name);
    text.remove(QStringLiteral("CmdImpl::"));
    return PackRow{text, Cls::TypeId, std::move(make), fromPack, false};
}

} // namespace goldenpacks

// A row whose command the class's argument constructor builds from the arguments after the class.
#define GOLDEN_ROW(Cls, ...)                                                                                           \
    goldenpacks::packRow<Cls>(#Cls, [](goldenpacks::Objects & o) -> ZCMD::ZCommandBase * {                            \
        Q_UNUSED(o)                                                                                                    \
        return new Cls(__VA_ARGS__);                                                                                   \
    })
// A row of a class built only from a pack: the expression after the class writes it (o: the objects).
#define GOLDEN_PACK_ROW(Cls, ...)                                                                                      \
    goldenpacks::packRow<Cls>(                                                                                         \
        #Cls,                                                                                                          \
        [](goldenpacks::Objects & o) -> ZCMD::ZCommandBase * {                                                         \
            Q_UNUSED(o)                                                                                                \
            return new Cls(__VA_ARGS__);                                                                               \
        },                                                                                                             \
        true)

namespace goldenpacks {

// The rows of each area: actions/commands, actions/media, kinds/items and kinds/bridge.
QVector<PackRow> showCommandRows();
QVector<PackRow> mediaCommandRows();
QVector<PackRow> kindCommandRows();

} // namespace goldenpacks
