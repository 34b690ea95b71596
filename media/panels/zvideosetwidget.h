#pragma once

#include <memory>

#include "zdialogcontentbase.h"

struct st_MediaInfoStru;

// Dialog content of a video item's settings. It keeps the item's record and hands it back
// unchanged: the editors of the single settings are not part of it yet. GUI thread only.
class ZV_EXPORT ZVideoSetWidget : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZVideoSetWidget(QWidget *parent = nullptr);
    ~ZVideoSetWidget() override;
    // ZMediaItemBase in: the video item.
    void setParam(void *param) override;
    // st_MediaInfoStru out: the item's record as the dialog leaves it.
    void getParam(void *result) override;

private:
    std::unique_ptr<st_MediaInfoStru> m_record;
};
