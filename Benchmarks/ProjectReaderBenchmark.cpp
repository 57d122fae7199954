// How fast a large project file is read, measured against pugixml building its DOM of the same
// file, so that the reader's own work (the node index, the lookups, the value conversions and the
// model it fills) shows as a ratio that does not depend on the machine.
//
// The project files are generated into a folder of their own under the system temporary folder
// and removed at exit.

#include "Project/CorvaneProject.h"
#include "Project/CorvaneXMLReader.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <unistd.h>

namespace
{
// The two sizes each benchmark runs at; FRatioReporter's table and growth line read back exactly
// these two counts, so a new size must be added there too.
constexpr int32 SmallCount = 10000;
constexpr int32 LargeCount = 100000;
// One item in this many is a pixel line along a spline; the others are spotlights and wallwashers.
constexpr int32 PixelLineEvery = 10;
// Each pixel line writes a spline of this many points, once in its path fixture and again in its
// scene item.
constexpr int32 PointsPerPixelLine = 4;
constexpr const char* FixtureTypeGuids[] = {
	"8e1f4c2a-5b3d-4a7e-9f10-2c6d8b4e1a01",
	"8e1f4c2a-5b3d-4a7e-9f10-2c6d8b4e1a02",
	"8e1f4c2a-5b3d-4a7e-9f10-2c6d8b4e1a03",
};

// Builds the whole XML text in one string: the fixture library, then a path fixture per item, then
// a scene item per item, then the camera, closed in document order.
class FProjectWriter
{
public:
	// The fixed seed gives the same values on every call for the same Count, so every run reads
	// the same file.
	explicit FProjectWriter(int32 InCount) : Count(InCount), Random(1234) {}

	std::string Write()
	{
		// About 1600 bytes per item is reserved up front so the string seldom reallocates while
		// growing.
		Text.reserve(static_cast<SIZE_T>(Count) * 1600);
		Text += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<head version=\"1\">\n<fixtureslibrary><fixtures>\n";
		for (const char* Guid : FixtureTypeGuids)
		{
			Append("<fixture guid=\"%s\" manufacturer=\"7\" name=\"Type %s\" sizex=\"1\" sizey=\"1\"><channels>", Guid, Guid);
			for (const char* Title : {"red", "green", "blue", "white"})
			{
				Append("<channel title=\"%s\" x=\"0\" y=\"0\" min=\"0\" max=\"255\" start=\"0\"/>", Title);
			}
			Text += "</channels>";
			WriteBeam(2);
			Text += "</fixture>\n";
		}
		Text += "</fixtures></fixtureslibrary>\n<path name=\"Generated\"><fixtures>\n";
		// The path loop must finish before the scene loop because both draw from the one random
		// engine; reordering them changes every value written.
		for (int32 Index = 0; Index < Count; ++Index)
		{
			WritePathFixture(Index);
		}
		Text += "</fixtures></path>\n<scene><preferences width=\"1920\" height=\"1080\"/>\n";
		for (int32 Index = 0; Index < Count; ++Index)
		{
			WriteSceneItem(Index);
		}
		Text += "<maincamera name=\"Camera\" targetpointx=\"0\" targetpointy=\"0\" targetpointz=\"1\" positionpointx=\"0\" "
				"positionpointy=\"-20\" positionpointz=\"5\" fov=\"0.8\">";
		WriteTransform();
		Text += "</maincamera>\n</scene>\n</head>\n";
		return std::move(Text);
	}

private:
	template <typename... ArgTypes>
	void Append(const char* Format, ArgTypes... Args)
	{
		char Buffer[512];
		// snprintf returns the length it wanted; capping at 511 keeps an over-long element within
		// what the buffer holds, truncating it.
		const int Length = std::snprintf(Buffer, sizeof(Buffer), Format, Args...);
		Text.append(Buffer, static_cast<SIZE_T>(std::min<int>(Length, sizeof(Buffer) - 1)));
	}

	// A fresh distribution per call draws uniformly from Min up to Max using the shared engine.
	double Number(double Min, double Max) { return std::uniform_real_distribution<double>(Min, Max)(Random); }
	// Indices 9, 19, 29 and so on are pixel lines: the last of each block of PixelLineEvery.
	bool IsPixelLine(int32 Index) const { return Index % PixelLineEvery == PixelLineEvery - 1; }
	// Index 9 gives 1, index 4 gives 2, index 3 gives 0; Kind follows the same split, so Spot
	// pairs with type 2 and Wash with type 0.
	int32 BeamType(int32 Index) const { return IsPixelLine(Index) ? 1 : (Index % 2 == 0 ? 2 : 0); }
	const char* Kind(int32 Index) const { return IsPixelLine(Index) ? "Pixel Line" : (Index % 2 == 0 ? "Spot" : "Wash"); }

	void WriteTransform()
	{
		Append("<transform posx=\"%.4f\" posy=\"%.4f\" posz=\"%.4f\" rotx=\"%.2f\" roty=\"%.2f\" rotz=\"%.2f\" scalex=\"1\" scaley=\"1\" "
			   "scalez=\"1\"/>",
			Number(-50, 50), Number(-50, 50), Number(0, 12), Number(-180, 180), Number(-90, 90), Number(-180, 180));
	}

	void WriteBeam(int32 Type)
	{
		Append("<beamsettings type=\"%d\" length=\"%.2f\" angle=\"%.1f\" depth=\"%.3f\" size=\"%.3f\" height=\"%.3f\" rotationx=\"0\" "
			   "rotationy=\"0\" rotationz=\"%.1f\"/>",
			Type, Number(0.5, 12), Number(5, 120), Number(0.01, 0.4), Number(0.02, 1), Number(0.02, 0.4), Number(-90, 90));
	}

	void WriteSpline()
	{
		Text += "<spline type=\"1\" closed=\"False\" reverse=\"False\"><points>";
		for (int32 Point = 0; Point < PointsPerPixelLine; ++Point)
		{
			Text += "<point>";
			WriteTransform();
			Text += "</point>";
		}
		Text += "</points>";
		WriteBeam(1);
		Text += "</spline>";
	}

	void WritePathFixture(int32 Index)
	{
		const char* Element = IsPixelLine(Index) ? "fixture-spline" : "fixture";
		// Addresses cycle through 1 to 505 and the universe rises every 64 items: index 130 gives
		// addr 1 + 910 % 505 = 406 and univ 1 + 130 / 64 = 3.
		Append("<%s addr=\"%d\" univ=\"%d\" name=\"%s %d\" enable=\"True\" id=\"%s\"", Element, 1 + (Index * 7) % 505, 1 + Index / 64,
			Kind(Index), Index, FixtureTypeGuids[BeamType(Index)]);
		if (IsPixelLine(Index))
		{
			// Closes the tag left open above; pixel lines hold 16 + Index % 48 fixtures, 16 to 63,
			// so index 9 gives 25.
			Append(" count-fixtures=\"%d\" fixed-pixels=\"False\" snaptopixel=\"True\" adressoffset=\"3\">", 16 + Index % 48);
			WriteSpline();
		}
		else
		{
			Text += ">";
			WriteTransform();
		}
		// Every path fixture ends with a beam of its own type, after its spline or its transform.
		WriteBeam(BeamType(Index));
		Append("</%s>\n", Element);
	}

	void WriteSceneItem(int32 Index)
	{
		// The scene item type follows the same pixel line, even and odd split as BeamType.
		const int32 Type = IsPixelLine(Index) ? 14 : (Index % 2 == 0 ? 4 : 7);
		Append("<sceneitem name=\"%s %d\" type=\"%d\" sizex=\"%.3f\" sizey=\"%.3f\" sizez=\"%.3f\" visible=\"True\" freeze=\"False\" "
			   "fallow=\"False\" patch-to-point=\"%d\" reverse=\"False\" length=\"%.2f\">",
			Kind(Index), Index, Type, Number(0.1, 1), Number(0.1, 1), Number(0.1, 1), Index, Number(0, 10));
		WriteTransform();
		if (IsPixelLine(Index))
		{
			WriteSpline();
		}
		// Light types cycle through 0 to 14 with the index.
		Append("<fixturelight type=\"%d\" name=\"Light %d\" visible=\"True\" freeze=\"False\" sizex=\"0.1\" sizey=\"0.1\" sizez=\"0.05\">",
			Index % 15, Index);
		WriteTransform();
		Text += "</fixturelight></sceneitem>\n";
	}

	int32 Count;
	std::mt19937 Random;
	std::string Text;
};

// The generated files, made on first use and removed with their folder at exit.
class FProjectFiles
{
public:
	~FProjectFiles()
	{
		std::error_code Ignored;
		std::filesystem::remove_all(Folder, Ignored);
	}

	// Writes the file for a Count on the first request only; try_emplace hands later calls the
	// stored path. The static instance is destroyed at exit, removing the folder with every file
	// in it.
	static const std::string& Get(int32 Count)
	{
		static FProjectFiles Files;
		auto [Found, bAdded] = Files.Paths.try_emplace(Count);
		if (bAdded)
		{
			std::filesystem::create_directories(Files.Folder);
			Found->second = (Files.Folder / ("Project" + std::to_string(Count) + ".cv")).string();
			std::ofstream(Found->second, std::ios::binary) << FProjectWriter(Count).Write();
		}
		return Found->second;
	}

private:
	// The process id keeps two benchmark processes running at once out of each other's files.
	std::filesystem::path Folder = std::filesystem::temp_directory_path() / ("corvane-bench-" + std::to_string(getpid()));
	std::map<int32, std::string> Paths;
};

void SetCounters(benchmark::State& State, const std::string& Path)
{
	// Every item is one scene item and one path fixture.
	State.SetItemsProcessed(State.iterations() * State.range(0) * 2);
	// Bytes are the file's size on disk, so both benchmarks report throughput over the same input.
	State.SetBytesProcessed(State.iterations() * static_cast<int64>(std::filesystem::file_size(Path)));
}

void BM_PugixmlLoadFile(benchmark::State& State)
{
	const std::string& Path = FProjectFiles::Get(static_cast<int32>(State.range(0)));
	for (auto _ : State)
	{
		// The document lives inside the loop, so each iteration times both building and freeing
		// the DOM.
		pugi::xml_document Document;
		if (!Document.load_file(Path.c_str()))
		{
			State.SkipWithError("pugixml could not read the generated project");
			break;
		}
		// Using the root node keeps the parse from being treated as unused work.
		benchmark::DoNotOptimize(Document.first_child().internal_object());
	}
	SetCounters(State, Path);
}

void BM_ReadProject(benchmark::State& State)
{
	const FFilePath Path{FString(FProjectFiles::Get(static_cast<int32>(State.range(0))))};
	FCorvaneProject Project;
	for (auto _ : State)
	{
		// The count check catches a read that reports success yet fills fewer scene items than the
		// file holds.
		if (!FCorvaneXMLReader::ReadProject(Path, Project) || Project.Scene.SceneItems.SceneItems.Num() != State.range(0))
		{
			State.SkipWithError("the reader could not read the generated project");
			break;
		}
		// Freeing the previous result is the caller's business, not the reader's.
		State.PauseTiming();
		// Resetting while timing is paused starts each read from an empty model.
		Project = FCorvaneProject();
		State.ResumeTiming();
	}
	SetCounters(State, Path.FilePath.ToStdString());
}

BENCHMARK(BM_PugixmlLoadFile)->Arg(SmallCount)->Arg(LargeCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadProject)->Arg(SmallCount)->Arg(LargeCount)->Unit(benchmark::kMillisecond);

// The console report, followed by the reader's time as a multiple of pugixml's for each size and
// by how the reader's time grows from the small project to the large one.
class FRatioReporter : public benchmark::ConsoleReporter
{
public:
	// The console output is printed unchanged first; then every plain iteration run, skipping
	// aggregates, errors and empty runs, has its seconds per iteration kept under its function and
	// argument.
	void ReportRuns(const std::vector<Run>& Reports) override
	{
		ConsoleReporter::ReportRuns(Reports);
		for (const Run& Report : Reports)
		{
			if (Report.run_type == Run::RT_Iteration && !Report.error_occurred && Report.iterations > 0)
			{
				// With repetitions, the fastest run is the one least disturbed by the machine.
				const double Seconds = Report.real_accumulated_time / static_cast<double>(Report.iterations);
				// The first repetition is stored and later ones can only lower it; std::stoi reads
				// the single argument, e.g. "10000" gives 10000.
				auto [Found, bAdded] = BestSeconds.try_emplace({Report.run_name.function_name, std::stoi(Report.run_name.args)}, Seconds);
				Found->second = std::min(Found->second, Seconds);
			}
		}
	}

	void Finalize() override
	{
		std::FILE* Out = stdout;
		std::fprintf(Out, "\n%10s %14s %14s %8s %16s\n", "items", "pugixml ms", "reader ms", "ratio", "reader ns/item");
		for (const int32 Count : {SmallCount, LargeCount})
		{
			const double* Pugixml = Find("BM_PugixmlLoadFile", Count);
			const double* Reader = Find("BM_ReadProject", Count);
			if (Pugixml && Reader)
			{
				// ratio is reader over pugixml; ns/item divides by both records of every item, so
				// 0.5 s for 100000 items prints 0.5e9 / 200000 = 2500.
				std::fprintf(Out, "%10d %14.2f %14.2f %8.2f %16.1f\n", Count, *Pugixml * 1e3, *Reader * 1e3, *Reader / *Pugixml,
					*Reader * 1e9 / (2.0 * Count));
			}
		}
		const double* Small = Find("BM_ReadProject", SmallCount);
		const double* Large = Find("BM_ReadProject", LargeCount);
		if (Small && Large)
		{
			// With these sizes a result near 10 means the reader grows linearly with the items.
			std::fprintf(Out, "reader time grows %.2f times for %d times the items\n", *Large / *Small, LargeCount / SmallCount);
		}
		// The base Finalize runs after the extra lines are printed.
		ConsoleReporter::Finalize();
	}

private:
	const double* Find(const std::string& Name, int32 Count) const
	{
		const auto Found = BestSeconds.find({Name, Count});
		// A pair absent because a benchmark was filtered out or failed yields null, and its line
		// is skipped.
		return Found == BestSeconds.end() ? nullptr : &Found->second;
	}

	std::map<std::pair<std::string, int32>, double> BestSeconds;
};
} // namespace

int main(int ArgumentCount, char** Arguments)
{
	benchmark::Initialize(&ArgumentCount, Arguments);
	// Arguments the library did not consume are reported and end the run with status 1.
	if (benchmark::ReportUnrecognizedArguments(ArgumentCount, Arguments))
	{
		return 1;
	}
	FRatioReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	benchmark::Shutdown();
	return 0;
}
