#include "zcontrolitem.h"

#include "zprogramitem.h"
#include "zprogramlayeritem.h"

ZControlItem::ZControlItem(const ZDataPack &pack, QObject *parent) : QObject(parent), m_pack(pack) {}

ZControlItem::~ZControlItem()
{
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

void attachControlItem(ZControlItem *control, ZProgramLayerItem *layer)
{
    if (!control || !layer)
        return;
    control->setLayer(layer);
    layer->appendControl(control);
    if (ZProgramItem *program = layer->program())
        program->appendLabel(control);
}
