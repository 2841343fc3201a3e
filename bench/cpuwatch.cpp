// SPDX-License-Identifier: MIT
// Finds when a starting program has done its start-up work: polls the run
// time of each of its threads (/proc/PID/task/*/schedstat, ns) every
// millisecond and prints the wall-clock time (µs since the epoch) of the last
// poll that saw any of them run, once no thread has run for QUIET ms or the
// program ended. Stops after LIMIT ms in any case.
//
//   bench_cpuwatch PID QUIET LIMIT
//
// A thread's CPU use shows at the first poll after it: the time printed is
// at most one poll interval (plus scheduling delay) after the real end.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <map>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Run time in ns per thread id; an empty map once the process is gone.
std::map<long, unsigned long long> threadTimes(const std::string &taskDir)
{
    std::map<long, unsigned long long> times;
    DIR *dir = opendir(taskDir.c_str());
    if (!dir)
        return times;
    while (const dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream in(taskDir + "/" + entry->d_name + "/schedstat");
        unsigned long long ns = 0;
        if (in >> ns)
            times[std::atol(entry->d_name)] = ns;
    }
    closedir(dir);
    return times;
}

long long wallMicroseconds()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_cpuwatch PID QUIET-MS LIMIT-MS\n");
        return 2;
    }
    const std::string taskDir = std::string("/proc/") + argv[1] + "/task";
    const auto quiet = std::chrono::milliseconds(std::atoi(argv[2]));
    const auto limit = Clock::now() + std::chrono::milliseconds(std::atoi(argv[3]));

    auto seen = threadTimes(taskDir);
    long long lastBusyWall = wallMicroseconds();
    auto lastBusy = Clock::now();
    while (!seen.empty() && Clock::now() < limit && Clock::now() - lastBusy < quiet) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        auto now = threadTimes(taskDir);
        // A thread that ran, started or ended since the last poll is CPU use.
        if (now != seen) {
            lastBusy = Clock::now();
            lastBusyWall = wallMicroseconds();
            seen = std::move(now);
        }
    }
    std::printf("%lld\n", lastBusyWall);
    return 0;
}
