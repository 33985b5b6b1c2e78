#pragma once
#include <benchmark/benchmark.h>
#include <string>

// `--data DIR [benchmark flags]`: keeps DIR in `data`, registers the benchmarks and runs them with the flags.
inline void RunOverData(int argc, char** argv, std::string& data, void (*registerAll)()) {
    data = argv[2];
    argv[2] = argv[0];
    argc -= 2;
    argv += 2;
    benchmark::Initialize(&argc, argv);
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
