#pragma once

#include <QCoreApplication>
#include <QString>

#include "surfaces/views/zprogrameditwidget.h"

class QButtonGroup;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;
class ZPushButton;

// Builds the area's form: the head bar, the stacked render area with its black-out page and the
// foot bar, and wires their controls to the area. It owns the form's controls; the area and the
// other parts show state on them through its members.
class ZProgramEditBars
{
    Q_DECLARE_TR_FUNCTIONS(ZProgramEditWidget)

public:
    explicit ZProgramEditBars(ZProgramEditWidget *widget) : m_w(widget) {}

    void build();
    void setup();
    // The pictures are four-frame strips; the icon shows one frame at most the button's size.
    static void setPicture(QPushButton *button, const QString &normal, const QString &checked = QString());

    QWidget *form() const { return m_form; }
    // Deletes the form with every control and view on it.
    void deleteForm();

    // The stacked render area: a view per stage and the black-out page.
    void addPage(QWidget *view);
    void removePage(QWidget *view);
    void showPage(QWidget *view);
    void showBlackPage();
    bool isBlackShown() const;
    bool isPageShown(QWidget *view) const;

    // The play buttons show the state (0 play, 1 pause, 2 stop, else none), without signals.
    void showPlayState(int state);
    // Keep-progress output in pre-edit mode; volume, mute and black-out in real mode.
    void showWorkModeControls(bool real);
    // The slider takes the "Volume" setting, without signals.
    void showConfiguredVolume();
    void showMuted(bool muted);
    void showBlackOut(bool on);
    // The mode buttons take the mode without signals; chooseWorkMode checks one as a click would.
    void showWorkMode(bool real);
    void chooseWorkMode(bool real);
    bool isRealModeButton(const QAbstractButton *button) const;
    bool isRealModeChecked() const;
    void showZetaMode(bool zeta);
    void setPreEditMarkerVisible(bool visible);
    // The pre-edit button's "hasFile" look, repainted.
    void markPreEditButton(bool hasFile);
    // The screen editor and black-out buttons, the foot bar and the keep-progress button.
    void setControlsEnabled(bool enabled);
    // Header mode: the screen editor and black-out buttons move to the foot bar, the head bar hides.
    void moveHeadButtonsToFoot();
    void setTimeCodeVisible(bool visible);
    void setTimeCodeText(const QString &text);
    // The push-stream button's text between start and stop.
    void togglePushStreamText();
    // The main-ZV key of slot 0, 1 or 2.
    QPushButton *kvButton(int slot) const { return m_kv[slot]; }

private:
    ZProgramEditWidget *m_w;

    QWidget *m_form = nullptr;
    QFrame *m_head = nullptr;
    QFrame *m_foot = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_blackPage = nullptr;
    QPushButton *m_btnMonitorEdit = nullptr;
    QPushButton *m_btnLyra = nullptr;
    QPushButton *m_btnZeta = nullptr;
    QButtonGroup *m_lyraZetaGroup = nullptr;
    QPushButton *m_realMode = nullptr;
    QPushButton *m_preMode = nullptr;
    // The pre-edit button's marker (something stands on the pre-edit stage).
    QLabel *m_preEditMarker = nullptr;
    QButtonGroup *m_modeGroup = nullptr;
    QPushButton *m_kv[3] = {nullptr, nullptr, nullptr};
    QPushButton *m_btnKeepProgress = nullptr;
    QPushButton *m_btnBlack = nullptr;
    QPushButton *m_btnMonitorList = nullptr;
    ZPushButton *m_btnProgListVisible = nullptr;
    QLabel *m_lblProgName = nullptr;
    QPushButton *m_btnPause = nullptr;
    QPushButton *m_btnPlay = nullptr;
    QPushButton *m_btnStop = nullptr;
    QButtonGroup *m_playGroup = nullptr;
    QPushButton *m_btnVolume = nullptr;
    QSlider *m_volume = nullptr;
    QPushButton *m_btnUpload = nullptr;
    QPushButton *m_btnPushStream = nullptr;
    QPushButton *m_btnPreplanMode = nullptr;
    QLabel *m_tcHead = nullptr;
    QLabel *m_tcString = nullptr;
};
