#include "zcontrolitem.h"

#include "zprogramitem.h"
#include "zprogramlayeritem.h"
#include "zsafeobjectregistry.h"

ZControlItem::ZControlItem(const ZDataPack &pack, QObject *parent) : QObject(parent), m_pack(pack)
{
    const QString guid = m_pack.value(QStringLiteral("guid")).toString();
    setGuid(guid.isEmpty() ? ZSafeObjectRegistry::createGuid() : guid);
}

ZControlItem::~ZControlItem()
{
    unregister();
    if (ZProgramLayerItem *layer = m_layer.data()) {
        layer->removeControl(this);
        if (ZProgramItem *program = layer->program())
            program->removeLabel(this);
    }
}

QString ZControlItem::name() const
{
    return m_pack.value(QStringLiteral("name")).toString();
}

int ZControlItem::offsetTime() const
{
    return m_pack.value(QStringLiteral("offsettime")).toInt();
}

void ZControlItem::setGuid(const QString &guid)
{
    ZSafeObject::setGuid(guid);
    m_pack.setValue(QStringLiteral("guid"), guid);
}

int ZControlItem::type() const
{
    return m_pack.value(QStringLiteral("type")).toInt();
}

void ZControlItem::applyPack(const ZDataPack &pack)
{
    static const char *const keys[] = {"type", "offsettime", "name", "play", "isSeekTime", "seekTime", "seekLabel"};
    for (const char *key : keys) {
        const QString name = QString::fromLatin1(key);
        if (pack.contains(name))
            m_pack.setValue(name, pack.value(name));
    }
}

bool ZControlItem::moveToLayer(ZProgramLayerItem *layer)
{
    ZProgramLayerItem *former = m_layer.data();
    if (!layer || layer == former)
        return false;
    if (former) {
        former->removeControl(this);
        if (ZProgramItem *program = former->program())
            program->removeLabel(this);
    }
    attachControlItem(this, layer);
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
}
