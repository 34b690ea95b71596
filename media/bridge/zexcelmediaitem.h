#pragma once

#include <QSize>

#include "zexcelpagesetting.h"
#include "zofficemedia.h"

// A Excel sheet shown as a picture.
class ZV_EXPORT ZExcelMediaItem : public ZOfficeMedia
{
    Q_OBJECT

public:
    explicit ZExcelMediaItem(std::shared_ptr<st_MediaInfoStru> info, QObject *parent = nullptr)
        : ZOfficeMedia(std::move(info), parent)
    {
        setMimeText(QStringLiteral("zmedia/excel"));
    }

    // Converted by the document player; no pages of its own drawn yet.
    bool load() override { return loadConverted(); }
    ExcelPageSetting pageSetting() const { return m_pageSetting; }
    // Takes the page settings; the item's size becomes the page width plus the margins m1 and
    // m3 by the page height plus m2 and m4, and the holders follow.
    void applyPageSetting(const ExcelPageSetting &setting);

private:
    ExcelPageSetting m_pageSetting;
};
