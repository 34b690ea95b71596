#pragma once

// A control-point marker: a normal and a selected image from the library's compiled-in PNGs,
// resized to what the owner asks for and copied into a picture without blending. When the
// normal image cannot be had the marker draws a red square instead.
#include "meshfoldexport.h"

#include <opencv2/core.hpp>

namespace Meshfold {

class MESHFOLD_EXPORT CDrawMarker
{
public:
    // Loads the normal image, then the selected one (ids 800 to 809).
    CDrawMarker(int selectedId, int normalId);

    // Resizes both images bilinearly to width x height; sizes below 1 and a failed marker keep
    // the current size.
    void resize(int width, int height);
    // Draws the marker centred at pixel (x, y) of a 4-channel picture.
    void draw(cv::Mat &picture, int x, int y, bool selected) const;

    bool failed() const { return m_failed; }
    int targetWidth() const { return m_targetWidth; }
    int targetHeight() const { return m_targetHeight; }
    int sourceWidth() const { return m_sourceWidth; }
    int sourceHeight() const { return m_sourceHeight; }

    // The compiled-in image of that id decoded with its alpha (B, G, R, A); empty (0 x 0, four
    // channels) for an unknown id or undecodable data.
    static cv::Mat loadMarkerImage(int id);

private:
    cv::Mat m_normal;
    cv::Mat m_selected;
    cv::Mat m_sizedNormal;
    cv::Mat m_sizedSelected;
    int m_sourceWidth = 0;
    int m_sourceHeight = 0;
    int m_targetWidth = 0;
    int m_targetHeight = 0;
    bool m_failed = false;
};

} // namespace Meshfold
