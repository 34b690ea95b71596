// Posts and reads in each id's declared form: this must compile. A planted line (PLANT) replaces
// the marked line to show that the build refuses a post or a read of another form.
#include <QObject>

#include "base/core/zmessages.h"

class ZMediaItemBase : public QObject
{
};
class ZPrePlanMediaItem : public ZMediaItemBase
{
};
class ZProgramFileItemBase : public QObject
{
};

void typedMessages(QEvent *event, ZPrePlanMediaItem *preplan, ZProgramFileItemBase *file)
{
    zmsg::post<ZMsg::ItemRenamed>(preplan, preplan, false);
    zmsg::post<ZMsg::LockChanged>(nullptr);
    zmsg::post<ZMsg::WorkModeSwitched>(nullptr, true, false);
    zmsg::post<ZMsg::FilesMoved>(nullptr, QList<ZProgramFileItemBase *>{file});
    zmsg::post<ZMsg::FileIndexChanged>(file, std::make_tuple(file, 1, 2), false);
    zmsg::post<ZMsg::OpenProject>(nullptr, nullptr, std::string("/tmp/a.Vox"));
    zmsg::sendTo<ZMsg::MenuCommand>(file, 3);
    ZMediaItemBase *renamed = zmsg::read<ZMsg::ItemRenamed>(event);
    const std::optional<QStringList> keys = zmsg::read<ZMsg::SettingsChanged>(event);
    const bool locked = zmsg::read<ZMsg::LockChanged>(event);
    (void)renamed;
    (void)keys;
    (void)locked;
    // PLANT
}
