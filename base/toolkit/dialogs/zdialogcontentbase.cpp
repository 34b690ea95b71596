#include "base/toolkit/dialogs/zdialogcontentbase.h"

ZDialogContentBase::ZDialogContentBase(QWidget *parent)
    : QWidget(parent)
{
}

ZDialogContentBase::~ZDialogContentBase() = default;

void ZDialogContentBase::getFixedSize(int &width, int &height)
{
    width = this->width();
    height = this->height();
}

void ZDialogContentBase::setParam(void *) {}

void ZDialogContentBase::getParam(void *) {}

void ZDialogContentBase::onCancel() {}

void ZDialogContentBase::onApply() {}

bool ZDialogContentBase::onOk()
{
    return true;
}

void ZDialogContentBase::onClose() {}

ZFrameDialog *ZDialogContentBase::frameDialog() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *frame = qobject_cast<ZFrameDialog *>(w))
            return frame;
    }
    return nullptr;
}

void ZDialogContentBase::done(int result)
{
    if (ZFrameDialog *frame = frameDialog())
        frame->done(result);
}

void ZDialogContentBase::updateButtonMask(ZFrameDialog::StandardButtons mask)
{
    if (ZFrameDialog *frame = frameDialog())
        frame->updateButtonMask(mask);
}
