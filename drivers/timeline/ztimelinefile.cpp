#include "drivers/timeline/ztimelinefile.h"

#include "actions/commands/cmdprogramfilemovelayer.h"
#include "actions/commands/cmdsetplayproperty.h"
#include "model/show/st_programfileinfostru.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediaitembase.h"
#include "base/core/zmsgengine.h"
#include "model/show/zprogramfileitembase.h"
#include "drivers/timeline/ztimelinelayer.h"

#include <QEvent>
#include <tuple>

#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"

ZTimeLineFile::ZTimeLineFile(ZTimeLineLayer *layer, ZProgramFileItemBase *file, QObject *parent)
    : QObject(parent), m_file(file), m_layer(layer)
{
    ZMsgEngine::instance()->subscribe(this, ZMsg::FileTimingChanged);
}

ZTimeLineFile::~ZTimeLineFile()
{
    ZMsgEngine::instance()->removeReceiver(this);
    delete m_effectView.data();
}

void ZTimeLineFile::moveToLayer(ZTimeLineLayer *layer)
{
    if (m_file && layer && layer->layer())
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::MoveLayer(m_file, layer->layer())));
}

ZPlayProperty ZTimeLineFile::playProperty() const
{
    if (!m_file)
        return {};
    ZPlayProperty property = m_file->playProperty();
    property.reserved1 = 0;
    // The record holds the place on the time line: a stored file's property starts at 0
    if (const st_ProgramFileInfoStru *record = m_file->fileInfo()) {
        property.offset = record->offsettime;
        property.length = record->playtime;
    }
    return property;
}

void ZTimeLineFile::setPlayProperty(const ZPlayProperty &property)
{
    if (m_file)
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::SetPlayProperty(m_file->guid(), property)));
}

ZDataPack ZTimeLineFile::bindData() const
{
    return m_file ? m_file->pack() : ZDataPack();
}

QString ZTimeLineFile::name() const
{
    const st_ProgramFileInfoStru *record = m_file ? m_file->fileInfo() : nullptr;
    return record ? record->name : QString();
}

QPixmap ZTimeLineFile::thumbnail() const
{
    ZMediaItemBase *media = m_file ? m_file->mediaItem() : nullptr;
    return media ? media->displayThumbnail() : QPixmap();
}

ZTimeEffect *ZTimeLineFile::timeEffect() const
{
    return m_file ? m_file->timeEffect() : nullptr;
}

void ZTimeLineFile::customEvent(QEvent *event)
{
    const auto typed = zmsg::read<ZMsg::FileTimingChanged>(event);
    if (!typed || !m_file || std::get<0>(*typed) != m_file)
        return;
    const qint64 ms = std::get<2>(*typed);
    if (std::get<1>(*typed) == QLatin1String("offset"))
        emit offsetTyped(int(qBound<qint64>(-86400000, ms, 86400000)));
    else if (std::get<1>(*typed) == QLatin1String("duration"))
        emit endTyped(int(qBound<qint64>(-86400000, m_file->playProperty().offset + ms, 86400000)));
}
