# DMX: the engine's DMX subsystem, the DMX protocol settings and input ports, the Art-Net and sACN
# packet parsers, and the UDP receivers that feed the ports.
corvane_module(EngineDMX DIR "${CMAKE_CURRENT_SOURCE_DIR}/DMX" MODULE_NAME DMXRuntime PUBLIC_DEPS EngineObjects)
