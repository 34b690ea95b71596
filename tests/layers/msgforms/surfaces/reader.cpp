#include "surfaces/reader.h"

namespace {
constexpr int Begin = ZMsg::StartDownload;
}

Reader::Reader()
{
    for (int id : {ZMsg::ProjectClosed, ZMsg::SettingsChanged, ZMsg::MonitorsChanged, Begin})
        ZMsgEngine::instance()->subscribe(this, id);
}

// Subscribed, but no handler reads it
Reader::Reader(int)
{
    ZMsgEngine::instance()->subscribe(this, ZMsg::ScreenMoved);
}

void Reader::customEvent(QEvent *event)
{
    switch (int(event->type())) {
    case ZMsg::ProjectClosed:
        clear();
        break;
    case ZMsg::MonitorsChanged:
        relayout();
        break;
    default:
        if (const auto keys = zmsg::read<ZMsg::SettingsChanged>(event))
            apply(*keys);
    }
}
