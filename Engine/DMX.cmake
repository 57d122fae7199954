# DMX: the engine's DMX subsystem object (and, later, input ports with their network receivers).
corvane_module(EngineDMX DIR "${CMAKE_CURRENT_SOURCE_DIR}/DMX" MODULE_NAME DMXRuntime PUBLIC_DEPS EngineObjects)
