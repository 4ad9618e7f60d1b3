// Times how long two Windows programs take from CreateProcess until their
// first top-level window is visible, and until they first wait for input
// (shown and drawn), in interleaved rounds so that both see the same load.
// Prints the medians, the quartiles and the ratio of the first to the second.
//
//   startup_timer ROUNDS PROGRAM BASELINE
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Rounds numbered below zero are run and checked but not recorded, so the first starts of each
// program stay out of the samples.
constexpr int kWarmUpRounds = 3;
// Bound on each wait: for the window to appear, for input idle, and for the process to end.
constexpr DWORD kTimeoutMs = 20000;

struct StartTimes {
  double visibleMs;
  double idleMs;
};

struct VisibleWindowSearch {
  DWORD processId;
  HWND found;
};

BOOL CALLBACK MatchVisibleWindow(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<VisibleWindowSearch*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // Returning TRUE lets EnumWindows go on to the next top-level window; FALSE stops it at the
  // first visible window owned by the process.
  if (owner != search->processId || !IsWindowVisible(window)) return TRUE;
  search->found = window;
  return FALSE;
}

HWND VisibleWindowOf(DWORD processId) {
  VisibleWindowSearch search{processId, nullptr};
  EnumWindows(&MatchVisibleWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

class Stopwatch {
 public:
  Stopwatch() {
    QueryPerformanceFrequency(&frequency_);
    QueryPerformanceCounter(&start_);
  }
  double ElapsedMs() const {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // Counter ticks over ticks per second, in milliseconds: 3,000,000 ticks at 10,000,000 per
    // second is 300 ms.
    return 1000.0 * static_cast<double>(now.QuadPart - start_.QuadPart) / static_cast<double>(frequency_.QuadPart);
  }

 private:
  LARGE_INTEGER frequency_;
  LARGE_INTEGER start_;
};

// Starts the program, waits for its window, closes it and waits for its end.
std::optional<StartTimes> TimeOneStart(const std::string& program) {
  std::string commandLine = "\"" + program + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  // The stopwatch starts before CreateProcessA, so both times include creating the process.
  const Stopwatch stopwatch;
  if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return std::nullopt;
  }
  CloseHandle(process.hThread);

  std::optional<StartTimes> times;
  HWND window = nullptr;
  while (!(window = VisibleWindowOf(process.dwProcessId)) && stopwatch.ElapsedMs() < kTimeoutMs) Sleep(1);
  if (window) {
    const double visibleMs = stopwatch.ElapsedMs();
    // WaitForInputIdle returns 0 once the process waits for input. On a timeout or failure no
    // times are kept, but the window is still sent WM_CLOSE.
    if (WaitForInputIdle(process.hProcess, kTimeoutMs) == 0) times = StartTimes{visibleMs, stopwatch.ElapsedMs()};
    PostMessageA(window, WM_CLOSE, 0, 0);
  }
  // A program that has not ended within the timeout is terminated, so the next round starts
  // without it.
  if (WaitForSingleObject(process.hProcess, kTimeoutMs) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hProcess);
  return times;
}

double Quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  // Interpolates between sorted neighbours. For five values, q of 0.25 gives position 1.0, the
  // second value. For four values, q of 0.5 gives position 1.5, halfway between the second and
  // third.
  const double position = q * static_cast<double>(values.size() - 1);
  const auto below = static_cast<std::size_t>(position);
  const std::size_t above = std::min(below + 1, values.size() - 1);
  return values[below] + (position - static_cast<double>(below)) * (values[above] - values[below]);
}

struct Samples {
  std::vector<double> visibleMs;
  std::vector<double> idleMs;
};

void PrintRow(const char* name, const std::vector<double>& values) {
  const double median = Quantile(values, 0.5);
  const double q1 = Quantile(values, 0.25);
  const double q3 = Quantile(values, 0.75);
  // The spread is the interquartile range as a share of the median: quartiles of 98 and 102 around
  // a median of 100 give 4.0%.
  std::printf("  %-10s median %7.1f ms, quartiles %7.1f .. %7.1f ms (spread %4.1f%% of the median)\n", name, median,
              q1, q3, 100.0 * (q3 - q1) / median);
}

void PrintComparison(const char* what, const std::vector<double>& program, const std::vector<double>& baseline) {
  std::vector<double> roundRatios;
  // Each ratio pairs the program's and the baseline's time from the same round, which both vectors
  // hold at the same index.
  for (std::size_t i = 0; i < program.size(); ++i) roundRatios.push_back(program[i] / baseline[i]);
  std::printf("%s\n", what);
  PrintRow("program", program);
  PrintRow("baseline", baseline);
  std::printf("  ratio of the medians %.2fx; per round: median %.2fx, quartiles %.2fx .. %.2fx\n",
              Quantile(program, 0.5) / Quantile(baseline, 0.5), Quantile(roundRatios, 0.5),
              Quantile(roundRatios, 0.25), Quantile(roundRatios, 0.75));
}

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for text that is not a number, so a non-numeric round count is rejected as fewer
  // than one.
  if (argc != 4 || std::atoi(argv[1]) < 1) {
    std::fputs("usage: startup_timer ROUNDS PROGRAM BASELINE\n", stderr);
    return 2;
  }
  const int rounds = std::atoi(argv[1]);
  const std::string programs[] = {argv[2], argv[3]};
  Samples samples[2];
  for (int round = -kWarmUpRounds; round < rounds; ++round) {
    // Every other round starts the baseline first, so neither program always
    // follows the other.
    const int first = round % 2 == 0 ? 0 : 1;
    for (const int which : {first, 1 - first}) {
      const std::optional<StartTimes> times = TimeOneStart(programs[which]);
      // Any failed start ends the whole run, so the two sample vectors always stay the same
      // length.
      if (!times) {
        std::fprintf(stderr, "%s did not show a window that waits for input\n", programs[which].c_str());
        return 1;
      }
      if (round < 0) continue;
      samples[which].visibleMs.push_back(times->visibleMs);
      samples[which].idleMs.push_back(times->idleMs);
    }
  }
  std::printf("program:  %s\nbaseline: %s\n%d rounds after %d to warm up\n", programs[0].c_str(),
              programs[1].c_str(), rounds, kWarmUpRounds);
  PrintComparison("start to visible window", samples[0].visibleMs, samples[1].visibleMs);
  PrintComparison("start to waiting for input (window shown and drawn)", samples[0].idleMs, samples[1].idleMs);
  return 0;
}
