corvane_module(CorvanePlugin DIR "${CMAKE_CURRENT_SOURCE_DIR}/CorvanePlugin" MODULE_NAME CorvanePlugin PUBLIC_DEPS EngineObjects EngineAssets EngineWorld EngineDMX EngineSequencer)
