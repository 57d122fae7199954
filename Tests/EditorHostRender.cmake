# The render command's tests. They boot an editor session to spawn the sample rig, and the editor
# boots once per process, as the host tests' own session does: hence an executable of their own.
corvane_test(EditorHostRenderTests DIR "${CMAKE_CURRENT_SOURCE_DIR}/HostRender" DEPS CorvaneEditorHost)
target_sources(EditorHostRenderTests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/Host/EditorHostRunner.cpp")
target_include_directories(EditorHostRenderTests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/Host")
add_dependencies(EditorHostRenderTests corvane-editor)
target_compile_definitions(EditorHostRenderTests PRIVATE CORVANE_EDITOR_BINARY="$<TARGET_FILE:corvane-editor>" CORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}" CORVANE_PLUGIN_DIR="${CORVANE_PLUGIN_DIR}")
