#include "chaptexture.h"

#include <cstring>

namespace {
constexpr int hapTextureDxt1 = 65892;
constexpr int hapTextureDxt5 = 65893;
constexpr int hapTextureYcocg = 65894;

constexpr uint32_t hapTag(char a, char b, char c, char d)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

// One section: its type, payload and the bytes after it.
bool hapSection(const uint8_t *data, size_t size, uint8_t *type, const uint8_t **payload, size_t *payloadSize,
                size_t *used)
{
    if (size < 4)
        return false;
    size_t length = data[0] | (data[1] << 8) | (static_cast<size_t>(data[2]) << 16);
    size_t header = 4;
    *type = data[3];
    if (length == 0) {
        if (size < 8)
            return false;
        length = data[4] | (data[5] << 8) | (static_cast<size_t>(data[6]) << 16) | (static_cast<size_t>(data[7]) << 24);
        header = 8;
    }
    if (length > size - header)
        return false;
    *payload = data + header;
    *payloadSize = length;
    *used = header + length;
    return true;
}

uint32_t hapLe32(const uint8_t *p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool hapFormatMatches(uint8_t type, int textureFormat)
{
    switch (type & 0x0F) {
    case 0x0B:
        return textureFormat == hapTextureDxt1;
    case 0x0E:
        return textureFormat == hapTextureDxt5;
    case 0x0F:
        return textureFormat == hapTextureYcocg;
    default:
        return false;
    }
}

bool hapDecodeChunk(uint8_t compressor, const uint8_t *data, size_t size, size_t maxOutput, std::vector<uint8_t> *out)
{
    if (compressor == 0x0A) {
        if (size > maxOutput)
            return false;
        out->insert(out->end(), data, data + size);
        return true;
    }
    if (compressor == 0x0B) {
        std::vector<uint8_t> chunk;
        if (!CHapTexture::snappyDecompress(data, size, maxOutput, &chunk))
            return false;
        out->insert(out->end(), chunk.begin(), chunk.end());
        return true;
    }
    return false;
}
} // namespace

int CHapTexture::textureFormatForTag(uint32_t codecTag)
{
    if (codecTag == hapTag('H', 'a', 'p', '1'))
        return hapTextureDxt1;
    if (codecTag == hapTag('H', 'a', 'p', '5'))
        return hapTextureDxt5;
    if (codecTag == hapTag('H', 'a', 'p', 'Y'))
        return hapTextureYcocg;
    return 0;
}

int64_t CHapTexture::textureSize(int textureFormat, int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    const int64_t blocks = static_cast<int64_t>((width + 3) / 4) * ((height + 3) / 4);
    if (textureFormat == hapTextureDxt1)
        return blocks * 8;
    if (textureFormat == hapTextureDxt5 || textureFormat == hapTextureYcocg)
        return blocks * 16;
    return 0;
}

bool CHapTexture::snappyDecompress(const uint8_t *data, size_t size, size_t maxOutput, std::vector<uint8_t> *out)
{
    size_t pos = 0;
    uint64_t length = 0;
    for (int shift = 0;; shift += 7) {
        if (pos >= size || shift > 28)
            return false;
        const uint8_t byte = data[pos++];
        length |= static_cast<uint64_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            break;
    }
    if (length > maxOutput)
        return false;
    out->clear();
    out->reserve(static_cast<size_t>(length));
    while (pos < size) {
        const uint8_t tag = data[pos++];
        size_t copyLength;
        size_t offset;
        switch (tag & 3) {
        case 0: {
            size_t literal = (tag >> 2) + 1;
            if (literal > 60) {
                const size_t bytes = literal - 60;
                if (pos + bytes > size)
                    return false;
                literal = 0;
                for (size_t i = 0; i < bytes; ++i)
                    literal |= static_cast<size_t>(data[pos + i]) << (8 * i);
                literal += 1;
                pos += bytes;
            }
            if (literal > size - pos || out->size() + literal > length)
                return false;
            out->insert(out->end(), data + pos, data + pos + literal);
            pos += literal;
            continue;
        }
        case 1:
            if (pos + 1 > size)
                return false;
            copyLength = 4 + ((tag >> 2) & 7);
            offset = (static_cast<size_t>(tag >> 5) << 8) | data[pos];
            pos += 1;
            break;
        case 2:
            if (pos + 2 > size)
                return false;
            copyLength = 1 + (tag >> 2);
            offset = data[pos] | (data[pos + 1] << 8);
            pos += 2;
            break;
        default:
            if (pos + 4 > size)
                return false;
            copyLength = 1 + (tag >> 2);
            offset = hapLe32(data + pos);
            pos += 4;
            break;
        }
        if (offset == 0 || offset > out->size() || out->size() + copyLength > length)
            return false;
        // Copies may overlap what they write: byte by byte
        const size_t from = out->size() - offset;
        for (size_t i = 0; i < copyLength; ++i)
            out->push_back((*out)[from + i]);
    }
    return out->size() == length;
}

bool CHapTexture::extract(const uint8_t *data, int size, int textureFormat, int width, int height,
                          std::vector<uint8_t> *out)
{
    const int64_t expected = textureSize(textureFormat, width, height);
    if (!data || size <= 0 || expected <= 0 || !out)
        return false;
    out->clear();
    uint8_t type;
    const uint8_t *payload;
    size_t payloadSize, used;
    if (!hapSection(data, static_cast<size_t>(size), &type, &payload, &payloadSize, &used))
        return false;
    if (!hapFormatMatches(type, textureFormat))
        return false;
    const uint8_t compressor = type >> 4;
    const size_t limit = static_cast<size_t>(expected);
    if (compressor == 0x0A || compressor == 0x0B) {
        if (!hapDecodeChunk(compressor, payload, payloadSize, limit, out))
            return false;
        return out->size() == limit;
    }
    if (compressor != 0x0C)
        return false;

    // Chunked: decode instructions, then the chunks one after another
    uint8_t innerType;
    const uint8_t *instructions;
    size_t instructionsSize, instructionsUsed;
    if (!hapSection(payload, payloadSize, &innerType, &instructions, &instructionsSize, &instructionsUsed) ||
        innerType != 0x01)
        return false;
    const uint8_t *frameData = payload + instructionsUsed;
    const size_t frameSize = payloadSize - instructionsUsed;
    const uint8_t *compressors = nullptr;
    const uint8_t *sizes = nullptr;
    const uint8_t *offsets = nullptr;
    size_t chunkCount = 0, sizesCount = 0, offsetsCount = 0;
    for (size_t at = 0; at < instructionsSize;) {
        uint8_t entryType;
        const uint8_t *entry;
        size_t entrySize, entryUsed;
        if (!hapSection(instructions + at, instructionsSize - at, &entryType, &entry, &entrySize, &entryUsed))
            return false;
        if (entryType == 0x02) {
            compressors = entry;
            chunkCount = entrySize;
        } else if (entryType == 0x03) {
            sizes = entry;
            sizesCount = entrySize / 4;
        } else if (entryType == 0x04) {
            offsets = entry;
            offsetsCount = entrySize / 4;
        }
        at += entryUsed;
    }
    if (!compressors || !sizes || chunkCount == 0 || sizesCount != chunkCount ||
        (offsets && offsetsCount != chunkCount))
        return false;
    size_t running = 0;
    for (size_t i = 0; i < chunkCount; ++i) {
        const size_t chunkSize = hapLe32(sizes + 4 * i);
        const size_t chunkOffset = offsets ? hapLe32(offsets + 4 * i) : running;
        running += chunkSize;
        if (chunkOffset > frameSize || chunkSize > frameSize - chunkOffset)
            return false;
        if (!hapDecodeChunk(compressors[i], frameData + chunkOffset, chunkSize, limit - out->size(), out))
            return false;
    }
    return out->size() == limit;
}
