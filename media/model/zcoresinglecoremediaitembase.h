#pragma once

#include "zmediaitembase.h"

// A media kind that keeps one engine object for all its holders.
class ZV_EXPORT ZCoreSingleCoreMediaItemBase : public ZMediaItemBase
{
    Q_OBJECT

public:
    explicit ZCoreSingleCoreMediaItemBase(std::unique_ptr<st_MediaInfoStru> info = nullptr, QObject *parent = nullptr);
    ~ZCoreSingleCoreMediaItemBase() override;

    // "bAlwaysOpen": the object stays open.
    bool isAlwaysOpen() const { return info().bAlwaysOpen; }

protected:
    // Made on first demand and kept until the media item goes.
    IZorvaneMedia *sharedCore() const override { return m_core; }
    IZorvaneMedia *makeCore(int previewMode) override;

private:
    IZorvaneMedia *m_core = nullptr;
};
