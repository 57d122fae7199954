corvane_fuzz_target(CUEImport DEPS CorvanePlugin)
target_sources(FuzzCUEImport PRIVATE "${PROJECT_SOURCE_DIR}/Tests/Support/CUETestFile.cpp")
target_include_directories(FuzzCUEImport PRIVATE "${PROJECT_SOURCE_DIR}/Tests/Support")
