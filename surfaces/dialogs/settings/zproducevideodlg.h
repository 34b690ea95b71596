#pragma once

#include <QFutureWatcher>
#include <QList>
#include <QSharedPointer>
#include <QTimer>

#include "surfaces/dialogs/settings/st_producevideostru.h"
#include "base/toolkit/dialogs/zdialogcontentbase.h"

class IZorvaneOutput;
class ZProgramItem;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

// The progress dialog of one make-video run: records what the output stage shows inside the
// record's region into an MP4 file, or captures one picture of it. Main thread only.
class ZV_EXPORT ZProduceVideoDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZProduceVideoDlg(QSharedPointer<st_ProduceVideoStru> record, QWidget *parent = nullptr);
    // Runs the cancel steps when the dialog goes without them.
    ~ZProduceVideoDlg() override;

    // Starts a run; the argument is not read.
    void setParam(void *param) override;
    // Shows the result in the file manager; always false (the frame stays open).
    bool onOk() override;
    // Stops the run; deletes the result unless it is complete and keeps one made earlier.
    void onCancel() override;
    // The frame's close button: as Cancel.
    void onClose() override;

    // Whether the result is complete.
    bool isFinished() const { return m_finished; }
    // Whether the cancel steps ran since the last start.
    bool isCancelled() const { return m_cancelled; }
    // Whether an encoding of this dialog runs.
    bool isRecording() const { return m_output != nullptr; }
    // How long the program may take to load before the run gives up (3000 ms by default).
    void setLoadTimeout(int ms) { m_loadTimeoutMs = ms; }
    // The last message box text (for the operator's log and tests); empty when none was shown.
    QString lastTip() const { return m_lastTip; }

    // PowerPoint, Word and Excel placements of the programs: each document is put on the start page
    // of the placement that holds it last, so a recording starts on the pages the show starts on.
    static void prepareOfficePages(const QList<ZProgramItem *> &programs);
    static int officeKinds();

protected:
    void customEvent(QEvent *event) override;

private:
    void showRunning();
    void showFinished();
    void recordVideo();
    void capturePicture();
    void onPictureStep();
    void onPictureDone();
    void cancelSteps();
    // The end of a video run: the file counts only when the container was written whole; it then
    // replaces the file of the name. False (and said so) otherwise.
    bool finishVideo();
    void tip(bool warning, const QString &title, const QString &text);

    QFrame *m_running = nullptr;
    QFrame *m_done = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_successButton = nullptr;
    QLabel *m_label = nullptr;
    bool m_finished = false;
    // The result file was made by this run (it did not exist before).
    bool m_madeResult = false;
    bool m_cancelled = false;
    IZorvaneOutput *m_output = nullptr;
    // A video is written beside its file, under this name, and renamed over it when whole
    QString m_partPath;
    bool m_videoWritten = false;
    QSharedPointer<st_ProduceVideoStru> m_record;
    QTimer m_timer;
    int m_pseudo = 0;
    int m_loadTimeoutMs = 3000;
    int m_closeTimeoutMs = 30000;
    QFutureWatcher<bool> m_watcher;
    QString m_lastTip;
};
