#pragma once

#include <QObject>
#include <QPointer>

#include "surfaces/kiosk/zmediaclickplaypage.h"

// The display variant's kiosk: one hidden full-screen page, shown by the library's messages (or at
// start when "AioDemandWindowAutoShow" is on), its settings read afresh before each showing; the
// manager's way out of it opens the settings dialog, after which the page reads them again.
// Main thread.
class ZLauncherKiosk : public QObject
{
    Q_OBJECT

public:
    ZLauncherKiosk();
    ~ZLauncherKiosk() override;

    // Whether the running variant has a kiosk ("ExeName" "Display").
    static bool wanted();
    ZMediaClickPlayPage *page() const { return m_page; }
    // Runs the settings dialog in a display frame; its result.
    int runSettings();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void customEvent(QEvent *event) override;

private:
    QPointer<ZMediaClickPlayPage> m_page;
    // The page as the filter compares it (no cast while the page is being destroyed)
    QObject *m_watched = nullptr;
};
