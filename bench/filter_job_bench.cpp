// The print-stream filter passing a real job through: a multi-megabyte
// PostScript job that enscript writes (hundreds of pages of text, every line
// a literal string, with escaped parentheses and backslashes), filtered in
// this process from a file in memory to a file in memory, beside a plain
// copy loop (128 KiB reads and writes, what cat does) of the same bytes to
// the same target. Ratio: copy time / filter time (1 means as fast as cat).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AppSettings.h"
#include "Barcode.h"
#include "BenchSupport.h"
#include "Client.h"
#include "Filter.h"
#include "Trace.h"
#include "Util.h"

namespace {

constexpr size_t c_nTextSize = 20u << 20;

// Text as programs are printed: indented code with parentheses, quotes,
// backslashes and operators, no escape sequence.
std::string Text()
{
    static const char* const words[] = {"return", "(value)", "if", "x->next", "\"a\\\\b\"", "{", "}",
                                        "count", "+=", "f(a, b)", "// note", "<vector>", "100%", "[i]"};
    std::string text;
    uint32_t x = 2027;
    while (text.size() < c_nTextSize) {
        x = x * 1103515245u + 12345u;
        std::string line(4 * ((x >> 8) % 4), ' ');
        const int n = 3 + static_cast<int>((x >> 12) % 9);
        for (int i = 0; i < n; ++i) {
            x = x * 1103515245u + 12345u;
            line += words[(x >> 16) % (sizeof words / sizeof words[0])];
            line += ' ';
        }
        text += line + "\n";
    }
    return text;
}

const std::string& JobFile()
{
    static const std::string path = [] {
        const std::string text = TempFile(".job.txt");
        std::FILE* f = std::fopen(text.c_str(), "wb");
        if (!f) return std::string();
        const std::string t = Text();
        std::fwrite(t.data(), 1, t.size(), f);
        std::fclose(f);
        const std::string job = TempFile(".job.ps");
        const std::string cmd = "enscript -q -p " + job + " " + text + " 2>/dev/null";
        const int status = std::system(cmd.c_str());
        std::remove(text.c_str());
        return status == 0 && FileBytes(job) > 0 ? job : std::string();
    }();
    return path;
}

const std::string& Target()
{
    static const std::string path = TempFile(".job.out");
    return path;
}

void BM_JobPassThrough_copy(benchmark::State& state)
{
    const std::string& job = JobFile();
    if (job.empty()) {
        state.SkipWithError("enscript could not write the job");
        return;
    }
    std::vector<char> buf(128u << 10);
    for (auto _ : state) {
        const int in = ::open(job.c_str(), O_RDONLY);
        const int out = ::open(Target().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (ssize_t n; (n = ::read(in, buf.data(), buf.size())) > 0;) {
            for (ssize_t done = 0; done < n;) {
                const ssize_t w = ::write(out, buf.data() + done, static_cast<size_t>(n - done));
                if (w <= 0) break;
                done += w;
            }
        }
        ::close(in);
        ::close(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(FileBytes(job)));
}

void BM_JobPassThrough_filter(benchmark::State& state)
{
    const std::string& job = JobFile();
    if (job.empty()) {
        state.SkipWithError("enscript could not write the job");
        return;
    }
    Settings::AppSettings& app = Client::g_settings();
    for (auto _ : state) {
        // The settings as the program starts with them.
        app.m_eStreamType = Settings::c_eStreamTypeAuto;
        app.m_eInsertMode = Settings::c_eInsertModeNone;
        const int in = ::open(job.c_str(), O_RDONLY);
        const int out = ::open(Target().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        long result;
        {
            Filter::Filter filter(in, out);
            result = filter.FilterStream();
        }
        ::close(in);
        ::close(out);
        if (result != 0) state.SkipWithError("the filter failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(FileBytes(job)));
    if (FileBytes(Target()) != FileBytes(job)) state.SkipWithError("the output differs in size");
}

BENCHMARK(BM_JobPassThrough_copy)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JobPassThrough_filter)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    Trace::g_trace().SetTraceLevel(Trace::c_eTraceLevelOff);
    Barcode::InitLib(Utilities::GetApplicationPath());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Barcode::DeInitLib();
    if (!JobFile().empty()) std::remove(JobFile().c_str());
    std::remove(Target().c_str());
    return 0;
}
