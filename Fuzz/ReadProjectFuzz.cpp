// Any bytes as a project file: the reader must answer true or false without a fault.

#include "Project/CorvaneProject.h"
#include "Project/CorvaneXMLReader.h"
#include "XMLReaderFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const FXMLReaderFuzzInput Input(Data, Size);
	FCorvaneProject Project;
	FCorvaneXMLReader::ReadProject(Input.GetPath(), Project);
	return 0;
}
