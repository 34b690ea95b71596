#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSystemTrayIcon>
#include <QVariant>
#include <QWidget>

class QComboBox;
class QDesktopWidget;
class QFrame;
class QLabel;
class QMenu;
class QTranslator;
class SendThread;
namespace ZUILIB {
class ZToolButton;
}

// The per-user settings Streamcast reads (the program writes none).
class ZRegistry : public QObject
{
    Q_OBJECT

public:
    // The key's value, or the default when it is absent.
    static QVariant value(const QString &key, const QVariant &defaultValue = QVariant());
};

// Streamcast's one window: the screen to publish, start and stop, the send rate; a tray icon with
// its menu keeps the program reachable while the window is hidden. Frameless, dragged by hand.
class Streamcast : public QWidget
{
    Q_OBJECT

public:
    explicit Streamcast(QWidget *parent = nullptr);
    ~Streamcast() override;

    // The translation file for a language value ("zh_cn", "en", "ru"; empty for others).
    static QString translationFile(const QString &language);

    QFrame *frame = nullptr;
    QComboBox *screenCmb = nullptr;
    QComboBox *audioCmb = nullptr;
    QLabel *audioLabel = nullptr;
    QLabel *fpsLable = nullptr;
    ZUILIB::ZToolButton *closeButton = nullptr;
    ZUILIB::ZToolButton *sendButton = nullptr;
    QSystemTrayIcon *trayIcon = nullptr;
    QMenu *trayMenu = nullptr;
    SendThread *sendThread = nullptr;

    const QList<QRect> &screenRegions() const { return regions; }
    QRect currentRegion() const { return current; }
    bool isSending() const { return sending; }

public slots:
    void OnSendBtn();
    void ShowCurFPS(float fps);
    void OnCloseBtn();
    void OnActionExit();
    void OnSystemActive(QSystemTrayIcon::ActivationReason reason);
    void OnScreenChange(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void loadTranslation();
    void buildForm();
    void createTrayMenu();
    void refreshScreens();
    void setSendLook(bool sendingNow);

    QTranslator *translator = nullptr;
    QPoint dragOffset;
    bool dragging = false;
    QList<QRect> regions;
    QRect current;
    bool sending = false;
};
