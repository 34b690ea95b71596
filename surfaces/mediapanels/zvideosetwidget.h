#pragma once

#include "base/toolkit/dialogs/zdialogcontentbase.h"

class ZComboBox;
namespace ZUILIB {
class ZToolButton;
}

// Dialog content of a video item's playback options: the deinterlace mode ("自动" 2, "上场" 0,
// "下场" 1) and HDR to SDR. GUI thread only.
class ZV_EXPORT ZVideoSetWidget : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZVideoSetWidget(QWidget *parent = nullptr);
    ~ZVideoSetWidget() override;
    // ZMediaItemBase in: shows its mode (an unknown one leaves "自动") and HDR flag.
    void setParam(void *param) override;
    // st_MediaInfoStru out: writes "interLacedMode" and "bHdrToSdr" only.
    void getParam(void *result) override;

    ZComboBox *modeBox() const { return m_mode; }
    ZUILIB::ZToolButton *hdrButton() const { return m_hdr; }

private:
    ZComboBox *m_mode = nullptr;
    ZUILIB::ZToolButton *m_hdr = nullptr;
};
