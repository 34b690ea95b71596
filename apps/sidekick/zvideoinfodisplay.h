#pragma once

#include <QImage>
#include <QWidget>

#include "mediainforeader.h"
#include "transsingle.h"

class QFrame;
class QLabel;
class QProgressBar;
class ZMenu;
namespace ZUILIB {
class ZToolButton;
}

// One task row: thumbnail, source line, state or progress, target line and the task's commands.
class ZVideoInfoDisplay : public QWidget
{
    Q_OBJECT

public:
    explicit ZVideoInfoDisplay(QWidget *parent = nullptr);
    ~ZVideoInfoDisplay() override;

    // The task's source; the name line shows it elided.
    void setFilePath(const QString &path);
    // Stores the source information, writes the source line and the task's duration.
    void setMediaInfo(const VideoInfo &info);
    // Recomputes the target line from the parameters.
    void updateObjInfo();
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setThumbnail(const QImage &image);
    QImage thumbnail() const { return m_thumbnail; }

    // Dispatcher: the run starts, progresses, logs and ends.
    void onTransStart();
    void setProgress(int percent);
    void onTransFinished(bool success);
    void appendLog(const QString &text);
    // Puts the task back into the queue.
    void transAgain();
    // The task's own parameter dialog.
    void openSetting();
    // Shows the target folder, or the output file selected.
    void openObjFolder();
    // Runs a context-menu entry by its (translated) text.
    void onMenuClicked(const QString &text);
    // The context menu's entries for the present state.
    QStringList menuItems() const;
    // The log dialog over the task's log text.
    void showLog();

    TransSinglePtr transSingle() const { return m_task; }
    VideoInfo videoInfo() const { return m_info; }
    QString logText() const { return m_logText; }
    bool okState() const { return m_okState; }

    // Texts of the lines, for the views that read them.
    QString stateText() const;
    QString sourceLine() const { return m_sourceLine; }
    QString targetLine() const;
    QString nameText() const;
    int percent() const;

    // The line elided to 290 px in the font.
    static QString elideFileText(const QString &text, const QFontMetrics &metrics);
    // "w*h,codec,Nhz,Nkbps,hh:mm:ss,NMB".
    static QString sourceLineOf(const VideoInfo &info);
    // "w*h,codec,Nhz" for the task's parameters over the source.
    static QString targetLineOf(const TransSingle &task, const VideoInfo &info);

signals:
    void deleteDisplay();
    void upDisplay();
    void downDisplay();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setStateLook(const QString &text, const QString &style);
    void applyBackground();

    TransSinglePtr m_task;
    VideoInfo m_info;
    QImage m_thumbnail;
    bool m_selected = false;
    bool m_okState = true;
    QString m_logText;
    QString m_sourceLine;
    ZMenu *m_menu = nullptr;

    QWidget *m_thumbnailWgt = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_srcInfo = nullptr;
    QLabel *m_state = nullptr;
    QFrame *m_progressFrame = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_percent = nullptr;
    QLabel *m_objInfo = nullptr;
    ZUILIB::ZToolButton *m_transAgain = nullptr;
    ZUILIB::ZToolButton *m_filePosi = nullptr;
    ZUILIB::ZToolButton *m_set = nullptr;
};
