# End-to-end tests of the editor host: they run corvane-editor as a person would.
corvane_test(EditorHostTests DIR "${CMAKE_CURRENT_SOURCE_DIR}/Host" DEPS CorvaneEditorHost)
add_dependencies(EditorHostTests corvane-editor)
target_compile_definitions(EditorHostTests PRIVATE CORVANE_EDITOR_BINARY="$<TARGET_FILE:corvane-editor>" CORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}" CORVANE_PLUGIN_DIR="${CORVANE_PLUGIN_DIR}")
