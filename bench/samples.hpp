#pragma once

// Figures drawn from one run's own samples, so a ratio compares two sides measured side by side.

#include <time.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

inline double Median(std::vector<double> samples) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const size_t mid = samples.size() / 2;
    return samples.size() % 2 == 1 ? samples[mid] : (samples[mid - 1] + samples[mid]) / 2;
}

// CPU time of this thread: the machine may be shared, and waiting for a core is not the frame's cost.
inline double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline double Percentile(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<size_t>(fraction * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(rank, samples.size() - 1)];
}

// Two sides measured in rounds that take turns (the first side first in even rounds), so that drifting machine
// load falls on both alike. Each side answers its seconds, or a negative value when its work failed.
class Turns {
public:
    template <typename A, typename B>
    bool Round(A&& first, B&& second) {
        double a = 0;
        double b = 0;
        if (first_.size() % 2 == 0) {
            a = first();
            b = a < 0 ? 0 : second();
        } else {
            b = second();
            a = b < 0 ? 0 : first();
        }
        if (a < 0 || b < 0) return false;
        first_.push_back(a);
        second_.push_back(b);
        return true;
    }

    double LastFirst() const { return first_.empty() ? 0 : first_.back(); }
    double FirstMedian() const { return Median(first_); }
    double SecondMedian() const { return Median(second_); }
    // The first side's median over the second's.
    double Ratio() const {
        const double second = SecondMedian();
        return second > 0 ? FirstMedian() / second : 0;
    }

private:
    std::vector<double> first_;
    std::vector<double> second_;
};

}  // namespace bench
