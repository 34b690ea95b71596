#pragma once

#include <QWidget>

#include "base/core/zglobal.h"

class QLabel;
namespace ZUILIB {
class ZToolButton;
}

// The title bar's tablet panel: the remote device that logged in last (message 1012, its id
// text) and a "断开连接" button that drops it (message 1013 with 1); closing the project
// (message 1159) drops it as well. Main thread.
class ZV_EXPORT ZIPadConnectWidget : public QWidget
{
    Q_OBJECT

public:
    // The longest identifier shown; a longer one is cut.
    static constexpr int MaxIdLength = 64;

    explicit ZIPadConnectWidget(QWidget *parent = nullptr);
    ~ZIPadConnectWidget() override;

    // The id shown ("0" before any log-in), escaped and cut as on the label.
    QString clientId() const { return m_clientId; }
    QLabel *label() const { return m_label; }
    ZUILIB::ZToolButton *disconnectButton() const { return m_disconnect; }
    // The label's rich text for an identifier: escaped, at most MaxIdLength characters.
    static QString labelText(const QString &id);

public slots:
    // Asks the remote control to drop the tablet (message 1013 with 1, queued).
    void onDisconnect();

protected:
    void customEvent(QEvent *event) override;

private:
    void showId(const QString &id);

    QString m_clientId;
    QLabel *m_label = nullptr;
    ZUILIB::ZToolButton *m_disconnect = nullptr;
};
