corvane_benchmark(DMXInput DEPS EngineDMX)
