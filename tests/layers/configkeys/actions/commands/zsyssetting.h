#pragma once

#include "base/core/zcommandaction.h"

class SysSetting : public ZCMD::ZCommandAction
{
public:
    explicit SysSetting(const QVariantMap &values);
    void redo() override;

protected:
    int attributes() const override { return ZCMD::ToBackup | ZCMD::ToDisplay; }

private:
    QVariantMap m_values;
};
