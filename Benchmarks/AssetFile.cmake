corvane_benchmark(AssetFile DEPS EngineAssets)
