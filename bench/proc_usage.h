// Time on a CPU from /proc, for the benchmarks' CPU-per-call figures, and the
// load average printed beside them (the figures of a loaded machine are not
// those of an idle one).
#ifndef NBSDK_BENCH_PROC_USAGE_H
#define NBSDK_BENCH_PROC_USAGE_H

#include <dirent.h>
#include <time.h>

#include <chrono>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

namespace bench {

// Seconds on a CPU of the thread whose /proc directory is `dir`.
inline double cpuSecondsOf(const std::string& dir) {
  std::ifstream schedstat(dir + "/schedstat");
  double onCpuNs = 0;
  if (schedstat >> onCpuNs) return onCpuNs * 1e-9;
  return 0;
}

// The calling thread's seconds on a CPU, from its CPU-time clock: /proc
// brings a running thread's figure up to date only at scheduler events,
// which is too coarse around a single call.
inline double threadCpuSeconds() {
  timespec now;
  if (::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return 0;
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The seconds on a CPU of every thread of the process alive now.
inline double processCpuSeconds() {
  double seconds = 0;
  DIR* tasks = ::opendir("/proc/self/task");
  if (tasks == nullptr) return 0;
  while (dirent* entry = ::readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    seconds += cpuSecondsOf(std::string("/proc/self/task/") + entry->d_name);
  }
  ::closedir(tasks);
  return seconds;
}

// The load average over the last minute.
inline double loadAverage() {
  std::ifstream loadavg("/proc/loadavg");
  double oneMinute = 0;
  loadavg >> oneMinute;
  return oneMinute;
}

// Times `call` once per iteration, one call after another, as the
// benchmark's manual time, and gives the time per call ("call_us"), the time
// on a CPU per call of the calling thread and of the whole process
// ("caller_cpu_us_per_call", "process_cpu_us_per_call") and the load
// average.
template <class Call>
void timeCallsOneAfterAnother(benchmark::State& state, Call call) {
  typedef std::chrono::steady_clock Clock;
  const double callerBefore = threadCpuSeconds();
  const double processBefore = processCpuSeconds();
  double seconds = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    call();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    seconds += elapsed;
    state.SetIterationTime(elapsed);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["call_us"] = seconds / n * 1e6;
  state.counters["caller_cpu_us_per_call"] = (threadCpuSeconds() - callerBefore) / n * 1e6;
  state.counters["process_cpu_us_per_call"] = (processCpuSeconds() - processBefore) / n * 1e6;
  state.counters["loadavg"] = loadAverage();
}

}  // namespace bench

#endif
