#pragma once

#include <QButtonGroup>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

// Widget makers the central-control editor pages build their forms with. Main thread.
namespace CentralControl::form {

inline const char *const AddIcon = ":/centralctrl/Resources/centerControl/icon_add.png";
inline const char *const IpPattern = "^((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)$";
inline const char *const IdPattern = "[0-9a-zA-Z-\\_]*";

inline QStringList baudRates()
{
    return {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};
}

template <class T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

inline QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    return named(new QLabel(text, parent), name);
}

// A 72 x 22 push button with the plus picture, never a default button.
inline QPushButton *addButton(QWidget *parent, const char *name, const QString &text)
{
    auto *button = named(new QPushButton(QIcon(QLatin1String(AddIcon)), text, parent), name);
    button->setFixedSize(72, 22);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// A checkable library button with the radio look, in the group.
inline ZUILIB::ZToolButton *radio(QWidget *parent, const char *name, const QString &text, QButtonGroup *group,
                                  int width = 70)
{
    auto *button = named(new ZUILIB::ZToolButton(parent), name);
    button->setText(text);
    button->setCheckable(true);
    button->setFixedSize(width, 22);
    ZUILIB::setRadioStyle(button);
    group->addButton(button);
    return button;
}

} // namespace CentralControl::form
