/*
 * Prints the throughput table that sets the engines side by side, using the fastest-repetition CPU
 * times the collector kept. There is one row for each operation and compared input. Each row shows
 * every engine's megabytes per second of input, then the first engine's speed divided by each
 * later engine's. A row is dropped when the first engine has neither a time nor an error, so
 * inputs that a benchmark filter left out do not appear.
 */
#include <cstdio>
#include <optional>
#include <string>

#include "bench/engine_benchmarks.h"
#include "bench/report_columns.h"
#include "bench/reports.h"

namespace wexlor::bench {
namespace {

std::optional<double> MegabytesPerSecond(const RunCollector& runs, const std::string& name,
                                         const BenchInput& input) {
  std::optional<double> seconds = runs.SecondsPerIteration(name);
  if (!seconds || *seconds <= 0) return std::nullopt;
  // Input bytes over seconds per iteration, in decimal megabytes: 2,000,000 bytes in 0.004 s gives
  // 500 MB/s. A missing or non-positive time yields nothing, so the division never sees zero.
  return static_cast<double>(input.bytes.size()) / *seconds / 1e6;
}

// A throughput, or why there is none: refused by the engine, or not run
// (left out by a filter).
std::string ThroughputCell(const RunCollector& runs, const std::string& name,
                           std::optional<double> megabytesPerSecond) {
  if (megabytesPerSecond) {
    char cell[32];
    std::snprintf(cell, sizeof cell, "%.1f", *megabytesPerSecond);
    return cell;
  }
  // Without a speed, a recorded error means the engine refused the input in its untimed check;
  // otherwise the benchmark did not run.
  return runs.Error(name) ? "refused" : "-";
}

// The realistic local.xml, and the largest size of every other family.
bool IsCompared(const BenchInput& input, const std::vector<BenchInput>& inputs) {
  for (const BenchInput& other : inputs) {
    // An input is compared only when no input of its family has a larger count. A family with one
    // member keeps that member, and inputs tied at the largest count are all kept.
    if (other.family == input.family && other.count > input.count) return false;
  }
  return true;
}

}  // namespace

void PrintPeerComparison(const RunCollector& runs, const std::vector<BenchInput>& inputs,
                         const std::vector<std::unique_ptr<EngineUnderTest>>& engines) {
  std::printf("\n== Throughput in MB/s of input bytes (CPU time, fastest repetition);\n");
  std::printf("   \"x\" columns: Wexlor's speed over the peer's, above 1 where Wexlor is faster\n");
  std::printf("%-15s %-22s %10s", "operation", "input", "bytes");
  PrintEngineHeadings(engines, 10);
  for (std::size_t peer = 1; peer < engines.size(); ++peer) {
    const std::string heading = "x " + std::string(engines[peer]->Name());
    std::printf(" %11s", heading.c_str());
  }
  std::printf("\n");

  for (std::string_view operation : kOperations) {
    for (const BenchInput& input : inputs) {
      if (operation == kSafeModeStep && !input.holdsSafeModeSetting) continue;
      if (!IsCompared(input, inputs)) continue;
      std::vector<std::optional<double>> speeds;
      for (const auto& engine : engines) {
        const std::string name = BenchmarkName(operation, input, engine->Name());
        speeds.push_back(MegabytesPerSecond(runs, name, input));
      }
      const std::string ourName = BenchmarkName(operation, input, engines.front()->Name());
      // Only the first engine decides whether the row appears; a peer without a time just shows
      // "-" or "refused" in its cell.
      if (!speeds.front() && !runs.Error(ourName)) continue;

      std::printf("%-15.*s %-22s %10zu", static_cast<int>(operation.size()), operation.data(),
                  input.Name().c_str(), input.bytes.size());
      for (std::size_t e = 0; e < engines.size(); ++e) {
        const std::string name = BenchmarkName(operation, input, engines[e]->Name());
        std::printf(" %10s", ThroughputCell(runs, name, speeds[e]).c_str());
      }
      for (std::size_t peer = 1; peer < engines.size(); ++peer) {
        if (speeds.front() && speeds[peer]) {
          // Example: the first engine at 300 MB/s against a peer at 150 MB/s prints 2.00x.
          std::printf(" %10.2fx", *speeds.front() / *speeds[peer]);
        } else {
          std::printf(" %11s", "-");
        }
      }
      std::printf("\n");
    }
  }
}

}  // namespace wexlor::bench
