#include "model/show/zfileitemeffects.h"

#include <QColor>
#include <QImage>

#include "model/effects/zmarqueestrip.h"
#include "model/effects/zpicturehandletable.h"
#include "model/effects/zrendereffectcatalogue.h"
#include "model/media/zmediaitembase.h"
#include "model/rects/zrenderrectbase.h"
#include "model/show/zfileitemshared_p.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zshowflowevents.h"

namespace zfileitemeffects {
bool isMarquee(const RenderEffectParams &params)
{
    bool length = false;
    bool colors = false;
    for (const RenderEffectParam &param : params) {
        // Sizes first: most names are neither
        const int size = param.name.size();
        length = length || (size == 12 && param.name == QLatin1String("singleLength"));
        colors = colors || (size == 9 && param.name == QLatin1String("colorList"));
    }
    return length && colors;
}

// The record's effect pack of a type, or a null pack.
ZDataPack recordEffect(const ZDataPack &effects, int type)
{
    for (const ZDataPack &child : effects.children()) {
        if (child.value(QStringLiteral("type"), 0).toInt() == type)
            return child;
    }
    return ZDataPack::nullPack();
}

void replacePicture(QString &handle, const QImage &picture)
{
    ZPictureHandleTable *pictures = ZPictureHandleTable::instance();
    if (!handle.isEmpty())
        pictures->remove(handle);
    handle = picture.isNull() ? QString() : pictures->add(picture);
}
} // namespace zfileitemeffects

ZDataPack ZFileItemEffects::effectPackOf(int type, const QList<QPair<QString, QVariant>> &values)
{
    QString display;
    QString engineName;
    if (!effectNamesByType(type, display, engineName))
        return ZDataPack::nullPack();
    ZDataPack effect;
    effect.setName(QStringLiteral("effect"));
    effect.setValue(QStringLiteral("name"), engineName);
    effect.setValue(QStringLiteral("type"), type);
    effect.setValue(QStringLiteral("enable"), true);
    for (const auto &value : values) {
        if (!isEffectOwnKey(value.first))
            effect.setValue(value.first, value.second);
    }
    return effect;
}

void ZFileItemEffects::addEffectToFile(int type, const QList<QPair<QString, QVariant>> &values)
{
    const ZDataPack effect = m_file.effectPackOf(type, values);
    if (effect.isValid())
        m_file.addEffectFromPack(effect);
}

void ZFileItemEffects::addEffectFromPack(const ZDataPack &effect)
{
    if (!isEffectRegistered(effect.value(QStringLiteral("type"), 0).toInt()))
        return;
    emit ZShowFlowEvents::instance()->effectAddRequested(&m_file, effect);
}

void ZFileItemEffects::removeFileEffect(int type)
{
    emit ZShowFlowEvents::instance()->effectRemoveRequested(&m_file, type);
}

void ZFileItemEffects::enableFileEffect(int type, bool enable)
{
    emit ZShowFlowEvents::instance()->effectEnableRequested(&m_file, type, enable);
}

void ZFileItemEffects::setEffectLineEdit(int type, bool lineEdit)
{
    emit ZShowFlowEvents::instance()->effectLineEditRequested(&m_file, type, lineEdit);
}

void ZFileItemEffects::modifyEffectParams(int type, const RenderEffectParams &params)
{
    emit ZShowFlowEvents::instance()->effectParamsRequested(&m_file, type, params);
}

void ZFileItemEffects::effectParamsOf(int type, RenderEffectParams &params) const
{
    ZRenderRectBase *rect = m_file.renderRect();
    if (!rect)
        return;
    for (const QSharedPointer<ZRenderEffectObj> &effect : rect->effectObjList(true)) {
        if (effect->type() == type) {
            params = effect->getParams();
            return;
        }
    }
}

void ZFileItemEffects::applyEffectsOf(st_ProgramFileInfoStru record)
{
    m_shared.storeMirror(record.hMirror, record.vMirror);
    ZRenderRectBase *rect = m_file.renderRect();
    if (!rect)
        return;
    ZMediaItemBase *media = m_shared.media();
    rect->setCorners(media ? media->region() : rect->info().srcRect, record.position);
    rect->update(true);
    const QString maskText = maskToString(record.mask);
    for (const ZDataPack &child : record.Effects.children()) {
        const int type = child.value(QStringLiteral("type"), 0).toInt();
        if (rect->renderEffectObj(type)) {
            const QVariant value = type == ZRenderEffects::Mask ? QVariant(maskText) : QVariant();
            emit ZShowFlowEvents::instance()->effectPackRequested(&m_file, value, child);
        } else {
            m_file.addEffectFromPack(child);
        }
    }
    rect->setYCStretch(record.enableYCStretch);
}

void ZFileItemEffects::coverMaskParams(RenderEffectParams &params, const QString &maskText)
{
    st_CoverMaskStru mask = m_shared.record().mask;
    if (!maskText.isEmpty()) {
        parseMaskString(maskText, mask);
        m_shared.storeMask(mask);
    }
    params = effectDefaultParams(ZRenderEffects::Mask);
    if (params.size() < 2)
        return;
    params[0].value = mask.reversed;
    QImage picture;
    switch (mask.kind) {
    case 10:
        picture = polygonMaskImage(mask.size, mask.points);
        break;
    case 11:
        picture = maskImageFromFile(mask.path);
        break;
    case 12:
        params[1].value = 0;
        return;
    default:
        picture = builtInMaskImage(mask.kind);
    }
    if (picture.isNull())
        return;
    setMaskPicture(picture);
    params[1].value = maskPictureHandle();
}

void ZFileItemEffects::marqueeStripParams(RenderEffectParams &params)
{
    const float length = effectParamFloat(params, QStringLiteral("singleLength"));
    QString colors;
    for (const RenderEffectParam &param : params) {
        if (param.name == QLatin1String("colorList"))
            colors = param.value.toString();
    }
    QStringList valid;
    for (const QString &text : colors.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QColor color(text.trimmed());
        if (color.isValid())
            valid.append(color.name(QColor::HexArgb));
    }
    if (valid.isEmpty() || !(length >= 1.0f))
        return;
    // The colours as a gradient repeating every singleLength pixels
    const QImage strip = makeMarqueeStrip(int(length), valid);
    if (strip.isNull())
        return;
    setStripPicture(strip);
    setRenderEffectParamValue(params, QStringLiteral("coverImage"), stripPictureHandle());
}

void ZFileItemEffects::placeStoredEffects()
{
    // (placing an effect replaces its stored pack by the one bound to the live effect)
    const ZDataPack stored = m_shared.record().Effects.clone();
    for (const ZDataPack &effect : stored.children())
        m_file.placeEffect(effect);
}

bool ZFileItemEffects::placeEffect(const ZDataPack &effect)
{
    ZRenderRectBase *rect = m_file.renderRect();
    const int type = effect.value(QStringLiteral("type"), 0).toInt();
    if (!rect || !isEffectRegistered(type))
        return false;
    RenderEffectParams params = effectParamsOfPack(effect);
    if (type == ZRenderEffects::Mask) {
        // The cover's mask comes as the text of the pack's last parameter
        const RenderEffectParams defaults = effectDefaultParams(type);
        const QString maskText = defaults.isEmpty() ? QString() : effect.value(defaults.last().name).toString();
        m_file.coverMaskParams(params, maskText);
    } else if (zfileitemeffects::isMarquee(params)) {
        m_file.marqueeStripParams(params);
    }
    ZRenderEffectObj *object = rect->addRenderEffectObj(type, params);
    if (!object)
        return false;
    const bool enable = effect.value(QStringLiteral("enable"), true).toBool();
    rect->setRenderEffectEnabled(type, enable);
    object->setEffectEnabled(enable);
    object->setEffectLineEdit(effect.value(QStringLiteral("lineEdit"), false).toBool());
    // The pack kept in the record is bound to the live effect; picture handles are not kept
    ZDataPack stored = effect.clone();
    ZPictureHandleTable::strip(stored);
    if (type == ZRenderEffects::Mask)
        stored.setValue(QStringLiteral("coverImage"), maskToString(m_shared.record().mask));
    object->bind(stored);
    ZDataPack list = m_shared.effectList();
    for (ZDataPack old = zfileitemeffects::recordEffect(list, type); old.isValid();
         old = zfileitemeffects::recordEffect(list, type))
        old.removeFromParent();
    list.appendChild(stored);
    return true;
}

bool ZFileItemEffects::changeEffect(const QVariant &value, const ZDataPack &effect)
{
    ZRenderRectBase *rect = m_file.renderRect();
    const int type = effect.value(QStringLiteral("type"), 0).toInt();
    ZRenderEffectObj *object = rect ? rect->renderEffectObj(type) : nullptr;
    if (!object)
        return false;
    // The object's list is read in a copy only where its values need work first: a copy still
    // held would make the object copy its list at the change
    if (!effect.isBound() && type != ZRenderEffects::Mask && !zfileitemeffects::isMarquee(object->getParams())) {
        // Stored values straight into the object, one look-up a parameter
        object->setParamValues(effect.attributes());
        return true;
    }
    RenderEffectParams params = object->getParams();
    if (effect.isBound()) {
        for (RenderEffectParam &param : params) {
            if (effect.contains(param.name))
                param.value = effect.value(param.name);
        }
    } else {
        // Stored values only: one look-up a parameter
        const ZDataPack::ValueMap &stored = effect.attributes();
        for (RenderEffectParam &param : params) {
            if (const QVariant *value = stored.find(param.name))
                param.value = *value;
        }
    }
    if (type == ZRenderEffects::Mask)
        m_file.coverMaskParams(params, value.toString());
    else if (zfileitemeffects::isMarquee(params))
        m_file.marqueeStripParams(params);
    object->setParams(std::move(params), false);
    return true;
}

bool ZFileItemEffects::dropEffect(int type)
{
    ZRenderRectBase *rect = m_file.renderRect();
    if (!rect || !rect->renderEffectObj(type))
        return false;
    while (rect->renderEffectObj(type))
        rect->removeRenderEffectObj(type);
    const ZDataPack list = m_shared.effectList();
    for (ZDataPack stored = zfileitemeffects::recordEffect(list, type); stored.isValid();
         stored = zfileitemeffects::recordEffect(list, type))
        stored.removeFromParent();
    return true;
}

bool ZFileItemEffects::switchEffect(int type, bool enable)
{
    ZRenderRectBase *rect = m_file.renderRect();
    ZRenderEffectObj *object = rect ? rect->renderEffectObj(type) : nullptr;
    if (!object)
        return false;
    rect->setRenderEffectEnabled(type, enable);
    object->setEffectEnabled(enable);
    ZDataPack stored = zfileitemeffects::recordEffect(m_shared.effectList(), type);
    if (stored.isValid() && !stored.isBound())
        stored.setValue(QStringLiteral("enable"), enable);
    return true;
}

bool ZFileItemEffects::lineEditEffect(int type, bool lineEdit)
{
    ZRenderRectBase *rect = m_file.renderRect();
    ZRenderEffectObj *object = rect ? rect->renderEffectObj(type) : nullptr;
    if (!object)
        return false;
    object->setEffectLineEdit(lineEdit);
    ZDataPack stored = zfileitemeffects::recordEffect(m_shared.effectList(), type);
    if (stored.isValid())
        stored.setValue(QStringLiteral("lineEdit"), lineEdit);
    return true;
}

void ZFileItemEffects::setMaskPicture(const QImage &picture)
{
    zfileitemeffects::replacePicture(m_maskPicture, picture);
}

void ZFileItemEffects::setStripPicture(const QImage &picture)
{
    zfileitemeffects::replacePicture(m_stripPicture, picture);
}

void ZFileItemEffects::keepEffectsUnder(const ZDataPack &pack)
{
    ZDataPack file = pack;
    ZDataPack effects = file.childByName(QStringLiteral("Effects"));
    if (!effects.parent().isSameNode(file)) {
        // (a pack made without one: the record's list so far goes under it)
        effects = m_shared.record().Effects.clone();
        effects.setName(QStringLiteral("Effects"));
        file.insertChild(effects, 0);
    }
    // One node, not a copy: the record's list is the one the pack is saved with
    m_shared.storeEffectList(effects);
}

void ZFileItemEffects::releasePictures()
{
    if (ZPictureHandleTable *pictures = ZPictureHandleTable::instance()) {
        pictures->remove(m_maskPicture);
        pictures->remove(m_stripPicture);
    }
}
