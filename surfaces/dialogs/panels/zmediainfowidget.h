#pragma once

#include <QPixmap>
#include <QWidget>

#include "model/show/st_programfileinfostru.h"
#include "base/core/zglobal.h"

class QLabel;
namespace ZUILIB {
class ZToolButton;
}

// The look of one file of a pre-plan: thumbnail, name, end-mode button, continue toggle and play
// time. It shows what it is given; the owning entry turns clicks into commands. GUI thread.
class ZV_EXPORT ZMediaInfoWidget : public QWidget
{
    Q_OBJECT

public:
    ZMediaInfoWidget(const st_ProgramFileInfoStru &record, QWidget *parent = nullptr);

    // Fitted into 48 x 28 keeping the ratio; an empty picture shows the default screen picture.
    void setThumbnail(const QPixmap &picture);
    // The name cut to 15 GB18030 bytes (whole characters) plus "..." when longer; the whole
    // name as tool tip.
    void setName(const QString &text, const QString &colour);
    void setPlayTime(const QString &text, const QString &colour);
    // The end-mode button's tool tip, icon and text for the mode and the record's play mode.
    void setEndMode(int endMode);
    void setContinue(bool on);

    // The text of a name cut to a number of GB18030 bytes, on a character boundary.
    static QString cutBytes(const QString &text, int bytes);

    QLabel *nameLabel() const { return m_name; }
    QLabel *playTimeLabel() const { return m_playTime; }
    QLabel *thumbnailLabel() const { return m_thumbnail; }
    ZUILIB::ZToolButton *endModeButton() const { return m_endMode; }
    ZUILIB::ZToolButton *continueButton() const { return m_continue; }

signals:
    void btnEndModeGroupClicked();
    void btnContinueClicked(bool checked);

public slots:
    void onBtnEndModeGroupClicked();
    void onBtnContinueClicked();

private:
    st_ProgramFileInfoStru m_record;
    QPixmap m_picture;
    QLabel *m_thumbnail = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_playTime = nullptr;
    ZUILIB::ZToolButton *m_endMode = nullptr;
    ZUILIB::ZToolButton *m_continue = nullptr;
};
