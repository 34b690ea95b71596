#include "model/show/zcontrolitem.h"

#include <QSharedPointer>

#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/show/zshowflowevents.h"

ZControlItem::ZControlItem(int type, int offsetTime, const QString &name, QObject *parent)
    : QObject(parent), m_type(type), m_offsetTime(offsetTime), m_name(name)
{
    m_binder.pack().setName(QStringLiteral("ctrl"));
    bindKeys();
}

ZControlItem::ZControlItem(const ZDataPack &pack, QObject *parent) : QObject(parent)
{
    m_binder.pack().setName(QStringLiteral("ctrl"));
    bindKeys();
    m_binder.attachPack(pack);
    setGuid(m_packGuid.isEmpty() ? ZSafeObjectRegistry::createGuid() : m_packGuid);
}

ZControlItem::~ZControlItem()
{
    if (ZProgramLayerItem *layer = m_layer.data()) {
        layer->removeControl(this);
        if (ZProgramItem *program = layer->program())
            program->removeLabel(this);
    }
    m_binder.pack().removeFromParent();
    unregister();
}

void ZControlItem::bindKeys()
{
    m_binder.bindProperty(
        QStringLiteral("guid"), [this] { return QVariant(guid().isEmpty() ? m_packGuid : guid()); },
        [this](const QVariant &value) { m_packGuid = value.toString(); });
    m_binder.bindField(QStringLiteral("type"), &m_type);
    m_binder.bindField(QStringLiteral("offsettime"), &m_offsetTime);
    m_binder.bindField(QStringLiteral("name"), &m_name);
    m_binder.bindField(QStringLiteral("play"), &m_play);
    m_binder.bindField(QStringLiteral("isSeekTime"), &m_isSeekTime);
    m_binder.bindField(QStringLiteral("seekTime"), &m_seekTime);
    m_binder.bindField(QStringLiteral("seekLabel"), &m_seekLabel);
}

void ZControlItem::runChange()
{
    emit ZShowFlowEvents::instance()->controlChangeRequested(this);
}

void ZControlItem::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    runChange();
}

void ZControlItem::setType(int type)
{
    if (type == m_type)
        return;
    m_type = type;
    runChange();
}

void ZControlItem::setOffsetTime(int ms)
{
    if (ms == m_offsetTime)
        return;
    m_offsetTime = ms;
    runChange();
}

void ZControlItem::setSeekLabel(bool play, const QString &label)
{
    if (!m_isSeekTime && play == m_play && label == m_seekLabel)
        return;
    m_isSeekTime = false;
    m_play = play;
    m_seekLabel = label;
    runChange();
}

void ZControlItem::setSeekTime(bool play, int ms)
{
    if (m_isSeekTime && play == m_play && ms == m_seekTime)
        return;
    m_isSeekTime = true;
    m_play = play;
    m_seekTime = ms;
    runChange();
}

ZDataPack ZControlItem::toPack() const
{
    ZDataPack snapshot;
    snapshot.setName(QStringLiteral("ctrl"));
    snapshot.setValue(QStringLiteral("guid"), guid());
    snapshot.setValue(QStringLiteral("type"), m_type);
    snapshot.setValue(QStringLiteral("offsettime"), m_offsetTime);
    snapshot.setValue(QStringLiteral("name"), m_name);
    snapshot.setValue(QStringLiteral("play"), m_play);
    snapshot.setValue(QStringLiteral("isSeekTime"), m_isSeekTime);
    snapshot.setValue(QStringLiteral("seekTime"), m_seekTime);
    snapshot.setValue(QStringLiteral("seekLabel"), m_seekLabel);
    snapshot.setValue(QStringLiteral("layerIndex"), m_layer ? m_layer->layerIndex() : -1);
    return snapshot;
}

void ZControlItem::fromPack(const ZDataPack &pack)
{
    m_type = pack.value(QStringLiteral("type")).toInt();
    m_offsetTime = pack.value(QStringLiteral("offsettime")).toInt();
    m_name = pack.value(QStringLiteral("name")).toString();
    m_play = pack.value(QStringLiteral("play")).toBool();
    m_isSeekTime = pack.value(QStringLiteral("isSeekTime")).toBool();
    m_seekTime = pack.value(QStringLiteral("seekTime")).toInt();
    m_seekLabel = pack.value(QStringLiteral("seekLabel")).toString();
}

bool ZControlItem::changeLayer(ZProgramLayerItem *layer)
{
    ZProgramLayerItem *former = m_layer.data();
    if (!layer || layer == former)
        return false;
    if (former)
        former->removeControl(this);
    m_layer = layer;
    layer->appendControl(this);
    layer->pack().appendChild(pack());
    runChange();
    return true;
}

void attachControlItem(ZControlItem *control, ZProgramLayerItem *layer)
{
    if (!control || !layer)
        return;
    control->setLayer(layer);
    layer->appendControl(control);
    if (ZProgramItem *program = layer->program())
        program->appendLabel(control);
    layer->pack().appendChild(control->pack());
}
