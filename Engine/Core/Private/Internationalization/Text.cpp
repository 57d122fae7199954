/*
 * Builds a text from a pattern by replacing each "{N}" with the Nth argument in a single
 * left-to-right pass.
 */
#include "Internationalization/Text.h"

FText FText::Format(const FText& Pattern, std::initializer_list<FText> Arguments)
{
	// One pass, so that an argument holding "{1}" is not itself substituted.
	const FString& Source = Pattern.Text;
	FString Result;
	for (int32 Index = 0; Index < Source.Len(); ++Index)
	{
		if (Source[Index] == '{')
		{
			int32 Close = Index + 1;
			while (Close < Source.Len() && FCharUtils::IsDigit(Source[Close]))
			{
				++Close;
			}
			// A brace without digits, without a closing brace, or with an index past the last
			// argument is copied literally. For example, "{2}" with two arguments stays "{2}".
			if (Close > Index + 1 && Close < Source.Len() && Source[Close] == '}')
			{
				const int32 ArgumentIndex = std::atoi(*Source.Mid(Index + 1, Close - Index - 1));
				if (ArgumentIndex < static_cast<int32>(Arguments.size()))
				{
					Result += (Arguments.begin() + ArgumentIndex)->Text;
					// Skips past the closing brace; the loop's ++Index then resumes just after it.
					Index = Close;
					continue;
				}
			}
		}
		Result += Source[Index];
	}
	return FText(std::move(Result));
}
