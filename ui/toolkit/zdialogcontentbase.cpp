#include "zdialogcontentbase.h"

ZDialogContentBase::ZDialogContentBase(QWidget *parent)
    : QWidget(parent)
{
}

ZDialogContentBase::~ZDialogContentBase() = default;
