#include "Engine/Texture.h"

#include "Engine/TextureLightProfile.h"
#include "UObject/Reflection.h"

IMPLEMENT_CLASS(UTexture)
{
}

IMPLEMENT_CLASS(UTexture2D)
{
	// The picture's bytes are far too many to show.
	PROPERTY(Source);
	PROPERTY(SourceFormat).Flags(CPF_VisibleAnywhere).Category("Texture");
	PROPERTY(SizeX).Flags(CPF_VisibleAnywhere).Category("Texture");
	PROPERTY(SizeY).Flags(CPF_VisibleAnywhere).Category("Texture");
}

IMPLEMENT_CLASS(UTextureLightProfile)
{
	PROPERTY(Brightness).Flags(CPF_Edit).Category("LightProfile").ToolTip("Light brightness in Lumens, imported from IES profile, <= 0 if the profile is used for masking only.");
	PROPERTY(TextureMultiplier).Flags(CPF_Edit).Category("LightProfile").ToolTip("Multiplier to map texture value to result to proper candela value.");
}
