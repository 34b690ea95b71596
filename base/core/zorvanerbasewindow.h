#pragma once

#include <QMainWindow>

#include "base/core/zglobal.h"
#include "base/core/zstatemachine.h"

// Base of the main window: a main window that also runs a state machine. The machine is torn
// down before the window part.
class ZV_EXPORT ZorvanerBaseWindow : public QMainWindow, public StateMachine
{
    Q_OBJECT

public:
    explicit ZorvanerBaseWindow(QWidget *parent = nullptr);
    ~ZorvanerBaseWindow() override;

    // The main window (the first made) while it lives; null before and after.
    static ZorvanerBaseWindow *mainWindow();
    // While false, messages 1158 and 2503 leave the busy overlay up.
    void setOverlayHideEnabled(bool enabled) { m_overlayHideEnabled = enabled; }
    bool overlayHideEnabled() const { return m_overlayHideEnabled; }

protected:
    bool m_overlayHideEnabled = true;
};
