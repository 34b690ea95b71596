// A pre-plan's own shortcut and the three main-KV keys.
#include "zpreplanmediaitem.h"

#include <QCoreApplication>
#include <QKeySequence>

#include "st_preplanmediastru.h"
#include "zconfiger.h"
#include "zmediamanager.h"
#include "zmsgengine.h"
#include "zsafeobjectregistry.h"
#include "zpreplanshortcuts.h"
#include "zstagemanager.h"
#include "zstageobjects.h"
#include "ztipdlg.h"

namespace zpreplankeys {
constexpr int MsgKeysChanged = 1707;

ZMainKvKeyMap &keyMap()
{
    static ZMainKvKeyMap map{{QStringLiteral("Alt+1"), nullptr},
                             {QStringLiteral("Alt+2"), nullptr},
                             {QStringLiteral("Alt+3"), nullptr}};
    return map;
}

bool alive(ZPrePlanMediaItem *preplan)
{
    return preplan && ZSafeObjectRegistry::instance()->isAlive(preplan);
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

ZPrePlanMediaItem *mainKvPrePlan(const QString &key)
{
    ZMainKvKeyMap &map = zpreplankeys::keyMap();
    if (!map.contains(key))
        return nullptr;
    ZPrePlanMediaItem *preplan = map.value(key).data();
    if (!zpreplankeys::alive(preplan)) {
        map[key] = nullptr;
        return nullptr;
    }
    return preplan;
}

ZMainKvKeyMap mainKvKeyMapCopy()
{
    return zpreplankeys::keyMap();
}

void clearMainKvKeys()
{
    ZMainKvKeyMap &map = zpreplankeys::keyMap();
    for (auto it = map.begin(); it != map.end(); ++it)
        it.value() = nullptr;
}

void activateMainKvKey(const QString &key)
{
    if (ZPrePlanMediaItem *preplan = mainKvPrePlan(key))
        ZPrePlanMediaItem::openPrePlanOnStage(preplan, zpreplankeys::currentStage(), 1, false);
}

QString ZPrePlanMediaItem::kvShortcutKey(int slot)
{
    switch (slot) {
    case 0:
        return QStringLiteral("Alt+1");
    case 1:
        return QStringLiteral("Alt+2");
    case 2:
        return QStringLiteral("Alt+3");
    default:
        return QString();
    }
}

int ZPrePlanMediaItem::kvShortcutOfKey(const QString &key)
{
    if (key == QLatin1String("Alt+1"))
        return 0;
    if (key == QLatin1String("Alt+2"))
        return 1;
    if (key == QLatin1String("Alt+3"))
        return 2;
    return -1;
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
    if (isPrePlanKeyInUse(sequence)) {
        QString holder;
        const QString portable = sequence.toString(QKeySequence::PortableText);
        for (ZMediaItemBase *item : ZMediaManager::instance()->itemsOfTypes(0x20000)) {
            auto *other = qobject_cast<ZPrePlanMediaItem *>(item);
            if (other && other != this
                && QKeySequence(other->shortcut(), QKeySequence::NativeText).toString(QKeySequence::PortableText)
                       == portable) {
                holder = other->name();
                break;
            }
        }
        if (showTip)
            ZTipDlg::information(nullptr, zpreplankeys::translated("提示"),
                                 zpreplankeys::translated("快捷键已被%1占用!").arg(holder), ZFrameDialog::Close,
                                 ZFrameDialog::Close);
        return;
    }
    setShortcut(key);
}

void ZPrePlanMediaItem::bindKvShortcut(int slot)
{
    ZMainKvKeyMap &map = zpreplankeys::keyMap();
    const QString key = kvShortcutKey(slot);
    if (key.isEmpty()) {
        const QString current = kvShortcutKey(m_record->kvshortcut);
        if (!current.isEmpty()) {
            map[current] = nullptr;
            m_record->kvshortcut = -1;
            emit kvShortCutChangedSignal();
        }
    } else {
        const QString current = kvShortcutKey(m_record->kvshortcut);
        if (!current.isEmpty())
            map[current] = nullptr;
        ZPrePlanMediaItem *previous = map.value(key).data();
        map[key] = this;
        if (previous && previous != this && zpreplankeys::alive(previous)) {
            previous->m_record->kvshortcut = -1;
            emit previous->kvShortCutChangedSignal();
        }
        m_record->kvshortcut = slot;
        emit kvShortCutChangedSignal();
        registerPrePlanShortcut(
            key, QKeySequence(key, QKeySequence::PortableText), [key] { activateMainKvKey(key); }, false);
    }
    ZMsgEngine::instance()->postSignal(zpreplankeys::MsgKeysChanged, true);
}

void ZPrePlanMediaItem::bindFreeKvShortcut()
{
    ZMediaManager *media = ZMediaManager::instance();
    const ZMainKvKeyMap map = zpreplankeys::keyMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        ZPrePlanMediaItem *holder = it.value().data();
        // The pre-plan's own key counts as held: it moves to a free one when there is one.
        if (!holder || (holder != this && !media->isNodeAlive(holder))) {
            bindKvShortcut(kvShortcutOfKey(it.key()));
            return;
        }
    }
}
