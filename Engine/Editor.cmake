# The editor around the plugin: import and reimport machinery, dialogs the editor asks through,
# tool menus, Slate styles, the content browser's folder colours, asset type actions and tabs.
corvane_module(EngineEditor DIR "${CMAKE_CURRENT_SOURCE_DIR}/Editor" MODULE_NAME UnrealEd PUBLIC_DEPS EngineAssets)
