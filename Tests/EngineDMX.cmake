corvane_test(EngineDMXTests DIR "${CMAKE_CURRENT_SOURCE_DIR}/Engine/DMX" DEPS EngineDMX)
