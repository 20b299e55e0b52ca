// Benchmarks over page sizes: the sizes, and a console report that ends with how each time grows with the page.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

/// The page sizes the editing benchmarks run over, each ten times the last.
inline constexpr long kPageSizes[] = {5 * 1024, 50 * 1024, 500 * 1024, 5 * 1024 * 1024};

inline std::vector<long> PageSizes() { return {std::begin(kPageSizes), std::end(kPageSizes)}; }

/// Runs a benchmark once for each page size (`->Apply(OverPageSizes)`).
inline void OverPageSizes(benchmark::internal::Benchmark* b) { b->ArgsProduct({PageSizes()})->ArgNames({"size"}); }

inline std::string SizeName(long bytes) {
  return bytes >= 1024 * 1024 ? std::to_string(bytes / (1024 * 1024)) + "M" : std::to_string(bytes / 1024) + "K";
}

/// The console report, followed by a table of each benchmark's time at
/// each page size and the factor from one size to the next. A factor near
/// 1 means the work does not depend on the page; near 10, it grows with
/// the page; near 100, with its square. Benchmarks take the size as their
/// first argument, named "size".
class GrowthReporter : public benchmark::ConsoleReporter {
 public:
  GrowthReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const std::string& args = run.run_name.args;
      if (run.run_type != Run::RT_Iteration || run.error_occurred || !args.starts_with("size:")) continue;
      const std::size_t slash = args.find('/');
      std::string key = run.run_name.function_name;
      if (slash != std::string::npos) key += "/" + args.substr(slash + 1);
      if (!series_.count(key)) order_.push_back(key);
      series_[key].push_back({std::stol(args.substr(5, slash - 5)), run.GetAdjustedRealTime(),
                              benchmark::GetTimeUnitString(run.time_unit)});
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    if (order_.empty()) return;
    std::printf("\nGrowth with the page (time per step; the factor to the next size: 1 flat, 10 linear):\n");
    for (const std::string& key : order_) {
      std::printf("  %-40s", key.c_str());
      const std::vector<Point>& points = series_[key];
      for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& p = points[i];
        std::printf(" %5s %9.3g %-2s", SizeName(p.size).c_str(), p.time, p.unit);
        if (i > 0 && points[i - 1].time > 0) std::printf(" x%-6.3g", p.time / points[i - 1].time);
      }
      std::printf("\n");
    }
  }

 private:
  struct Point {
    long size;
    double time;
    const char* unit;
  };
  std::map<std::string, std::vector<Point>> series_;
  std::vector<std::string> order_;
};

/// A benchmark program's main with the growth table.
inline int RunWithGrowth(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  GrowthReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
