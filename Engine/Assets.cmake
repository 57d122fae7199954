# Assets in the project directory: package files, the asset registry, asset tools and factories,
# data assets and data tables. zlib gives the checksums that tell a damaged asset file.
find_package(ZLIB REQUIRED)
corvane_module(EngineAssets DIR "${CMAKE_CURRENT_SOURCE_DIR}/Assets" MODULE_NAME Engine PUBLIC_DEPS EngineObjects PRIVATE_DEPS ZLIB::ZLIB)
