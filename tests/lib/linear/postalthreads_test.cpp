// The lazily built tables (Intelligent Mail characters, Australia Post
// GF(64)) first used by many threads at once. Run under the sanitizers
// this shows they are built once and read only when complete.
#include <thread>
#include <vector>

#include "postaltest.h"

using namespace postaltest;

TEST(PostalThreads, FirstCreatesOnManyThreadsAgree)
{
    // USPS-B-3200's example with an 11-digit routing code.
    std::string imb;
    for (char c : std::string("AADTFFDFTDADTAADAATFDTDDAAADDTDTTDAFADADDDTFFFDDTTTADFAAADFTDAADA"))
        imb += c == 'F' ? '0' : c == 'A' ? '1' : c == 'D' ? '2' : '3';
    const std::string imbData = "0123456709498765432101234567891";
    const std::string ausData = "56439111ABCdef123#";
    // zint picks its customer barcode 3 from the length.
    const std::string aus = Show(postaltest::Zint(BCT_AUSPOST_STANDARD, ausData));

    constexpr int kThreads = 8;
    std::vector<std::string> imbOut(kThreads), ausOut(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            // Half the threads meet each table first.
            for (int round = 0; round < 10; ++round) {
                if (i % 2) {
                    Created u(BCT_USPS_ONECODE4CB, imbData);
                    Created a(BCT_AUSPOST_CUSTOMER3, ausData);
                    imbOut[i] = u.Result() == BCE_OK ? u.Pattern() : "failed";
                    ausOut[i] = a.Result() == BCE_OK ? a.Pattern() : "failed";
                } else {
                    Created a(BCT_AUSPOST_CUSTOMER3, ausData);
                    Created u(BCT_USPS_ONECODE4CB, imbData);
                    imbOut[i] = u.Result() == BCE_OK ? u.Pattern() : "failed";
                    ausOut[i] = a.Result() == BCE_OK ? a.Pattern() : "failed";
                }
            }
        });
    for (auto& t : threads) t.join();
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(imbOut[i], imb) << i;
        EXPECT_EQ(Show(Matrix(ausOut[i], kFourState)), aus) << i;
    }
}
