corvane_benchmark(CUEImport DEPS CorvanePlugin)
target_sources(CUEImportBenchmark PRIVATE "${PROJECT_SOURCE_DIR}/Tests/Support/CUETestFile.cpp")
target_include_directories(CUEImportBenchmark PRIVATE "${PROJECT_SOURCE_DIR}/Tests/Support")
