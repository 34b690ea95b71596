#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include "base/core/zglobal.h"

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
namespace ZUILIB {
class ZToolButton;
}

// The bottom bar's host item: this host's name and address, the peers of its role, one icon per
// configured slave host (connected, clock synchronised) and the stream-push state. It only reads
// the network and the push-stream manager. Main thread only.
class ZV_EXPORT ZHostCustomStatusWidget : public QWidget
{
    Q_OBJECT

public:
    struct Ui
    {
        QFrame *frame_cloud = nullptr;
        QLabel *label_cloudPlatform = nullptr;
        QFrame *frame_pushStream = nullptr;
        QLabel *label_pushState = nullptr;
        QFrame *frame_backup = nullptr;
        QPushButton *pushButton_hostBackup = nullptr;
        QLabel *label_backupInfo = nullptr;
        QFrame *frame_host = nullptr;
        ZUILIB::ZToolButton *pushButton_host = nullptr;
        QHBoxLayout *horizontalLayout_customList = nullptr;
        QFrame *frame_custom = nullptr;
        QLabel *label_custom = nullptr;
        QPushButton *pushButton_custom = nullptr;
        QFrame *frame_setting = nullptr;
        ZUILIB::ZToolButton *pushButton_setting = nullptr;
        QLabel *label_masterInfo = nullptr;
    };

    explicit ZHostCustomStatusWidget(QWidget *parent = nullptr);
    ~ZHostCustomStatusWidget() override;

    const Ui &ui() const { return *m_ui; }
    const QList<QLabel *> &slaveIcons() const { return m_slaveIcons; }
    const QStringList &syncedHosts() const { return m_syncedHosts; }
    // The picture name of a slave icon ("icon_cong_nor.png" ...) for its state.
    static QString slaveIconName(bool connected, bool synchronised);
    // Whether one of the bar's frames holds a shown text, picture or button; the others draw no box.
    static bool showsSomething(const QFrame *box);

    void initView();
    void refreshSlaveIcons();
    void refreshRoleView();
    void refreshPushState();

public slots:
    // Post 2403 (slave management) and 2402 (connection settings).
    void onCustomManagePushButtonClicked();
    void onSettingConnectClicked();

protected:
    void customEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void forgetSynced(const QString &name);

    Ui *m_ui;
    QList<QLabel *> m_slaveIcons;
    QStringList m_syncedHosts;
};
