#pragma once

#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QShortcut>
#include <functional>

#include "base/core/zinstance.h"

class QWidget;

// One named shortcut. Its QShortcut is a child of the handler's scope widget.
struct ZV_EXPORT st_ShortCutRecord
{
    QString name;
    std::function<void()> callback;
    // Null once its widget is gone.
    QPointer<QShortcut> shortcut;
    bool applicationWide = false;

    QShortcut *object() const { return shortcut.data(); }
};
using ZShortCutRecordPtr = QSharedPointer<st_ShortCutRecord>;

// The named shortcuts of one widget scope. A child of the shortcut manager. Main thread only.
class ZV_EXPORT ZShortCutHandler : public QObject
{
    Q_OBJECT

public:
    ZShortCutHandler(QWidget *scope, QObject *parent);
    ~ZShortCutHandler() override;

    // False when the handler has no scope widget or the name is taken (the callback is dropped).
    virtual bool registerShortCut(const QString &name, const QKeySequence &key, const std::function<void()> &callback,
                                  bool applicationWide, bool autoRepeat);
    // Not application-wide, repeating.
    virtual bool registerShortCut(const QString &name, const QKeySequence &key, const std::function<void()> &callback);
    // Without callback: activation calls onShortcutActivated.
    virtual bool registerShortCut(const QString &name, const QKeySequence &key);
    // False when the name is not registered.
    virtual bool unregisterShortCut(const QString &name);
    // exceptListed false: the listed names; true: every name not listed.
    virtual void setEnabled(const QStringList &names, bool enabled, bool exceptListed);
    // Nothing for a name that is not registered.
    virtual void setEnabled(const QString &name, bool enabled);
    // Hook of shortcuts registered without callback; does nothing here.
    virtual void onShortcutActivated(const ZShortCutRecordPtr &record);

    void setEnableCondition(const std::function<bool(const QString &)> &condition) { m_condition = condition; }
    // Every shortcut enabled by the condition's answer for its name, in name order; nothing
    // without a condition.
    void updateEnabled();
    // Whether a shortcut has this key sequence (compared by portable text).
    bool hasKey(const QKeySequence &key) const;
    ZShortCutRecordPtr record(const QString &name) const { return m_records.value(name); }
    QList<ZShortCutRecordPtr> records() const { return m_records.values(); }
    QWidget *scope() const { return m_scope; }
    // Compatibility: the registered names in name order, and the key of one name.
    QStringList names() const { return m_records.keys(); }
    QKeySequence keysOf(const QString &name) const;

private:
    friend class ZShortCutManager;
    void scopeDestroyed();

    QPointer<QWidget> m_scope;
    QMap<QString, ZShortCutRecordPtr> m_records;
    std::function<bool(const QString &)> m_condition;
};

// The process-wide keeper of the shortcut handlers and of the default handler, which holds the
// application-wide keys on the main window's central widget. Main thread only.
class ZV_EXPORT ZShortCutManager : public QObject, public Instance<ZShortCutManager>
{
    Q_OBJECT
    friend class Instance<ZShortCutManager>;

public:
    ~ZShortCutManager() override;

    // Null for a null widget; the handler leaves the list when the widget goes.
    ZShortCutHandler *createHandler(QWidget *scope);
    // Created on first call once the default scope is set; null before.
    ZShortCutHandler *defaultHandler();
    void setDefaultScope(QWidget *scope) { m_defaultScope = scope; }
    QWidget *defaultScope() const { return m_defaultScope; }
    // Application-wide on the default handler; false without a default scope or for a taken name.
    bool registerShortCut(const QString &name, const QKeySequence &key, const std::function<void()> &callback,
                          bool autoRepeat = true);
    // The same for a key of an object: the callback does nothing once the owner is gone, and the
    // name is given up when the owner is destroyed (unless another registration holds it by then).
    bool registerShortCut(const QString &name, const QKeySequence &key, QObject *owner,
                          const std::function<void()> &callback, bool autoRepeat = true);
    bool unregisterShortCut(const QString &name);
    // The default handler's hasKey; false without one.
    bool isKeyTaken(const QKeySequence &key);
    // The default handler's updateEnabled; nothing without one.
    void updateEnabled();
    // Fires the named shortcut as a key press would, also when it is disabled: the first handler
    // in creation order holding the name, else the default handler. Nothing for an unknown name.
    virtual void activate(const QString &name);

    // The enable rule of the default handler: the name is the key text.
    static bool defaultShortcutCondition(const QString &name);
    QList<ZShortCutHandler *> handlers() const;

protected:
    // Messages 1102, 1106, 1158, 1159, 2511 and 2514 re-run the default handler's rule.
    void customEvent(QEvent *event) override;

private:
    ZShortCutManager();
    void dropHandler(ZShortCutHandler *handler);

    QList<QPointer<ZShortCutHandler>> m_handlers;
    QPointer<ZShortCutHandler> m_default;
    QPointer<QWidget> m_defaultScope;
    std::function<bool(const QString &)> m_defaultCondition;
};
