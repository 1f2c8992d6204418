// Shared by the benchmarks: a scratch file of this process, in memory
// (/dev/shm) when there is one, since the disk is not what is measured, and
// named by the process so that runs side by side do not meet; the pixel size
// and byte size of an output file; and the reporter that sets each of our
// benchmarks beside zint's doing the same work.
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

// The console table, then one line per pair "X" / "X_zint": our rate as a
// multiple of zint's, from CPU time (the machine is shared, so wall time
// counts other people's work), with the output bytes of both where the
// benchmarks report them in the "bytes" counter. With repetitions the
// medians are compared.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : benchmark::ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate;
            if (median && run.aggregate_name != "median") continue;
            Result& r = m_results[run.run_name.function_name];
            if (r.median && !median) continue;
            r.median = median;
            r.cpuSeconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            auto bytes = run.counters.find("bytes");
            r.bytes = bytes == run.counters.end() ? 0.0 : bytes->second.value;
            if (m_order.empty() || m_order.back() != run.run_name.function_name)
                m_order.push_back(run.run_name.function_name);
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
        std::fprintf(out, "\nRate against zint on the same work (CPU time; load average %.2f %.2f %.2f):\n",
                     nLoad > 0 ? load[0] : 0.0, nLoad > 1 ? load[1] : 0.0, nLoad > 2 ? load[2] : 0.0);
        for (const std::string& name : m_order) {
            auto ours = m_results.find(name);
            auto zint = m_results.find(name + "_zint");
            if (zint == m_results.end() || ours->second.cpuSeconds <= 0.0) continue;
            std::fprintf(out, "  %-28s %6.2f x zint's rate  (%.1f us against %.1f us", name.c_str(),
                         zint->second.cpuSeconds / ours->second.cpuSeconds, ours->second.cpuSeconds * 1e6,
                         zint->second.cpuSeconds * 1e6);
            if (ours->second.bytes > 0.0 && zint->second.bytes > 0.0)
                std::fprintf(out, "; %.0f bytes against %.0f", ours->second.bytes, zint->second.bytes);
            std::fprintf(out, ")\n");
        }
        std::fflush(out);
    }

private:
    struct Result {
        double cpuSeconds = 0.0;
        double bytes = 0.0;
        bool median = false;
    };
    std::map<std::string, Result> m_results;
    std::vector<std::string> m_order;
};

// Runs the benchmarks the command line selects with the ratio reporter.
inline void RunWithRatios(int* argc, char** argv)
{
    benchmark::Initialize(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
