#pragma once

#include "base/toolkit/dialogs/zdialogcontentbase.h"

// Dialog content that keeps a copy of a settings record: setParam copies the caller's record in,
// getParam copies the kept one out. The editors built on it change the copy. GUI thread only.
template <class Record>
class ZRecordContent : public ZDialogContentBase
{
public:
    explicit ZRecordContent(QWidget *parent = nullptr) : ZDialogContentBase(parent) {}

    // Record in (null: the kept record stays).
    void setParam(void *param) override
    {
        if (const auto *record = static_cast<const Record *>(param))
            m_record = *record;
        recordLoaded();
    }
    // Record out: the kept record after the editors' changes.
    void getParam(void *result) override
    {
        recordWanted();
        if (auto *record = static_cast<Record *>(result))
            *record = m_record;
    }
    const Record &record() const { return m_record; }

protected:
    // The editors show the kept record; nothing here.
    virtual void recordLoaded() {}
    // The editors write into the kept record; nothing here.
    virtual void recordWanted() {}

    Record m_record;
};
