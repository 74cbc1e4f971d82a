// Throughput of the byte codings that every map sent by the robot passes
// through: run-length coding and base64, on map-shaped and on
// incompressible data, at 1 MiB and 16 MiB, each against memcpy of the same
// bytes measured in the same run. After the runs a summary prints each
// coding's cost as a multiple of memcpy and the 16 MiB / 1 MiB time ratio
// (about 16 for linear cost).
//
// To add another coding (the byte-array JSON form, say), append an entry to
// operations() below; the inputs and the summary pick it up.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <json/json.h>

#include "system/serialization/json/json_helpers.h"
#include "system/util/base64.h"
#include "system/util/rle.h"

namespace {

typedef std::vector<unsigned char> Bytes;

// Long runs of 0 (free), 127 (unknown) and 255 (occupied) with short noisy
// stretches, as occupancy grids look.
Bytes mapShaped(std::size_t n) {
  std::mt19937 rng(12345);
  Bytes out;
  out.reserve(n);
  const unsigned char levels[] = {0, 127, 255};
  while (out.size() < n) {
    const std::size_t run = 50 + rng() % 2000;
    out.insert(out.end(), std::min(run, n - out.size()), levels[rng() % 3]);
    const std::size_t noise = rng() % 16;
    for (std::size_t i = 0; i < noise && out.size() < n; ++i) {
      out.push_back(static_cast<unsigned char>(rng()));
    }
  }
  return out;
}

Bytes incompressible(std::size_t n) {
  std::mt19937 rng(54321);
  Bytes out(n);
  for (auto& b : out) b = static_cast<unsigned char>(rng());
  return out;
}

// One data set in every form an operation may start from.
struct Input {
  Bytes raw;
  Bytes rle;
  std::string base64;
  Json::Value json;  // the byte-array JSON form of raw
};

std::shared_ptr<const Input> makeInput(Bytes raw) {
  auto in = std::make_shared<Input>();
  in->raw = std::move(raw);
  if (RLEEncodeBuffer(in->raw.data(), static_cast<unsigned int>(in->raw.size()), in->rle) != 0) {
    std::fprintf(stderr, "run-length encoding of the input failed\n");
    std::abort();
  }
  nb::system::util::encodeBase64(in->raw.data(), in->base64,
                                 static_cast<unsigned int>(in->raw.size()));
  in->json = nubo::system::serialization::json::Serializer<Bytes>::serialize(in->raw);
  return in;
}

// Output buffers reused across iterations, as a caller that keeps them would.
struct Scratch {
  Bytes bytes;
  std::string text;
  Json::Value json;
};

struct Operation {
  const char* name;
  void (*run)(const Input& in, Scratch& out);
};

void runMemcpy(const Input& in, Scratch& out) {
  std::memcpy(out.bytes.data(), in.raw.data(), in.raw.size());
  benchmark::DoNotOptimize(out.bytes.data());
  benchmark::ClobberMemory();
}

void runRleEncode(const Input& in, Scratch& out) {
  RLEEncodeBuffer(in.raw.data(), static_cast<unsigned int>(in.raw.size()), out.bytes);
  benchmark::DoNotOptimize(out.bytes.data());
}

void runRleDecode(const Input& in, Scratch& out) {
  RLEDecodeBuffer(in.rle.data(), static_cast<unsigned int>(in.rle.size()), out.bytes);
  benchmark::DoNotOptimize(out.bytes.data());
}

void runBase64Encode(const Input& in, Scratch& out) {
  out.text.clear();
  nb::system::util::encodeBase64(in.raw.data(), out.text, static_cast<unsigned int>(in.raw.size()));
  benchmark::DoNotOptimize(out.text.data());
}

void runBase64Decode(const Input& in, Scratch& out) {
  nb::system::util::decodeBase64(in.base64, out.bytes);
  benchmark::DoNotOptimize(out.bytes.data());
}

// The byte-array JSON form: run-length coding, then base64 text in a JSON
// string, and back (with the checks of the reader).
void runJsonBytesEncode(const Input& in, Scratch& out) {
  out.json = nubo::system::serialization::json::Serializer<Bytes>::serialize(in.raw);
  benchmark::DoNotOptimize(&out.json);
}

void runJsonBytesDecode(const Input& in, Scratch& out) {
  out.bytes = nubo::system::serialization::json::Serializer<Bytes>::deserialize(in.json);
  benchmark::DoNotOptimize(out.bytes.data());
}

const std::vector<Operation>& operations() {
  static const std::vector<Operation> ops = {
      {"memcpy", runMemcpy},  // the baseline; keep it first
      {"rle_encode", runRleEncode},
      {"rle_decode", runRleDecode},
      {"base64_encode", runBase64Encode},
      {"base64_decode", runBase64Decode},
      {"json_bytes_enc", runJsonBytesEncode},
      {"json_bytes_dec", runJsonBytesDecode},
  };
  return ops;
}

struct Shape {
  const char* name;
  Bytes (*make)(std::size_t);
};

const Shape kShapes[] = {{"map", mapShaped}, {"random", incompressible}};
const std::size_t kSizes[] = {std::size_t(1) << 20, std::size_t(16) << 20};

std::string sizeName(std::size_t n) { return std::to_string(n >> 20) + "MiB"; }

// Collects the time per iteration of every run for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (!r.error_occurred && r.run_type == Run::RT_Iteration) {
        seconds_[r.run_name.function_name] = r.real_accumulated_time / r.iterations;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void printSummary() const {
    std::printf("\nCost relative to memcpy of the same bytes (time / memcpy time)\n");
    std::printf("%-16s", "operation");
    for (const Shape& s : kShapes)
      for (std::size_t n : kSizes)
        std::printf(" %14s", (std::string(s.name) + "/" + sizeName(n)).c_str());
    std::printf(" %18s %18s\n", "map 16/1 MiB", "random 16/1 MiB");
    for (const Operation& op : operations()) {
      std::printf("%-16s", op.name);
      for (const Shape& s : kShapes) {
        for (std::size_t n : kSizes) {
          const double t = find(op.name, s.name, n);
          const double base = find("memcpy", s.name, n);
          if (t > 0 && base > 0)
            std::printf(" %13.2fx", t / base);
          else
            std::printf(" %14s", "-");
        }
      }
      for (const Shape& s : kShapes) {
        const double small = find(op.name, s.name, kSizes[0]);
        const double large = find(op.name, s.name, kSizes[1]);
        if (small > 0 && large > 0)
          std::printf(" %17.1fx", large / small);
        else
          std::printf(" %18s", "-");
      }
      std::printf("\n");
    }
    std::printf("(the last two columns are about 16 for linear cost)\n");
  }

private:
  double find(const char* op, const char* shape, std::size_t n) const {
    auto it = seconds_.find(benchName(op, shape, n));
    return it == seconds_.end() ? 0.0 : it->second;
  }

public:
  static std::string benchName(const char* op, const char* shape, std::size_t n) {
    return std::string(op) + "/" + shape + "/" + sizeName(n);
  }

private:
  std::map<std::string, double> seconds_;
};

void registerAll() {
  for (const Shape& shape : kShapes) {
    for (std::size_t n : kSizes) {
      const std::shared_ptr<const Input> input = makeInput(shape.make(n));
      std::printf("%s/%s: run-length %zu bytes (%.2f%%), base64 %zu characters\n", shape.name,
                  sizeName(n).c_str(), input->rle.size(),
                  100.0 * static_cast<double>(input->rle.size()) / static_cast<double>(n),
                  input->base64.size());
      for (const Operation& op : operations()) {
        const std::string name = SummaryReporter::benchName(op.name, shape.name, n);
        auto run = op.run;
        benchmark::RegisterBenchmark(
            name.c_str(),
            [input, run](benchmark::State& state) {
              Scratch scratch;
              scratch.bytes.resize(input->raw.size());
              for (auto _ : state) {
                run(*input, scratch);
              }
              // Every operation is credited with the raw data size, so
              // rates and ratios compare the same amount of map data.
              state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                                      static_cast<std::int64_t>(input->raw.size()));
            })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  registerAll();
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printSummary();
  benchmark::Shutdown();
  return 0;
}
