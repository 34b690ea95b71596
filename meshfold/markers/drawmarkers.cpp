// Draws the ten control-point marker images (20 x 20, RGBA) and writes them as marker<id>.png
// into the folder given:   meshfold_drawmarkers <folder>
// Discs are anti-aliased by 8 x 8 samples per pixel; squares are opaque to 252.
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int kSide = 20;
constexpr int kSamples = 8;

struct Rgb {
    int r, g, b;
};
const Rgb kBlue{56, 168, 255};
const Rgb kMint{139, 239, 219};
const Rgb kPink{227, 85, 188};
const Rgb kWhite{255, 255, 255};

// A disc of diameter 20: a ring of ringWidth pixels in ring, the rest in centre.
cv::Mat disc(Rgb ring, double ringWidth, Rgb centre)
{
    cv::Mat image(kSide, kSide, CV_8UC4, cv::Scalar(0, 0, 0, 0));
    const double radius = kSide / 2.0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            int inRing = 0, inCentre = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double px = x + (sx + 0.5) / kSamples - radius;
                    const double py = y + (sy + 0.5) / kSamples - radius;
                    const double d = std::sqrt(px * px + py * py);
                    if (d > radius)
                        continue;
                    if (d > radius - ringWidth)
                        ++inRing;
                    else
                        ++inCentre;
                }
            const int inside = inRing + inCentre;
            if (inside == 0)
                continue;
            const auto mix = [&](int a, int b) { return (a * inRing + b * inCentre + inside / 2) / inside; };
            image.at<cv::Vec4b>(y, x) =
                cv::Vec4b(uchar(mix(ring.b, centre.b)), uchar(mix(ring.g, centre.g)), uchar(mix(ring.r, centre.r)),
                          uchar((255 * inside + kSamples * kSamples / 2) / (kSamples * kSamples)));
        }
    return image;
}

// A 20 x 20 square: a border of borderWidth pixels in border, the inside in centre; alpha 252.
cv::Mat square(Rgb border, int borderWidth, Rgb centre)
{
    cv::Mat image(kSide, kSide, CV_8UC4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const bool edge = x < borderWidth || y < borderWidth || x >= kSide - borderWidth || y >= kSide - borderWidth;
            const Rgb c = edge ? border : centre;
            image.at<cv::Vec4b>(y, x) = cv::Vec4b(uchar(c.b), uchar(c.g), uchar(c.r), 252);
        }
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const struct {
        int id;
        cv::Mat image;
    } markers[] = {
        {800, disc(kBlue, kSide, kBlue)},
        {801, square(kMint, kSide, kMint)},
        {802, disc(kBlue, 3, kWhite)},
        {803, square(kMint, 3, kWhite)},
        {804, disc(kWhite, 2, kPink)},
        {805, disc(kWhite, 2, kPink)},
        {806, disc(kPink, kSide, kPink)},
        {807, disc(kPink, kSide, kPink)},
        {808, square(kPink, kSide, kPink)},
        {809, square(kWhite, 2, kPink)},
    };
    for (const auto &marker : markers) {
        const std::string path = folder + "/marker" + std::to_string(marker.id) + ".png";
        if (!cv::imwrite(path, marker.image, {cv::IMWRITE_PNG_COMPRESSION, 9})) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
