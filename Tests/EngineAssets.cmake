corvane_test(EngineAssetsTests DIR "${CMAKE_CURRENT_SOURCE_DIR}/Engine/Assets" DEPS EngineAssets)
