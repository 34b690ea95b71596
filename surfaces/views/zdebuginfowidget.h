#pragma once

#include <QWidget>
#include <functional>

#include "base/core/zglobal.h"

class QLabel;
class QTextEdit;
class QTimer;

// A read-only text window that shows what its data function returns, refreshed every 500 ms
// while refreshing. Main thread.
class ZV_EXPORT ZDebugInfoWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZDebugInfoWidget(QWidget *parent = nullptr);
    ~ZDebugInfoWidget() override;

    void setTitle(const QString &title);
    // Stops the refresh, then replaces the function.
    void setDataFunction(const std::function<QString()> &function);
    // Shows the window and refreshes every 500 ms.
    void startRefresh();
    // Hides the window and stops the refresh.
    void stopRefresh();
    bool isRefreshing() const;
    QString text() const;
    QString title() const;

public slots:
    // Puts the function's text in place; a throwing function leaves the text as it was.
    void getData();

private:
    QLabel *m_title = nullptr;
    QTextEdit *m_text = nullptr;
    QTimer *m_timer = nullptr;
    std::function<QString()> m_function;
};
