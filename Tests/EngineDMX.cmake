corvane_test(EngineDMXTests DIR "${CMAKE_CURRENT_SOURCE_DIR}/Engine/DMX" DEPS EngineDMX)
# The outside senders that scripts/setup installs with npm, and the script that drives them.
target_compile_definitions(EngineDMXTests PRIVATE CORVANE_DMX_SENDERS_DIR="${PROJECT_SOURCE_DIR}/build/tools/dmx-senders"
  CORVANE_DMX_SENDER_SCRIPT="${CMAKE_CURRENT_SOURCE_DIR}/Engine/DMX/Senders/send-dmx.js")
