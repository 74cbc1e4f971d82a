// Saving and loading composite map files against plain fwrite / fread of the
// same number of bytes in the same directory. Prints the ratios after the
// runs, and the cost per byte at two grid sizes to show that it is linear.
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>

#include "nubo/robot_platforms/objects/composite_map.h"
#include "nubo/robot_platforms/objects/composite_map_reader.h"
#include "nubo/robot_platforms/objects/composite_map_writer.h"
#include "system/util/file_utils.h"

namespace {

using namespace nubo::robot_platforms::objects;

// The counts do not depend on the side, so maps of different sizes carry the same lines and points
// and differ only in their grid.
const int kLines = 10000;
const int kPoints = 10000;

// Empty until main stores the temporary directory in it. Every path is built from it at the time
// of use, so that assignment has to come before the first benchmark runs.
std::string& benchDir() {
  static std::string dir;
  return dir;
}

std::string pathFor(const std::string& name) { return benchDir() + "/" + name; }

// Occupancy-like cells: long runs of unknown, free and occupied values with
// noisy stretches between them.
std::vector<unsigned char> mapLikeCells(int side) {
  // The fixed seed gives the same cells for the same side on every call, so maps built separately
  // for saving, loading and measuring the plain size hold the same grid.
  std::mt19937 random(12345u);
  const unsigned char values[] = {0x00, 0x64, 0xFF};
  const size_t total = static_cast<size_t>(side) * side;
  std::vector<unsigned char> cells;
  cells.reserve(total);
  while (cells.size() < total) {
    if (random() % 100 < 85) {
      // A run has 64 to 4095 cells of one value, and a noisy stretch below has 16 to 511 random
      // bytes. Both are cut to the space left, so the vector ends at exactly side * side cells.
      const size_t run = 64 + random() % 4032;
      cells.insert(cells.end(), std::min(run, total - cells.size()), values[random() % 3]);
    } else {
      const size_t noise = std::min<size_t>(16 + random() % 496, total - cells.size());
      for (size_t i = 0; i < noise; ++i) cells.push_back(static_cast<unsigned char>(random()));
    }
  }
  return cells;
}

// The flag changes only the layers' metadata. Cells, lines and points come from fixed seeds, so
// the plain and the rle map of one side have equal content.
CompositeMap buildMap(int side, bool rle) {
  std::mt19937 random(777u);
  std::uniform_real_distribution<double> coordinate(-50.0, 50.0);

  boost::shared_ptr<GridMapLayer> grid = boost::make_shared<GridMapLayer>();
  grid->setType(GridMapLayer::Type);
  grid->setUsage("explore");
  // At 4096 cells of 0.05 the grid spans 204.8, so this origin centres it on zero. At 1024 cells
  // it spans 51.2 and covers -102.4 to -51.2 on each axis.
  grid->setOrigin(nubo::core::Location(-102.4, -102.4, 0.0));
  grid->setDimension(Eigen::Vector2i(side, side));
  grid->setResolution(Eigen::Vector2f(0.05f, 0.05f));
  // The cell count has to agree with the dimension set above; both come from the same side.
  grid->mapData() = mapLikeCells(side);

  boost::shared_ptr<LineMapLayer> lines = boost::make_shared<LineMapLayer>();
  lines->setType(LineMapLayer::Type);
  lines->setUsage("virtual_walls");
  for (int i = 0; i < kLines; ++i) {
    Line line;
    // The names "1" to "10000" are also the keys, so no line replaces another and all kLines stay
    // in the layer.
    line.name = std::to_string(i + 1);
    line.start = nubo::core::Location(coordinate(random), coordinate(random), 0.0);
    line.end = nubo::core::Location(coordinate(random), coordinate(random), 0.0);
    lines->lines()[line.name] = line;
  }

  boost::shared_ptr<PointsMapLayer> points = boost::make_shared<PointsMapLayer>();
  points->setType(PointsMapLayer::Type);
  points->setUsage("pointsmap");
  // Sized once before the loop, so the reference taken to each point stays valid while it is
  // filled in.
  points->points().resize(kPoints);
  for (int i = 0; i < kPoints; ++i) {
    nubo::features::location_provider::PointPDF& point = points->points()[i];
    point.id = static_cast<unsigned int>(i);
    point.location = nubo::core::Location(coordinate(random), coordinate(random), 0.0);
    point.circularErrorProbability = 0.1f;
    // Tags every tenth point, 1,000 of the 10,000, so the file holds points with and without tags.
    if (i % 10 == 0) point.tags.push_back("anchor");
  }

  CompositeMap map;
  map.metadata().set("name", "bench");
  map.maps() = {grid, lines, points};
  if (rle) {
    // Set through the shared pointers after the layers are in the map, and on all three layers,
    // not just the grid.
    for (auto& layer : map.maps()) layer->metadata().set("compression", "rle");
  }
  return map;
}

// The suffix keeps both variants of one side apart on disk: 1024 gives map_1024_plain.bwcm and
// map_1024_rle.bwcm.
std::string mapName(int side, bool rle) {
  return "map_" + std::to_string(side) + (rle ? "_rle" : "_plain") + ".bwcm";
}

// The uncompressed file's size: the raw baseline moves that many bytes.
size_t plainFileSize(int side) {
  // The benchmark library may enter a benchmark function several times to settle its iteration
  // count, and repetitions add more. The cache builds and writes the map once per side instead.
  static std::map<int, size_t> sizes;
  if (sizes.count(side) == 0) {
    CompositeMapWriter writer;
    writer.saveFile(pathFor(mapName(side, false)), buildMap(side, false));
    sizes[side] = static_cast<size_t>(nubo::system::util::file_size(pathFor(mapName(side, false))));
  }
  return sizes[side];
}

void BM_SaveMap(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const bool rle = state.range(1) != 0;
  const CompositeMap map = buildMap(side, rle);
  CompositeMapWriter writer;
  const std::string path = pathFor(mapName(side, rle));
  // Only the save is timed: the map is built before the loop, and each iteration overwrites the
  // same file.
  for (auto _ : state) {
    writer.saveFile(path, map);
  }
  // The rle variant is also credited with the plain size, so its bytes per second compare directly
  // with the plain and raw figures. The size really written goes into file_bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * plainFileSize(side)));
  state.counters["file_bytes"] = static_cast<double>(nubo::system::util::file_size(path));
}

void BM_LoadMap(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const bool rle = state.range(1) != 0;
  const std::string path = pathFor(mapName(side, rle));
  {
    // Writes its own input, so loading also works when a command-line filter leaves out the save
    // benchmark. The block releases the writer and the built map before timing starts.
    CompositeMapWriter writer;
    writer.saveFile(path, buildMap(side, rle));
  }
  CompositeMapReader reader;
  for (auto _ : state) {
    // The pointer lives inside the loop body, so releasing it at the end of an iteration counts in
    // the load time too.
    boost::shared_ptr<CompositeMap> map = reader.loadFile(path);
    benchmark::DoNotOptimize(map.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * plainFileSize(side)));
}

void BM_RawWrite(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const size_t size = plainFileSize(side);
  const std::vector<unsigned char> bytes(size, 0x5A);
  const std::string path = pathFor("raw_" + std::to_string(side) + ".bin");
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // A failed open ends the test before fwrite could get a null file. The reporter drops runs
    // with an error, and the summary then finds no time for this size.
    if (file == nullptr || std::fwrite(bytes.data(), 1, size, file) != size) {
      state.SkipWithError("raw write failed");
    }
    // Closing stays inside the timed loop because stdio may still hold buffered bytes that are
    // written out only here.
    if (file != nullptr) std::fclose(file);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void BM_RawRead(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const size_t size = plainFileSize(side);
  const std::string path = pathFor("raw_" + std::to_string(side) + ".bin");
  {
    // Prepares the file under the name BM_RawWrite uses, so reading does not depend on that
    // benchmark having run.
    const std::vector<unsigned char> bytes(size, 0x5A);
    nubo::system::util::write_all_bytes(path, bytes);
  }
  for (auto _ : state) {
    // Allocated anew in each iteration, so the allocation is part of the time. Without an
    // initializer the bytes are not zeroed first, which would add a pass over the buffer.
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[size]);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr || std::fread(buffer.get(), 1, size, file) != size) {
      state.SkipWithError("raw read failed");
    }
    if (file != nullptr) std::fclose(file);
    benchmark::DoNotOptimize(buffer.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

const int kRepetitions = 5;

// Real time is measured because waiting for file input and output does not show up in CPU time.
BENCHMARK(BM_RawWrite)
    ->Arg(1024)
    ->Arg(4096)
    ->UseRealTime()
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
// The product gives four cases, 1024/0, 1024/1, 4096/0 and 4096/1; the second argument switches
// rle on. The summary looks the times up under these names.
BENCHMARK(BM_SaveMap)
    ->ArgsProduct({{1024, 4096}, {0, 1}})
    ->UseRealTime()
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawRead)
    ->Arg(1024)
    ->Arg(4096)
    ->UseRealTime()
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMap)
    ->ArgsProduct({{1024, 4096}, {0, 1}})
    ->UseRealTime()
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// Console output as usual, and the real time of every run kept by name.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // The median of the repetitions where there is one: the machine may
    // be busy with other work, and single runs of file input and output vary.
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      // Built from the function name and arguments only, such as "BM_SaveMap/1024/0". The full
      // name would also carry a suffix for real time, and the lookups in printSummary would miss
      // it.
      const std::string name =
          run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        times_[name] = run.GetAdjustedRealTime();
        medians_[name] = true;
      } else if (run.run_type == Run::RT_Iteration && !medians_[name]) {
        // Kept only while no median is known for the name, so a single run never replaces a
        // median; among single runs the latest stays.
        times_[name] = run.GetAdjustedRealTime();
      }
    }
  }
  // Returns 0 for a benchmark that was filtered out or failed, which callers have to test before
  // dividing by it.
  double time(const std::string& name) const {
    const auto it = times_.find(name);
    return it == times_.end() ? 0.0 : it->second;
  }

private:
  std::map<std::string, double> times_;
  std::map<std::string, bool> medians_;
};

void printSummary(const RecordingReporter& r) {
  std::printf(
      "\nRatios of medians against the raw copy of the same bytes (goal: plain within 2x):\n");
  for (int side : {1024, 4096}) {
    const std::string s = std::to_string(side);
    const double rawWrite = r.time("BM_RawWrite/" + s);
    const double rawRead = r.time("BM_RawRead/" + s);
    // Without both raw times there is nothing to divide by, so the size gets no row.
    if (rawWrite <= 0 || rawRead <= 0) continue;
    std::printf("  %4dx%-4d  save plain %.2fx  save rle %.2fx  load plain %.2fx  load rle %.2fx\n",
                side, side, r.time("BM_SaveMap/" + s + "/0") / rawWrite,
                r.time("BM_SaveMap/" + s + "/1") / rawWrite,
                r.time("BM_LoadMap/" + s + "/0") / rawRead,
                r.time("BM_LoadMap/" + s + "/1") / rawRead);
  }
  // If no benchmark has asked for these sizes yet, the call writes the map file now, so the
  // directory must still exist.
  const double bytes1k = static_cast<double>(plainFileSize(1024));
  const double bytes4k = static_cast<double>(plainFileSize(4096));
  std::printf("\nGrowth from 1024x1024 to 4096x4096 (bytes grow %.2fx):\n", bytes4k / bytes1k);
  const char* names[] = {"BM_SaveMap/%d/0", "BM_SaveMap/%d/1", "BM_LoadMap/%d/0",
                         "BM_LoadMap/%d/1", "BM_RawWrite/%d",  "BM_RawRead/%d"};
  for (const char* pattern : names) {
    char small[64], large[64];
    std::snprintf(small, sizeof small, pattern, 1024);
    std::snprintf(large, sizeof large, pattern, 4096);
    // Times are in milliseconds, the unit of every registration above, hence the factor 1e6 to
    // nanoseconds below. For example, 2 ms over 2,000,000 bytes is 1 ns per byte. Changing a
    // registration's unit would falsify these figures.
    const double t1 = r.time(small);
    const double t4 = r.time(large);
    if (t1 <= 0) continue;
    // The 10,000 lines and points are the same at both sizes; the cost of
    // each extra grid byte shows whether the grid part grows linearly.
    std::printf("  %-18s time grows %.2fx, ns per plain byte %.3f -> %.3f, per extra byte %.3f\n",
                small, t4 / t1, t1 * 1e6 / bytes1k, t4 * 1e6 / bytes4k,
                (t4 - t1) * 1e6 / (bytes4k - bytes1k));
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string pattern = nubo::system::util::temp_dir() + "mapfile_bench_XXXXXX";
  // mkdtemp replaces the trailing X characters in place, so it needs the string's own writable
  // buffer.
  if (::mkdtemp(&pattern[0]) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  benchDir() = pattern;
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Comes before the directory is removed, since the summary may still write a map file to learn
  // its size.
  printSummary(reporter);
  benchmark::Shutdown();
  boost::system::error_code ignored;
  // The error_code overload reports a failed removal without throwing, so leftover files do not
  // change the exit status.
  boost::filesystem::remove_all(benchDir(), ignored);
  return 0;
}
