#include "zmediaitembase.h"

ZMediaItemBase::ZMediaItemBase(QObject *parent)
    : QObject(parent)
{
}

ZMediaItemBase::~ZMediaItemBase() = default;
