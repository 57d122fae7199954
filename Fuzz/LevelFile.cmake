corvane_fuzz_target(LevelFile DEPS EngineWorld)
