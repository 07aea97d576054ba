// Reading a large text file through the File object and checksumming it through CRC,
// next to the system's own tools on the same file (wc -l, cksum). The file (100 MB of
// lines of varying length, BENCH_FILE_MB to change it) is made once in the temporary
// folder and removed at exit. Figures are bytes per second.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "script/core/base_engine.h"
#include "script/core/function.h"
#include "script/core/object_factory.h"
#include "script/core/scrivel.h"
#include "script/ext/crc_object.h"
#include "script/ext/file_object.h"

namespace scrivel {
namespace {

class TTextFile {
 public:
  TTextFile() {
    const char* mb = std::getenv("BENCH_FILE_MB");
    const std::size_t target = static_cast<std::size_t>(mb ? std::atoi(mb) : 100) << 20;
    path_ = (std::filesystem::temp_directory_path() / ("bench-files-" + std::to_string(getpid()) + ".txt")).string();
    std::ofstream out(path_, std::ios::binary);
    std::string line;
    for (std::size_t n = 0; size_ < target; ++n) {
      line.assign(20 + n % 90, static_cast<char>('a' + n % 26));
      line += " " + std::to_string(n) + "\r\n";
      out << line;
      size_ += line.size();
    }
  }
  ~TTextFile() { std::remove(path_.c_str()); }
  const std::string& Path() const { return path_; }
  std::int64_t Size() const { return static_cast<std::int64_t>(size_); }

 private:
  std::string path_;
  std::size_t size_ = 0;
};

const TTextFile& textFile() {
  static const TTextFile file;
  return file;
}

TJValue method(TJObject* object, const char* name) {
  TJValue f;
  object->GetMember(name, TJIndexMode::Member, f);
  return f;
}

TJFileObject* openFile(TJBaseEngine& engine) {
  TJValueList args;
  args.Add(TJValue::String(textFile().Path()));
  auto* file = NewObject<TJFileObject>(&engine, &args);
  file->AddRef();
  TJValue result;
  method(file, "open").FuncValue()->CallNative(nullptr, result);
  return file;
}

// The native method, called as the evaluator calls it, once per line.
void BM_FileReadlnNative(benchmark::State& state) {
  for (auto _ : state) {
    TJBaseEngine engine;
    TJFileObject* file = openFile(engine);
    const TJValue readln = method(file, "readln");
    std::int64_t lines = 0;
    TJValue line;
    for (;;) {
      readln.FuncValue()->CallNative(nullptr, line);
      if (line.StrValue().Empty()) break;
      ++lines;
    }
    benchmark::DoNotOptimize(lines);
    file->Release();
  }
  state.SetBytesProcessed(state.iterations() * textFile().Size());
}
BENCHMARK(BM_FileReadlnNative)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same loop as a script runs it: the interpreter's cost per line on top.
void BM_FileReadlnScript(benchmark::State& state) {
  const std::string source = "var f = new File('" + textFile().Path() +
                             "'); f.open(); var n = 0;\nwhile (!f.eof()) { f.readln(); n++; }\n";
  for (auto _ : state) {
    TScrivel scrivel;
    scrivel.Compile(source);
    scrivel.Run();
  }
  state.SetBytesProcessed(state.iterations() * textFile().Size());
}
BENCHMARK(BM_FileReadlnScript)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FileReadWhole(benchmark::State& state) {
  for (auto _ : state) {
    TJBaseEngine engine;
    TJFileObject* file = openFile(engine);
    TJValue all;
    method(file, "read").FuncValue()->CallNative(nullptr, all);
    benchmark::DoNotOptimize(all);
    file->Release();
  }
  state.SetBytesProcessed(state.iterations() * textFile().Size());
}
BENCHMARK(BM_FileReadWhole)->Unit(benchmark::kMillisecond)->UseRealTime();

// Writing the same text back line by line: one write to the file per call, as the method
// promises its bytes are written when it returns.
void BM_FileWritelnNative(benchmark::State& state) {
  const std::string target = textFile().Path() + ".out";
  std::vector<TJValueList> lines(90);
  for (std::size_t n = 0; n < lines.size(); ++n) lines[n].Add(TJValue::String(std::string(20 + n, 'a') + " 1234567"));
  std::size_t line = 0;
  for (auto _ : state) {
    TJBaseEngine engine;
    TJValueList args;
    args.Add(TJValue::String(target));
    auto* file = NewObject<TJFileObject>(&engine, &args);
    file->AddRef();
    TJValueList mode;
    mode.Add(TJValue::String("w"));
    TJValue result;
    method(file, "open").FuncValue()->CallNative(&mode, result);
    const TJValue writeln = method(file, "writeln");
    for (std::int64_t size = 0; size < textFile().Size(); ++line) {
      writeln.FuncValue()->CallNative(&lines[line % lines.size()], result);
      size += result.IntValue();
    }
    file->Release();
    std::remove(target.c_str());
  }
  state.SetBytesProcessed(state.iterations() * textFile().Size());
}
BENCHMARK(BM_FileWritelnNative)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CrcCalcFile(benchmark::State& state) {
  TJBaseEngine engine;
  auto* crc = NewObject<TJCRCObject>(&engine);
  crc->AddRef();
  TJValueList args;
  args.Add(TJValue::String(textFile().Path()));
  for (auto _ : state) {
    TJValue result;
    method(crc, "calcFile").FuncValue()->CallNative(&args, result);
  }
  crc->Release();
  state.SetBytesProcessed(state.iterations() * textFile().Size());
}
BENCHMARK(BM_CrcCalcFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The system's tools on the same file, for comparison.
void runTool(benchmark::State& state, const char* tool) {
  const std::string command = std::string(tool) + " '" + textFile().Path() + "' > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError(tool);
  }
  state.SetBytesProcessed(state.iterations() * textFile().Size());
}

void BM_ToolWcLines(benchmark::State& state) { runTool(state, "wc -l"); }
BENCHMARK(BM_ToolWcLines)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ToolCksum(benchmark::State& state) { runTool(state, "cksum"); }
BENCHMARK(BM_ToolCksum)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace scrivel
