#pragma once

#include <QVector>
#include <QStringList>

#include "model/media/st_ndiconnectdatastru.h"
#include "base/toolkit/dialogs/zdialogcontentbase.h"

class ConnectThread;
class QLabel;
class QLineEdit;
class QMovie;
class QTableWidget;

// Dialog content picking one NDI source found on the network and naming the media item that
// shows it. The search runs on the body's own finder thread while the dialog is open. The result
// record is an st_NDIConnectDataStru.
class ZV_EXPORT StreamcastDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit StreamcastDlg(QWidget *parent = nullptr);
    ~StreamcastDlg() override;
    // st_NDIConnectDataStru out: the name (or "NDI网络屏幕"), and the selected row's address and
    // full NDI name; without a selection those two stay as the caller set them.
    void getParam(void *result) override;
    QLineEdit *displayNameEdit() const { return m_name; }
    QTableWidget *sourceTable() const { return m_table; }
    // The text a source's NDI name shows: the part inside its parentheses, or the whole name.
    static QString shownName(const QString &ndiName);

public slots:
    // Rebuilds the table from the finder thread's current list.
    void ShowConnect();

private:
    QLineEdit *m_name = nullptr;
    QLabel *m_spinner = nullptr;
    QMovie *m_movie = nullptr;
    QTableWidget *m_table = nullptr;
    ConnectThread *m_finder = nullptr;
    QVector<QStringList> m_sources;
};
