#pragma once

// How a selection came about: by a person (key, navigation, mouse) or by code (Direct).
namespace ESelectInfo
{
enum Type
{
	OnKeyPress,
	OnNavigation,
	OnMouseClick,
	Direct,
};
} // namespace ESelectInfo
