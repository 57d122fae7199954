# The editor world: levels, actors and their components, materials and meshes, spawning and
# placement, the editor's actor events and message logs, and the level file.
corvane_module(EngineWorld DIR "${CMAKE_CURRENT_SOURCE_DIR}/World" MODULE_NAME Engine PUBLIC_DEPS EngineAssets)
