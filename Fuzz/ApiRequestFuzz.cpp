// Decodes arbitrary requests as the browser editor's server receives them: a method, a path, a
// query and a body. Decoding must never crash, and it either names an endpoint with its arguments
// as an object, or refuses with one of its statuses and a JSON error.
//
// An input is: a first byte choosing the method (a few are not the server's), the path up to the
// first newline, then query lines "name=value" up to an empty line, then the body.

#include "Serve/ApiCall.h"

#include <cstdlib>
#include <string_view>

namespace
{
std::string_view TakeLine(std::string_view& Input)
{
	const size_t End = Input.find('\n');
	const std::string_view Line = Input.substr(0, End);
	Input.remove_prefix(End == std::string_view::npos ? Input.size() : End + 1);
	return Line;
}

void Check(bool bHolds)
{
	if (!bHolds)
	{
		std::abort();
	}
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static constexpr std::string_view Methods[] = {"GET", "POST", "PUT", "get", ""};
	if (Size == 0)
	{
		return 0;
	}
	const std::string_view Method = Methods[Data[0] % std::size(Methods)];
	std::string_view Input(reinterpret_cast<const char*>(Data) + 1, Size - 1);
	const std::string_view Path = TakeLine(Input);
	FApiQuery Query;
	for (std::string_view Line = TakeLine(Input); !Line.empty(); Line = TakeLine(Input))
	{
		const size_t Equals = Line.find('=');
		Query.emplace(std::string(Line.substr(0, Equals)), Equals == std::string_view::npos ? std::string() : std::string(Line.substr(Equals + 1)));
	}

	const std::variant<FApiCall, FApiReply> Decoded = DecodeApiRequest(Method, Path, Query, Input);
	if (const FApiCall* Call = std::get_if<FApiCall>(&Decoded))
	{
		Check(Call->Endpoint != nullptr && Call->Arguments.is_object());
		(void)RunsDuringDialog(*Call);
		(void)GetApiThread(*Call);
		return 0;
	}
	const FApiReply& Refused = std::get<FApiReply>(Decoded);
	Check(Refused.Status == 400 || Refused.Status == 404 || Refused.Status == 405);
	const nlohmann::json Body = nlohmann::json::parse(Refused.Body, nullptr, false);
	Check(Body.is_object() && Body.contains("error") && Body["error"].is_string());
	return 0;
}
