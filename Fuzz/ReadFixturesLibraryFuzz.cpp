// Any bytes as a fixtures library file: the reader must answer true or false without a fault.

#include "Project/CorvaneFixturesLibrary.h"
#include "Project/CorvaneXMLReader.h"
#include "XMLReaderFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const FXMLReaderFuzzInput Input(Data, Size);
	FCorvaneFixturesLibrary Library;
	FCorvaneXMLReader::ReadFixturesLibrary(Input.GetPath(), Library);
	return 0;
}
