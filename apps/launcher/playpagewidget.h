#pragma once

#include <QWidget>

// The page of an open project that the launcher gives the main window. Its first eight slots are
// the rules of the Window and time-line menus, which the title bar calls by name.
class PlayPageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PlayPageWidget(QWidget *parent = nullptr);

public slots:
    virtual bool isWindowMenuItemEnabled(int id);
    virtual bool isWindowMenuItemVisible(int id);
    virtual bool isWindowMenuItemChecked(int id);
    // 521 and 522 fire their keys ("Alt+9", "Ctrl+Alt+M"); true when the id was handled.
    virtual bool onWindowMenuItem(int id);
    virtual bool isTimeLineMenuItemEnabled(int id);
    virtual bool isTimeLineMenuItemVisible(int id);
    virtual bool isTimeLineMenuItemChecked(int id);
    virtual bool onTimeLineMenuItem(int id);
};
