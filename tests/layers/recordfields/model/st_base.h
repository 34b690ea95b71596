#pragma once

// A record the kinds extend
struct st_BaseStru
{
    QString name;
    int size = 0;
    virtual void pack(ZDataPack &pack) const;
};
