#pragma once

#include <QKeySequence>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <functional>

#include "zinstance.h"

class QShortcut;
class QWidget;

// Keyboard shortcuts of one widget, active while the widget or one of its children has focus.
// Owned by that widget. Main thread.
class ZV_EXPORT ZShortCutHandler : public QObject
{
    Q_OBJECT

public:
    explicit ZShortCutHandler(QWidget *scope);

    // Runs the callback on the key sequence; false for an empty sequence or a name or sequence
    // already registered here.
    bool registerShortCut(const QString &name, const QKeySequence &keys, const std::function<void()> &callback);
    QStringList names() const { return m_order; }
    QKeySequence keysOf(const QString &name) const;

private:
    QPointer<QWidget> m_scope;
    QStringList m_order;
    QMap<QString, QShortcut *> m_shortcuts;
};

// The process-wide registry of keyboard shortcuts.
class ZV_EXPORT ZShortCutManager : public QObject, public Instance<ZShortCutManager>
{
    Q_OBJECT
    friend class Instance<ZShortCutManager>;

public:
    // A handler whose shortcuts act while the widget has focus; the widget owns it.
    ZShortCutHandler *createHandler(QWidget *scope);

private:
    ZShortCutManager();
};
