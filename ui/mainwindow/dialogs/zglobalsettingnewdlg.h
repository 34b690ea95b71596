#pragma once

#include "zdialogcontentbase.h"
#include "zglobal.h"

class QListWidget;
class QStackedWidget;
class ZGlobalConnectSetting;

// The system settings: a list of pages at the left, the page at the right. Only the connection
// page is built yet; the other rows show that their page is not there. GUI thread only.
class ZV_EXPORT ZGlobalSettingNewDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    ZGlobalSettingNewDlg();

    // Makes the row of the page current (0 general ... 2 connection ... 9 OSC).
    void setCurPage(int page);
    int curPage() const;
    // result: the caller's QVariantMap, filled with the changed settings of the built pages.
    void getParam(void *result) override;
    QListWidget *pageList() const { return m_list; }
    ZGlobalConnectSetting *connectPage() const { return m_connect; }

public slots:
    void onSelectPageChanged();

private:
    QListWidget *m_list;
    QStackedWidget *m_stack;
    ZGlobalConnectSetting *m_connect;
};
