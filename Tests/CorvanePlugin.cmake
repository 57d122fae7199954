corvane_test(CorvanePluginTests DIR "${CMAKE_CURRENT_SOURCE_DIR}/Plugin/CorvanePlugin" DEPS CorvanePlugin)
