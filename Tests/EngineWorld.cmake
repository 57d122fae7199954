corvane_test(EngineWorldTests DIR "${CMAKE_CURRENT_SOURCE_DIR}/Engine/World" DEPS EngineWorld)
