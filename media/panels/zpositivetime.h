#pragma once

#include "st_countdownmediastru.h"
#include "zrecordcontent.h"

class QLineEdit;

// Dialog content of a count-down (form 1) or count-up (form 0) clock: the clock's name is edited
// here; the other settings of the record are kept as they came (their editors are not part of it
// yet). The result's count-down flag follows the form. GUI thread only.
class ZV_EXPORT ZPositiveTime : public ZRecordContent<st_CountDownMediaStru>
{
    Q_OBJECT

public:
    ZPositiveTime(int form, QWidget *parent = nullptr);
    int form() const { return m_form; }
    QLineEdit *nameEdit() const { return m_name; }

protected:
    void recordLoaded() override;
    void recordWanted() override;

private:
    int m_form;
    QLineEdit *m_name;
};
