corvane_test(EngineSequencerTests DIR "${CMAKE_CURRENT_SOURCE_DIR}/Engine/Sequencer" DEPS EngineSequencer EngineAssets)
