#pragma once

#include <QWidget>

// Custom's one widget: built hidden far outside every screen, and the process ends with 0 while it
// is being built.
class Change : public QWidget
{
    Q_OBJECT

public:
    explicit Change(QWidget *parent = nullptr);
    // The form without the end of the process (for the tests).
    static void buildForm(QWidget *widget);
};
