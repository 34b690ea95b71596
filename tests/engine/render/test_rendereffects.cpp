#include "renderfixture.h"

#include "engine/render/cfragment.h"
#include "engine/render/cwaveeffect.h"
#include "engine/render/effectparammap.h"
#include "engine/render/icodeeffect.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {
constexpr int kSize = 8;
constexpr double kPi = 3.1415926;

struct Rgba
{
    double r, g, b, a;
};

Rgba operator+(Rgba x, Rgba y)
{
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
Rgba operator*(Rgba x, double k)
{
    return {x.r * k, x.g * k, x.b * k, x.a * k};
}

int effectByte(double v)
{
    return static_cast<int>(std::lround(std::min(1.0, std::max(0.0, v)) * 255.0));
}

uint32_t pack(const Rgba &c)
{
    return argb(effectByte(c.a), effectByte(c.r), effectByte(c.g), effectByte(c.b));
}

const Rgba kTransparent{0, 0, 0, 0};

// The test pictures: a colour gradient, and a mask whose alpha and colours change with x and y.
Rgba gradientTexel(int x, int y)
{
    return {(x * 32 + 16) / 255.0, (y * 32 + 16) / 255.0, (255 - x * 20 - y * 8) / 255.0, 1.0};
}

Rgba maskTexel(int x, int y)
{
    return {(x * 30 + 20) / 255.0, 1.0, (y * 30 + 20) / 255.0, (x * 16 + y * 14 + 10) / 255.0};
}

// Linear sampling with clamped edges, like the GPU's.
using Texels = std::function<Rgba(int, int)>;
Rgba sampleOf(const Texels &texels, int w, int h, double u, double v)
{
    const double tx = u * w - 0.5;
    const double ty = v * h - 0.5;
    const int x0 = static_cast<int>(std::floor(tx));
    const int y0 = static_cast<int>(std::floor(ty));
    const double fx = tx - x0;
    const double fy = ty - y0;
    auto at = [&](int x, int y) { return texels(std::min(std::max(x, 0), w - 1), std::min(std::max(y, 0), h - 1)); };
    return (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) + (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
}

Rgba S(double u, double v)
{
    return sampleOf(gradientTexel, kSize, kSize, u, v);
}

Rgba chromaOf(Rgba c, double bright, double saturation, double contrast)
{
    const double grey = 0.2125 * c.r + 0.7154 * c.g + 0.0721 * c.b;
    double out[3] = {c.r, c.g, c.b};
    for (double &v : out) {
        const double s = grey + (v * 2 * bright - grey) * 2 * saturation;
        v = 0.5 + (s - 0.5) * 2 * contrast;
    }
    return {out[0], out[1], out[2], 1.0};
}

double wrapOnce(double v)
{
    return v < 0 ? v + 1 : (v > 1 ? v - 1 : v);
}

struct EffectCase
{
    const char *name;
    std::vector<EffectParamRecord> parameters;
    // Expected colour at texture coordinate (u, v)
    std::function<Rgba(double, double)> expected;
    int tolerance = 3;
};
} // namespace

class EffectTest : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        std::vector<uint32_t> gradient(kSize * kSize);
        std::vector<uint32_t> mask(kSize * kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                gradient[static_cast<size_t>(y * kSize + x)] = pack(gradientTexel(x, y));
                mask[static_cast<size_t>(y * kSize + x)] = pack(maskTexel(x, y));
            }
        m_picture = makeTexture(kSize, kSize, gradient);
        m_mask = makeTexture(kSize, kSize, mask);
    }

    std::vector<uint32_t> drawEffect(const char *effect, const std::vector<EffectParamRecord> &parameters)
    {
        EffectParamMap map;
        for (const EffectParamRecord &r : parameters)
            map.add(r.name, r.type, r.type == "TEXTURE" && r.value == "mask" ? std::to_string(m_mask) : r.value);
        map.add("g_Long", "FLOAT", "8.000000");
        map.add("g_Wide", "FLOAT", "8.000000");
        const int64_t target = makeTarget(kSize, kSize, argb(255, 9, 9, 9));
        render()->SetAlphaBlend(0);
        EXPECT_TRUE(drawWhole(m_picture, target, effect, "main", nullptr, &map)) << effect;
        render()->SetAlphaBlend(1);
        return readPixels(target);
    }

    int64_t m_picture = 0;
    int64_t m_mask = 0;
};

TEST_F(EffectTest, EveryPictureEffectComputesItsFormula)
{
    auto F = [](const char *name, const char *value) { return EffectParamRecord{name, "FLOAT", value}; };
    auto I = [](const char *name, const char *value) { return EffectParamRecord{name, "INT", value}; };
    auto B = [](const char *name, const char *value) { return EffectParamRecord{name, "BOOL", value}; };
    const double d = 1.0 / kSize;
    const std::vector<EffectCase> cases = {
        {"Emboss", {}, [d](double u, double v) {
             const Rgba s = S(u - d, v - d) * -1 + S(u, v - d) * -1 + S(u - d, v) * -1 + S(u + d, v) + S(u, v + d) + S(u + d, v + d);
             const double g = (s.r + s.g + s.b) / 3 + 0.5;
             return Rgba{g, g, g, S(u, v).a};
         }},
        {"Invert", {}, [](double u, double v) {
             const Rgba c = S(u, v);
             return Rgba{1 - c.r, 1 - c.g, 1 - c.b, c.a};
         }},
        {"Sharpen", {}, [d](double u, double v) {
             Rgba sum = S(u, v) * 2;
             for (int i = -1; i <= 1; ++i)
                 for (int j = -1; j <= 1; ++j)
                     if (i || j)
                         sum = sum + S(u + i * 1.6 * d, v + j * 1.6 * d) * -0.125;
             sum.a = S(u, v).a;
             return sum;
         }},
        {"Denoise", {}, [d](double u, double v) {
             Rgba sum = S(u, v);
             for (int ring = 1; ring <= 16; ++ring)
                 for (int i = -1; i <= 1; ++i)
                     for (int j = -1; j <= 1; ++j)
                         if (i || j)
                             sum = sum + S(u + i * 0.1 * ring * d, v + j * 0.1 * ring * d) * 0.125;
             sum = sum * (1.0 / 16);
             sum.a = S(u, v).a;
             return sum;
         }},
        {"NightVision", {}, [](double u, double v) {
             const Rgba c = S(u, v);
             return Rgba{0, 0.375 * c.r + 0.5 * c.g + 0.125 * c.b, 0, c.a};
         }},
        {"Mosaic", {F("left", "0.25"), F("bottom", "0.25"), F("width", "0.5"), F("height", "0.5"), F("ph", "0.25"), F("pv", "0.25")},
         [](double u, double v) {
             if (u > 0.25 && u < 0.75 && v > 0.25 && v < 0.75)
                 return S((std::floor(u / 0.25) + 0.5) * 0.25, (std::floor(v / 0.25) + 0.5) * 0.25);
             return S(u, v);
         }},
        {"Border", {F("border", "0.2"), F("color_r", "0.1"), F("color_g", "0.2"), F("color_b", "0.3"), F("color_a", "0.4")},
         [](double u, double v) {
             if (u < 0.2 || u > 0.8 || v < 0.2 || v > 0.8)
                 return Rgba{0.1, 0.2, 0.3, 0.4};
             return S(u, v);
         }},
        {"Fisheye", {F("centerx", "0.5"), F("centery", "0.5"), F("amount", "2"), F("radius", "0.4")},
         [](double u, double v) {
             const double dx = u - 0.5, dy = v - 0.5, dist = std::sqrt(dx * dx + dy * dy);
             if (dist < 0.4 && dist > 0) {
                 const double r = std::pow(dist / 0.4, 2.0) * 0.4;
                 return S(0.5 + r * dx / dist, 0.5 + r * dy / dist);
             }
             return S(u, v);
         }},
        {"Swirl", {F("cx", "0.5"), F("cy", "0.5"), F("r", "0.4"), F("angle", "90")},
         [](double u, double v) {
             const double dx = u - 0.5, dy = v - 0.5, dist = std::sqrt(dx * dx + dy * dy);
             if (dist < 0.4) {
                 const double turn = (0.4 - dist) / 0.4 * kPi / 2;
                 return S(0.5 + dx * std::cos(turn) - dy * std::sin(turn), 0.5 + dx * std::sin(turn) + dy * std::cos(turn));
             }
             return S(u, v);
         }},
        {"Magnify", {F("size", "0.4"), F("mag", "2"), F("centerx", "0.5"), F("centery", "0.5"), F("featheramount", "0.1")},
         [](double u, double v) {
             const Rgba src = S(u, v);
             const double dis = std::sqrt((u - 0.5) * (u - 0.5) + (v - 0.5) * (v - 0.5));
             if (dis >= 0.4)
                 return src;
             Rgba m = S(0.5 + (u - 0.5) / 2, 0.5 + (v - 0.5) / 2);
             if (dis > 0.3) {
                 const double a = 1 - (dis - 0.3) / 0.1;
                 m = Rgba{src.r + (m.r - src.r) * a, src.g + (m.g - src.g) * a, src.b + (m.b - src.b) * a, src.a};
             }
             return m;
         }},
        {"Kaleidoscope", {F("centerx", "0.5"), F("centery", "0.5"), F("angleIn", "60"), F("offsetAngle", "10")},
         [](double u, double v) {
             const double pi = 3.1415;
             const int n = static_cast<int>(720.0 / 60.1);
             const double w = pi / n;
             const double dx = u - 0.5, dy = v - 0.5, dist = std::sqrt(dx * dx + dy * dy);
             const double offset = 10 * pi / 180;
             double a = std::fmod(std::atan2(dy, dx) - offset, 2 * pi);
             if (a < 0)
                 a += 2 * pi;
             const int m = static_cast<int>(std::ceil(a / w)) - 1;
             a -= m * w;
             if (m % 2 != 0)
                 a = w - a;
             a += offset;
             return S(0.5 + dist * std::cos(a), 0.5 + dist * std::sin(a));
         }, 6},
        {"Adjust_rgb", {F("r", "0.1"), F("g", "-0.2"), F("b", "0.3")}, [](double u, double v) {
             const Rgba c = S(u, v);
             return Rgba{c.r + 0.1, c.g - 0.2, c.b + 0.3, c.a};
         }},
        {"Blur_zoom", {F("centerx", "0.5"), F("centery", "0.5"), F("sampleSpeed", "10")}, [](double u, double v) {
             Rgba sum = S(u, v);
             double zx = u - 0.5, zy = v - 0.5;
             for (int i = 0; i < 48; ++i) {
                 zx -= zx * 10 * 0.007;
                 zy -= zy * 10 * 0.007;
                 sum = sum + S(0.5 + zx, 0.5 + zy);
             }
             return Rgba{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / 49};
         }},
        {"Blur_radial", {F("centerx", "0.5"), F("centery", "0.5"), F("sampleSpeed", "4")}, [](double u, double v) {
             Rgba sum = S(u, v);
             const double dx = u - 0.5, dy = v - 0.5;
             for (int k = 1; k <= 42; ++k) {
                 const double a = k * 4 * 0.5 * kPi / 180;
                 sum = sum + S(0.5 + dx * std::cos(a) - dy * std::sin(a), 0.5 + dx * std::sin(a) + dy * std::cos(a));
             }
             return Rgba{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / 43};
         }},
        {"Blur", {F("sampleSpeed", "1")}, [d](double u, double v) {
             Rgba sum = S(u, v);
             for (int n = 0; n <= 6; ++n)
                 for (int m = 0; m <= 6; ++m)
                     sum = sum + S(u + (n - 3) * d, v + (m - 3) * d);
             return Rgba{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / 50};
         }},
        {"Offset", {F("offx", "0.25"), F("offy", "0.5"), F("blend", "0.3")}, [](double u, double v) {
             return S(u, v) * 0.3 + S(wrapOnce(u - 0.25), wrapOnce(v - 0.5)) * 0.7;
         }},
        {"Wave", {I("clock", "1250"), I("period", "1000"), F("x", "0.25"), F("y", "0")}, [](double u, double v) {
             const double tu = u + 0.25;
             return tu > 1 ? kTransparent : S(tu, v);
         }},
        {"Screen_blink", {F("r", "0.2"), F("g", "0.4"), F("b", "0.6"), F("a", "0.5")}, [](double u, double v) {
             const Rgba src = S(u, v);
             Rgba c = Rgba{0.2, 0.4, 0.6, 0.5} * 0.5 + src * (src.a * 0.5);
             c.a = std::max(0.5, src.a);
             return c;
         }},
        {"Scale_shake", {I("clock", "250"), I("period", "1000"), F("intensity", "-0.5")}, [](double u, double v) {
             const double tu = 0.5 + (u - 0.5) / 0.5, tv = 0.5 + (v - 0.5) / 0.5;
             return (tu <= 0 || tu >= 1 || tv <= 0 || tv >= 1) ? kTransparent : S(tu, tv);
         }},
        {"Matte", {F("r", "0.3765"), F("g", "0.3765"), F("b", "0.5647"), F("range", "1.0")}, [](double u, double v) {
             const Rgba src = S(u, v);
             auto yuv = [](double r, double g, double b, double out[3]) {
                 out[0] = 0.299 * r + 0.587 * g + 0.114 * b;
                 out[1] = -0.147 * r - 0.289 * g + 0.436 * b;
                 out[2] = 0.615 * r - 0.515 * g - 0.100 * b;
             };
             double p[3], k[3];
             yuv(src.r, src.g, src.b, p);
             yuv(0.3765, 0.3765, 0.5647, k);
             if (std::fabs(p[0] - k[0]) > 0.5)
                 return src;
             const double dist = std::sqrt((p[1] - k[1]) * (p[1] - k[1]) + (p[2] - k[2]) * (p[2] - k[2]));
             if (dist <= 0.08)
                 return Rgba{p[0], p[0], p[0], 0};
             if (dist - 0.08 < 0.03)
                 return Rgba{p[0], p[0], p[0], src.a * (dist - 0.08) / 0.03};
             return src;
         }, 8},
        {"Mirror", {B("bx", "true"), B("by", "TRUE")}, [](double u, double v) { return S(1 - u, v); }},
        {"Cover", {EffectParamRecord{"coverImage", "TEXTURE", "mask"}, B("reverse", "false")}, [](double u, double v) {
             Rgba c = S(u, v);
             c.a *= sampleOf(maskTexel, kSize, kSize, u, v).a;
             return c;
         }},
        {"Feather", {F("feather", "0.5")}, [](double u, double v) {
             Rgba c = S(u, v);
             c.a *= std::sin(std::min((0.5 - std::fabs(u - 0.5)) / 0.25, 1.0) * kPi / 2) *
                    std::sin(std::min((0.5 - std::fabs(v - 0.5)) / 0.25, 1.0) * kPi / 2);
             return c;
         }},
        {"Hsla", {F("alpha", "0.5"), F("bright", "0.6"), F("saturation", "0.3"), F("contrast", "0.7")}, [](double u, double v) {
             Rgba c = chromaOf(S(u, v), 0.6, 0.3, 0.7);
             c.a = S(u, v).a * 0.5;
             return c;
         }},
        {"Clip", {B("stretch", "false"), F("left", "0.25"), F("right", "0.125"), F("up", "0"), F("down", "0.25")},
         [](double u, double v) {
             Rgba c = S(u, v);
             if (u < 0.25 || u > 0.875 || v > 0.75)
                 c.a = 0;
             return c;
         }},
        {"Shadow", {F("r", "0.2"), F("g", "0.3"), F("b", "0.4"), F("a", "0.8"), F("size", "0.5"), I("gram", "2"), I("angle", "0"), I("distance", "4")},
         [](double u, double v) {
             // Shadow (6..10, 2..6) beside the picture; the union 10 x 8 heightened to 10 x 10
             const double x = u * 10, y = v * 10 - 1;
             if (x >= 0 && x < 8 && y >= 0 && y < 8)
                 return S(x / 8, y / 8);
             if (x >= 6 && x < 10 && y >= 2 && y < 6) {
                 const double ax = std::min(1.0, (2 - std::fabs(8 - x)) / 2);
                 const double ay = std::min(1.0, (2 - std::fabs(4 - y)) / 2);
                 return Rgba{0.2, 0.3, 0.4, ax * ay * 0.8};
             }
             return Rgba{0.2, 0.3, 0.4, 0};
         }},
        {"Adjust_rgb2",
         {F("p0_r", "0.1"), F("p0_g", "0"), F("p0_b", "0"), F("p1_r", "0"), F("p1_g", "0.2"), F("p1_b", "0"), F("p2_r", "0"),
          F("p2_g", "0"), F("p2_b", "0.2"), F("p3_r", "-0.2"), F("p3_g", "0"), F("p3_b", "0"), F("p4_r", "0"), F("p4_g", "-0.2"),
          F("p4_b", "0.1"), I("rgbType", "0")},
         [](double u, double v) {
             const Rgba p[5] = {{0.1, 0, 0, 0}, {0, 0.2, 0, 0}, {0, 0, 0.2, 0}, {-0.2, 0, 0, 0}, {0, -0.2, 0.1, 0}};
             const double dx = u * 8 - 4, dy = v * 8 - 4;
             const double dist = std::sqrt(dx * dx + dy * dy);
             double phi = std::atan2(dy, dx);
             const double beta = std::atan2(4.0, 4.0);
             Rgba c1, c2;
             double end, width;
             if (phi > -beta && phi <= beta)
                 c1 = p[2], c2 = p[4], end = beta, width = 2 * beta;
             else if (phi > beta && phi <= kPi - beta)
                 c1 = p[4], c2 = p[3], end = kPi - beta, width = kPi - 2 * beta;
             else if (phi > -kPi + beta && phi <= -beta)
                 c1 = p[1], c2 = p[2], end = -beta, width = kPi - 2 * beta;
             else {
                 c1 = p[3], c2 = p[1], end = kPi + beta, width = 2 * beta;
                 if (phi < 0)
                     phi += 2 * kPi;
             }
             const double w = std::min(1.0, std::max(0.0, (end - phi) / width));
             const double b = dist / std::sqrt(32.0);
             const Rgba wash = (c1 * b + p[0] * (1 - b)) * w + (c2 * b + p[0] * (1 - b)) * (1 - w);
             const Rgba src = S(u, v);
             return Rgba{src.r + wash.r, src.g + wash.g, src.b + wash.b, src.a};
         }},
        {"Horse_race_lamp", {EffectParamRecord{"coverImage", "TEXTURE", "mask"}, F("borderwidth", "2"), F("offset", "0.1")},
         [](double u, double v) {
             const double x = u * 8, y = v * 8, b = 2, iw = 4, ih = 4, perimeter = 16;
             const bool left = x < b, right = x > 8 - b, top = y < b, bottom = y > 8 - b;
             if (!(left || right || top || bottom))
                 return S(u, v);
             double pos;
             if (top && left)
                 pos = 0;
             else if (top && right)
                 pos = iw;
             else if (bottom && right)
                 pos = iw + ih;
             else if (bottom && left)
                 pos = 2 * iw + ih;
             else if (top)
                 pos = x - b;
             else if (right)
                 pos = iw + y - b;
             else if (bottom)
                 pos = iw + ih + (8 - x) - b;
             else
                 pos = 2 * iw + ih + (8 - y) - b;
             return sampleOf(maskTexel, kSize, kSize, wrapOnce(pos / perimeter + 0.1), 0.5);
         }},
        {"Adjust_rgb3", {F("r", "0.8"), F("g", "0.2"), F("b", "0.1")}, [](double u, double v) {
             const Rgba c = S(u, v);
             const double y = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
             const double cu = -0.147 * 0.8 - 0.289 * 0.2 + 0.436 * 0.1;
             const double cv = 0.615 * 0.8 - 0.515 * 0.2 - 0.100 * 0.1;
             return Rgba{y + 1.140 * cv, y - 0.395 * cu - 0.581 * cv, y + 2.032 * cu, c.a};
         }},
        {"Roll", {I("rollWay", "2"), F("offset", "0.375")}, [](double u, double v) {
             const double tv = v + 0.375;
             return S(u, tv > 1 ? tv - 1 : tv);
         }},
        {"Wheel", {F("progress", "0.3"), B("effectIn", "true")}, [](double u, double v) {
             double a = std::atan2(v - 0.5, u - 0.5) * 180 / kPi;
             if (a < 0)
                 a += 360;
             return a < 108 ? S(u, v) : kTransparent;
         }},
        {"Cross", {F("progress", "0.5"), B("effectIn", "false")}, [](double u, double v) {
             const bool inside = std::fabs(u - 0.5) < 0.25 || std::fabs(v - 0.5) < 0.25;
             return inside ? kTransparent : S(u, v);
         }},
        {"Blinds", {F("progress", "0.35"), B("effectIn", "true"), I("effectType", "1")}, [](double u, double v) {
             const double s = std::fmod(u * 100, 10) / 10;
             return s < 0.35 ? S(u, v) : kTransparent;
         }},
        {"Close", {F("progress", "0.5"), B("effectIn", "true"), I("effectType", "0")}, [](double u, double v) {
             return std::fabs(v - 0.5) / 0.5 < 0.5 ? S(u, v) : kTransparent;
         }},
    };
    for (const EffectCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> p = drawEffect(c.name, c.parameters);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const uint32_t expected = pack(c.expected((x + 0.5) / kSize, (y + 0.5) / kSize));
                EXPECT_TRUE(colorNear(p[static_cast<size_t>(y * kSize + x)], expected, c.tolerance)) << "pixel " << x << "," << y;
            }
    }
}

TEST_F(EffectTest, TheClockOfWaveAndBlindsAtTheirLimits)
{
    // A clock on a whole period shows the picture unshifted
    std::vector<uint32_t> p = drawEffect("Wave", {{"clock", "INT", "3000"}, {"period", "INT", "1000"}, {"x", "FLOAT", "0.25"}, {"y", "FLOAT", "0.25"}});
    for (int i = 0; i < kSize * kSize; ++i)
        EXPECT_COLOR(p[static_cast<size_t>(i)], pack(gradientTexel(i % kSize, i / kSize)));
    // A period of 0 is no division by zero
    p = drawEffect("Scale_shake", {{"clock", "INT", "10"}, {"period", "INT", "0"}, {"intensity", "FLOAT", "1"}});
    EXPECT_COLOR(p[9], pack(gradientTexel(1, 1)));
    p = drawEffect("Blinds", {{"progress", "FLOAT", "1"}, {"effectIn", "BOOL", "true"}, {"effectType", "INT", "1"}});
    for (int i = 0; i < kSize * kSize; ++i)
        EXPECT_COLOR(p[static_cast<size_t>(i)], pack(gradientTexel(i % kSize, i / kSize)));
    p = drawEffect("Blinds", {{"progress", "FLOAT", "0"}, {"effectIn", "BOOL", "true"}, {"effectType", "INT", "1"}});
    for (uint32_t c : p)
        EXPECT_EQ(c, 0u);
    // "TRUE" is not true; parameters the effect does not have are skipped
    p = drawEffect("Mirror", {{"bx", "BOOL", "TRUE"}, {"nothing", "FLOAT", "1"}, {"by", "OTHER", "true"}});
    EXPECT_COLOR(p[0], pack(gradientTexel(0, 0)));
}

TEST_F(EffectTest, RgbToYuvPacksAnI420Stream)
{
    const std::vector<uint32_t> p = drawEffect("rgb_to_yuv", {{"g_Width", "INT", "8"}, {"g_Height", "INT", "8"}});
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(p.data());
    auto yuv = [](int x, int y, int plane) {
        const Rgba c = gradientTexel(x, y);
        const double values[3] = {0.299 * c.r + 0.587 * c.g + 0.114 * c.b, -0.147 * c.r - 0.289 * c.g + 0.436 * c.b + 0.5,
                                  0.615 * c.r - 0.515 * c.g - 0.100 * c.b + 0.5};
        return effectByte(values[plane]);
    };
    for (int n = 0; n < 64 * 4; ++n) {
        int expected = 0;
        if (n < 64)
            expected = yuv(n % 8, n / 8, 0);
        else if (n < 80)
            expected = yuv(2 * ((n - 64) % 4), 2 * ((n - 64) / 4), 1);
        else if (n < 96)
            expected = yuv(2 * ((n - 80) % 4), 2 * ((n - 80) / 4), 2);
        EXPECT_NEAR(bytes[n], expected, 2) << "byte " << n;
    }
}

TEST_F(EffectTest, ScrollTextFoldsScrollsAndAligns)
{
    // A source line of 16 pixels folded into two rows of 8 x 2
    std::vector<uint32_t> line(8 * 4);
    auto lineColour = [](int sx, int sy) { return argb(255, sx * 15, sy * 100, 200); };
    for (int sx = 0; sx < 16; ++sx)
        for (int sy = 0; sy < 2; ++sy)
            line[static_cast<size_t>(((sx / 8) * 2 + sy) * 8 + sx % 8)] = lineColour(sx, sy);
    const int64_t text = makeTexture(8, 4, line);
    const int64_t target = makeTarget(8, 4);
    EffectParamMap map;
    map.add("g_Long", "FLOAT", "8");
    map.add("g_Wide", "FLOAT", "4");
    map.add("dstTexBackColor", "FLOAT4", std::to_string(argb(255, 0, 0, 40)));
    map.add("srcTexPerHeight", "FLOAT", "2");
    map.add("srcTexTotalWidth", "FLOAT", "16");
    map.add("dstTexPerHeight", "FLOAT", "2");
    map.add("dstTexTotalWidth", "FLOAT", "16");
    map.add("horAlignment", "INT", "1");
    map.add("verAlignment", "INT", "1");
    map.add("periodLength", "FLOAT", "20");
    map.add("scrollType", "INT", "1");
    map.add("offset", "INT", "3");
    render()->SetAlphaBlend(0);
    ASSERT_TRUE(drawWhole(text, target, "ScrollText", "main", nullptr, &map));
    render()->SetAlphaBlend(1);
    const std::vector<uint32_t> p = readPixels(target);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            // Target rows fold into the logical line; scrolled left by 3 over a period of 20
            const int dx = x + (y / 2) * 8;
            const int dy = y % 2;
            int sx = (dx - 3) % 20;
            if (sx < 0)
                sx += 20;
            const uint32_t expected = sx < 16 ? lineColour(sx, dy) : argb(255, 0, 0, 40);
            EXPECT_COLOR(p[static_cast<size_t>(y * 8 + x)], expected) << x << "," << y;
        }
}

TEST_F(EffectTest, OutputEffectsDrawGeometry)
{
    EXPECT_EQ(render()->CreateCodeEffect("Emboss"), nullptr);
    EXPECT_EQ(render()->CreateCodeEffect(nullptr), nullptr);

    // Fragment: the parameters it knows, its clear and its copies
    ICodeEffect *effect = render()->CreateCodeEffect("Fragment");
    ASSERT_NE(effect, nullptr);
    CFragment *fragment = dynamic_cast<CFragment *>(effect);
    ASSERT_NE(fragment, nullptr);
    ASSERT_TRUE(effect->init());
    EXPECT_TRUE(effect->setParam(2, "fragments", "4"));
    EXPECT_TRUE(effect->setParam(2, "distance", "100"));
    EXPECT_TRUE(effect->setParam(0, "frag_scale", "0.25"));
    EXPECT_TRUE(effect->setParam(0, "frag_color", "1"));
    EXPECT_TRUE(effect->setParam(0, "unknown", "5"));
    EXPECT_EQ(fragment->fragmentCount(), 4);
    EXPECT_EQ(fragment->diffuse(), 0xFF000000u);
    EXPECT_FALSE(effect->render(nullptr));
    const int64_t picture = makeSolid(64, 64, argb(255, 255, 200, 0));
    const int64_t target = makeTarget(64, 64, argb(255, 50, 50, 50));
    render()->SetAlphaBlend(1);
    ASSERT_TRUE(effect->render(render()->GetTextureResource(picture)));
    EXPECT_EQ(fragment->distance(), 16) << "a quarter of the picture's width";
    std::vector<uint32_t> p = readPixels(target);
    const long drawn = std::count(p.begin(), p.end(), argb(255, 255, 200, 0));
    const long cleared = std::count(p.begin(), p.end(), 0u);
    EXPECT_GT(drawn, 100) << "four quarter-size copies";
    EXPECT_LT(drawn, 64 * 64 / 2);
    EXPECT_GT(cleared, 64 * 64 / 2) << "the target was cleared first";
    EXPECT_TRUE(effect->setParam(0, "frag_color", "0.5"));
    EXPECT_EQ(fragment->diffuse(), 0u);
    EXPECT_TRUE(effect->setParam(2, "fragments", "0"));
    ASSERT_TRUE(effect->render(render()->GetTextureResource(picture)));
    p = readPixels(target);
    EXPECT_EQ(std::count(p.begin(), p.end(), 0u), 64 * 64) << "no fragments: only the clear";
    EXPECT_EQ(effect->Release(), 0u);

    // WaveEffect: a grid over the middle with one column in ten missing; the gap moves every
    // ten frames, for every wave effect together
    CWaveEffect::resetShared();
    ICodeEffect *wave = render()->CreateCodeEffect("WaveEffect");
    ICodeEffect *second = render()->CreateCodeEffect("WaveEffect");
    ASSERT_NE(wave, nullptr);
    ASSERT_TRUE(wave->init());
    ASSERT_TRUE(second->init());
    EXPECT_TRUE(wave->setParam(0, "anything", "1"));
    const int64_t screen = makeTarget(240, 180, argb(255, 0, 0, 0));
    auto gapColumns = [&]() {
        const std::vector<uint32_t> q = readPixels(screen);
        std::vector<int> gaps;
        for (int x = 40; x < 200; ++x)
            if (q[static_cast<size_t>(90 * 240 + x)] == argb(255, 0, 0, 0))
                gaps.push_back(x);
        return gaps;
    };
    ASSERT_TRUE(render()->ClearTarget(argb(255, 0, 0, 0)));
    ASSERT_TRUE(wave->render(render()->GetTextureResource(picture)));
    EXPECT_EQ(CWaveEffect::gapPosition(), 2);
    const std::vector<uint32_t> q = readPixels(screen);
    EXPECT_EQ(q[0], argb(255, 0, 0, 0)) << "the grid covers the middle only";
    EXPECT_EQ(q[90 * 240 + 120 + 5], argb(255, 255, 200, 0));
    const std::vector<int> first = gapColumns();
    EXPECT_GE(first.size(), 8u);
    EXPECT_LE(first.size(), 40u);
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(second->render(render()->GetTextureResource(picture)));
    EXPECT_EQ(CWaveEffect::frameCounter(), 10);
    ASSERT_TRUE(render()->ClearTarget(argb(255, 0, 0, 0)));
    ASSERT_TRUE(wave->render(render()->GetTextureResource(picture)));
    EXPECT_EQ(CWaveEffect::gapPosition(), 4);
    EXPECT_NE(gapColumns(), first);
    EXPECT_FALSE(wave->render(nullptr));
    wave->Release();
    second->Release();
}
