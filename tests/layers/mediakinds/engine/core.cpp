constexpr int SourceType = 0x20;
bool isList(const Item *item) { return item->mediaType() == 0x400; }
