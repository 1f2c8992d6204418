// What one embedded barcode costs the filter beside what the library needs
// to make the same symbol. The filter's share is the time of a PostScript
// job with N sequences less the time of the same job without them; the
// library's is BCAlloc, the setters, BCCreate, the EPS into memory and
// BCFree for the same N symbols of the same size. The report's ratio line
// is filter time / library time (1.0 would be no overhead at all).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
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

constexpr int c_nCount = 200;

std::string Data(int i) { return "ZV-" + std::to_string(100000 + i); }

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// A page of text lines as a formatter writes them; with sequences, each
// line's string carries one.
std::string Job(bool sequences)
{
    std::string job = "%!PS-Adobe-3.0\n/Helvetica findfont 10 scalefont setfont\n";
    for (int i = 0; i < c_nCount; ++i) {
        job += "72 " + std::to_string(700 - (i % 40) * 15) + " moveto (Line " + std::to_string(i);
        if (sequences) job += " $_zvts --data=" + Data(i) + " $_zvte";
        job += ") show\n";
        if (i % 40 == 39) job += "showpage\n";
    }
    return job + "showpage\n";
}

// CPU time of this thread: the machine is shared, and the filter runs here.
double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double FilterSeconds(const std::string& file)
{
    Settings::AppSettings& app = Client::g_settings();
    app.m_eStreamType = Settings::c_eStreamTypeAuto;
    app.m_eInsertMode = Settings::c_eInsertModeNone;
    const int in = ::open(file.c_str(), O_RDONLY);
    const int out = ::open("/dev/null", O_WRONLY);
    const double start = CpuSeconds();
    long result;
    {
        Filter::Filter filter(in, out);
        result = filter.FilterStream();
    }
    const double end = CpuSeconds();
    ::close(in);
    ::close(out);
    return result == 0 ? end - start : -1.0;
}

void BM_FilterPerBarcode(benchmark::State& state)
{
    const std::string with = TempFile(".with.ps"), without = TempFile(".without.ps");
    WriteFile(with, Job(true));
    WriteFile(without, Job(false));
    for (auto _ : state) {
        const double a = FilterSeconds(with), b = FilterSeconds(without);
        if (a < 0 || b < 0) {
            state.SkipWithError("the filter failed");
            break;
        }
        state.SetIterationTime(a > b ? a - b : 0.0);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * c_nCount);
    std::remove(with.c_str());
    std::remove(without.c_str());
}
BENCHMARK(BM_FilterPerBarcode)->UseManualTime()->Unit(benchmark::kMillisecond);

// The library alone: the same Code 128 symbols at the size the program gives
// them, each in a record of its own; its EPS is byte for byte the one the
// program frames.
void BM_LibraryPerBarcode(benchmark::State& state)
{
    std::vector<std::string> data;
    for (int i = 0; i < c_nCount; ++i) data.push_back(Data(i));
    std::vector<char> buffer(65536);
    tagRECT rect = {0, 0, 0, 0};
    for (auto _ : state) {
        for (const std::string& d : data) {
            tag_BarCode* bc = nullptr;
            if (BCAlloc(&bc) != BCE_OK) {
                state.SkipWithError("BCAlloc failed");
                return;
            }
            BCSetBCType(bc, BCT_CODE128);
            BCSetTextA(bc, d.data(), static_cast<int>(d.size()));
            BCRESULT rc = BCCreate(bc);
            if (rc == BCE_OK && rect.right == 0) {
                tagRECT query = {0, 0, 50000, 30000};
                double w = 0, h = 0;
                rc = BCGetBarcodeSize(bc, &query, nullptr, MU_MM, &w, &h);
                rect = {0, static_cast<int32_t>(h * 1000 + 0.5), static_cast<int32_t>(w * 1000 + 0.5), 0};
            }
            long size = static_cast<long>(buffer.size());
            if (rc == BCE_OK) rc = BCPostscriptToMemoryExt(bc, buffer.data(), &size, &rect, 1);
            BCFree(bc);
            if (rc != BCE_OK) {
                state.SkipWithError("the library failed");
                return;
            }
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * c_nCount);
}
BENCHMARK(BM_LibraryPerBarcode)->Unit(benchmark::kMillisecond);

// Sets the filter's time per barcode beside the library's.
class EmbedRatioReporter : public benchmark::ConsoleReporter {
public:
    EmbedRatioReporter() : benchmark::ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // One run, or the median of repetitions.
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.error_occurred || (r.run_type != Run::RT_Iteration && !median)) continue;
            // Both in CPU time: the filter's manual time is its thread's.
            const std::string& name = r.run_name.function_name;
            if (name == "BM_FilterPerBarcode") m_filter = r.GetAdjustedRealTime();
            if (name == "BM_LibraryPerBarcode") m_library = r.GetAdjustedCPUTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (m_filter > 0 && m_library > 0)
            GetOutputStream() << "filter per barcode / library per barcode: " << m_filter / m_library << "\n";
    }

private:
    double m_filter = 0, m_library = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    Barcode::InitLib(Utilities::GetApplicationPath());
    benchmark::Initialize(&argc, argv);
    EmbedRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    Barcode::DeInitLib();
    return 0;
}
