#pragma once

#include <QMainWindow>

#include "zglobal.h"
#include "zstatemachine.h"

// Base of the main window: a main window that also runs a state machine. The machine is torn
// down before the window part.
class ZV_EXPORT ZorvanerBaseWindow : public QMainWindow, public StateMachine
{
    Q_OBJECT

public:
    explicit ZorvanerBaseWindow(QWidget *parent = nullptr);
    ~ZorvanerBaseWindow() override;
};
