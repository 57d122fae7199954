#pragma once

#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"

// Reads JSON text into the DOM and writes the DOM back out. Reading never throws: text that is
// not one well-formed JSON value (including text nested deeper than the reader allows) is
// refused with false and a null result. Numbers are held as doubles.
struct FJsonSerializer
{
	// False unless the text holds a JSON object.
	static bool Deserialize(FStringView Text, TSharedPtr<FJsonObject>& OutObject);
	static bool Deserialize(FStringView Text, TSharedPtr<FJsonValue>& OutValue);

	// Replaces Out with the document; false (and Out empty) when there is nothing to write. Lets
	// tests write the altered documents they hand to the readers.
	static bool Serialize(const TSharedPtr<FJsonObject>& Object, FString& Out, bool bPretty = true);
};
