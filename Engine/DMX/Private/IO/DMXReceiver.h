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
	// The receive buffer a socket asks for unless told otherwise: a second of the heaviest traffic a
	// receiver is expected to take (1,000 universes at 44 frames a second) fits.
	static constexpr int32 DefaultReceiveBufferBytes = 32 * 1024 * 1024;

	// Binds the protocol's socket to Port on every address, so that broadcast and multicast
	// datagrams arrive too, with address reuse so that other programs can listen to the port as
	// well; datagrams that came in on another network interface than the one holding
	// InterfaceAddress are dropped (0.0.0.0: any interface). sACN joins the multicast group of
	// each universe in Universes, on the interface holding InterfaceAddress or, for 0.0.0.0, on
	// every interface that can carry multicast. The socket asks the system for a receive buffer of
	// ReceiveBufferBytes (the system may grant less). Null, with OutError set, when the socket
	// cannot be opened.
	static TSharedPtr<FDMXReceiver> Open(EDMXReceiverProtocol Protocol, uint32 InterfaceAddress, uint16 Port, TArray<FDMXUniverseRange> Universes,
		int32 ReceiveBufferBytes, FString& OutError);
	~FDMXReceiver();
	FDMXReceiver(const FDMXReceiver&) = delete;
	FDMXReceiver& operator=(const FDMXReceiver&) = delete;

	// The 512 latest values of a universe of the protocol; false when none have arrived.
	bool CopyUniverse(int32 Universe, TArray<uint8>& OutData) const;
	FDMXInputPortStatistics GetStatistics() const;
	uint16 GetBoundPort() const { return BoundPort; }
	// The names of the network interfaces whose multicast groups it joined (sACN only).
	const TArray<FString>& GetMulticastInterfaces() const { return MulticastInterfaces; }

private:
	FDMXReceiver() = default;

	// Joins every universe's group on the interface holding the port's address, or, for 0.0.0.0,
	// on each interface that carries multicast.
	void JoinMulticastGroups();
	// Joins the group of every universe on one interface; false when not even the first could be.
	bool JoinMulticastGroupsOn(int Index, const FString& Name, int& InOutMember);
	void Run();
	// Reads whatever the socket holds, a batch at a time, until it is empty or the receiver stops.
	void ReceivePending();
	// The result of one datagram, called with the lock held.
	enum class EProcessed : uint8
	{
		Applied,
		Dropped,
		// sACN: its universe already has as many sources as it takes.
		DroppedExcessSource,
	};
	EProcessed Process(TConstArrayView<uint8> Datagram, double NowSeconds);
	bool IsListenedTo(int32 Universe) const;

	EDMXReceiverProtocol Protocol = EDMXReceiverProtocol::ArtNet;
	TArray<FDMXUniverseRange> Universes;
	int Socket = -1;
	// sACN: further sockets that only hold multicast memberships once the first has as many as
	// the system allows one socket; the bound socket receives every group joined on the host.
	TArray<int> MembershipSockets;
	TArray<FString> MulticastInterfaces;
	int StopEvent = -1;
	// Set before the stop event is signalled: a receiver draining a flood looks at it between batches.
	std::atomic<bool> bStopping = false;
	int InterfaceIndex = 0;
	uint16 BoundPort = 0;

	// The batch the thread receives into.
	struct FBatch;
	std::unique_ptr<FBatch> Batch;

	mutable std::mutex Mutex;
	std::unordered_map<int32, std::array<uint8, DMX_UNIVERSE_SIZE>> ArtNetUniverses;
	std::unordered_map<int32, FDMXSACNUniverse> SACNUniverses;

	std::atomic<uint64> PacketsReceived = 0;
	std::atomic<uint64> PacketsDropped = 0;
	std::atomic<uint64> PacketsFromExcessSources = 0;
	std::atomic<uint64> PacketsLost = 0;
	// The system's count of datagrams it threw away for this socket, as last read (it wraps at 2^32).
	uint32 SystemDropCount = 0;
	std::thread Thread;
	// The CPU-time clock of the thread, valid while it runs.
	clockid_t ThreadClock{};
	bool bHasThreadClock = false;
};
