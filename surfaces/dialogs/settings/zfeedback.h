#pragma once

#include "base/toolkit/dialogs/zdialogcontentbase.h"

class QLabel;
class QPushButton;

// The Help menu's "问题反馈": where to report problems and the button that shows the folder of
// crash dumps and logs. GUI thread only.
class ZV_EXPORT ZFeedback : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZFeedback(QWidget *parent = nullptr);

    QLabel *addressLabel() const { return m_address; }
    QPushButton *dumpButton() const { return m_dump; }

public slots:
    // Opens the crash-dump folder in the file browser; nothing is reported when it is missing.
    void openDumpDir();

private:
    QLabel *m_address = nullptr;
    QPushButton *m_dump = nullptr;
};
