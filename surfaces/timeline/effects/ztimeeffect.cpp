#include "surfaces/timeline/effects/ztimeeffect.h"
#include "surfaces/timeline/zsurfacestimelineinit.h"
#include "model/show/iprogramtimeline.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QReadLocker>
#include <QSharedPointer>
#include <QWriteLocker>

#include "actions/commands/cmdaddeffectex.h"
#include "actions/commands/cmdremoveeffect.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/timeline/effects/zeffectitem.h"
#include "surfaces/timeline/effects/zeffectitemcatalogue.h"
#include "model/show/zprogramfileitembase.h"
#include "base/core/zpointrect.h"
#include "model/show/zprogrammanager.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zutility.h"
#include "base/core/zmessages.h"
#include "model/effects/zrendereffectcatalogue.h"
#include "model/effects/zrendereffectobj.h"

namespace {
const char *const OnIcon = ":/menu/Resources/menu/icon_gouxuan.png";
const char *const OffIcon = ":/menu/Resources/menu/icon_null.png";
} // namespace

ZTimeEffect::ZTimeEffect(ZProgramFileItemBase *owner) : QObject(owner), m_owner(owner)
{
    m_pack.setName(QStringLiteral("TimeEffects"));
}

ZTimeEffect::~ZTimeEffect()
{
    qDeleteAll(m_effects);
}

bool ZTimeEffect::hasEffect(int id) const
{
    QReadLocker locker(&m_lock);
    return m_effects.contains(id);
}

QList<int> ZTimeEffect::effectIds() const
{
    QReadLocker locker(&m_lock);
    return m_effects.keys();
}

ZEffectItem *ZTimeEffect::effectItem(int id) const
{
    QReadLocker locker(&m_lock);
    return m_effects.value(id, nullptr);
}

ZEffectItem *ZTimeEffect::addEffect(int id, bool notifyOwner)
{
    if (ZEffectItem *existing = effectItem(id))
        return existing;
    ZEffectItem *item = createEffectItem(id, m_owner);
    if (!item)
        return nullptr;
    {
        QWriteLocker locker(&m_lock);
        m_effects.insert(id, item);
    }
    emit effectSwitch(id, true);
    refreshOwner(id, notifyOwner);
    m_pack.appendChild(item->pack());
    return item;
}

void ZTimeEffect::removeEffect(int id, bool notifyOwner)
{
    {
        QWriteLocker locker(&m_lock);
        ZEffectItem *item = m_effects.take(id);
        if (!item)
            return;
        item->pack().removeFromParent();
        delete item;
    }
    restoreStored(id);
    emit effectSwitch(id, false);
    refreshOwner(id, notifyOwner);
}

void ZTimeEffect::restoreStored(int id)
{
    ZRenderRectBase *rect = m_owner ? m_owner->renderRect() : nullptr;
    if (!rect)
        return;
    constexpr int Position = 0;
    constexpr int Rotation = 2;
    const st_ProgramFileInfoStru *record = m_owner->fileInfo();
    if (id >= Position && id <= Rotation && record) {
        // The place, size and angle the file keeps, not those the curve drew last
        rect->dstRect() = record->position;
        rect->setAngle(record->angle);
        rect->update(false);
    } else if (id == OpacityEffect && record) {
        rect->setVideoProperty(m_owner->videoProperty(), record->clipStretch);
    } else if (id == VolumeEffect && record) {
        int volume = qRound(record->iVolume);
        if (volume != m_owner->volume())
            m_owner->applyEngineVolume(&volume);
    }
}

QVector<double> ZTimeEffect::valuesAt(int id, qint64 time) const
{
    {
        QReadLocker locker(&m_lock);
        if (ZEffectItem *item = m_effects.value(id, nullptr))
            return item->valuesAt(int(time));
    }
    const auto it = effectItemCatalogue().constFind(id);
    return it == effectItemCatalogue().constEnd() ? QVector<double>() : it->defaultValues(m_owner);
}

void ZTimeEffect::attachTo(const ZDataPack &filePack, const ZDataPack &source)
{
    const ZDataPack stored = source.isValid() ? source.childByName(QStringLiteral("TimeEffects")) : ZDataPack::nullPack();
    if (stored.isValid() && !stored.isSameNode(m_pack)) {
        QMap<int, ZEffectItem *> read;
        for (const ZDataPack &child : stored.children()) {
            if (child.name() != QLatin1String("effectItem"))
                continue;
            const int id = child.value(QStringLiteral("type")).toInt();
            if (read.contains(id))
                continue;
            ZEffectItem *item = createEffectItemWithValues(id, m_owner, {});
            if (!item)
                continue;
            item->setPack(child.clone());
            read.insert(id, item);
        }
        QList<int> former;
        {
            QWriteLocker locker(&m_lock);
            former = m_effects.keys();
            qDeleteAll(m_effects);
            m_pack.clearChildren();
            m_effects = read;
            for (ZEffectItem *item : read)
                m_pack.appendChild(item->pack());
        }
        for (int id : former)
            emit effectSwitch(id, false);
        for (int id : read.keys())
            emit effectSwitch(id, true);
    }
    if (!filePack.isValid() || m_pack.parent().isSameNode(filePack))
        return;
    // A pack the file was read with holds its own copy: this one takes its place
    ZDataPack file = filePack;
    const ZDataPack old = file.childByName(QStringLiteral("TimeEffects"));
    if (old.isValid() && !old.isSameNode(m_pack))
        old.removeFromParent();
    const ZDataPack effects = file.childByName(QStringLiteral("Effects"));
    if (effects.isValid())
        file.insertChild(m_pack, effects.indexInParent() + 1);
    else
        file.appendChild(m_pack);
}

void ZTimeEffect::refreshOwner(int id, bool notifyOwner)
{
    if (notifyOwner && id == VolumeEffect && m_owner)
        zmsg::post<ZMsg::ProgramFileChanged>(m_owner, VolumeChanged, false);
}

QString ZTimeEffect::effectName(int id)
{
    static const char *const names[] = {"位置", "大小", "旋转", "音量", "裁剪", "色度调整", "透明度",
                                        "羽化", "边框", "闪屏", "自动抖动", "自动缩放", "抠像",
                                        "RGB校色", "万花筒", "鱼眼", "旋涡", "马赛克", "放大",
                                        "偏移", "模糊", "缩放模糊", "旋转模糊", "阴影", "高级RGB校色",
                                        "跑马灯"};
    if (id < 0 || id > 25)
        return QString();
    return QCoreApplication::translate("ZTimeEffect", names[id]);
}

QMenu *ZTimeEffect::createMenu()
{
    auto *menu = new QMenu;
    fillMenu(menu, m_owner);
    return menu;
}

QAction *ZTimeEffect::addMenuEntry(ZProgramFileItemBase *file, QMenu *menu, int id, const QString &letter)
{
    auto *action = new QAction(effectName(id), menu);
    action->setData(id);
    ZTimeEffect *effects = file ? file->timeEffect() : nullptr;
    const bool on = effects && effects->hasEffect(id);
    if (effects)
        QObject::connect(action, &QAction::triggered, effects, &ZTimeEffect::slot_action);
    else
        action->setEnabled(false);
    if (!letter.isEmpty()) {
        // Shown only: the time-line window owns the key (Alt+P is the office play key), and a
        // second owner made the key ambiguous, so it did nothing
        action->setShortcut(QKeySequence(QStringLiteral("Alt+") + letter));
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcutVisibleInContextMenu(true);
    }
    action->setIcon(QIcon(QString::fromLatin1(on ? OnIcon : OffIcon)));
    action->setProperty("__effect_on", on);
    menu->addAction(action);
    return action;
}

void ZTimeEffect::fillMenu(QMenu *menu, ZProgramFileItemBase *file)
{
    if (!menu)
        return;
    if (!file)
        file = ZProgramManager::instance()->curSelectFile();
    const char *const letters[] = {"P", "S", "R", "N", "C", "H", "O"};
    for (int id = 0; id <= 6; ++id)
        addMenuEntry(file, menu, id, QString::fromLatin1(letters[id]));
    QMenu *more = menu->addMenu(QIcon(QString::fromLatin1(OffIcon)), QCoreApplication::translate("ZTimeEffect", "更多"));
    for (int id = 7; id <= 24; ++id) {
        if (id != 19)
            addMenuEntry(file, more, id, QString());
    }
    menu->addSeparator();
    QAction *fade = menu->addAction(QIcon(QString::fromLatin1(OffIcon)), QCoreApplication::translate("ZTimeEffect", "淡入淡出"));
    fade->setShortcut(QKeySequence(QStringLiteral("Alt+Z")));
    fade->setShortcutContext(Qt::WidgetShortcut);
    fade->setShortcutVisibleInContextMenu(true);
    if (ZTimeEffect *effects = file ? file->timeEffect() : nullptr)
        QObject::connect(fade, &QAction::triggered, effects, &ZTimeEffect::slot_fade);
}

void ZTimeEffect::toggleEffect(int id)
{
    const bool on = hasEffect(id);
    const int type = renderEffectTypeOf(id);
    if (type != 0 && type != 33 && m_owner) {
        if (on) {
            ZCMD::executeCommand(QSharedPointer<CmdImpl::ProgramFile::RemoveEffect>::create(m_owner->guid(), type));
            // The render effect goes, so does the time effect that drove it
            removeEffect(id, true);
        } else {
            const ZDataPack effect = ZRenderEffectObj::getDataPackByParamPackage(type, effectDefaultParams(type));
            ZCMD::executeCommand(QSharedPointer<CmdImpl::ProgramFile::AddEffectEx>::create(m_owner->guid(), effect));
        }
        return;
    }
    if (on)
        removeEffect(id, true);
    else
        addEffect(id, true);
}

int ZTimeEffect::fadeLength() const
{
    if (m_fadeLength)
        return m_fadeLength();
    int length = ZConfiger::instance()->getConfigInt(QStringLiteral("SwitchEffLen"));
    if (m_owner)
        length = qMin<qint64>(length, m_owner->playProperty().length / 2);
    return qMax(0, length);
}

void ZTimeEffect::slot_action()
{
    if (auto *action = qobject_cast<QAction *>(sender()))
        toggleEffect(action->data().toInt());
}

void ZTimeEffect::slot_fade()
{
    const int length = fadeLength();
    for (int id : {OpacityEffect, VolumeEffect}) {
        if (ZEffectItem *item = addEffect(id, true)) {
            item->fadeIn(length);
            item->fadeOut(length);
        }
    }
}

void ZTimeEffect::applyToDisplay(qint64 time)
{
    ZRenderRectBase *rect = m_owner ? m_owner->renderRect() : nullptr;
    if (!rect)
        return;
    constexpr int Position = 0;
    constexpr int Size = 1;
    constexpr int Rotation = 2;
    bool moved = false;
    if (hasEffect(Rotation)) {
        const QVector<double> angle = valuesAt(Rotation, time);
        if (!angle.isEmpty() && float(angle.at(0)) != rect->angle()) {
            pointRectRotateAroundCenter(rect->dstRect(), rect->angle(), float(angle.at(0)));
            rect->setAngle(float(angle.at(0)));
            moved = true;
        }
    }
    if (hasEffect(Size)) {
        const QVector<double> size = valuesAt(Size, time);
        if (size.size() == 2 && size.at(0) > 0 && size.at(1) > 0) {
            const PointD c = pointRectCenter(rect->dstRect());
            PointRect sized = pointRectFromRect(QRectF(c.x - size.at(0) / 2, c.y - size.at(1) / 2, size.at(0), size.at(1)));
            for (PointD &corner : sized.pt) {
                const QPointF turned = rotatePoint(QPointF(corner.x, corner.y), QPointF(c.x, c.y), rect->angle());
                corner = PointD{turned.x(), turned.y()};
            }
            rect->dstRect() = sized;
            moved = true;
        }
    }
    if (hasEffect(Position)) {
        const QVector<double> at = valuesAt(Position, time);
        if (at.size() == 2) {
            PointRect &r = rect->dstRect();
            const double dx = at.at(0) - (r.pt[0].x + r.pt[3].x) / 2;
            const double dy = at.at(1) - (r.pt[0].y + r.pt[3].y) / 2;
            for (PointD &corner : r.pt) {
                corner.x += dx;
                corner.y += dy;
            }
            moved = moved || dx != 0 || dy != 0;
        }
    }
    if (moved)
        rect->update(false);
    if (hasEffect(OpacityEffect)) {
        VIDEO_PROPERTY look = m_owner->videoProperty();
        look.alpha = float(qBound(0.0, valuesAt(OpacityEffect, time).value(0) / 100.0, 1.0));
        rect->setVideoProperty(look, m_owner->fileInfo()->clipStretch);
    }
    if (hasEffect(VolumeEffect)) {
        int volume = int(qBound(0.0, valuesAt(VolumeEffect, time).value(0), 100.0));
        if (volume != m_owner->volume())
            m_owner->applyEngineVolume(&volume);
    }
}

void installFileTimeEffectHooks()
{
    // Every program file item makes and attaches its time effects through these hooks.
    FileTimeEffectHooks hooks;
    hooks.make = [](ZProgramFileItemBase *file) -> ZTimeEffect * { return new ZTimeEffect(file); };
    hooks.attach = [](ZTimeEffect *effects, const ZDataPack &filePack, const ZDataPack &source) {
        effects->attachTo(filePack, source);
    };
    hooks.switchEffect = [](ZTimeEffect *effects, int id, bool on) {
        if (on)
            effects->addEffect(id, true);
        else
            effects->removeEffect(id, true);
    };
    installFileTimeEffectHooks(hooks);
}
