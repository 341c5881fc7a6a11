// What a write costs by what stands at its name, for a dump-sized text (1,600 bytes):
// BM_RegularFile is the baseline, the whole-or-absent replacement (temporary, sync, rename);
// BM_FifoWithoutReader is how soon a FIFO that nobody reads is answered with an error (it must be
// at once, never a wait for a reader); BM_FifoWithReader and BM_LinkToDevNull are the stream
// writes, straight into the pipe or the device.
//
//   bench_engine_output_targets --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true
#include "engine/services/AtomicFile.hpp"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::AtomicFile;

const std::string kBytes(1600, 'd');

/// A scratch folder for one benchmark, gone afterwards.
class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "lumirelle-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::string at(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void write(benchmark::State& state, const std::string& path, bool expectOk, int drain = -1) {
    std::string error;
    char buffer[4096];
    for (auto _ : state) {
        const bool ok = AtomicFile::replace(path, kBytes, error, AtomicFile::FolderSync::No,
                                            AtomicFile::Streams::WrittenInto);
        if (ok != expectOk) {
            state.SkipWithError(("unexpected answer: " + error).c_str());
            return;
        }
        while (drain >= 0 && ::read(drain, buffer, sizeof buffer) > 0) {
        }
    }
}

void BM_RegularFile(benchmark::State& state) {
    const Scratch scratch;
    write(state, scratch.at("state.json"), true);
}
BENCHMARK(BM_RegularFile)->Unit(benchmark::kMicrosecond);

void BM_FifoWithoutReader(benchmark::State& state) {
    const Scratch scratch;
    ::mkfifo(scratch.at("state.json").c_str(), 0600);
    write(state, scratch.at("state.json"), false);
}
BENCHMARK(BM_FifoWithoutReader)->Unit(benchmark::kMicrosecond);

void BM_FifoWithReader(benchmark::State& state) {
    const Scratch scratch;
    ::mkfifo(scratch.at("state.json").c_str(), 0600);
    const int reader = ::open(scratch.at("state.json").c_str(), O_RDONLY | O_NONBLOCK);
    write(state, scratch.at("state.json"), true, reader);
    ::close(reader);
}
BENCHMARK(BM_FifoWithReader)->Unit(benchmark::kMicrosecond);

void BM_LinkToDevNull(benchmark::State& state) {
    const Scratch scratch;
    if (::symlink("/dev/null", scratch.at("state.json").c_str()) != 0) {
        state.SkipWithError("cannot make the link");
        return;
    }
    write(state, scratch.at("state.json"), true);
}
BENCHMARK(BM_LinkToDevNull)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
