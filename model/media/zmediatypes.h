#pragma once

// Media kinds, one bit each.
enum E_MediaType : int {
    MT_Video = 0x1,
    MT_Audio = 0x2,
    MT_Picture = 0x4,
    MT_ScreenCapture = 0x8,
    MT_Subtitle = 0x10,
    MT_CaptureCard = 0x20,
    MT_PPT = 0x40,
    MT_NetworkStream = 0x80,
    MT_Clock = 0x800,
    MT_Playlist = 0x400,
    MT_WebPage = 0x1000,
    MT_Word = 0x2000,
    MT_PDF = 0x4000,
    MT_Excel = 0x8000,
    MT_NDI = 0x800000,
    MT_Virtual = 0x4000000,
    MT_ImageSequence = 0x10000000,
    MT_Spout = 0x40000000,
};
