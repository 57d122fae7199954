#pragma once

#include "IO/DMXInputPort.h"
#include "Protocols/DMXSACNUniverse.h"

#include <array>
#include <atomic>
#include <mutex>
#include <time.h>
#include <thread>
#include <unordered_map>

enum class EDMXReceiverProtocol : uint8
{
	ArtNet,
	SACN,
};

// A range of the protocol's universes, both ends included.
struct FDMXUniverseRange
{
	int32 First = 0;
	int32 Last = 0;
};

// One UDP socket of one protocol and the thread that reads it. The thread parses each datagram
// and keeps the latest values per universe; the game thread copies them out under the same lock.
// The thread touches nothing but this object.
class FDMXReceiver
{
public:
	// Binds the protocol's socket to Port on every address, so that broadcast and multicast
	// datagrams arrive too, with address reuse so that other programs can listen to the port as
	// well; datagrams that came in on another network interface than the one holding
	// InterfaceAddress are dropped (0.0.0.0: any interface). sACN joins the multicast group of
	// each universe in Universes. Null, with OutError set, when the socket cannot be opened.
	static TSharedPtr<FDMXReceiver> Open(EDMXReceiverProtocol Protocol, uint32 InterfaceAddress, uint16 Port, TArray<FDMXUniverseRange> Universes, FString& OutError);
	~FDMXReceiver();
	FDMXReceiver(const FDMXReceiver&) = delete;
	FDMXReceiver& operator=(const FDMXReceiver&) = delete;

	// The 512 latest values of a universe of the protocol; false when none have arrived.
	bool CopyUniverse(int32 Universe, TArray<uint8>& OutData) const;
	FDMXInputPortStatistics GetStatistics() const;
	uint16 GetBoundPort() const { return BoundPort; }

private:
	FDMXReceiver() = default;

	void JoinMulticastGroups(uint32 InterfaceAddress);
	void Run();
	// Reads whatever the socket holds, a batch at a time.
	void ReceivePending();
	// Called with the lock held; true when the datagram changed the universes.
	bool Process(TConstArrayView<uint8> Datagram, double NowSeconds);
	bool IsListenedTo(int32 Universe) const;

	EDMXReceiverProtocol Protocol = EDMXReceiverProtocol::ArtNet;
	TArray<FDMXUniverseRange> Universes;
	int Socket = -1;
	// sACN: further sockets that only hold multicast memberships once the first has as many as
	// the system allows one socket; the bound socket receives every group joined on the host.
	TArray<int> MembershipSockets;
	int StopEvent = -1;
	int InterfaceIndex = 0;
	uint16 BoundPort = 0;

	// The batch the thread receives into.
	struct FBatch;
	std::unique_ptr<FBatch> Batch;

	mutable std::mutex Mutex;
	std::unordered_map<int32, std::array<uint8, 512>> ArtNetUniverses;
	std::unordered_map<int32, FDMXSACNUniverse> SACNUniverses;

	std::atomic<uint64> PacketsReceived = 0;
	std::atomic<uint64> PacketsDropped = 0;
	std::thread Thread;
	// The CPU-time clock of the thread, valid while it runs.
	clockid_t ThreadClock{};
	bool bHasThreadClock = false;
};
