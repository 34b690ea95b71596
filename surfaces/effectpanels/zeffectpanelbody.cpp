#include "surfaces/effectpanels/zeffectpanelbody.h"

#include "surfaces/effectpanels/zeffectpanelbase.h"

ZEffectPanelBody::ZEffectPanelBody(QWidget *parent) : QWidget(parent) {}

void ZEffectPanelBody::loadParams(const RenderEffectParams &params)
{
    // An equal list keeps the own copy, which the next change writes without copying
    if (!sameEffectParams(params, m_params))
        m_params = params;
}

ZEffectPanelBase *ZEffectPanelBody::headerPanel() const
{
    return qobject_cast<ZEffectPanelBase *>(parentWidget());
}

ZProgramFileItemBase *ZEffectPanelBody::fileItem() const
{
    ZEffectPanelBase *header = headerPanel();
    return header ? header->fileItem() : nullptr;
}

void ZEffectPanelBody::onParamValueChanged(const QString &name, const QVariant &value)
{
    setRenderEffectParamValue(m_params, name, value);
    emit paramChanged();
}

QMap<int, EffectPanelBodyCreator> &effectPanelBodyCreators()
{
    // Made on first use, before any registration reads it
    static QMap<int, EffectPanelBodyCreator> creators;
    return creators;
}

bool registerEffectPanelBody(int type, const EffectPanelBodyCreator &creator)
{
    effectPanelBodyCreators().insert(type, creator);
    return true;
}
