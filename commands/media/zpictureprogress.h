#pragma once

#include <QPointer>
#include <QTimer>

#include "zdialogcontentbase.h"

class QLabel;
class QProgressBar;
class ZImageMediaItem;

// What the picture progress works on: every picture (all 1) or one, optimise (1) or switch off (0).
struct ZV_EXPORT st_PictureProgressParam
{
    char all = 1;
    char optimise = 1;
    int width = 1920;
    int height = 1080;
    ZImageMediaItem *item = nullptr;
};

// The content of the picture optimisation dialog: hands the pictures to the optimiser when its
// parameter arrives, shows the progress on a timer and closes the dialog when no job is left.
// Cancel stops waiting; copies already made stay. GUI thread.
class ZV_EXPORT ZPictureProgress : public ZDialogContentBase
{
    Q_OBJECT

public:
    static constexpr int PollMs = 100;

    explicit ZPictureProgress(QWidget *parent = nullptr);

    // Takes a st_PictureProgressParam and starts the work.
    void setParam(void *param) override;
    void onCancel() override;
    void setLabelText(const QString &text);
    QString labelText() const;
    // Runs the dialog "素材优化" with Cancel alone, modally, on the record; the label text when given.
    static void runDialog(const st_PictureProgressParam &param, const QString &label = QString());
    // Whether the work was started and has ended.
    bool isFinished() const { return m_finished; }

private:
    void poll();

    QLabel *m_label = nullptr;
    QProgressBar *m_bar = nullptr;
    QTimer m_timer;
    bool m_finished = false;
};
