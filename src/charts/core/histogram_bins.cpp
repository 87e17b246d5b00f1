#include "charts/core/histogram_bins.h"

#include "charts/core/axis_ticks.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCent = 0.01;
// Far beyond any account, and exact to the cent in a double.
constexpr double kLargest = 1e15;

// The q-quantile of the values, between the neighbours it falls between in
// their sorted order, and the place of the lower neighbour. The values are
// reordered: the neighbours are found by selection, not by sorting them all
// (a million results: a few passes instead of twenty). The values before
// `from` are known to be no greater than the rest and to lie below the
// place sought: only the rest is reordered.
struct Quantile {
    double value = 0;
    size_t below = 0;
};
Quantile quantile(std::span<double> values, double q, size_t from = 0)
{
    const double at = q * static_cast<double>(values.size() - 1);
    const size_t below = static_cast<size_t>(std::floor(at));
    std::nth_element(values.begin() + static_cast<std::ptrdiff_t>(std::min(from, below)),
                     values.begin() + static_cast<std::ptrdiff_t>(below), values.end());
    const double low = values[below];
    // The next in order is the least of those after it.
    const double high = below + 1 < values.size()
        ? *std::min_element(values.begin() + static_cast<std::ptrdiff_t>(below) + 1, values.end())
        : low;
    return {low + (high - low) * (at - static_cast<double>(below)), below};
}

// The lower quartile first: the upper one is then sought among the values
// above it only.
double interquartileRange(std::span<double> values)
{
    const Quantile lower = quantile(values, 0.25);
    return quantile(values, 0.75, lower.below + 1).value - lower.value;
}

// The smallest round step of at least `least`.
double roundStepOf(double least) { return roundTickInterval(least, 2); }

// Which multiple of the width a value is above: a value that lies on an
// edge but reads a hair below it in binary (0.3 / 0.1) still counts there.
double edgeIndex(double value, double width) { return std::floor(value / width + 1e-9); }

} // namespace

Histogram histogramBins(std::vector<double> values, int maxBins) { return histogramBins(std::span<double>(values), maxBins); }

Histogram histogramBins(std::span<double> all, int maxBins)
{
    maxBins = std::max(1, maxBins);
    const auto kept = std::remove_if(all.begin(), all.end(), [](double v) { return !std::isfinite(v) || std::abs(v) > kLargest; });
    const std::span<double> values = all.first(static_cast<size_t>(kept - all.begin()));
    Histogram h;
    if (values.empty())
        return h;
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    const double low = *lowest, high = *highest;
    const double n = static_cast<double>(values.size());

    double width = 2 * interquartileRange(values) / std::cbrt(n);
    if (!(width > 0)) // most values equal: Sturges' count over the whole spread
        width = (high - low) / std::ceil(std::log2(n) + 1);
    if (!(width > 0)) // all equal: one bin as wide as the value's size
        width = std::max(std::abs(low), 1.0);
    width = roundStepOf(std::max({width, kCent, (high - low) / maxBins}));
    // Rounding up may still leave one bin too many (the edges are
    // multiples of the width, not the ends of the spread): one step more.
    while (edgeIndex(high, width) - edgeIndex(low, width) + 1 > maxBins)
        width = roundStepOf(width * 1.000001);

    const double first = edgeIndex(low, width);
    const int count = static_cast<int>(edgeIndex(high, width) - first) + 1;
    h.width = width;
    h.bins.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        h.bins[i].low = (first + i) * width;
        h.bins[i].high = (first + i + 1) * width;
    }
    for (const double v : values) {
        const int i = std::clamp(static_cast<int>(edgeIndex(v, width) - first), 0, count - 1);
        ++h.bins[i].count;
    }
    for (const HistogramBin& b : h.bins)
        h.largestCount = std::max(h.largestCount, b.count);
    return h;
}
