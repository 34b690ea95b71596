#pragma once

#include <QPixmap>
#include <QSplashScreen>

#include "base/core/zglobal.h"
#include "model/stage/imarkscreen.h"

class QFrame;
class QLabel;

// One identification panel: an always-on-top 420 x 300 window that shows the output's number
// and, in detail mode, the version, the equipment name, the address and the number. A click does
// not close it. The marker makes it through the maker installMarkScreen sets. Main thread.
class ZV_EXPORT ZMarkScreen : public QSplashScreen, public IMarkScreen
{
    Q_OBJECT

public:
    explicit ZMarkScreen(QWidget *parent = nullptr);
    ~ZMarkScreen() override;

    // Loads the logo and the number's picture and keeps the number.
    void setNumber(int number) override;
    int number() const override { return m_number; }
    // Shows the detail form (filled) or the painted number.
    void setDetailMode(bool on) override;
    bool detailMode() const override { return m_detail; }
    void showAt(const QRect &geometry) override;
    QLabel *versionLabel() const { return m_version; }
    QLabel *machineLabel() const { return m_machine; }
    QLabel *ipLabel() const { return m_ip; }
    QLabel *indexLabel() const { return m_index; }

    // The version shown on the panels: the application's own.
    static QString productVersion();
    // The panel behind a marker's entry; null for another kind.
    static ZMarkScreen *of(IMarkScreen *mark);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The picture fitted (never enlarged, aspect kept) and centred in the area.
    static QRect fitted(const QSize &picture, const QRect &area);

    QPixmap m_logo;
    QPixmap m_numberImage;
    int m_number = 0;
    bool m_detail = false;
    QFrame *m_detailFrame = nullptr;
    QLabel *m_version = nullptr;
    QLabel *m_machine = nullptr;
    QLabel *m_ip = nullptr;
    QLabel *m_index = nullptr;
};
