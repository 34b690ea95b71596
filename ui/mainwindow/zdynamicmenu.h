#pragma once

#include <QMenu>
#include <functional>

#include "zglobal.h"

// A menu whose entries run the process-wide handler registered for their command id; an entry
// without a handler is posted as message 1005 with its id. Main thread.
class ZV_EXPORT ZDynamicMenu : public QMenu
{
    Q_OBJECT

public:
    explicit ZDynamicMenu(QWidget *parent = nullptr);

    // Adds an entry that runs execCommand with the id.
    QAction *addCommand(int id, const QString &text);

    // Stores the handler for the id; the first registration of an id wins (false for later ones
    // and for an empty handler).
    static bool registerCommand(int id, const std::function<void()> &handler);
    static bool hasCommand(int id);
    // Runs the id's handler, or posts message 1005 with the id when it has none.
    static void execCommand(int id);
};
