/*
 * Shows the project editor panel, its widget tree and its pictures to the page, and presses its
 * buttons or picks its list options on the page's behalf. GetPanel walks the root widget with
 * DescribeWidget. That walk emits GetImage URLs for textures and GetBrush URLs for style brushes,
 * so the page fetches those pictures in later requests. The two changing endpoints go through
 * RunAction and look the panel up again on each call, failing with a reason when it is closed.
 */
#include "Serve/ApiRunners.h"

#include "Commands/PanelWidgets.h"
#include "Components/Image.h"
#include "Components/PanelWidget.h"
#include "Components/TextBlock.h"
#include "CorvaneProjectEditorUtilityWidget.h"
#include "Details/DetailsView.h"
#include "EditorUtilityWidgetComponents.h"
#include "Engine/Texture.h"
#include "Styling/SlateStyleRegistry.h"

#include <cairo.h>
#include <filesystem>
#include <fstream>
#include <memory>

namespace
{
nlohmann::ordered_json ImageUrl(const UTexture2D* Texture)
{
	// A missing texture gives JSON null. Otherwise the texture's object path is percent-encoded
	// into a GetImage URL.
	return Texture ? nlohmann::ordered_json("/api/image?path=" + EncodeUrlComponent(Texture->GetPathName().ToStdString())) : nlohmann::ordered_json();
}

nlohmann::ordered_json BrushUrl(const FSlateBrush* Brush)
{
	// Only brushes that FindStyleBrush can name as a style and a brush get a URL. Any other brush,
	// and a null brush, give JSON null.
	const std::optional<FStyleBrushName> Name = Brush ? FindStyleBrush(Brush) : std::nullopt;
	if (!Name)
	{
		return nullptr;
	}
	return "/api/brush?style=" + EncodeUrlComponent(Name->Style.ToString().ToStdString()) + "&name=" + EncodeUrlComponent(Name->Brush.ToString().ToStdString());
}

// A widget as the page draws it: what each kind shows, read now (bindings evaluated), and the
// widgets inside it.
nlohmann::ordered_json DescribeWidget(const UWidget& Widget)
{
	nlohmann::ordered_json Node = {
		{"widget", Widget.GetName().ToStdString()}, {"class", Widget.GetClass()->GetName().ToStdString()}, {"visible", Widget.IsVisibleInTree()}};
	// The casts are tried in order and the first match decides, so each node carries the fields of
	// one kind only. Only panel widgets are descended into.
	if (const UTextBlock* Text = Cast<UTextBlock>(&Widget))
	{
		Node["text"] = Text->GetText().ToString().ToStdString();
	}
	else if (const UImage* Image = Cast<UImage>(&Widget))
	{
		Node["image"] = ImageUrl(Image->GetTexture());
	}
	else if (const UEditorUtilityButton* Button = Cast<UEditorUtilityButton>(&Widget))
	{
		Node["label"] = Button->GetLabel().ToString().ToStdString();
		Node["function"] = BoundFunction(*Button).ToStdString();
	}
	else if (const UEditorUtilityComboBoxString* List = Cast<UEditorUtilityComboBoxString>(&Widget))
	{
		Node["options"] = nlohmann::ordered_json::array();
		for (int32 Index = 0; Index < List->GetOptionCount(); ++Index)
		{
			Node["options"].push_back(List->GetOptionAtIndex(Index).ToStdString());
		}
		// A list with nothing selected reports null rather than an empty string, which could be a
		// real option.
		Node["selected"] = List->GetSelectedIndex() == INDEX_NONE ? nlohmann::ordered_json() : nlohmann::ordered_json(List->GetSelectedOption().ToStdString());
	}
	else if (Cast<UPanelWidget>(&Widget))
	{
		Node["children"] = nlohmann::ordered_json::array();
		for (const UWidget* Child : Widget.GetChildren())
		{
			Node["children"].push_back(DescribeWidget(*Child));
		}
	}
	return Node;
}

// PNG bytes of raw pixels (blue, green, red, alpha), as cairo writes them.
std::string EncodeRawPixels(const UTexture2D& Texture)
{
	// Cairo may pad its rows, so the check demands no padding and exactly width times height times
	// four bytes. For example, a 3 by 2 texture needs a stride of 12 and 24 source bytes, or no
	// PNG is made.
	const int32 Stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, Texture.SizeX);
	if (Texture.SizeX <= 0 || Texture.SizeY <= 0 || Stride != Texture.SizeX * 4 || Texture.Source.Num() != int64(Stride) * Texture.SizeY)
	{
		return std::string();
	}
	// Cairo's pixels carry their alpha multiplied in.
	TArray<uint8> Pixels = Texture.Source;
	// Premultiplies each colour byte by its pixel's alpha in integer arithmetic. A byte of 200
	// with alpha 128 becomes 200 * 128 / 255 = 100, and alpha 255 leaves the byte unchanged.
	for (int32 Index = 0; Index < Pixels.Num(); Index += 4)
	{
		for (int32 Channel = 0; Channel < 3; ++Channel)
		{
			Pixels[Index + Channel] = uint8(Pixels[Index + Channel] * Pixels[Index + 3] / 255);
		}
	}
	// The surface points into Pixels without copying it, and is declared after it so that it is
	// destroyed first. The captureless Append lambda converts to cairo's plain write callback,
	// with the string as its closure.
	const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> Surface(
		cairo_image_surface_create_for_data(Pixels.GetData(), CAIRO_FORMAT_ARGB32, Texture.SizeX, Texture.SizeY, Stride), &cairo_surface_destroy);
	std::string Png;
	const auto Append = [](void* Closure, const unsigned char* Data, unsigned int Length) {
		static_cast<std::string*>(Closure)->append(reinterpret_cast<const char*>(Data), Length);
		return CAIRO_STATUS_SUCCESS;
	};
	return cairo_surface_write_to_png_stream(Surface.get(), Append, &Png) == CAIRO_STATUS_SUCCESS ? Png : std::string();
}

std::string ReadSmallFile(const std::filesystem::path& Path)
{
	// Style pictures are icons; anything larger is not one.
	constexpr std::uintmax_t MaxBytes = 16 * 1024 * 1024;
	std::error_code Error;
	// A failed call leaves Error set, so the trailing test also rejects a path whose kind or size
	// could not be read. The cap is 16 MiB.
	if (!std::filesystem::is_regular_file(Path, Error) || std::filesystem::file_size(Path, Error) > MaxBytes || Error)
	{
		return std::string();
	}
	std::ifstream File(Path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
}

UCorvaneProjectEditorUtilityWidget* FindPanelOrExplain(FString& OutError)
{
	UCorvaneProjectEditorUtilityWidget* Panel = FindOpenPanel();
	if (!Panel)
	{
		OutError = "the project editor panel is not open";
	}
	return Panel;
}
} // namespace

FApiReply GetPanel(const nlohmann::json&)
{
	const TSharedPtr<SDockTab> Tab = FindPanelTab();
	const UUserWidget* Panel = FindOpenPanel();
	// The tab and the panel are looked up separately, so "tab" can be filled while "open" is false
	// and "root" is null.
	nlohmann::ordered_json Reply = {{"open", Panel != nullptr}, {"tab", nullptr}, {"root", nullptr}};
	if (Tab)
	{
		Reply["tab"] = {{"title", Tab->GetTabLabel().ToString().ToStdString()}, {"icon", BrushUrl(Tab->GetTabIcon())}};
	}
	if (Panel && Panel->GetRootWidget())
	{
		Reply["root"] = DescribeWidget(*Panel->GetRootWidget());
	}
	return OrderedJsonReply(Reply);
}

FApiReply PressPanelButton(const nlohmann::json& Arguments)
{
	return RunAction([&Arguments](FString& OutError) {
		const UUserWidget* Panel = FindPanelOrExplain(OutError);
		const FString Name = StringArgument(Arguments, "widget");
		UEditorUtilityButton* Button = Panel ? Panel->FindWidget<UEditorUtilityButton>(FName(Name)) : nullptr;
		// When the panel is closed, the error already set by FindPanelOrExplain stands. This
		// message is only for an open panel that lacks the button.
		if (Panel && !Button)
		{
			OutError = FString::Printf("the panel has no button '%s'", *Name);
		}
		return Button && PressButton(*Button, OutError);
	});
}

FApiReply SelectPanelOption(const nlohmann::json& Arguments)
{
	return RunAction([&Arguments](FString& OutError) {
		const UUserWidget* Panel = FindPanelOrExplain(OutError);
		const FString Name = StringArgument(Arguments, "widget");
		const FString Option = StringArgument(Arguments, "option");
		UEditorUtilityComboBoxString* List = Panel ? Panel->FindWidget<UEditorUtilityComboBoxString>(FName(Name)) : nullptr;
		if (Panel && !List)
		{
			OutError = FString::Printf("the panel has no list '%s'", *Name);
		}
		else if (List && !List->Pick(Option))
		{
			OutError = FString::Printf("the list '%s' has no '%s' to pick (it lists: %s)", *Name, *Option, *DescribeOptions(List));
			return false;
		}
		return List != nullptr;
	});
}

FApiReply GetImage(const nlohmann::json& Arguments)
{
	const FString Path = StringArgument(Arguments, "path");
	const UTexture2D* Texture = Cast<UTexture2D>(ResolveEditableObject(Path));
	if (!Texture)
	{
		return FApiReply::Error(404, "there is no texture " + Path.ToStdString());
	}
	// PNG and JPEG sources are sent as stored, and raw pixels are encoded to PNG. Any other
	// format, or a raw texture that fails to encode, gives a 404.
	if (Texture->SourceFormat == "png" || Texture->SourceFormat == "jpg")
	{
		return FApiReply{200, Texture->SourceFormat == "png" ? "image/png" : "image/jpeg", std::string(Texture->Source.GetData(), Texture->Source.GetData() + Texture->Source.Num())};
	}
	std::string Png = Texture->SourceFormat == UTexture2D::RawPixelsFormat ? EncodeRawPixels(*Texture) : std::string();
	if (Png.empty())
	{
		return FApiReply::Error(404, "the texture " + Path.ToStdString() + " holds no picture the page can show");
	}
	return FApiReply{200, "image/png", std::move(Png)};
}

FApiReply GetBrush(const nlohmann::json& Arguments)
{
	const FString StyleName = StringArgument(Arguments, "style");
	const FString BrushName = StringArgument(Arguments, "name");
	const ISlateStyle* Style = FSlateStyleRegistry::FindSlateStyle(FName(StyleName));
	const FSlateBrush* Brush = Style ? Style->GetBrush(FName(BrushName)) : nullptr;
	// A missing style or brush leaves an empty path. Its empty extension skips the read and ends
	// in the same 404 as an unreadable file.
	const std::filesystem::path File = Brush ? std::filesystem::path(Brush->GetResourceName().ToString().ToStdString()) : std::filesystem::path();
	const std::string Extension = File.extension().string();
	// Only SVG and PNG resource files are served, and an empty file also counts as no picture.
	const std::string Bytes = Extension == ".svg" || Extension == ".png" ? ReadSmallFile(File) : std::string();
	if (Bytes.empty())
	{
		return FApiReply::Error(404, "the style " + StyleName.ToStdString() + " has no picture " + BrushName.ToStdString());
	}
	return FApiReply{200, Extension == ".svg" ? "image/svg+xml" : "image/png", Bytes};
}
