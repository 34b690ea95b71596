#pragma once

#include <QWidget>

#include "base/core/zglobal.h"

class QFrame;
class QLabel;
class QPushButton;
namespace ZUILIB {
class ZToolButton;
}

// The header strip of the frameless main window: logo, menu buttons, tablet panel, the
// unattended mark, the window buttons and, centred over the strip, the global-lock toggle.
// Menus are built by the menu manager from this widget's rules. Main thread only.
class ZV_EXPORT ZCaptionWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZCaptionWidget(QWidget *parent = nullptr);
    ~ZCaptionWidget() override;

    // 0 start page: only File and MultiOnline enabled; 1 or 2: all eight menu buttons; others:
    // nothing changes.
    void setPageType(int page);

    ZUILIB::ZToolButton *lockButton() const { return m_lockButton; }
    // The child widgets by object name ("btnFileMenu", "btnMaxSize", "labelUnattended" ...).
    struct Ui;
    const Ui &ui() const { return *m_ui; }
    // The picture strip of the maximise button.
    QString maxButtonPicture() const { return m_maxPicture; }

signals:
    void windowCloseSignal();
    void windowMaxSizeSignal();
    void windowMiniSizeSignal();
    // The performance button asks for the developer's dock.
    void performanceDockRequested();

public slots:
    void slotOnFileMenu();
    void slotOnEditMenu();
    void slotOnCanvarsMenu();
    void slotOnMultiOnlineMenu();
    void slotOnMediaMenu();
    void slotOnProgramMenu();
    void slotOnWindowMenu();
    void slotOnTimeLineMenu();
    void slotOnSettingMenu();
    void slotOnHelp();
    // Qt::WindowStates of the main window.
    void slotWindowStateChanged(int state);

protected:
    void customEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildTree();
    // Pops up the menu of the kind under the button; window and time line take the play page's rules.
    void popUp(int kind, QWidget *button);
    QPoint popupPoint(QWidget *button) const;
    // The open project's file name without its suffix beside the logo; nothing without a project.
    void showProjectName();

    Ui *m_ui;
    ZUILIB::ZToolButton *m_lockButton = nullptr;
    QString m_maxPicture;
};

struct ZCaptionWidget::Ui
{
    QFrame *frame = nullptr;
    QLabel *label_Icon = nullptr;
    QLabel *label_test = nullptr;
    QFrame *frame_2 = nullptr;
    QLabel *labelProjectName = nullptr; // the open project's name, empty without one
    QPushButton *btnFileMenu = nullptr;
    QPushButton *btnEditMenu = nullptr;
    QPushButton *btnCanvarsMenu = nullptr;
    QPushButton *btnMultiOnlineMenu = nullptr;
    QPushButton *btnMediasMenu = nullptr;
    QPushButton *btnProgramMenu = nullptr;
    QPushButton *btnWindowMenu = nullptr;
    QPushButton *btnTimeLineMenu = nullptr;
    QPushButton *btnSettingMenu = nullptr;
    QPushButton *btnShowPerformence = nullptr;
    QFrame *frame_3 = nullptr;
    QWidget *padControlWidget = nullptr;
    QLabel *labelUnattended = nullptr;
    ZUILIB::ZToolButton *btnHelp = nullptr;
    ZUILIB::ZToolButton *btnMiniSize = nullptr;
    ZUILIB::ZToolButton *btnMaxSize = nullptr;
    ZUILIB::ZToolButton *btnClose = nullptr;
};
