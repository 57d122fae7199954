/*
 * Helpers shared by the runners: reading arguments, building ordered JSON replies, wrapping
 * actions so they report logged problems, and URL encoding.
 */
#include "Serve/ApiRunners.h"

#include "Commands/LoggedProblems.h"

FString StringArgument(const nlohmann::json& Arguments, const char* Name)
{
	// Uses at(), which throws on a missing name, so it relies on the endpoint table having checked
	// that the argument is present and is a string.
	return FString(Arguments.at(Name).get<std::string>());
}

FApiReply OrderedJsonReply(const nlohmann::ordered_json& Value)
{
	return FApiReply{200, "application/json", Value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)};
}

nlohmann::ordered_json ParseWrittenJson(const FString& Json)
{
	return nlohmann::ordered_json::parse(Json.ToStdString());
}

FApiReply RunAction(const std::function<bool(FString& OutError)>& Action)
{
	const FLoggedProblems Problems;
	FString Error;
	// A refused action returns a 400 with its reason and drops any problems logged in the
	// meantime.
	if (!Action(Error))
	{
		return FApiReply::Error(400, Error.ToStdString());
	}
	nlohmann::ordered_json Reply = {{"ok", true}, {"problems", nlohmann::ordered_json::array()}};
	for (const FLoggedProblems::FProblem& Problem : Problems.GetProblems())
	{
		Reply["problems"].push_back({{"severity", ELogVerbosity::ToString(Problem.Verbosity)}, {"text", Problem.Message.ToStdString()}});
	}
	return OrderedJsonReply(Reply);
}

std::string EncodeUrlComponent(std::string_view Value)
{
	static constexpr char Hex[] = "0123456789ABCDEF";
	std::string Encoded;
	for (const char Character : Value)
	{
		// The hex digits come from the unsigned byte, so bytes of 0x80 and above encode correctly.
		// For example, "a b/é" becomes "a%20b%2F%C3%A9".
		const unsigned char Byte = static_cast<unsigned char>(Character);
		const bool bAlphanumeric = (Character >= 'A' && Character <= 'Z') || (Character >= 'a' && Character <= 'z') || (Character >= '0' && Character <= '9');
		if (bAlphanumeric || Character == '-' || Character == '.' || Character == '_' || Character == '~')
		{
			Encoded += Character;
		}
		else
		{
			Encoded += '%';
			Encoded += Hex[Byte >> 4];
			Encoded += Hex[Byte & 0xF];
		}
	}
	return Encoded;
}
