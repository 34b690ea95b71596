#pragma once

#include <QWidget>

#include "base/core/zglobal.h"

class QFrame;
class QLineEdit;
class QPushButton;

// The manager's password prompt in the middle of the kiosk page: a plain child panel that checks
// the typed text against the stored form at every "进入" and goes away (deleted) as soon as the
// focus leaves its field and button or a watched widget is pressed outside it. GUI thread.
class ZV_EXPORT ZClickPlayPassWordDlg : public QWidget
{
    Q_OBJECT

public:
    explicit ZClickPlayPassWordDlg(QWidget *parent = nullptr);

    QLineEdit *lineEdit = nullptr;
    QPushButton *pushButton = nullptr;
    QFrame *frameError = nullptr;

signals:
    // The typed text matched the stored password (once per click).
    void passwordCorrect();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onEnterClicked();
    void close();

    bool closing = false;
};
