/*
 * Prints how each engine's time grows when the input grows tenfold, and counts the cases where the
 * first engine grows too fast. Inputs are grouped into families sorted by count, and each
 * consecutive pair of sizes gives one row of ratios. Only the first pair in a family can be a
 * defect. Families with a single size print no rows, and neither do operations where the first
 * engine has no ratio on the first pair. main turns a nonzero count into exit status 1.
 */
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "bench/engine_benchmarks.h"
#include "bench/report_columns.h"
#include "bench/reports.h"

namespace wexlor::bench {
namespace {

// Ten times the work may take at most this many times as long: a linear
// operation stays near 10, a quadratic one heads for 100. Only the step
// between the two smallest sizes is judged: both stay in the processor's
// caches, so the ratio shows the work done and not where the memory lies.
constexpr double kMostLinearRatio = 12.0;

// One family's inputs from the smallest to the largest, each 10 times the
// one before.
std::vector<std::vector<const BenchInput*>> FamiliesBySize(const std::vector<BenchInput>& inputs) {
  std::vector<std::vector<const BenchInput*>> families;
  for (const BenchInput& input : inputs) {
    // Families keep the order in which their first input appears and are matched by the family
    // name of their first member.
    auto family = std::find_if(families.begin(), families.end(), [&](const auto& members) {
      return members.front()->family == input.family;
    });
    if (family == families.end()) {
      families.push_back({&input});
    } else {
      family->push_back(&input);
    }
  }
  for (auto& members : families) {
    std::sort(members.begin(), members.end(),
              [](const BenchInput* a, const BenchInput* b) { return a->count < b->count; });
  }
  // A family with one size has no step to measure, so it is dropped here and never reaches the
  // report.
  std::erase_if(families, [](const auto& members) { return members.size() < 2; });
  return families;
}

std::optional<double> ScalingRatio(const RunCollector& runs, std::string_view operation,
                                   const BenchInput& small, const BenchInput& large,
                                   std::string_view engine) {
  const std::optional<double> smallTime =
      runs.SecondsPerIteration(BenchmarkName(operation, small, engine));
  const std::optional<double> largeTime =
      runs.SecondsPerIteration(BenchmarkName(operation, large, engine));
  // Yields nothing when either time is missing, for example when a benchmark was filtered out or
  // refused, or when the small time is not positive. Example: 0.2 ms at n and 2.1 ms at 10n gives
  // 10.5.
  if (!smallTime || !largeTime || *smallTime <= 0) return std::nullopt;
  return *largeTime / *smallTime;
}

void PrintRatioCells(const RunCollector& runs, std::string_view operation, const BenchInput& small,
                     const BenchInput& large,
                     const std::vector<std::unique_ptr<EngineUnderTest>>& engines) {
  const std::string sizes = std::to_string(small.count) + " -> " + std::to_string(large.count);
  std::printf(" %-16s", sizes.c_str());
  for (const auto& engine : engines) {
    std::optional<double> ratio = ScalingRatio(runs, operation, small, large, engine->Name());
    if (ratio) {
      std::printf(" %9.1f", *ratio);
    } else {
      std::printf(" %9s", "-");
    }
  }
}

}  // namespace

int PrintScaling(const RunCollector& runs, const std::vector<BenchInput>& inputs,
                 const std::vector<std::unique_ptr<EngineUnderTest>>& engines) {
  std::printf("\n== Scaling: time at 10n over time at n (CPU time, fastest repetition;\n");
  std::printf("   linear is about 10). The first step of each family is judged: a Wexlor\n");
  std::printf("   ratio above %.0f is a defect. The later steps outgrow the processor's\n",
              kMostLinearRatio);
  std::printf("   caches, which lifts every engine's ratio.\n");
  std::printf("%-15s %-16s %-16s", "operation", "family", "sizes");
  PrintEngineHeadings(engines, 9);
  std::printf("\n");

  int defects = 0;
  for (std::string_view operation : kOperations) {
    for (const auto& family : FamiliesBySize(inputs)) {
      if (operation == kSafeModeStep && !family.front()->holdsSafeModeSetting) continue;
      // The first engine's ratio on the two smallest sizes decides whether the family is printed
      // for this operation and whether it counts as a defect. A ratio of 12.5 there is one defect;
      // 11.9 is none.
      std::optional<double> ours =
          ScalingRatio(runs, operation, *family[0], *family[1], engines.front()->Name());
      if (!ours) continue;
      for (std::size_t step = 1; step < family.size(); ++step) {
        std::printf("%-15.*s %-16s", static_cast<int>(operation.size()), operation.data(),
                    step == 1 ? family[0]->family.c_str() : "");
        PrintRatioCells(runs, operation, *family[step - 1], *family[step], engines);
        if (step == 1 && *ours > kMostLinearRatio) {
          ++defects;
          std::printf("  DEFECT: worse than linear");
        }
        std::printf("\n");
      }
    }
  }
  if (defects == 0) std::printf("No Wexlor operation scales worse than linearly.\n");
  return defects;
}

}  // namespace wexlor::bench
