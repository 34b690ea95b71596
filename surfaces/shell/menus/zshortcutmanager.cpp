#include "surfaces/shell/menus/zshortcutmanager.h"
#include "surfaces/shell/zsurfacesshellinit.h"
#include "base/core/ishortcutkeys.h"

#include <QEvent>
#include <QShortcut>
#include <QWidget>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"
#include "model/project/document/zprojectmanager.h"
#include "drivers/hosts/zsdnetwork.h"

namespace zshortcuts {

struct KeyLists
{
    QStringList display{"Alt+9", "Ctrl+K", "Ctrl+Shift+Alt+T", "Ctrl+Shift+Alt+L"};
    QStringList backup{"Ctrl+Shift+Alt+T", "Ctrl+Shift+Alt+L"};
    QStringList locked{"Ctrl+L", "Ctrl+Shift+Alt+T", "Ctrl+Shift+Alt+L", "PageDown", "PageUp",
                       "Up",     "Down",             "Left",             "Right"};
    QStringList noProject{"Ctrl+K", "Ctrl+L", "Ctrl+N", "Ctrl+O", "Ctrl+W", "Ctrl+Shift+Alt+T", "Ctrl+Shift+Alt+L"};
    QStringList officeKeys{"Up", "Down", "Left", "Right"};
};

const KeyLists &keyLists()
{
    static const KeyLists lists;
    return lists;
}

} // namespace zshortcuts

ZShortCutHandler::ZShortCutHandler(QWidget *scope, QObject *parent)
    : QObject(parent)
    , m_scope(scope)
{
}

ZShortCutHandler::~ZShortCutHandler() = default;

bool ZShortCutHandler::registerShortCut(const QString &name, const QKeySequence &key,
                                        const std::function<void()> &callback, bool applicationWide, bool autoRepeat)
{
    if (!m_scope || m_records.contains(name))
        return false;
    auto *shortcut = new QShortcut(key, m_scope, nullptr, nullptr,
                                   applicationWide ? Qt::ApplicationShortcut : Qt::WidgetWithChildrenShortcut);
    shortcut->setAutoRepeat(autoRepeat);
    ZShortCutRecordPtr record(new st_ShortCutRecord);
    record->name = name;
    record->callback = callback;
    record->shortcut = shortcut;
    record->applicationWide = applicationWide;
    if (callback) {
        connect(shortcut, &QShortcut::activated, this, [callback] { callback(); });
    } else {
        QWeakPointer<st_ShortCutRecord> weak = record;
        connect(shortcut, &QShortcut::activated, this, [this, weak] {
            if (ZShortCutRecordPtr held = weak.toStrongRef())
                onShortcutActivated(held);
        });
    }
    m_records.insert(name, record);
    return true;
}

bool ZShortCutHandler::registerShortCut(const QString &name, const QKeySequence &key,
                                        const std::function<void()> &callback)
{
    return registerShortCut(name, key, callback, false, true);
}

bool ZShortCutHandler::registerShortCut(const QString &name, const QKeySequence &key)
{
    return registerShortCut(name, key, std::function<void()>(), false, true);
}

bool ZShortCutHandler::unregisterShortCut(const QString &name)
{
    ZShortCutRecordPtr record = m_records.take(name);
    if (!record)
        return false;
    // The QShortcut goes with the record
    delete record->object();
    return true;
}

void ZShortCutHandler::setEnabled(const QStringList &names, bool enabled, bool exceptListed)
{
    for (const ZShortCutRecordPtr &record : qAsConst(m_records)) {
        if (names.contains(record->name) != exceptListed) {
            if (QShortcut *shortcut = record->object())
                shortcut->setEnabled(enabled);
        }
    }
}

void ZShortCutHandler::setEnabled(const QString &name, bool enabled)
{
    if (ZShortCutRecordPtr record = m_records.value(name)) {
        if (QShortcut *shortcut = record->object())
            shortcut->setEnabled(enabled);
    }
}

void ZShortCutHandler::onShortcutActivated(const ZShortCutRecordPtr &record)
{
    Q_UNUSED(record)
}

void ZShortCutHandler::updateEnabled()
{
    if (!m_condition)
        return;
    for (const ZShortCutRecordPtr &record : qAsConst(m_records)) {
        if (QShortcut *shortcut = record->object())
            shortcut->setEnabled(m_condition(record->name));
    }
}

bool ZShortCutHandler::hasKey(const QKeySequence &key) const
{
    const QString wanted = key.toString(QKeySequence::PortableText);
    for (const ZShortCutRecordPtr &record : m_records) {
        QShortcut *shortcut = record->object();
        if (shortcut && shortcut->key().toString(QKeySequence::PortableText) == wanted)
            return true;
    }
    return false;
}

QKeySequence ZShortCutHandler::keysOf(const QString &name) const
{
    ZShortCutRecordPtr record = m_records.value(name);
    QShortcut *shortcut = record ? record->object() : nullptr;
    return shortcut ? shortcut->key() : QKeySequence();
}

void ZShortCutHandler::scopeDestroyed()
{
    for (const ZShortCutRecordPtr &record : qAsConst(m_records))
        record->shortcut.clear();
}

ZShortCutManager::ZShortCutManager()
{
    autoRelease = true;
    ZProjectManager::instance();
    ZMsgEngine *messages = ZMsgEngine::instance();
    for (int id : {ZMsg::LockChanged, ZMsg::HostNetworkChanged, ZMsg::ProjectOpened, ZMsg::ProjectClosed,
                   ZMsg::SettingsChanged, ZMsg::NetworkConnectionsChanged})
        messages->subscribe(this, id);
}

ZShortCutManager::~ZShortCutManager() = default;

ZShortCutHandler *ZShortCutManager::createHandler(QWidget *scope)
{
    if (!scope)
        return nullptr;
    auto *handler = new ZShortCutHandler(scope, this);
    m_handlers.append(handler);
    QPointer<ZShortCutHandler> guard(handler);
    connect(scope, &QObject::destroyed, this, [this, guard] {
        if (guard)
            dropHandler(guard.data());
    });
    return handler;
}

void ZShortCutManager::dropHandler(ZShortCutHandler *handler)
{
    handler->scopeDestroyed();
    m_handlers.removeAll(handler);
    if (m_default == handler)
        m_default.clear();
    handler->deleteLater();
}

ZShortCutHandler *ZShortCutManager::defaultHandler()
{
    if (!m_default && m_defaultScope) {
        m_default = createHandler(m_defaultScope);
        zshortcuts::keyLists();
        m_defaultCondition = &ZShortCutManager::defaultShortcutCondition;
        m_default->setEnableCondition(m_defaultCondition);
    }
    return m_default;
}

bool ZShortCutManager::registerShortCut(const QString &name, const QKeySequence &key,
                                        const std::function<void()> &callback, bool autoRepeat)
{
    ZShortCutHandler *handler = defaultHandler();
    return handler && handler->registerShortCut(name, key, callback, true, autoRepeat);
}

bool ZShortCutManager::registerShortCut(const QString &name, const QKeySequence &key, QObject *owner,
                                        const std::function<void()> &callback, bool autoRepeat)
{
    if (!owner || !callback)
        return false;
    QPointer<QObject> guard(owner);
    if (!registerShortCut(name, key, [guard, callback] { if (guard) callback(); }, autoRepeat))
        return false;
    QWeakPointer<st_ShortCutRecord> held = m_default->record(name);
    QPointer<ZShortCutHandler> handler = m_default;
    connect(owner, &QObject::destroyed, this, [handler, name, held] {
        const ZShortCutRecordPtr record = held.toStrongRef();
        if (handler && record && handler->record(name) == record)
            handler->unregisterShortCut(name);
    });
    return true;
}

bool ZShortCutManager::unregisterShortCut(const QString &name)
{
    return m_default && m_default->unregisterShortCut(name);
}

bool ZShortCutManager::isKeyTaken(const QKeySequence &key)
{
    return m_default && m_default->hasKey(key);
}

void ZShortCutManager::updateEnabled()
{
    if (m_default)
        m_default->updateEnabled();
}

QList<ZShortCutHandler *> ZShortCutManager::handlers() const
{
    QList<ZShortCutHandler *> list;
    for (const QPointer<ZShortCutHandler> &handler : m_handlers) {
        if (handler)
            list << handler.data();
    }
    return list;
}

void ZShortCutManager::activate(const QString &name)
{
    ZShortCutRecordPtr found;
    for (ZShortCutHandler *handler : handlers()) {
        if ((found = handler->record(name)))
            break;
    }
    if (!found && m_default)
        found = m_default->record(name);
    if (!found)
        return;
    if (QShortcut *shortcut = found->object())
        emit shortcut->activated();
}

bool ZShortCutManager::defaultShortcutCondition(const QString &name)
{
    const zshortcuts::KeyLists &lists = zshortcuts::keyLists();
    ZConfiger *config = ZConfiger::instance();
    if (config->getConfigString(QStringLiteral("ExeName")) == QLatin1String("Display"))
        return lists.display.contains(name);
    ZSDNetwork *network = ZSDNetwork::instance();
    if (network && network->isValid() && config->getConfigInt(QStringLiteral("ZorvaneDeviceRole")) == 4
        && !lists.backup.contains(name))
        return false;
    if (config->getConfigBool(QStringLiteral("RT_Locked")) && !lists.locked.contains(name))
        return false;
    ZProjectManager *projects = ZProjectManager::instance();
    if (projects->projectState() == ZProjectManager::NoProject && !lists.noProject.contains(name))
        return false;
    if (lists.officeKeys.contains(name))
        return config->getConfigBool(QStringLiteral("OfficeUltraTurning"));
    return true;
}

void ZShortCutManager::customEvent(QEvent *event)
{
    switch (int(event->type())) {
    case ZMsg::SettingsChanged:
    case ZMsg::LockChanged:
    case ZMsg::ProjectOpened:
    case ZMsg::ProjectClosed:
    case ZMsg::HostNetworkChanged:
    case ZMsg::NetworkConnectionsChanged:
        updateEnabled();
        event->accept();
        break;
    default:
        break;
    }
}

namespace {
// What the code below the menus reaches of the keys: the manager's, while it lives.
class ManagerShortcutKeys : public IShortcutKeys
{
public:
    bool registerShortcut(const QString &name, const QKeySequence &key, const std::function<void()> &callback,
                          bool autoRepeat) override
    {
        ZShortCutManager *keys = ZShortCutManager::instance();
        return keys && keys->registerShortCut(name, key, callback, autoRepeat);
    }
    bool unregisterShortcut(const QString &name) override
    {
        ZShortCutManager *keys = ZShortCutManager::instance();
        return keys && keys->unregisterShortCut(name);
    }
    bool isKeyTaken(const QKeySequence &key) override
    {
        ZShortCutManager *keys = ZShortCutManager::instance();
        return keys && keys->isKeyTaken(key);
    }
    bool addScopeShortcuts(QWidget *scope, const QList<ZScopeShortcut> &list) override
    {
        ZShortCutManager *keys = ZShortCutManager::instance();
        ZShortCutHandler *handler = keys ? keys->createHandler(scope) : nullptr;
        if (!handler)
            return false;
        for (const ZScopeShortcut &entry : list)
            handler->registerShortCut(entry.name, entry.key, entry.callback);
        return true;
    }
};

} // namespace

void installShortcutKeysPart()
{
    installShortcutKeys(new ManagerShortcutKeys);
}
