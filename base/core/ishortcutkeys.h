#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <functional>

#include "base/core/zglobal.h"

class QWidget;

// One key of a widget's own scope.
struct ZScopeShortcut
{
    QString name;
    QKeySequence key;
    std::function<void()> callback;
};

// The application's named keys, for the code below the menus (pre-plan keys, pages with keys of
// their own). The menus' shortcut manager implements it and installs it at start-up;
// until then every method does nothing and answers false. Main thread.
class ZV_EXPORT IShortcutKeys
{
public:
    virtual ~IShortcutKeys();

    // An application-wide key on the main window's scope; false without that scope or for a taken
    // name.
    virtual bool registerShortcut(const QString &name, const QKeySequence &key, const std::function<void()> &callback,
                                  bool autoRepeat);
    // Gives the application-wide name up; false when it is not registered.
    virtual bool unregisterShortcut(const QString &name);
    // Whether an application-wide key has this key sequence.
    virtual bool isKeyTaken(const QKeySequence &key);
    // The keys (not application-wide, repeating) on one handler of the widget's scope, which goes
    // with the widget; false for a null widget.
    virtual bool addScopeShortcuts(QWidget *scope, const QList<ZScopeShortcut> &keys);
};

// The installed keys; never null.
ZV_EXPORT IShortcutKeys *shortcutKeys();
// Takes the keys over (null goes back to the ones that do nothing).
ZV_EXPORT void installShortcutKeys(IShortcutKeys *keys);
