# Shared build rules: one shared library per layer or module, Public/ and Private/ folders,
# sources picked up from the folder so that adding a file needs no CMake edit.

add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

# GCC 12's basic-block vectorizer folds a pair of double -> float -> double round trips into a
# plain copy of the doubles (seen at -O2 on x86-64), which loses the single-precision rounding
# that designer coordinates get. Keep it off until the compiler is fixed.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-fno-tree-slp-vectorize)
endif()

if(CORVANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(CORVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "CORVANE_FUZZ needs clang (libFuzzer)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# The directory that holds the plugin descriptor and the plugin's Content folder.
set(CORVANE_PLUGIN_DIR "${PROJECT_SOURCE_DIR}")
set(CORVANE_TEST_DATA_DIR "${PROJECT_SOURCE_DIR}/Tests/Data")

# corvane_module(Target DIR <folder with Public/ and Private/> [MODULE_NAME <name in /Script/...>]
#                [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
function(corvane_module Target)
  cmake_parse_arguments(ARG "" "DIR;MODULE_NAME" "PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE Sources CONFIGURE_DEPENDS "${ARG_DIR}/Private/*.cpp")
  add_library(${Target} SHARED ${Sources})
  target_include_directories(${Target} PUBLIC "${ARG_DIR}/Public" PRIVATE "${ARG_DIR}/Private")
  target_link_libraries(${Target} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  if(ARG_MODULE_NAME)
    target_compile_definitions(${Target} PRIVATE CORVANE_MODULE_NAME="${ARG_MODULE_NAME}")
  endif()
endfunction()

# corvane_test(Target DIR <folder of *.cpp> DEPS ...): one GoogleTest executable, one CTest entry.
function(corvane_test Target)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE Sources CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
  add_executable(${Target} ${Sources})
  target_link_libraries(${Target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock TestSupport)
  target_compile_definitions(${Target} PRIVATE CORVANE_TEST_DATA_DIR="${CORVANE_TEST_DATA_DIR}" CORVANE_MODULE_NAME="${Target}")
  add_test(NAME ${Target} COMMAND ${Target} --gtest_brief=1)
endfunction()
