#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

#include "base/common/inspect/qspyprotocol.h"
#include "base/core/zglobal.h"

class QLocalSocket;
class QTimer;
class QWidget;

// The client side of the UI inspection protocol: an inspected program creates one; in capture mode
// it reports the widget under the pointer to the overlay.
class ZV_EXPORT QSpy : public QObject
{
    Q_OBJECT

public:
    explicit QSpy(QObject *parent = nullptr);
    ~QSpy() override;

    bool isConnected() const { return m_connected; }
    bool isCapturing() const { return m_capturing; }
    QList<QWidget *> watchedWidgets() const;
    void setRetryInterval(int ms);
    // Stops reconnecting after the server goes away.
    void stop();

    // Sends one report for a widget (none when null).
    void reportWidget(QWidget *widget);

public slots:
    void onConnected();
    void onDisconnected();
    void onReadyRead();
    void onLastWidgetDestroyed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tryConnect();
    void startCapture();
    void stopCapture();

    QLocalSocket *m_socket = nullptr;
    QTimer *m_retry = nullptr;
    bool m_connected = false;
    bool m_capturing = false;
    bool m_stopped = false;
    QList<QPointer<QWidget>> m_watched;
    QPointer<QWidget> m_lastWidget;
    QByteArray m_buffer;
};
