#include "base/core/zexcelpagesetting.h"

#include <QDataStream>

#include "base/core/zpackargument.h"

void ExcelPageSetting::Margins::packMembers(ZDataPack &pack) const
{
    packArgument<0>(pack, m1);
    packArgument<1>(pack, m3);
    packArgument<2>(pack, m2);
    packArgument<3>(pack, m4);
}

void ExcelPageSetting::Margins::unpackMembers(const ZDataPack &pack)
{
    unpackArgument<0>(pack, m1);
    unpackArgument<1>(pack, m3);
    unpackArgument<2>(pack, m2);
    unpackArgument<3>(pack, m4);
}

void ExcelPageSetting::packMembers(ZDataPack &pack) const
{
    packArgument<0>(pack, Margins{m1, m2, m3, m4});
    packArgument<1>(pack, pageSize);
    packArgument<2>(pack, turnInterval);
    packArgument<3>(pack, scrollSpeed);
    packArgument<4>(pack, turnPages);
    packArgument<5>(pack, colour);
}

void ExcelPageSetting::unpackMembers(const ZDataPack &pack)
{
    Margins margins{m1, m2, m3, m4};
    unpackArgument<0>(pack, margins);
    m1 = margins.m1;
    m2 = margins.m2;
    m3 = margins.m3;
    m4 = margins.m4;
    unpackArgument<1>(pack, pageSize);
    unpackArgument<2>(pack, turnInterval);
    unpackArgument<3>(pack, scrollSpeed);
    unpackArgument<4>(pack, turnPages);
    unpackArgument<5>(pack, colour);
}

bool ExcelPageSetting::operator==(const ExcelPageSetting &other) const
{
    return m1 == other.m1 && m2 == other.m2 && m3 == other.m3 && m4 == other.m4 && pageSize == other.pageSize
        && turnInterval == other.turnInterval && scrollSpeed == other.scrollSpeed && turnPages == other.turnPages
        && colour == other.colour;
}

QDataStream &operator<<(QDataStream &stream, const ExcelPageSetting &setting)
{
    return stream << qint32(setting.m1) << qint32(setting.m3) << qint32(setting.m2) << qint32(setting.m4)
                  << setting.pageSize << qint32(setting.turnInterval) << qint32(setting.scrollSpeed)
                  << setting.turnPages << setting.colour;
}

QDataStream &operator>>(QDataStream &stream, ExcelPageSetting &setting)
{
    qint32 m1 = 0, m2 = 0, m3 = 0, m4 = 0, interval = 0, speed = 0;
    stream >> m1 >> m3 >> m2 >> m4 >> setting.pageSize >> interval >> speed >> setting.turnPages >> setting.colour;
    setting.m1 = m1;
    setting.m2 = m2;
    setting.m3 = m3;
    setting.m4 = m4;
    setting.turnInterval = interval;
    setting.scrollSpeed = speed;
    return stream;
}
