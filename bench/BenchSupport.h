// Shared by the benchmarks: a scratch file of this process, in memory
// (/dev/shm) when there is one, since the disk is not what is measured, and
// named by the process so that runs side by side do not meet; the pixel size
// and byte size of an output file; and the reporter that sets each of our
// benchmarks beside its peers doing the same work.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

inline std::string TempFile(const std::string& suffix)
{
    const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(dir) + "/zv_bench_" + std::to_string(getpid()) + suffix;
}

inline double FileBytes(const std::string& file)
{
    struct stat st {};
    return stat(file.c_str(), &st) == 0 ? static_cast<double>(st.st_size) : 0.0;
}

// Width and height of a PNG file from its IHDR chunk (ISO/IEC 15948 11.2.2),
// {0, 0} when the file is not a PNG.
inline std::pair<unsigned, unsigned> PngSize(const std::string& file)
{
    unsigned char head[24] = {};
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return {0, 0};
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    static const unsigned char c_signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13,
                                                'I',  'H', 'D', 'R'};
    for (size_t i = 0; i < sizeof c_signature; ++i)
        if (n < sizeof head || head[i] != c_signature[i]) return {0, 0};
    auto be32 = [&](int at) {
        return unsigned(head[at]) << 24 | unsigned(head[at + 1]) << 16 | unsigned(head[at + 2]) << 8 |
               unsigned(head[at + 3]);
    };
    return {be32(16), be32(20)};
}

// Pairs of benchmarks that do the same work under names that do not follow
// the "X" / "X_peer" rule: {ours, peer, label}.
struct RatioPair {
    std::string ours, peer, label;
};
inline std::vector<RatioPair>& ExtraRatioPairs()
{
    static std::vector<RatioPair> pairs;
    return pairs;
}

// The console table, then one line per pair: each benchmark "X" beside every
// "X_peer" that did the same work (peer: zint, zxing, dmtx, qrencode,
// libpng, zlib6, libdeflate6) (per argument, "X/16" beside
// "X_peer/16"), and the pairs of ExtraRatioPairs, as the peer's time over
// ours from CPU time (the machine is shared, so wall time counts other
// people's work), with the output bytes of both where the benchmarks report
// them in the "bytes" counter. With repetitions the medians are compared.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : benchmark::ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.error_occurred || run.iterations == 0) continue;
            const bool median = run.run_type == Run::RT_Aggregate;
            if (median && run.aggregate_name != "median") continue;
            const Key key{run.run_name.function_name, run.run_name.args};
            auto [at, added] = m_results.try_emplace(key);
            if (added) m_order.push_back(key);
            Result& r = at->second;
            if (r.median && !median) continue;
            r.median = median;
            r.cpuSeconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            auto bytes = run.counters.find("bytes");
            r.bytes = bytes == run.counters.end() ? 0.0 : bytes->second.value;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::FILE* out = stdout;
        std::fflush(out);
        GetOutputStream().flush();
        double load[3] = {};
        const int nLoad = getloadavg(load, 3);
        std::fprintf(out, "\nPeer time / our time on the same work (CPU; > 1: ours faster; load average %.2f %.2f %.2f):\n",
                     nLoad > 0 ? load[0] : 0.0, nLoad > 1 ? load[1] : 0.0, nLoad > 2 ? load[2] : 0.0);
        for (const Key& ours : m_order)
            for (const Key& peer : m_order) {
                const std::string& a = ours.first;
                const std::string& b = peer.first;
                if (ours.second != peer.second || b.size() <= a.size() + 1 || b.compare(0, a.size(), a) != 0 ||
                    b[a.size()] != '_' || !IsPeer(b.substr(a.size() + 1)))
                    continue;
                Print(out, ours, peer, b.substr(a.size() + 1));
            }
        for (const RatioPair& p : ExtraRatioPairs()) Print(out, {p.ours, ""}, {p.peer, ""}, p.label);
        std::fflush(out);
    }

private:
    using Key = std::pair<std::string, std::string>;  // function name, arguments

    // The peers the benchmarks are named after; other suffixes ("_r90") are
    // variants of our own work.
    static bool IsPeer(const std::string& suffix)
    {
        for (const char* p : {"zint", "zxing", "dmtx", "qrencode", "libpng", "zlib6", "libdeflate6"})
            if (suffix == p) return true;
        return false;
    }
    struct Result {
        double cpuSeconds = 0.0;
        double bytes = 0.0;
        bool median = false;
    };

    void Print(std::FILE* out, const Key& ours, const Key& peer, const std::string& label) const
    {
        auto a = m_results.find(ours), b = m_results.find(peer);
        if (a == m_results.end() || b == m_results.end() || a->second.cpuSeconds <= 0.0) return;
        const std::string name = ours.second.empty() ? ours.first : ours.first + "/" + ours.second;
        std::fprintf(out, "  %-34s %7.2f x %-12s (%.2f us against %.2f us", name.c_str(),
                     b->second.cpuSeconds / a->second.cpuSeconds, label.c_str(), a->second.cpuSeconds * 1e6,
                     b->second.cpuSeconds * 1e6);
        if (a->second.bytes > 0.0 && b->second.bytes > 0.0)
            std::fprintf(out, "; %.0f bytes against %.0f", a->second.bytes, b->second.bytes);
        std::fprintf(out, ")\n");
    }

    std::map<Key, Result> m_results;
    std::vector<Key> m_order;
};

// Runs the benchmarks the command line selects with the ratio reporter.
inline void RunWithRatios(int* argc, char** argv)
{
    benchmark::Initialize(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
