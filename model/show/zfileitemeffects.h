#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include "base/core/zbinder.h"
#include "model/effects/zrendereffectobj.h"

class QImage;
class ZProgramFileItemBase;
class ZFileItemShared;
struct st_ProgramFileInfoStru;

// The render effects of a file item: the effect objects on its rectangle, the record's "Effects"
// pack they are saved with, and the mask and strip pictures the cover and marquee effects draw.
// Main thread.
class ZFileItemEffects
{
public:
    ZFileItemEffects(ZProgramFileItemBase &file, ZFileItemShared &shared) : m_file(file), m_shared(shared) {}

    static ZDataPack effectPackOf(int type, const QList<QPair<QString, QVariant>> &values);
    void addEffectToFile(int type, const QList<QPair<QString, QVariant>> &values);
    void addEffectFromPack(const ZDataPack &effect);
    void removeFileEffect(int type);
    void enableFileEffect(int type, bool enable);
    void setEffectLineEdit(int type, bool lineEdit);
    void modifyEffectParams(int type, const RenderEffectParams &params);
    void effectParamsOf(int type, RenderEffectParams &params) const;
    void applyEffectsOf(st_ProgramFileInfoStru record);
    void coverMaskParams(RenderEffectParams &params, const QString &maskText);
    void marqueeStripParams(RenderEffectParams &params);
    void placeStoredEffects();
    bool placeEffect(const ZDataPack &effect);
    bool changeEffect(const QVariant &value, const ZDataPack &effect);
    bool dropEffect(int type);
    bool switchEffect(int type, bool enable);
    bool lineEditEffect(int type, bool lineEdit);
    // Makes the pack's "Effects" child (made when it has none) the record's effect list.
    void keepEffectsUnder(const ZDataPack &pack);

    void setMaskPicture(const QImage &picture);
    QString maskPictureHandle() const { return m_maskPicture; }
    void setStripPicture(const QImage &picture);
    QString stripPictureHandle() const { return m_stripPicture; }
    // Gives the pictures back to the picture table.
    void releasePictures();

private:
    using File = ZProgramFileItemBase;
    ZProgramFileItemBase &m_file;
    ZFileItemShared &m_shared;
    QString m_maskPicture;
    QString m_stripPicture;
};
