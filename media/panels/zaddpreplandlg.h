#pragma once

#include <QString>

#include "zaddprogramdlg.h"

class QCheckBox;

// Dialog content saving a program or pre-plan: the name of ZAddProgramDlg and the insert option.
// setParam takes a QString*, getParam fills a Result. GUI thread only.
class ZV_EXPORT ZAddPrePlanDlg : public ZAddProgramDlg
{
    Q_OBJECT

public:
    struct Result
    {
        QString name;
        bool insert = false;
    };

    explicit ZAddPrePlanDlg(QWidget *parent = nullptr);
    ~ZAddPrePlanDlg() override;

    void getParam(void *result) override;
    QCheckBox *insertOption() const { return m_insert; }

private:
    QCheckBox *m_insert;
};
