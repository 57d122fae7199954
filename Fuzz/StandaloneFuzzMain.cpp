// Runs a fuzz target over files without libFuzzer: each argument is a file or a folder of files.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

namespace
{
void RunFile(const std::filesystem::path& Path)
{
	std::ifstream Stream(Path, std::ios::binary);
	const std::vector<char> Bytes((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
	LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size());
}
} // namespace

int main(int ArgumentCount, char** Arguments)
{
	int Inputs = 0;
	for (int Index = 1; Index < ArgumentCount; ++Index)
	{
		const std::filesystem::path Path(Arguments[Index]);
		if (std::filesystem::is_directory(Path))
		{
			for (const auto& Entry : std::filesystem::recursive_directory_iterator(Path))
			{
				if (Entry.is_regular_file())
				{
					RunFile(Entry.path());
					++Inputs;
				}
			}
		}
		else
		{
			RunFile(Path);
			++Inputs;
		}
	}
	std::printf("ran %d inputs\n", Inputs);
	return 0;
}
