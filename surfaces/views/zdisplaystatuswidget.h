#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "base/core/zglobal.h"

class QLabel;
namespace ZUILIB {
class ZToolButton;
}

// One display end as the status item shows it: 0 clock not synchronised, 1 not connected,
// 2 connection normal.
struct st_DisplayEndStru
{
    int state = 1;
    QString text;
};

// The bottom bar's display-end item of a master with an open project: up to four state icons of
// the remote outputs' display machines, then "more" with a pop-up of all of them. It reads the
// network and the monitor list and sends nothing. Main thread only.
class ZV_EXPORT ZDisplayStatusWidget : public QWidget
{
    Q_OBJECT

public:
    struct Ui
    {
        QLabel *label = nullptr;
        QLabel *label_1st = nullptr;
        QLabel *label_2rd = nullptr;
        QLabel *label_3th = nullptr;
        QLabel *label_4th = nullptr;
        ZUILIB::ZToolButton *btn_more = nullptr;
    };

    explicit ZDisplayStatusWidget(QWidget *parent = nullptr);
    ~ZDisplayStatusWidget() override;

    // Rebuilds the entries and the icons.
    void refresh();
    // Closes an open pop-up; with show, builds and shows it anew above the caption.
    void showDisplayList(bool show);

    const Ui &ui() const { return *m_ui; }
    const QList<st_DisplayEndStru> &entries() const { return m_entries; }
    const QStringList &syncedNames() const { return m_syncedNames; }
    QWidget *popup() const { return m_popup; }
    // Pictures and state texts by state code.
    static QString statePicture(int state);
    static QString stateText(int state);
    // Whether a connection name belongs to the display end of the address: equal, or the
    // address followed by ":".
    static bool matchesAddress(const QString &connectionName, const QString &address);

protected:
    void customEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    QList<QLabel *> pictureLabels() const;

    Ui *m_ui;
    QList<st_DisplayEndStru> m_entries;
    QStringList m_syncedNames;
    bool m_projectOpen = false;
    QPointer<QWidget> m_popup;
    std::function<void(bool)> m_showPopup;
};
