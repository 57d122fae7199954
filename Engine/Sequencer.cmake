# Sequencer: level sequences and their movie scenes, frame times and ranges, sections and tracks,
# entity import and track instances, evaluation and playback, and the editor's track editors.
corvane_module(EngineSequencer DIR "${CMAKE_CURRENT_SOURCE_DIR}/Sequencer" MODULE_NAME MovieScene PUBLIC_DEPS EngineEditor)
