corvane_fuzz_target(AssetFile DEPS EngineAssets)
# The asset tests' classes hold a member of every saved property kind: the loader meets them all.
target_sources(FuzzAssetFile PRIVATE "${PROJECT_SOURCE_DIR}/Tests/Engine/Assets/AssetTestTypes.cpp")
target_include_directories(FuzzAssetFile PRIVATE "${PROJECT_SOURCE_DIR}/Tests/Engine/Assets")
target_compile_definitions(FuzzAssetFile PRIVATE CORVANE_MODULE_NAME="AssetFileFuzz")
