/*
 * Counts requests and store commits in histograms with fixed bounds and writes them, with gauges
 * read on the spot, as Prometheus text. Histograms are relaxed atomics, while the counts by status
 * sit under a mutex of their operation, so a scrape runs beside counting and may see one request
 * half counted. The operation map and the gauge list are read without a lock, so both must be
 * filled before requests and scrapes begin.
 */
#include "server/monitor/metrics.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace server {

// A value goes to the first bucket whose bound is not below it: 0.003 s is counted under 0.005,
// and so is exactly 0.005, since "le" includes the bound. The bounds pointer must be set before
// the first call.
template <std::size_t N>
void Metrics::Histogram<N>::Observe(double value) {
    // Buckets are kept apart and added up when written (cumulative "le" counts).
    const auto it = std::lower_bound(bounds->begin(), bounds->end(), value);
    // A value above the last bound, such as 3 s over 2.5, enters no bucket and shows up in the
    // total count, which is written as +Inf.
    if (it != bounds->end())
        buckets[static_cast<std::size_t>(it - bounds->begin())].fetch_add(1, std::memory_order_relaxed);
    count.fetch_add(1, std::memory_order_relaxed);
    // 0.0015 s adds 1500; a negative value adds 0, as the unsigned sum must not go down.
    sumMicros.fetch_add(static_cast<uint64_t>(std::llround(std::max(0.0, value) * 1e6)), std::memory_order_relaxed);
}

namespace {

// A label value with the characters the format escapes.
std::string Escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

// The format spells infinity +Inf and -Inf, where fmt would write inf.
std::string Number(double value) {
    if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
    return fmt::format("{}", value);
}

// Bucket counts of 2, 0 and 3 are written as 2, 2 and 5. The labels come ready-made and without
// braces, as in operation="x", or empty.
template <std::size_t N>
void WriteHistogram(std::string& out, std::string_view name, std::string_view labels, const Metrics::Histogram<N>& h) {
    uint64_t cumulative = 0;
    // The comma parts the given labels from the "le" label that follows; without labels the line
    // starts at {le=.
    const std::string prefix = labels.empty() ? std::string() : std::string(labels) + ",";
    for (std::size_t i = 0; i < N; ++i) {
        cumulative += h.buckets[i].load(std::memory_order_relaxed);
        out += fmt::format("{}_bucket{{{}le=\"{}\"}} {}\n", name, prefix, Number((*h.bounds)[i]), cumulative);
    }
    // Read once, so that the +Inf bucket and the _count line agree.
    const uint64_t count = h.count.load(std::memory_order_relaxed);
    const std::string braces = labels.empty() ? std::string() : "{" + std::string(labels) + "}";
    out += fmt::format("{}_bucket{{{}le=\"+Inf\"}} {}\n", name, prefix, count);
    out += fmt::format("{}_sum{} {}\n", name, braces, Number(h.sumMicros.load(std::memory_order_relaxed) / 1e6));
    out += fmt::format("{}_count{} {}\n", name, braces, count);
}

}  // namespace

Metrics::Metrics() {
    unknown_.latency.bounds = &kSecondsBuckets;
    commitSeconds_.bounds = &kSecondsBuckets;
    commitWrites_.bounds = &kWritesBuckets;
}

Metrics::~Metrics() = default;

// A name listed again keeps its entry and counts.
void Metrics::SetOperations(const std::vector<std::string>& operations) {
    for (const std::string& name : operations) {
        auto& entry = operations_[name];
        if (!entry) {
            entry = std::make_unique<Operation>();
            entry->latency.bounds = &kSecondsBuckets;
        }
    }
}

// The map's transparent comparison finds a string_view without building a string. Entries are not
// removed, so the reference stays good after the lookup.
Metrics::Operation& Metrics::Find(std::string_view operation) {
    const auto it = operations_.find(operation);
    return it == operations_.end() ? unknown_ : *it->second;
}

void Metrics::CountRequest(std::string_view operation, int status, std::chrono::nanoseconds elapsed) {
    Operation& entry = Find(operation);
    entry.latency.Observe(std::chrono::duration<double>(elapsed).count());
    std::lock_guard lock(entry.mutex);
    // A linear search does for so few statuses; a status seen for the first time is appended with
    // a count of 1.
    for (auto& [code, count] : entry.statuses) {
        if (code == status) {
            ++count;
            return;
        }
    }
    entry.statuses.emplace_back(status, 1);
}

// The writes are a size, not a time: a commit of 3 writes falls in the bucket of 4.
void Metrics::CountCommit(std::chrono::nanoseconds elapsed, std::size_t writes) {
    commitSeconds_.Observe(std::chrono::duration<double>(elapsed).count());
    commitWrites_.Observe(static_cast<double>(writes));
}

void Metrics::AddGauge(std::string name, std::string help, std::function<double()> read) {
    gauges_.push_back({std::move(name), std::move(help), std::move(read)});
}

std::string Metrics::Text() const {
    std::string out;
    auto each = [&](auto&& fn) {
        for (const auto& [name, entry] : operations_) fn(std::string_view(name), *entry);
        fn(std::string_view("unknown"), unknown_);
    };
    out += "# HELP tamer_requests_total Requests answered, by operation and status.\n";
    out += "# TYPE tamer_requests_total counter\n";
    each([&](std::string_view name, const Operation& entry) {
        // Copied under the lock, then sorted and formatted outside it, so a request being counted
        // waits for the copy at most.
        std::vector<std::pair<int, uint64_t>> statuses;
        {
            std::lock_guard lock(entry.mutex);
            statuses = entry.statuses;
        }
        std::sort(statuses.begin(), statuses.end());
        for (const auto& [status, count] : statuses) {
            out += fmt::format("tamer_requests_total{{operation=\"{}\",status=\"{}\"}} {}\n", Escaped(name), status,
                               count);
        }
    });
    out += "# HELP tamer_request_seconds Time from reading a request to writing its answer, by operation.\n";
    out += "# TYPE tamer_request_seconds histogram\n";
    each([&](std::string_view name, const Operation& entry) {
        // An operation without requests would add 15 lines of zeros: 12 buckets, +Inf, sum and
        // count.
        if (entry.latency.count.load(std::memory_order_relaxed) == 0) return;
        WriteHistogram(out, "tamer_request_seconds", fmt::format("operation=\"{}\"", Escaped(name)), entry.latency);
    });
    out += "# HELP tamer_store_commit_seconds Time each commit of the store took.\n";
    out += "# TYPE tamer_store_commit_seconds histogram\n";
    WriteHistogram(out, "tamer_store_commit_seconds", "", commitSeconds_);
    out += "# HELP tamer_store_commit_writes Writes committed together in each commit of the store.\n";
    out += "# TYPE tamer_store_commit_writes histogram\n";
    WriteHistogram(out, "tamer_store_commit_writes", "", commitWrites_);
    for (const Gauge& gauge : gauges_) {
        double value = 0;
        // The read comes before the HELP and TYPE lines are written, so a gauge that throws leaves
        // no heading without a value.
        try {
            value = gauge.read();
        } catch (const std::exception&) {
            // A level that cannot be read now (the store is down) is left out of this scrape.
            continue;
        }
        out += fmt::format("# HELP {} {}\n# TYPE {} gauge\n{} {}\n", gauge.name, gauge.help, gauge.name, gauge.name,
                           Number(value));
    }
    return out;
}

}  // namespace server
