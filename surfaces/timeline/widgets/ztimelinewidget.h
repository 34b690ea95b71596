#pragma once

#include <QKeySequence>
#include <QWidget>

#include "base/common/widgets/createinstance.h"
#include "base/core/zglobal.h"

class QVBoxLayout;
class ZTimeLineCanvas;
class ZTimeLineManager;
class ZTimeProgramWidget;

// The time-line window: one canvas widget per stage (the current stage's shown), the model's
// manager, the time line's shortcuts, and a watch on mouse presses anywhere that makes a
// pressed panel's program current. Made once by the embedding application before the stages.
// Main thread.
class ZV_EXPORT ZTimeLineWidget : public QWidget, public CreateInstance<ZTimeLineWidget>
{
    Q_OBJECT

public:
    explicit ZTimeLineWidget(QWidget *parent = nullptr);
    ~ZTimeLineWidget() override;

    // The live window (the same object as CreateInstance's, reachable from every module).
    static ZTimeLineWidget *window();
    ZTimeLineManager *manager() const { return m_manager; }

    // Makes the canvas's program list, hidden, in the window's layout.
    void addCanvas(ZTimeLineCanvas *canvas);
    void removeCanvas(ZTimeLineCanvas *canvas);
    // Registers the time line's keys with the main window's shortcut manager; keys another part
    // holds already stay with it. Done once, after the main window registered its own.
    void registerShortcuts();
    bool registerShortcut(const QString &key);
    bool registerShortcut(const QString &key, const QKeySequence &sequence);
    // Acts on a key: Alt+S/R/N/C/H/O switch the selected file's time effect, Alt+Z fades it,
    // Shift+I inserts a layer into the current program's panel, Shift+P and Shift+Ctrl+P insert a
    // play or pause instruction on its current layer at the pointer; other keys go to the program.
    void executeShortcut(const QString &key);
    static void makePanelProgramCurrent(ZTimeProgramWidget *panel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QVBoxLayout *m_canvasLayout = nullptr;
    ZTimeLineManager *m_manager = nullptr;
    bool m_shortcutsRegistered = false;
};
