#pragma once

#include <QWidget>

#include "zglobal.h"

class QLabel;
class QPushButton;

// The title bar's tablet panel: the remote-control client that logged in last (message 1012, its
// id text) and a "断开连接" button that drops it (message 1013 with 1). Main thread.
class ZV_EXPORT ZIPadConnectWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZIPadConnectWidget(QWidget *parent = nullptr);
    ~ZIPadConnectWidget() override;

    // The id of the client shown; empty before any log-in.
    QString clientId() const { return m_clientId; }
    QPushButton *disconnectButton() const { return m_disconnect; }

protected:
    void customEvent(QEvent *event) override;

private:
    QString m_clientId;
    QLabel *m_client = nullptr;
    QPushButton *m_disconnect = nullptr;
};
