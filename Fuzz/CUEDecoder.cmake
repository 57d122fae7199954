corvane_fuzz_target(CUEDecoder DEPS CorvanePlugin)
target_sources(FuzzCUEDecoder PRIVATE "${PROJECT_SOURCE_DIR}/Tests/Support/CUETestFile.cpp")
target_include_directories(FuzzCUEDecoder PRIVATE "${PROJECT_SOURCE_DIR}/Tests/Support")
target_compile_definitions(FuzzCUEDecoder PRIVATE CORVANE_MODULE_NAME="CUEDecoderFuzz")
