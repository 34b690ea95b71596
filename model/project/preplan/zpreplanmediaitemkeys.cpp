// A pre-plan's own shortcut and the three main-KV keys.
#include "model/project/preplan/zpreplanmediaitem.h"

#include <QCoreApplication>
#include <QKeySequence>

#include "model/media/st_preplanmediastru.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zconsttables.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "model/project/preplan/zpreplanshortcuts.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "base/core/zoperatorquestion.h"

namespace zpreplankeys {

bool alive(ZPrePlanMediaItem *preplan)
{
    return preplan && ZSafeObjectRegistry::instance()->isAlive(preplan);
}

// The live pre-plan registered under the GUID, or null.
ZPrePlanMediaItem *preplanOf(const QString &guid)
{
    return guid.isEmpty() ? nullptr : dynamic_cast<ZPrePlanMediaItem *>(ZSafeObjectRegistry::instance()->find(guid));
}

ZStageItem *currentStage()
{
    const bool real = ZConfiger::instance()->getConfigBool(QStringLiteral("RealMode"));
    return ZStageManager::instance()->findStage(real ? ZStageIds::OutputStage : ZStageIds::PreeditStage);
}

QString translated(const char *text)
{
    return QCoreApplication::translate("ZPrePlanMediaItem", text);
}
} // namespace zpreplankeys

// The keys live in the process-wide table g_KVShortcutItems (key text to the holder's GUID), so a
// destroyed pre-plan's key reads as free.
ZPrePlanMediaItem *mainKvPrePlan(const QString &key)
{
    const QString guid =
        ZConstTables::kvShortcutHolder(key, [](const QString &holder) { return zpreplankeys::preplanOf(holder) != nullptr; });
    return zpreplankeys::preplanOf(guid);
}

ZMainKvKeyMap mainKvKeyMapCopy()
{
    ZMainKvKeyMap copy;
    for (auto it = g_KVShortcutItems.cbegin(); it != g_KVShortcutItems.cend(); ++it)
        copy.insert(it.key(), zpreplankeys::preplanOf(it.value()));
    return copy;
}

void activateMainKvKey(const QString &key)
{
    if (ZPrePlanMediaItem *preplan = mainKvPrePlan(key))
        ZPrePlanMediaItem::openPrePlanOnStage(preplan, zpreplankeys::currentStage(), 1, false);
}

QString ZPrePlanMediaItem::kvShortcutKey(int slot)
{
    return ZConstTables::kvShortcutText(slot);
}

int ZPrePlanMediaItem::kvShortcutOfKey(const QString &key)
{
    return ZConstTables::kvShortcutSlot(key);
}

QString ZPrePlanMediaItem::shortcut() const
{
    return m_record->shortcut;
}

int ZPrePlanMediaItem::kvShortcut() const
{
    return m_record->kvshortcut;
}

void ZPrePlanMediaItem::setShortcut(const QString &key)
{
    unregisterPrePlanShortcut(guid());
    if (!key.isEmpty()) {
        QPointer<ZPrePlanMediaItem> self(this);
        registerPrePlanShortcut(
            guid(), QKeySequence(key, QKeySequence::NativeText),
            [self] {
                if (self)
                    openPrePlanOnStage(self, zpreplankeys::currentStage(), 1, false);
            },
            true);
    }
    m_record->shortcut = key;
    emit shortCutChangedSignal(key);
}

void ZPrePlanMediaItem::setShortcutChecked(const QString &key, bool showTip)
{
    if (key.isEmpty()) {
        setShortcut(QString());
        return;
    }
    const QKeySequence sequence(key, QKeySequence::NativeText);
    const QString portable = sequence.toString(QKeySequence::PortableText);
    // Its own key is no conflict
    if (!m_record->shortcut.isEmpty()
        && QKeySequence(m_record->shortcut, QKeySequence::NativeText).toString(QKeySequence::PortableText) == portable)
        return;
    if (isPrePlanKeyInUse(sequence)) {
        // Held by another pre-plan's own key: its name; by anything else: no name
        ZPrePlanMediaItem *other = zpreplankeys::preplanOf(prePlanShortcutHolder(sequence));
        const QString holder = other && other != this ? other->name() : QString();
        if (showTip)
            askOperator({ZOperatorQuestion::Information, zpreplankeys::translated("提示"),
                         zpreplankeys::translated("快捷键已被%1占用!").arg(holder), ZOperatorQuestion::Close,
                         ZOperatorQuestion::Close, false});
        return;
    }
    setShortcut(key);
}

void ZPrePlanMediaItem::bindKvShortcut(int slot)
{
    const QString key = kvShortcutKey(slot);
    const QString current = kvShortcutKey(m_record->kvshortcut);
    if (key.isEmpty()) {
        if (!current.isEmpty()) {
            g_KVShortcutItems[current].clear();
            m_record->kvshortcut = -1;
            emit kvShortCutChangedSignal();
        }
    } else {
        if (!current.isEmpty())
            g_KVShortcutItems[current].clear();
        ZPrePlanMediaItem *previous = zpreplankeys::preplanOf(g_KVShortcutItems.value(key));
        g_KVShortcutItems[key] = guid();
        if (previous && previous != this) {
            previous->m_record->kvshortcut = -1;
            emit previous->kvShortCutChangedSignal();
        }
        m_record->kvshortcut = slot;
        emit kvShortCutChangedSignal();
        registerPrePlanShortcut(
            key, QKeySequence(key, QKeySequence::PortableText), [key] { activateMainKvKey(key); }, false);
    }
    zmsg::post<ZMsg::ShortcutsChanged>(nullptr, true);
}

void ZPrePlanMediaItem::bindFreeKvShortcut()
{
    ZMediaManager *media = ZMediaManager::instance();
    const QMap<QString, QString> keys = g_KVShortcutItems;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        ZPrePlanMediaItem *holder = zpreplankeys::preplanOf(it.value());
        // The pre-plan's own key counts as held: it moves to a free one when there is one.
        if (!holder || (holder != this && !media->isNodeAlive(holder))) {
            bindKvShortcut(kvShortcutOfKey(it.key()));
            return;
        }
    }
}
