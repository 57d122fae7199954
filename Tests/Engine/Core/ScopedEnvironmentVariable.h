#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets (or, given nullptr, removes) an environment variable for the life of the scope.
class FScopedEnvironmentVariable
{
public:
	FScopedEnvironmentVariable(const char* InName, const char* Value) : Name(InName)
	{
		if (const char* Previous = std::getenv(InName))
		{
			PreviousValue = Previous;
		}
		Set(Value);
	}
	~FScopedEnvironmentVariable() { Set(PreviousValue ? PreviousValue->c_str() : nullptr); }
	FScopedEnvironmentVariable(const FScopedEnvironmentVariable&) = delete;
	FScopedEnvironmentVariable& operator=(const FScopedEnvironmentVariable&) = delete;

private:
	void Set(const char* Value)
	{
		if (Value)
		{
			setenv(Name.c_str(), Value, 1);
		}
		else
		{
			unsetenv(Name.c_str());
		}
	}

	std::string Name;
	std::optional<std::string> PreviousValue;
};
