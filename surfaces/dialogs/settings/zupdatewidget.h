#pragma once

#include <QTimer>

#include "base/core/zglobal.h"

#include "base/toolkit/dialogs/zdialogcontentbase.h"

class QLabel;
class QProgressBar;
class QPushButton;

// The online update's download progress: polls the update manager every 300 ms, closes itself
// when the download is complete, shows the failure and stays open when it failed; "取消" stops
// the download (message 2203). GUI thread only.
class ZV_EXPORT ZUpdateWidget : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZUpdateWidget(QWidget *parent = nullptr);
    ~ZUpdateWidget() override;

    // Runs the progress modally in a frame titled "在线升级" (the update manager's progress hook).
    static void runDialog();

    QLabel *label() const { return m_label; }
    QProgressBar *progressBar() const { return m_bar; }
    QPushButton *pushButton() const { return m_button; }
    bool isPolling() const { return m_timer.isActive(); }
    // Whether 2203 was sent (by "取消", the end of the download or the frame's close button).
    bool isStopped() const { return m_stopped; }

public slots:
    // Stops polling, posts 2203 and ends the frame with No.
    void Cancel();
    // One poll of the manager's state and percentage.
    void updateProgress();

private:
    QTimer m_timer;
    bool m_stopped = false;
    QLabel *m_label = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_button = nullptr;
};
