#pragma once

#include <QWidget>

#include "zglobal.h"

// Content of a frame dialog: a plain widget that the frame hosts.
class ZV_EXPORT ZDialogContentBase : public QWidget
{
    Q_OBJECT

public:
    explicit ZDialogContentBase(QWidget *parent = nullptr);
    ~ZDialogContentBase() override;
};
