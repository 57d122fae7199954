corvane_fuzz_target(ArtNetParse DEPS EngineDMX)
corvane_fuzz_target(SACNParse DEPS EngineDMX)
