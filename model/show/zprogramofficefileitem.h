#pragma once

#include "model/show/zprogramsinglefileitem.h"
#include "model/media/zmediakindinfo.h"

// A placement of a PowerPoint, Word, PDF or Excel document: its start page, the page it shows,
// a "page/count" label on its frame, and placements that follow one page ahead.
class ZV_EXPORT ZProgramOfficeFileItem : public ZProgramSingleFileItem
{
    Q_OBJECT

public:
    // Clone flags of the page settings.
    enum OfficeCloneFlag : int {
        CloneStartPage = 0x800,
        CloneStartPageSpecified = 0x1000,
    };

    ZProgramOfficeFileItem(const QString &guid, ZMediaItemBase *media);

    bool addRenderRect(ZRenderRectBase *rect) override;
    bool removeRenderRect(ZRenderRectBase *rect) override;
    void applyFileInfo(const st_ProgramFileInfoStru &record, bool withTimes) override;
    // A document placed with a specified start page is brought to it as well.
    void applyPlacedRecord() override;
    void syncClones(int flags) override;
    // Brings the document to the start page (or lines it up with the placements it shares with).
    virtual void refreshStartPage();

    void setFollow(bool follow, bool force);
    void setOutputPage(bool output);
    void setOutputPixSize(int size);
    void setCurrentPage(int page);
    void setStartPageSpecified(bool specified);
    void gotoPage(int page, bool turn);
    // -1 stands for the document's current page.
    void showPageLabel(int page);

    int startPage() const { return fileInfo()->startPage; }
    bool isStartPageSpecified() const { return fileInfo()->enableSpecifyStartPage; }
    int currentPage() const { return fileInfo()->runtime_iCurrentPage; }
    bool follow() const { return fileInfo()->follow; }
    bool isOutputPage() const { return fileInfo()->bOutputPage; }
    int outputPixSize() const { return fileInfo()->iOutPutPixSize; }
    bool isLabelRecreate() const { return m_labelRecreate; }

private:
    bool isOfficeType() const { return ZMediaKinds::has(fileInfo()->type, ZMediaKindInfo::Document); }
    void addOutputMask();
    // Other Office placements of the same engine object in the same program.
    QList<ZProgramOfficeFileItem *> officeClonesInProgram() const;

    bool m_labelRecreate = false;
};
