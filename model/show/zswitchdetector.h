#pragma once

#include <QObject>
#include <QString>

#include "base/core/zinstance.h"

class QTimer;

// Tells whether an output-changing operation may start now: operations that change what the
// outputs show announce their begin and end through the message engine, and a second switch is
// refused while one runs. A switch whose end never comes is ended after 20 s.
class ZV_EXPORT ZSwitchDetector : public QObject, public Instance<ZSwitchDetector>
{
    Q_OBJECT
    friend class Instance<ZSwitchDetector>;

public:
    enum SwitchType {
        NoSwitch = 0,
        PreplanSwitch = 1,
        FileReplace = 2,
        OutputSwitch = 3,
        BlackScreenSwitch = 4,
        ProjectLoading = 5,
    };
    static constexpr int TimeoutMs = 20000;

    ~ZSwitchDetector() override;

    // False while a switch runs or switch effects are still being cut.
    virtual bool canSwitch() const;
    virtual int switchType() const { return m_type; }
    // The wait text of the running switch; empty for none and for project loading.
    QString switchText() const;

    // Whether the time-out is armed (for diagnostics and tests).
    bool isTimerActive() const;

signals:
    void switchTypeChanged(int type);

public slots:
    void onTimeOut();

protected:
    void customEvent(QEvent *event) override;

private:
    ZSwitchDetector();
    void setType(int type);

    int m_type = NoSwitch;
    QTimer *m_timer = nullptr;
};
