#pragma once

#include <QList>
#include <QMap>
#include <QStringList>
#include <QToolBar>
#include <functional>

#include "base/core/zglobal.h"

class QAction;
class QToolButton;

// The main window's tool bar: project, canvas, frame-rate, output and multi-host buttons. Buttons
// that stand for a key fire it by name; the others register their menu command id. Main thread.
class ZV_EXPORT ZToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit ZToolBar(QWidget *parent = nullptr);
    ~ZToolBar() override;

    // Builds the fourteen buttons; called once.
    void setupButtons();

    // The action of a button, by its place on the bar (1 to 14); null before setupButtons.
    QAction *buttonAction(int row) const { return m_actions.value(row - 1); }
    QToolButton *button(int row) const { return m_buttons.value(row - 1); }
    // Frame-rate button: stores ShowFPS, relabels the action and shows or hides the overlays of
    // the program files' rectangles.
    static void applyShowFps(QAction *action, bool checked);
    // "选择从端", then the chosen slaves that the network lists go to the slave update.
    void chooseAndUpdateSlaves();
    // Replaces what the slave update does with the names (the project synchronisation).
    void setSlaveUpdater(const std::function<void(const QStringList &)> &updater) { m_slaveUpdater = updater; }

    // Takes the picture buttons off the bar and deletes them; run by the application's exit, while
    // the application object still exists (a bar deleted after it cannot release its buttons).
    void releaseButtons();

protected:
    void customEvent(QEvent *event) override;

private:
    void keep(QAction *action, QToolButton *button);
    // True when the relation (4 backup, 8 slaves) has a host set to connect to; otherwise the
    // action is turned off again without a signal and, once the bar is built, a tip says why.
    bool hasRelationToConnect(QAction *action, int relation, const QString &title, const QString &why);

    QMap<int, std::function<void()>> messageHandlers;
    QList<QAction *> m_actions;
    QList<QToolButton *> m_buttons;
    std::function<void(const QStringList &)> m_slaveUpdater;
    bool m_buttonsMade = false;
};

// A picture button for the actions (a menu when there are several); the handler gets the
// triggered action, which then becomes the button's default action.
ZV_EXPORT QToolButton *addMenuToolButton(QToolBar *bar, const QString &strip, const QList<QAction *> &actions,
                                         const std::function<void(QAction *)> &handler);
// A checkable picture button: the handler gets the new state, the icon follows it.
ZV_EXPORT QToolButton *addToggleToolButton(QToolBar *bar, const QString &uncheckedStrip, const QString &checkedStrip,
                                           QAction *action, const std::function<void(bool)> &handler);
