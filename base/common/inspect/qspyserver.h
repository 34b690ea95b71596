#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QWidget>

#include "base/common/inspect/qspyprotocol.h"
#include "base/core/zglobal.h"

class QLocalServer;
class QLocalSocket;
class QSpyButton;
class ZMenu;

// A transparent, always-on-top overlay over the whole desktop. Inspected programs connect to it
// over a per-user local socket; in capture mode each reports the widget under its pointer and the
// overlay outlines it.
class ZV_EXPORT QSpyServer : public QWidget
{
    Q_OBJECT

public:
    explicit QSpyServer(QWidget *parent = nullptr);
    ~QSpyServer() override;

    bool isCapturing() const { return m_capture; }
    bool isListening() const;
    QList<QLocalSocket *> clients() const { return m_clients; }
    QSpyButton *button() const { return m_button; }
    ZMenu *menu() const { return m_menu; }
    const QSpyProtocol::Capture &lastCapture() const { return m_last; }
    // Strings read from all clients since the process started.
    static int reportCount();

public slots:
    void onNewConnection();
    void onDisconneted();
    void onReadyRead();
    void onButtonClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void listen();
    void readReports(QLocalSocket *socket);
    void dropClient(QLocalSocket *socket);

    bool m_capture = false;
    QList<QLocalSocket *> m_clients;
    QSpyButton *m_button = nullptr;
    QLocalServer *m_server = nullptr;
    QSpyProtocol::Capture m_last;
    ZMenu *m_menu = nullptr;
    QHash<QLocalSocket *, QByteArray> m_buffers;
};
