#pragma once

#include "model/st_base.h"

// Hides the base's name: what the editor puts there is never packed
struct st_DerivedStru : public st_BaseStru
{
    QString name;
    bool on{false};
    void pack(ZDataPack &pack) const override;
};

// Fields of its own only; a function named like a base field is no field
struct st_FineStru : public st_BaseStru
{
    QString caption;
    int size() const { return 3; }
    struct Part
    {
        QString name;
    };
    void pack(ZDataPack &pack) const override;
};

// Not a record: a private member of a helper class may share a base's name
class Helper : public st_BaseStru
{
    int size = 2;
};
