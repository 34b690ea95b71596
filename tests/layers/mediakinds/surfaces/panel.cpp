#include "model/media/zclockitem.h"

namespace {
constexpr int PrePlanType = 0x20000;
constexpr int MenuId = 0x400;
}

bool isList(const ZClockItem *item) { return item->mediaType() == 0x400; }
bool isPlan(const ZClockItem *item) { return (item->mediaType() & 0x20000) != 0; }
bool notAudio(const ZClockItem *item) { return item->mediaType() != 2; }
bool isPdf(const ZClockItem *item) { return 0x4000 == item->mediaType(); }
bool isVideo(const ZClockItem *item) { return item->mediaType() == MT_Video; }
bool named(const ZClockItem *item) { return item->mediaType() && item->mediaType() == 0; }
const char *text() { return "item->mediaType() == 0x400"; } // mediaType() == 0x10
bool groupType(int type) { return type != 0x20 && MenuId; }
