corvane_test(CorvanePluginTests DIR "${CMAKE_CURRENT_SOURCE_DIR}/Plugin/CorvanePlugin" DEPS CorvanePlugin)
target_compile_definitions(CorvanePluginTests PRIVATE CORVANE_PLUGIN_DIR="${CORVANE_PLUGIN_DIR}")
