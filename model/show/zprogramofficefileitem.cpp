#include "model/show/zprogramofficefileitem.h"
#include "model/show/zmodelshowinit.h"

#include <QPointer>

#include "model/show/istagedirectory.h"
#include "platform/zconfig/zconfiger.h"
#include "engine/core/izorvanemedia.h"
#include "base/core/zglobalinitializer.h"
#include "model/media/ipagedmedia.h"
#include "model/media/zmediaitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/rects/zrenderrectbase.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/show/zshowflowevents.h"

namespace zprogramofficefileitem {
constexpr int LabelId = 2;
constexpr int FramePixelSize = 16;

ZProgramFileItemBase *create(const QString &guid, ZMediaItemBase *media)
{
    return new (std::nothrow) ZProgramOfficeFileItem(guid, media);
}
} // namespace zprogramofficefileitem

ZGlobalInitializer::FileItemCreator officeFileItemCreator()
{
    return &zprogramofficefileitem::create;
}

ZProgramOfficeFileItem::ZProgramOfficeFileItem(const QString &guid, ZMediaItemBase *media)
    : ZProgramSingleFileItem(guid, media)
{
    if (!media)
        return;
    QPointer<ZMediaItemBase> watched(media);
    QPointer<ZProgramOfficeFileItem> self(this);
    connect(media, &ZMediaItemBase::initStateChangedSignal, this, [watched, self]() {
        if (!watched || !self || !ZSafeObjectRegistry::instance()->isAlive(self.data()))
            return;
        ZMediaItemBase *media = watched.data();
        auto *office = dynamic_cast<IPagedMedia *>(media);
        if (!office || media->initState() != 3)
            return;
        const int ahead = self->follow() ? office->forward() : 0;
        self->showPageLabel(qMin(office->currentPageIndex() + 1 + ahead, office->pageCount()));
    });
}

bool ZProgramOfficeFileItem::addRenderRect(ZRenderRectBase *rect)
{
    const bool added = ZProgramSingleFileItem::addRenderRect(rect);
    if (rect) {
        QPointer<ZMediaItemBase> watched(mediaItem());
        connect(rect, &ZRenderRectBase::frameCreateSignal, this, [this, watched]() {
            auto *office = dynamic_cast<IPagedMedia *>(watched.data());
            if (!office)
                return;
            showPageLabel(office->currentPageIndex() + 1 + (follow() ? 1 : 0));
        });
    }
    return added;
}

bool ZProgramOfficeFileItem::removeRenderRect(ZRenderRectBase *rect)
{
    // A rectangle that leaves no longer relabels this item.
    if (rect)
        disconnect(rect, &ZRenderRectBase::frameCreateSignal, this, nullptr);
    return ZProgramSingleFileItem::removeRenderRect(rect);
}

QList<ZProgramOfficeFileItem *> ZProgramOfficeFileItem::officeClonesInProgram() const
{
    QList<ZProgramOfficeFileItem *> clones;
    ZMediaItemBase *media = mediaItem();
    if (!media || !coreObj())
        return clones;
    for (ZCoreMediaUser *user : media->usersOfCore(coreObj())) {
        auto *other = dynamic_cast<ZProgramOfficeFileItem *>(user);
        if (other && other != this && other->program() == program() && other->isOfficeType())
            clones.append(other);
    }
    return clones;
}

void ZProgramOfficeFileItem::syncClones(int flags)
{
    if (!isSyncEnabled())
        return;
    if (flags & CloneStartPage) {
        for (ZProgramOfficeFileItem *other : officeClonesInProgram()) {
            if (other->startPage() != startPage()) {
                other->changedRecord().startPage = startPage();
                other->syncClones(CloneStartPage);
            }
        }
    }
    if (flags & CloneStartPageSpecified) {
        for (ZProgramOfficeFileItem *other : officeClonesInProgram()) {
            if (other->isStartPageSpecified() != isStartPageSpecified()) {
                other->changedRecord().enableSpecifyStartPage = isStartPageSpecified();
                other->syncClones(CloneStartPageSpecified);
            }
        }
    }
    const int rest = flags & ~(CloneStartPage | CloneStartPageSpecified);
    if (rest)
        ZProgramSingleFileItem::syncClones(rest);
}

void ZProgramOfficeFileItem::addOutputMask()
{
    ZRenderRectBase *rect = renderRect();
    if (rect && !rect->maskFrame())
        rect->addMaskFrame(rect->frameProperty());
}

void ZProgramOfficeFileItem::applyFileInfo(const st_ProgramFileInfoStru &record, bool withTimes)
{
    if (isOfficeType()) {
        changedRecord().startPage = record.startPage;
        syncClones(CloneStartPage);
    }
    setFollow(record.follow, true);
    if (record.bOutputPage != isOutputPage()) {
        changedRecord().bOutputPage = record.bOutputPage;
        if (record.bOutputPage)
            addOutputMask();
        m_labelRecreate = true;
        showPageLabel(-1);
    }
    ZProgramSingleFileItem::applyFileInfo(record, withTimes);
}

void ZProgramOfficeFileItem::applyPlacedRecord()
{
    ZProgramSingleFileItem::applyPlacedRecord();
    if (isOfficeType() && isStartPageSpecified())
        refreshStartPage();
}

void ZProgramOfficeFileItem::setFollow(bool follow, bool force)
{
    if (follow == this->follow() && !force)
        return;
    changedRecord().follow = follow;
    ZMediaItemBase *media = mediaItem();
    if (!media)
        return;
    IZorvaneMedia *previous = coreObj();
    const int mode = ZConfiger::instance()->getConfigInt(QStringLiteral("CanvasPreviewMode"));
    IZorvaneMedia *fresh = createCore(media, mode);
    if (!fresh) {
        // Keep showing the object held so far.
        setCoreObj(previous);
        return;
    }
    if (ZRenderRectBase *rect = renderRect()) {
        rect->setSource(fresh);
        rect->update(true);
    }
    if (previous && previous != fresh)
        releaseCore(media, previous);
    refreshStartPage();
}

void ZProgramOfficeFileItem::setOutputPage(bool output)
{
    if (output == isOutputPage())
        return;
    changedRecord().bOutputPage = output;
    if (output)
        addOutputMask();
    m_labelRecreate = true;
    showPageLabel(-1);
}

void ZProgramOfficeFileItem::setOutputPixSize(int size)
{
    changedRecord().iOutPutPixSize = size;
    showPageLabel(-1);
}

void ZProgramOfficeFileItem::setCurrentPage(int page)
{
    changedRecord().runtime_iCurrentPage = page;
    showPageLabel(page);
    sendChange(ChangeOfficePage);
}

void ZProgramOfficeFileItem::setStartPageSpecified(bool specified)
{
    if (specified == isStartPageSpecified())
        return;
    changedRecord().enableSpecifyStartPage = specified;
    syncClones(CloneStartPageSpecified);
}

void ZProgramOfficeFileItem::gotoPage(int page, bool turn)
{
    if (!isOfficeType())
        return;
    changedRecord().startPage = page;
    if (!turn) {
        syncClones(CloneStartPage);
        return;
    }
    auto *office = dynamic_cast<IPagedMedia *>(mediaItem());
    if (office && page == office->currentPageIndex() + 1)
        setCurrentPage(page);
    emit ZShowFlowEvents::instance()->officePageRequested(mediaItem(), page - 1);
    showPageLabel(page);
}

void ZProgramOfficeFileItem::refreshStartPage()
{
    ZProgramItem *owner = program();
    if (!owner || !ZSafeObjectRegistry::instance()->isAlive(owner))
        return;
    const int start = startPage();
    ZMediaItemBase *media = mediaItem();
    IZorvaneMedia *core = coreObj();
    const QList<ZCoreMediaUser *> users = media && core ? media->usersOfCore(core) : QList<ZCoreMediaUser *>();
    auto keepStart = [this, start]() {
        if (isOfficeType())
            changedRecord().startPage = start;
        syncClones(CloneStartPage);
    };
    if (isStartPageSpecified()) {
        ZStageItem *stage = owner->renderStage();
        if (stage && stageDirectory()->stageId(stage) == ZStageIds::OutputStage) {
            bool sharedWithClone = false;
            const QString group = cloneID();
            if (group != NullCloneId) {
                for (ZCoreMediaUser *user : users) {
                    auto *file = dynamic_cast<ZProgramFileItemBase *>(user);
                    if (file && file != this && file->program() == owner && file->cloneID() == group)
                        sharedWithClone = true;
                }
            }
            if (sharedWithClone) {
                keepStart();
            } else if (stageDirectory()->isOutputStage(stage)) {
                gotoPage(start, true);
                return;
            } else {
                keepStart();
            }
        } else {
            if (users.isEmpty()) {
                gotoPage(start, true);
                return;
            }
            bool onOutput = false;
            for (ZCoreMediaUser *user : users) {
                auto *file = dynamic_cast<ZProgramOfficeFileItem *>(user);
                if (file && file->program() && file->program()->isOutput())
                    onOutput = true;
            }
            if (!onOutput) {
                gotoPage(start, true);
                return;
            }
            keepStart();
        }
    }
    auto *office = dynamic_cast<IPagedMedia *>(media);
    if (!office)
        return;
    const int current = office->currentPageIndex();
    const int count = office->pageCount();
    setCurrentPage(current + 1);
    QList<ZCoreMediaUser *> all;
    media->allCoreUsers(all);
    for (ZCoreMediaUser *user : all) {
        auto *file = dynamic_cast<ZProgramOfficeFileItem *>(user);
        if (file && file->follow() && file->layer() && file->layer() == layer())
            file->setCurrentPage(qMin(count, current + 2));
    }
}

void ZProgramOfficeFileItem::showPageLabel(int page)
{
    ZRenderRectBase *rect = renderRect();
    if (!rect || !isOfficeType())
        return;
    const bool onMask = isOutputPage();
    if (!(onMask ? rect->maskFrame() : rect->renderFrame()))
        return;
    auto *office = dynamic_cast<IPagedMedia *>(mediaItem());
    if (!office || office->pageCount() == 0)
        return;
    const int shown = page == -1 ? office->currentPageIndex() + 1 : page;
    const QString text = QString::number(shown) + QLatin1Char('/') + QString::number(office->pageCount());
    const int size = onMask ? outputPixSize() : zprogramofficefileitem::FramePixelSize;
    if (!labelCache().isEmpty() && !m_labelRecreate) {
        rect->updateFrameText(zprogramofficefileitem::LabelId, text, size);
    } else {
        rect->removeFrameText(zprogramofficefileitem::LabelId);
        rect->addFrameText(zprogramofficefileitem::LabelId, text, size, 0xffffffff, 0xc0667788, 1, 5, true);
    }
    setLabelCache(text);
}
