#include "zpowerpointmediaitem.h"

#include "st_officemediastru.h"

void ZPowerPointMediaItem::setPlaying(bool playing)
{
    m_playing = playing;
    if (st_OfficeMediaStru *record = officeRecord())
        record->playing = playing;
}

void ZPowerPointMediaItem::applyPlayMode(int mode, const QSize &size)
{
    if (mode == m_playMode && size == m_outputSize)
        return;
    m_playMode = mode;
    m_outputSize = size;
    if (mode == 2 || mode != m_modeInUse) {
        restartShow();
        return;
    }
    info().width = size.width();
    info().height = size.height();
    applySizeToHolders(false);
}

void ZPowerPointMediaItem::restartShow()
{
    m_modeInUse = m_playMode;
    ++m_restarts;
    for (IZorvaneMedia *core : cores())
        openCore(core);
}
