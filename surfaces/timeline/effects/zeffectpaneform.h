#pragma once

#include "base/core/zglobal.h"

class QLabel;
class QObject;
class QWidget;
namespace ZUILIB {
class ZToolButton;
}

// The name-column row of an effect row ("ZEffectPane"): indent, fold button, attribute name,
// current value and settings button, 25 px high. Built on a given widget. Main thread.
struct ZV_EXPORT ZEffectPaneForm
{
    QWidget *topPane = nullptr;
    QLabel *indent = nullptr;
    ZUILIB::ZToolButton *extend = nullptr;
    QLabel *name = nullptr;
    QLabel *value = nullptr;
    ZUILIB::ZToolButton *setting = nullptr;

    // Builds the row on the widget and connects the owner's slots by name.
    void setupUi(QWidget *form, QObject *owner);
};
