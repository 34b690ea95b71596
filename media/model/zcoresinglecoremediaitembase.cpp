#include "zcoresinglecoremediaitembase.h"

ZCoreSingleCoreMediaItemBase::ZCoreSingleCoreMediaItemBase(std::unique_ptr<st_MediaInfoStru> info, QObject *parent)
    : ZMediaItemBase(std::move(info), parent)
{
}

ZCoreSingleCoreMediaItemBase::~ZCoreSingleCoreMediaItemBase()
{
    unregister();
    dropAllCores(this);
    m_core = nullptr;
}

IZorvaneMedia *ZCoreSingleCoreMediaItemBase::makeCore(int previewMode)
{
    if (!m_core)
        m_core = ZMediaItemBase::makeCore(previewMode);
    return m_core;
}
