#pragma once

// Whether this process is the editor. Code that only makes sense with an editor around it (asset
// type actions, editor menus) checks it; a game or a commandlet leaves it false. The editor host
// sets it when it boots.
extern bool GIsEditor;
