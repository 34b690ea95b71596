#pragma once

#include <QPixmap>

#include "model/media/zcorefilemediaitembase.h"

// Items that keep one engine file object for all holders (streams, devices, generated pictures);
// it is opened again for each new holder and can be kept open by the item itself.
class ZV_EXPORT ZCoreSingleCoreMediaItemBase : public ZCoreFileMediaItemBase
{
    Q_OBJECT

public:
    // Duration and generated duration 60000 ms, video alpha 1.0.
    ZCoreSingleCoreMediaItemBase(int mediaType, const QString &guid, const QString &name, QObject *parent = nullptr);
    // A kind whose record arrives filled (its duration kept).
    explicit ZCoreSingleCoreMediaItemBase(std::shared_ptr<st_MediaInfoStru> info = nullptr, QObject *parent = nullptr);

    // The one object, reopened for each further holder; registered once, after the holder.
    IZorvaneMedia *createCoreFor(ZCoreMediaUser *holder, int previewMode) override;
    // True when a holder other than the item's own keep-open hold exists.
    bool hasCore() const override;
    // The kept-open picture while kept open.
    const QPixmap &thumbnail() const override;
    // On: the item holds its own object when none exists; off: gives its hold back.
    void setKeepCoreOpen(bool on);
    bool isKeepCoreOpen() const { return m_keepOpen; }
    IZorvaneMedia *singleCore() const { return firstCore(); }
    void setKeptOpenPicture(const QPixmap &picture) { m_keptOpenPicture = picture; }

private:
    void setupSingle();

    bool m_keepOpen = false;
    QPixmap m_keptOpenPicture;
};
