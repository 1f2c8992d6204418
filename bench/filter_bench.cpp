// The print-stream filter: pass-through rate of the program beside cat on
// 50 MB streams, the cost of one embedded Code 128, and the growth of the
// filter's time on adversarial inputs (runs of begin tokens, of '(' and of
// backslashes), which must stay linear.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "AppSettings.h"
#include "Barcode.h"
#include "BenchSupport.h"
#include "Client.h"
#include "Filter.h"
#include "Trace.h"
#include "Util.h"

extern char** environ;

namespace {

constexpr size_t c_nStreamSize = 50u << 20;


void WriteFile(const std::string& path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// A PostScript job as text formatters write it: comments, strings with
// escapes, operators, and ASCII85 image data between them.
const std::string& PostScriptFile()
{
    static const std::string path = [] {
        std::string page = "%%Page: 1 1\n/F0 10 selectfont\n";
        for (int i = 0; i < 40; ++i)
            page += "72 " + std::to_string(700 - i * 15) + " moveto (Line " + std::to_string(i) +
                    " of text \\(with parens\\) and a \\\\ backslash) show <48656c6c6f> show\n";
        // Compressed image bytes look random; as ASCII85 they hold every
        // character of its alphabet, '(', ')', '<', '>', '%' and '\\' too.
        std::string image(3000, '\0');
        uint32_t x = 12345;
        for (char& c : image) {
            x = x * 1103515245u + 12345u;
            c = static_cast<char>(x >> 24);
        }
        const std::string a85 = Utilities::AsciiToBase85(image);
        page += "currentfile /ASCII85Decode filter /FlateDecode filter\n" + a85.substr(2) + "\nshowpage\n";
        std::string job = "%!PS-Adobe-3.0\n";
        while (job.size() < c_nStreamSize) job += page;
        const std::string file = TempFile(".ps");
        WriteFile(file, job);
        return file;
    }();
    return path;
}

// A raster PCL job: row commands with binary rows of every byte value.
const std::string& PclFile()
{
    static const std::string path = [] {
        std::string row = "\x1b*b240W";
        for (int i = 0; i < 240; ++i) row += static_cast<char>((i * 37 + 11) & 0xFF);
        std::string job = "\x1b" "E\x1b&l0O\x1b*r0F\x1b*t300R\x1b*r1A";
        while (job.size() < c_nStreamSize) job += row;
        job += "\x1b*rB\x1b" "E";
        const std::string file = TempFile(".pcl");
        WriteFile(file, job);
        return file;
    }();
    return path;
}

// Runs a program with standard input from a file and its standard output
// into a pipe that this process drains, as a print system pipes a job on.
double Spawn(const std::vector<std::string>& args, const std::string& input)
{
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = -1;
    const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    ::close(out[1]);
    static char buf[1 << 16];
    while (::read(out[0], buf, sizeof buf) > 0) {
    }
    if (spawned) waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    ::close(out[0]);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(end - start).count();
}

void PassThrough(benchmark::State& state, bool program, const std::string& file)
{
    const std::string conf = TempFile(".conf");
    WriteFile(conf, "");
    const std::vector<std::string> args = program
                                              ? std::vector<std::string>{ZV_APP_BINARY, "--inifile=" + conf, "--filter"}
                                              : std::vector<std::string>{"/bin/cat"};
    for (auto _ : state) {
        const double seconds = Spawn(args, file);
        if (seconds < 0) state.SkipWithError("the program failed");
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(c_nStreamSize));
}

void BM_PassThroughPS_cat(benchmark::State& state) { PassThrough(state, false, PostScriptFile()); }
void BM_PassThroughPS_filter(benchmark::State& state) { PassThrough(state, true, PostScriptFile()); }
void BM_PassThroughPCL_cat(benchmark::State& state) { PassThrough(state, false, PclFile()); }
void BM_PassThroughPCL_filter(benchmark::State& state) { PassThrough(state, true, PclFile()); }

BENCHMARK(BM_PassThroughPS_cat)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassThroughPS_filter)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassThroughPCL_cat)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassThroughPCL_filter)->UseManualTime()->Unit(benchmark::kMillisecond);

// The filter in this process over a file, output to /dev/null, with the
// program's settings as a fresh start would have them.
long FilterFile(const std::string& file, Settings::e_StreamType type)
{
    Settings::AppSettings& app = Client::g_settings();
    app.m_eStreamType = type;
    app.m_eInsertMode = Settings::c_eInsertModeNone;
    const int in = ::open(file.c_str(), O_RDONLY);
    const int out = ::open("/dev/null", O_WRONLY);
    long result;
    {
        Filter::Filter filter(in, out);
        result = filter.FilterStream();
    }
    ::close(in);
    ::close(out);
    return result;
}

// One embedded Code 128 per sequence; a stream of 100 of them in PostScript
// strings and in PCL text.
void Embedded(benchmark::State& state, bool ps)
{
    constexpr int count = 100;
    std::string job = ps ? "%!PS\n" : "\x1b" "E";
    for (int i = 0; i < count; ++i) {
        const std::string seq = "$_zvts --data=ZV-" + std::to_string(100000 + i) + " $_zvte";
        job += ps ? "72 72 moveto (" + seq + ") show\n" : "\x1b&a720h720V" + seq;
    }
    const std::string file = TempFile(ps ? ".seq.ps" : ".seq.pcl");
    WriteFile(file, job);
    for (auto _ : state) {
        if (FilterFile(file, Settings::c_eStreamTypeAuto) != 0) state.SkipWithError("a barcode failed");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
    std::remove(file.c_str());
}

void BM_EmbeddedCode128_PS(benchmark::State& state) { Embedded(state, true); }
void BM_EmbeddedCode128_PCL(benchmark::State& state) { Embedded(state, false); }
BENCHMARK(BM_EmbeddedCode128_PS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmbeddedCode128_PCL)->Unit(benchmark::kMillisecond);

// Adversarial inputs of n bytes after a PostScript header: the time must
// grow with n, not with its square.
void Adversarial(benchmark::State& state, const std::string& unit)
{
    const size_t n = static_cast<size_t>(state.range(0));
    std::string job = "%!PS\n";
    while (job.size() < n) job += unit;
    const std::string file = TempFile(".adv");
    WriteFile(file, job);
    for (auto _ : state) FilterFile(file, Settings::c_eStreamTypeAuto);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
    state.SetComplexityN(static_cast<int64_t>(n));
    std::remove(file.c_str());
}

void BM_BeginTokens(benchmark::State& state) { Adversarial(state, "$_zvts"); }
void BM_BeginTokensInStrings(benchmark::State& state) { Adversarial(state, "($_zvts)"); }
void BM_OpenParens(benchmark::State& state) { Adversarial(state, "("); }
void BM_Backslashes(benchmark::State& state) { Adversarial(state, "\\"); }
void BM_BackslashesInString(benchmark::State& state) { Adversarial(state, "(\\\\\\\\\\\\\\\\"); }
void BM_PartialTokens(benchmark::State& state) { Adversarial(state, "$_zvt"); }

// One to eight megabytes each.
#define ZV_ADVERSARIAL(name) \
    BENCHMARK(name)->RangeMultiplier(2)->Range(1 << 20, 8 << 20)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond)
ZV_ADVERSARIAL(BM_BeginTokens);
ZV_ADVERSARIAL(BM_BeginTokensInStrings);
ZV_ADVERSARIAL(BM_OpenParens);
ZV_ADVERSARIAL(BM_Backslashes);
ZV_ADVERSARIAL(BM_BackslashesInString);
ZV_ADVERSARIAL(BM_PartialTokens);

}  // namespace

int main(int argc, char** argv)
{
    // Warnings of unterminated sequences are not what is measured.
    Trace::g_trace().SetTraceLevel(Trace::c_eTraceLevelOff);
    Barcode::InitLib(Utilities::GetApplicationPath());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Barcode::DeInitLib();
    std::remove(PostScriptFile().c_str());
    std::remove(PclFile().c_str());
    return 0;
}
