corvane_test(EngineEditorTests DIR "${CMAKE_CURRENT_SOURCE_DIR}/Engine/Editor" DEPS EngineEditor)
