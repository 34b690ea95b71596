#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "model/show/st_programfileinfostru.h"
#include "base/core/zglobal.h"

class ZMediaInfoWidget;
class ZMediaItemBase;
#include "model/project/preplan/zpreplanmediaitem.h"

// One file of the shown pre-plan on the pre-plan information page: a copy of its record shown
// through a ZMediaInfoWidget. It answers the end-mode menu for its file and turns the choices and
// the continue toggle into one ModifyPrePlanAttr each. Without its media item it stays empty and
// answers no menu. GUI thread.
class ZV_EXPORT ZMediaInfoItem : public QWidget
{
    Q_OBJECT

public:
    ZMediaInfoItem(const st_ProgramFileInfoStru &record, QWidget *parent = nullptr);
    ~ZMediaInfoItem() override;

    // The page's list of all entries (not owned), to reach this file's clones.
    void setEntryList(QList<ZMediaInfoItem *> *entries) { m_entries = entries; }
    void setPrePlan(ZPrePlanMediaItem *preplan) { m_prePlan = preplan; }

    const st_ProgramFileInfoStru &record() const { return m_record; }
    ZMediaInfoWidget *infoWidget() const { return m_widgets.value(0, nullptr); }
    ZMediaItemBase *mediaItem() const { return m_media; }

    // Menu answers for the end-mode menu ids 1550..1554 and 20480 + i.
    bool isMenuEntryChecked(int id) const;
    bool isMenuEntryVisible(int id) const;
    // Applies the choice to this file (and its clones) and stores the records with one
    // ModifyPrePlanAttr; false without a live pre-plan or media.
    bool runMenuEntry(int id);

    // The play time shown for a record: the cut length, the play time or the media's duration.
    static qint64 shownPlayTimeMs(const st_ProgramFileInfoStru &record, qint64 mediaDuration);
    // "%02d:%02d:%02d" of a millisecond count; hours are not limited to two digits.
    static QString formatPlayTime(qint64 ms);

public slots:
    // Posts 1276 with the entry: the page opens the end-mode menu for it.
    void showEndModeMenu();
    // Sets the continue flag of this file and its clones and stores every entry's record.
    void fileContinueSetting(bool on);
    void thumbnailChangedSlot();

protected:
    // 1605: the media was renamed.
    void customEvent(QEvent *event) override;

private:
    bool mediaFailed() const;
    ZPrePlanMediaItem *livePrePlan() const;
    void storeRecords(const QList<st_ProgramFileInfoStru> &records);

    st_ProgramFileInfoStru m_record;
    QList<ZMediaInfoWidget *> m_widgets;
    QList<ZMediaInfoItem *> *m_entries = nullptr;
    QPointer<ZPrePlanMediaItem> m_prePlan;
    QPointer<ZMediaItemBase> m_media;
};
