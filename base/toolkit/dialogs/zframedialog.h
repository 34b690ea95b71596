#pragma once

#include <QAbstractNativeEventFilter>
#include <QAbstractButton>
#include <QMargins>
#include <QPointer>
#include <QMap>
#include <QWidget>
#include <functional>

#include "base/core/zglobal.h"
#include "base/core/zstatemachine.h"

class QFrame;
class QHBoxLayout;
class QLabel;
class QValidator;
class QVBoxLayout;
class ZDialogContentBase;
namespace ZUILIB {
class ZToolButton;
}

// The frame every dialog runs in: own title bar, a body holding the content, an optional
// "不再提醒" check box and a row of standard buttons. exec runs it modally inside a frameless,
// translucent wrapper QDialog whose margin carries the shadow; the frame moves, resizes and
// maximises that wrapper itself. GUI thread only.
class ZV_EXPORT ZFrameDialog : public QWidget, public QAbstractNativeEventFilter, public StateMachine
{
    Q_OBJECT

public:
    enum StandardButton {
        NoButton = 0,
        Ok = 0x400,
        Save = 0x800,
        SaveAll = 0x1000,
        Yes = 0x4000,
        YesToAll = 0x8000,
        No = 0x10000,
        NoToAll = 0x20000,
        Abort = 0x40000,
        Retry = 0x80000,
        Ignore = 0x100000,
        Close = 0x200000,
        Cancel = 0x400000,
        Discard = 0x800000,
        Help = 0x1000000,
        Apply = 0x2000000,
        Reset = 0x4000000,
    };
    Q_DECLARE_FLAGS(StandardButtons, StandardButton)
    Q_FLAG(StandardButtons)

    enum ButtonRole {
        ApplyRole = 0,
        ResetRole = 1,
        YesRole = 2,
        AcceptRole = 3,
        DestructiveRole = 4,
        NoRole = 5,
        RejectRole = 6,
        HelpRole = 7,
    };

    enum ResizeFlag { ResizeLeft = 1, ResizeRight = 2, ResizeTop = 4, ResizeBottom = 8 };
    Q_DECLARE_FLAGS(ResizeFlags, ResizeFlag)

    struct StandardButtonProperty
    {
        ButtonRole role;
        QString text;
    };

    using Guardian = std::function<bool(QAbstractButton *)>;
    using StandardGuardian = std::function<bool(StandardButton)>;
    using ButtonPlacer = std::function<void(QWidget *row, const QList<QAbstractButton *> &buttons)>;

    // The bare frame.
    explicit ZFrameDialog(QWidget *parent = nullptr);
    // A content dialog: Ok (when present) is the default button; the content's hooks guard the
    // buttons; resizable makes all four edges draggable, otherwise none.
    ZFrameDialog(const QString &title, ZDialogContentBase *content, StandardButtons buttons,
                 QWidget *parent = nullptr, bool resizable = false);
    // A frame around any widget; margins are the body margins. No guardian.
    ZFrameDialog(const QString &title, QWidget *central, QWidget *parent, StandardButtons buttons,
                 StandardButton defaultButton, ResizeFlags resizeFlags, bool maxButton, const QMargins &margins);
    ~ZFrameDialog() override;

    // The process-wide button table (role and translated text per value), ascending value.
    static const QMap<StandardButton, StandardButtonProperty> &standardButtonTable();
    static ButtonRole buttonRole(QAbstractButton *button);
    static StandardButton standardButton(QAbstractButton *button);

    // The button of a value, made on first use (not added to the row); null for NoButton.
    QAbstractButton *button(StandardButton which);
    // button() of every table value in mask, in table order; the row is unchanged.
    QList<QAbstractButton *> buttons(StandardButtons mask);
    QList<QAbstractButton *> addButtons(StandardButtons mask);
    QAbstractButton *addButton(StandardButton which);
    // A caller-made button joins the row (standard button 0).
    void addButton(QAbstractButton *button, ButtonRole role);
    // Shows the row's buttons whose value is in mask, hides the others (caller-made ones too).
    void updateButtonMask(StandardButtons mask);
    // Null picks the first button of the row.
    void setDefaultButton(QAbstractButton *button);
    void setDefaultButton(StandardButton which);
    QAbstractButton *defaultButtonValue() const { return defaultButton.data(); }
    const QList<QAbstractButton *> &buttonRow() const { return buttonList; }
    // A true answer of the guardian keeps the dialog open.
    void setGuardian(const Guardian &guard);
    void setStandardGuardian(const StandardGuardian &guard);
    void setButtonPlacer(const ButtonPlacer &place);

    // Runs the frame modally in the wrapper; the StandardButton that ended it, or 1 after accept().
    int exec(QWidget *parent = nullptr, bool noShadow = false);
    // Whether translucent windows show as such (on X11: a compositing manager runs). Without it the
    // shadow's clear pixels would show black, so dialogs go without. Main thread.
    static bool translucencyShown();
    // Shows the frame as a frameless window of its own, not modal.
    void show();
    void showFullScreen();
    // setParam / getParam of a ZDialogContentBase content; nothing for other contents.
    void initDialog(void *param);
    void getResult(void *result);

    // A label, the input widget and Ok | Cancel; refuse answering true keeps the dialog open.
    // The input widget is handed back without a parent. Answers the button that ended it.
    static int getInputValue(QWidget *parent, const QString &title, const QString &label, QWidget *input,
                             const std::function<bool(QWidget *)> &refuse = {});
    // Same with a refuse check that takes no argument.
    static int getInputValue(QWidget *parent, const QString &title, const QString &label, QWidget *input,
                             const std::function<bool()> &refuse);
    // A line edit; its text after Ok, else empty.
    static QString getText(QWidget *parent, const QString &title, const QString &label, const QString &text,
                           const std::function<bool(const QString &)> &refuse = {}, QValidator *validator = nullptr);

    void setCentralWidget(QWidget *widget, bool fixedSize);
    QWidget *centralWidgetValue() const { return centralWidget; }
    // Body margins.
    void setMargin(int left, int top, int right, int bottom);
    // The frame's own margins, the border.
    void setFrameMargin(int left, int top, int right, int bottom);
    void setHeaderVisible(bool visible);
    void setTitleStyle(const QString &styleSheet);
    void setNeverNotifyVisible();
    bool getNeverNotifyResult() const;

    // Drag, resize, maximise and shadow.
    void setShadowWidth(int width);
    int shadowWidthValue() const { return shadowWidth; }
    void setResizeFlags(ResizeFlags flags);
    ResizeFlags resizeFlagsValue() const { return resizeFlags; }
    void setMaxEnable();
    bool isMaximized() const;
    QRect normalGeometry() const;
    void setNormalGeomerty(const QRect &geometry);
    bool nativeActiveValue() const { return nativeActive; }
    // Whether the wrapper's shadow uses the highlighted pictures now.
    bool shadowHighlighted() const;

    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override;

public slots:
    void accept();
    void reject();
    void done(int result);

protected slots:
    void slot_button_clicked();
    void on_max_toggled(bool checked);
    void on_windowTitleChanged(const QString &title);

protected:
    void initStateMachine();
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    struct Ui
    {
        QVBoxLayout *layout = nullptr;
        QFrame *header = nullptr;
        QLabel *label = nullptr;
        ZUILIB::ZToolButton *max = nullptr;
        ZUILIB::ZToolButton *close = nullptr;
        QFrame *centralFrame = nullptr;
        QHBoxLayout *centralLayout = nullptr;
        QFrame *notifyFrame = nullptr;
        ZUILIB::ZToolButton *neverNotify = nullptr;
        QFrame *buttonGroup = nullptr;
    };
    Ui *ui;

private:
    void build();
    void placeButtons();
    int resultOf(int result) const;
    int finishedResult(int result) const;
    int buttonRowHeight() const;
    // The window that moves and resizes: the wrapper, or the frame when it is a window itself.
    QWidget *movingWindow();
    void hitTest(const QPoint &pos);
    void resizeTo(const QPoint &global, int edges);
    void moveTo(QSharedPointer<State> header, const QPoint &global);
    void paintShadow(QWidget *wrapper);
    void setEdgeCursor(int edges);

    QPointer<QAbstractButton> defaultButton;
    QList<QAbstractButton *> buttonList;
    Guardian guardian;
    ButtonPlacer placer;
    QMap<StandardButton, QAbstractButton *> buttonMap;
    ResizeFlags resizeFlags = ResizeFlags(ResizeRight | ResizeBottom);
    bool nativeActive = true;
    QWidget *centralWidget = nullptr;
    bool fixedSize = false;
    int shadowWidth = 18;
    QRect restoreGeometry;
    StateFactory trackingStateFactory;
    StateFactory idleStateFactory;
    StateFactory edgeStateFactory;
    StateFactory headerStateFactory;
    bool mousePressed = false;
    QWidget *watchedWrapper = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ZFrameDialog::StandardButtons)
Q_DECLARE_OPERATORS_FOR_FLAGS(ZFrameDialog::ResizeFlags)
