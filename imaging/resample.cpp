/*
 * Resizes 8-bit grey or RGB pictures with a separable filter. kernelFor() picks a weight function
 * and its reach. tapsFor() turns that into, for each output position along one axis, a first input
 * and normalised weights. resampled() applies the vertical taps to whole rows into a float buffer,
 * then applies the horizontal taps to that buffer and rounds to bytes.
 */
#include "imaging/resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Imaging {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr size_t kKeptFloats = size_t(8) << 20; // 32 MB

double sinc(double x) {
    // sinc(0) is the limit 1; sin(0)/0 would give NaN.
    if (x == 0.0)
        return 1.0;
    x *= kPi;
    return std::sin(x) / x;
}

// The cubic of Mitchell and Netravali with parameters b and c.
double cubic(double x, double b, double c) {
    x = std::abs(x);
    if (x < 1.0)
        return ((12 - 9 * b - 6 * c) * x * x * x + (-18 + 12 * b + 6 * c) * x * x + (6 - 2 * b)) /
               6;
    if (x < 2.0)
        return ((-b - 6 * c) * x * x * x + (6 * b + 30 * c) * x * x + (-12 * b - 48 * c) * x +
                (8 * b + 24 * c)) /
               6;
    return 0.0;
}

// `support` is the kernel's reach in input pixels at scale 1; a null `weight` means point
// sampling.
struct Kernel {
    double support;
    double (*weight)(double);
};

Kernel kernelFor(ResampleFilter f) {
    switch (f) {
    case ResampleFilter::None:
    case ResampleFilter::Nearest:
        return {0.0, nullptr}; // point sampling
    case ResampleFilter::Triangle:
    case ResampleFilter::Linear:
    case ResampleFilter::FastLinear:
    case ResampleFilter::Bilinear:
        return {1.0, [](double x) { return std::max(0.0, 1.0 - std::abs(x)); }};
    case ResampleFilter::Hermite:
        return {1.0, [](double x) {
                    x = std::abs(x);
                    return x < 1.0 ? (2 * x - 3) * x * x + 1 : 0.0;
                }};
    case ResampleFilter::Bell:
        return {1.5, [](double x) {
                    x = std::abs(x);
                    if (x < 0.5)
                        return 0.75 - x * x;
                    return x < 1.5 ? 0.5 * (x - 1.5) * (x - 1.5) : 0.0;
                }};
    case ResampleFilter::Spline:
        // b = 1, c = 0 is the cubic B-spline. Below, b = c = 1/3 is Mitchell's choice and b = 0, c
        // = 0.5 is Catmull-Rom.
        return {2.0, [](double x) { return cubic(x, 1.0, 0.0); }};
    case ResampleFilter::Mitchell:
        return {2.0, [](double x) { return cubic(x, 1.0 / 3, 1.0 / 3); }};
    case ResampleFilter::Bicubic:
        return {2.0, [](double x) { return cubic(x, 0.0, 0.5); }};
    case ResampleFilter::Lanczos3:
        // Lanczos3 leaves the switch for the return below, which also serves any value not listed.
        break;
    }
    return {3.0, [](double x) { return std::abs(x) < 3.0 ? sinc(x) * sinc(x / 3.0) : 0.0; }};
}

// For each output position along one axis: the first input position it
// reads and the weights of the inputs from there on.
struct Taps {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<float> weights; // `width` per output position
    int width = 0;
};

Taps tapsFor(int in, int out, const Kernel& k) {
    Taps t;
    // For example, 4000 inputs to 1000 outputs gives scale 4, so each output covers four inputs.
    const double scale = double(in) / out;
    if (!k.weight) { // the input pixel under each output pixel's centre
        t.width = 1;
        for (int o = 0; o < out; ++o) {
            // Output 0 at scale 4 has its centre at 2 and reads input 2; the min keeps rounding
            // from passing the last input.
            t.first.push_back(std::min(in - 1, int((o + 0.5) * scale)));
            t.count.push_back(1);
            t.weights.push_back(1.0f);
        }
        return t;
    }
    const double stretch = std::max(scale, 1.0); // widen the filter when shrinking
    const double support = k.support * stretch;
    // Lanczos3 at scale 4 gets support 12 and room for 25 weights; when enlarging, stretch is 1
    // and it gets 7.
    t.width = int(std::ceil(support)) * 2 + 1;
    t.first.resize(size_t(out));
    t.count.resize(size_t(out));
    t.weights.assign(size_t(out) * size_t(t.width), 0.0f);
    for (int o = 0; o < out; ++o) {
        const double centre = (o + 0.5) * scale;
        // For centre 402 and support 12, lo is 390 and hi is 413, giving 24 inputs. Near the edges
        // lo and hi are cut to the picture, so fewer inputs count.
        const int lo = std::max(0, int(std::floor(centre - support + 0.5)));
        const int hi = std::min(in - 1, int(std::floor(centre + support - 0.5)));
        const int n = std::min(t.width, std::max(1, hi - lo + 1));
        float* w = &t.weights[size_t(o) * size_t(t.width)];
        double sum = 0.0;
        for (int i = 0; i < n; ++i) {
            // Dividing by stretch maps the distance in input pixels back onto the kernel's own
            // scale.
            w[i] = float(k.weight((lo + i + 0.5 - centre) / stretch));
            sum += w[i];
        }
        if (sum == 0.0) { // nothing under the filter: take the nearest input
            std::fill(w, w + n, 0.0f);
            w[std::clamp(int(centre) - lo, 0, n - 1)] = 1.0f;
        } else {
            // Weights that sum to 1 keep a flat area at its value, even at the edges where part of
            // the kernel falls outside.
            for (int i = 0; i < n; ++i)
                w[i] = float(w[i] / sum);
        }
        t.first[size_t(o)] = lo;
        t.count[size_t(o)] = n;
    }
    return t;
}

quint8 toByte(float v) {
    // Lanczos and Catmull-Rom have negative lobes, so sums can fall below 0 or above 255 at sharp
    // edges; they are clamped.
    return quint8(std::clamp(int(v + 0.5f), 0, 255)); // v > -0.5 rounds to 0 at worst
}

} // namespace

quint64 resampleMemory(const QSize& from, const QSize& to, int channels) {
    // For example, 4000x3000 RGB to 1000x750 needs 4000*750*3 floats, or 36,000,000 bytes, plus
    // 2,250,000 bytes of output.
    const quint64 rows = quint64(from.width()) * quint64(to.height()) * quint64(channels);
    return rows * sizeof(float) + quint64(to.width()) * quint64(to.height()) * quint64(channels);
}

QImage resampled(const QImage& source, const QSize& size, ResampleFilter filter) {
    if (source.isNull() || size.isEmpty())
        return {};
    const bool grey = source.format() == QImage::Format_Grayscale8;
    const QImage in = grey || source.format() == QImage::Format_RGB888
                          ? source
                          : source.convertToFormat(QImage::Format_RGB888);
    // The same size returns the input unfiltered, converted to RGB888 if needed.
    if (in.size() == size)
        return in;
    const int channels = grey ? 1 : 3;
    const Kernel kernel = kernelFor(filter);
    const int inW = in.width(), inH = in.height(), outW = size.width(), outH = size.height();
    const int rowLen = inW * channels;

    // Rows first: each output row is a weighted sum of whole input rows,
    // which keeps the inner loop straight over memory.
    const Taps vertical = tapsFor(inH, outH, kernel);
    // Kept from one picture to the next on this thread (up to a size): a
    // fresh buffer costs more in page faults than its filling does.
    const size_t midSize = size_t(rowLen) * size_t(outH);
    thread_local std::vector<float> kept;
    std::vector<float> large;
    // Buffers of up to kKeptFloats floats reuse this thread's vector; larger ones are freed on
    // return.
    std::vector<float>& mid = midSize <= kKeptFloats ? kept : large;
    // Zeroed because each output row is accumulated with +=, and a reused buffer still holds the
    // last picture's sums.
    mid.assign(midSize, 0.0f);
    for (int y = 0; y < outH; ++y) {
        float* acc = &mid[size_t(y) * size_t(rowLen)];
        const float* w = &vertical.weights[size_t(y) * size_t(vertical.width)];
        for (int i = 0; i < vertical.count[size_t(y)]; ++i) {
            const quint8* row = in.constScanLine(vertical.first[size_t(y)] + i);
            const float wi = w[i];
            for (int x = 0; x < rowLen; ++x)
                acc[x] += wi * float(row[x]);
        }
    }

    const Taps horizontal = tapsFor(inW, outW, kernel);
    QImage out(outW, outH, in.format());
    if (out.isNull())
        return {};
    for (int y = 0; y < outH; ++y) {
        const float* src = &mid[size_t(y) * size_t(rowLen)];
        quint8* dst = out.scanLine(y);
        for (int x = 0; x < outW; ++x) {
            const float* w = &horizontal.weights[size_t(x) * size_t(horizontal.width)];
            // Points at the first input pixel of this output, whose channels lie next to each
            // other.
            const float* s = src + horizontal.first[size_t(x)] * channels;
            const int n = horizontal.count[size_t(x)];
            if (channels == 1) {
                float v = 0.0f;
                for (int i = 0; i < n; ++i)
                    v += w[i] * s[i];
                dst[x] = toByte(v);
            } else {
                float r = 0.0f, g = 0.0f, b = 0.0f;
                for (int i = 0; i < n; ++i, s += 3) {
                    r += w[i] * s[0];
                    g += w[i] * s[1];
                    b += w[i] * s[2];
                }
                dst[3 * x] = toByte(r);
                dst[3 * x + 1] = toByte(g);
                dst[3 * x + 2] = toByte(b);
            }
        }
    }
    return out;
}

} // namespace Imaging
