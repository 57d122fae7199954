#pragma once

// Where a widget is laid out on screen. Nothing is laid out in the headless editor, so a tick's
// geometry carries no size or position; it is kept so that widget code ticks as it would drawn.
struct FGeometry
{
};
