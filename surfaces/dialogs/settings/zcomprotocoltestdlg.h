#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>

#include "drivers/devices/zcontroldev.h"
#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "base/core/zglobal.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDial;
class QFrame;
class QScrollArea;
class QSlider;
class QSpinBox;

// A control device of the protocol test: no port, no peer. Frames handed to its receive path run
// through its console protocol in-process; what the protocol writes back is kept, not sent.
class ZV_EXPORT ZLocalControlDev : public ZControlDev
{
    Q_OBJECT

public:
    ZLocalControlDev(int kind, QObject *parent = nullptr);

    bool open() override { return true; }
    bool close() override { return true; }
    // Keeps the bytes as the last reply; always taken.
    bool write(const char *data, qint64 length, const QByteArray &peer = QByteArray()) override;
    void setHeartbeat(bool) override {}
    QString portText() const override;
    // The bytes the protocol wrote last; empty before any reply.
    QByteArray lastWritten() const;
    int writeCount() const;

private:
    mutable QMutex m_writtenMutex;
    QByteArray m_lastWritten;
    int m_writeCount = 0;
};

// The console protocol test panel of the developer tool: each button builds the frame a console
// of the chosen model sends for one command and hands it to the receive path of one of the
// panel's two devices ("串口" or "网口"), so the program runs it as if a console had sent it. A
// row below drives the text commands of the network protocol. GUI thread only.
class ZV_EXPORT ZComProtocolTestDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZComProtocolTestDlg(QWidget *parent = nullptr);
    ~ZComProtocolTestDlg() override;

    // The first value is the command number, the others the payload; counts every call, sends
    // only a command of the header table.
    void sendCommand(const QList<int> &values);
    // The frame of a command (header, payload low bytes, checksum, CR LF); empty for an unknown
    // command number.
    static QByteArray buildFrame(const QList<int> &values);
    // Command number -> the bytes that open its frame.
    static const QMap<int, QByteArray> &headerTable();

    int sentCount() const { return m_sentCount; }
    // The frame handed over last; empty before any.
    QByteArray lastFrame() const { return m_lastFrame; }
    ZLocalControlDev *serialDevice() const { return m_serial; }
    ZLocalControlDev *networkDevice() const { return m_network; }

private:
    void buildControls();
    void connectControls();
    // Disables the command rows until "发送配置" is pressed again.
    void lockCommands();
    void sendConfiguration();
    void sendDial(int dial, int value);
    void runText(const QStringList &commands);
    int effectBits() const;
    QAbstractButton *commandButton(const char *name, const QString &text);

    ZLocalControlDev *m_serial = nullptr;
    ZLocalControlDev *m_network = nullptr;
    int m_sentCount = 0;
    QByteArray m_lastFrame;
    QComboBox *m_model = nullptr;
    QComboBox *m_connection = nullptr;
    QScrollArea *m_scroll = nullptr;
    QComboBox *m_mode = nullptr;
    QSpinBox *m_group = nullptr;
    QSpinBox *m_index = nullptr;
    QSpinBox *m_project = nullptr;
    QComboBox *m_effects = nullptr;
    QSlider *m_slider = nullptr;
    QFrame *m_lyraRow = nullptr;
    QFrame *m_vegaRow = nullptr;
    QList<QCheckBox *> m_bits;
    QDial *m_dials[2] = {nullptr, nullptr};
    QSpinBox *m_cue = nullptr;
    QWidget *m_commands = nullptr;
};
