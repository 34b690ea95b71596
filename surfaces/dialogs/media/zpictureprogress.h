#pragma once

#include <QStringList>
#include <QThreadPool>

#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "actions/media/zpicoptimizeparam.h"

class QLabel;
class QProgressBar;
class QTimer;

// The progress of a picture optimisation run: all pictures of the library, one picture, or
// optimisation switched off for all. Scales on a pool of its own (at most four threads); a timer
// moves the bar; the dialog ends itself with Ok when the work is done, Cancel drops the units not
// started and waits a little for the running ones. Items are looked up by GUID when a unit ends,
// so a picture deleted meanwhile is skipped. Main thread.
class ZV_EXPORT ZPictureProgress : public ZDialogContentBase
{
    Q_OBJECT

public:
    static constexpr int MaxThreads = 4;
    static constexpr int CancelWaitMs = 2000;
    static constexpr int TickMs = 200;
    static constexpr int SingleTickMs = 50;

    explicit ZPictureProgress(QWidget *parent = nullptr);
    ~ZPictureProgress() override;

    // The caption of switching off: "取消优化".
    void setCancelCaption();
    // st_PicOptimizeParamStru in: prepares the run and starts it.
    void setParam(void *param) override;
    void onCancel() override;
    void onClose() override;
    // Runs the dialog "素材优化" (Cancel only) modally on the record; the caption when given.
    static void runDialog(const st_PicOptimizeParamStru &param, const QString &caption = QString());

    int count() const { return m_count; }
    int expected() const { return m_expected; }
    QProgressBar *bar() const { return m_bar; }
    QString caption() const;
    QString pathText() const;
    // The pictures of the run that needed a copy and got none (their source paths).
    QStringList failedPictures() const { return m_failed; }
    QThreadPool *pool() { return &m_pool; }

public slots:
    void onTimerOut();
    // A unit's result: (copy path, width, height, GUID) or the GUID alone.
    void onOptimizeDealFinish(const QStringList &result);

private:
    void finish();

    QProgressBar *m_bar;
    QLabel *m_label;
    QLabel *m_pathLabel;
    QTimer *m_timer;
    QThreadPool m_pool;
    int m_count = 0;
    int m_expected = 0;
    bool m_single = false;
    bool m_cancelMode = false;
    int m_pseudoValue = 0;
    QStringList m_names;
    // The GUIDs of the pictures the run works on, in order
    QStringList m_items;
    QStringList m_failed;
    // The size a single picture's run asks for (0: the optimiser's own)
    int m_width = 0;
    int m_height = 0;
};
