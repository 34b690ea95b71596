bool isList(const ZClockItem *item) { return item->mediaType() == 0x400; }
