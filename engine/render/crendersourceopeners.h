#pragma once

#include <cstdint>

class CBaseInputSource;
struct MediaSourceRequest;

// Openers of the picture sources that live in the render folder, for media file objects: shared
// memory pictures (kind 5), screen capture (6), numbered picture sequences (7) and Spout senders
// (8). Each creates its source, prepares and opens it, and answers it, or null having freed it.
class CRenderSourceOpeners
{
public:
    // Registers the four openers with the media source registry. Any thread; repeatable.
    static void registerAll();

    static CBaseInputSource *openMapImage(const MediaSourceRequest &request);
    static CBaseInputSource *openScreenCapture(const MediaSourceRequest &request);
    static CBaseInputSource *openSequenceFrames(const MediaSourceRequest &request);
    static CBaseInputSource *openSpoutImage(const MediaSourceRequest &request);

    static constexpr int32_t kMapImage = 5;
    static constexpr int32_t kScreenCapture = 6;
    static constexpr int32_t kSequenceFrames = 7;
    static constexpr int32_t kSpoutImage = 8;
};
