corvane_benchmark(Spawn DEPS CorvanePlugin EngineWorld)
target_compile_definitions(SpawnBenchmark PRIVATE CORVANE_PLUGIN_DIR="${CORVANE_PLUGIN_DIR}")
