# The editor module's tests share the core module's test project fixture.
corvane_test(CorvaneEditorPluginTests DIR "${CMAKE_CURRENT_SOURCE_DIR}/Plugin/CorvaneEditorPlugin" DEPS CorvaneEditorPlugin)
target_sources(CorvaneEditorPluginTests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/Plugin/CorvanePlugin/CorvanePluginTestProject.cpp")
target_include_directories(CorvaneEditorPluginTests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/Plugin/CorvanePlugin")
