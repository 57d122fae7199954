#include "IO/DMXReceiver.h"

#include "Logging/LogMacros.h"
#include "Protocols/DMXArtNet.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

DEFINE_LOG_CATEGORY_STATIC(LogDMXReceiver, Log, All);

namespace
{
// Datagrams per receive call, and the room for each: more than the largest DMX packet of either
// protocol, so that a longer datagram shows up as truncated and is dropped.
constexpr int32 BatchSize = 64;
constexpr int32 DatagramCapacity = 1024;

FString ErrnoText(const char* What)
{
	return FString::Printf("%s: %s", What, strerror(errno));
}

// The index of the network interface that holds the address; 0 when none does.
int FindInterfaceIndex(uint32 Address)
{
	ifaddrs* Interfaces = nullptr;
	if (getifaddrs(&Interfaces) != 0)
	{
		return 0;
	}
	int Index = 0;
	for (const ifaddrs* Interface = Interfaces; Interface && Index == 0; Interface = Interface->ifa_next)
	{
		if (Interface->ifa_addr && Interface->ifa_addr->sa_family == AF_INET &&
			ntohl(reinterpret_cast<const sockaddr_in*>(Interface->ifa_addr)->sin_addr.s_addr) == Address)
		{
			Index = static_cast<int>(if_nametoindex(Interface->ifa_name));
		}
	}
	freeifaddrs(Interfaces);
	return Index;
}

// The interfaces to join multicast groups on for "every interface": each IPv4 interface that is
// up and carries multicast, and loopback, through which programs on this machine send to each
// other although it does not say that it carries multicast. By index, each once.
TArray<std::pair<int, FString>> FindMulticastInterfaces()
{
	TArray<std::pair<int, FString>> Found;
	ifaddrs* Interfaces = nullptr;
	if (getifaddrs(&Interfaces) != 0)
	{
		return Found;
	}
	for (const ifaddrs* Interface = Interfaces; Interface; Interface = Interface->ifa_next)
	{
		const unsigned Flags = Interface->ifa_flags;
		if (!Interface->ifa_addr || Interface->ifa_addr->sa_family != AF_INET || !(Flags & IFF_UP) || !(Flags & (IFF_MULTICAST | IFF_LOOPBACK)))
		{
			continue;
		}
		const int Index = static_cast<int>(if_nametoindex(Interface->ifa_name));
		if (Index != 0 && !Found.ContainsByPredicate([Index](const std::pair<int, FString>& Each) { return Each.first == Index; }))
		{
			Found.Add({Index, FString(Interface->ifa_name)});
		}
	}
	freeifaddrs(Interfaces);
	return Found;
}

FString InterfaceName(int Index)
{
	char Name[IF_NAMESIZE] = {};
	return if_indextoname(static_cast<unsigned>(Index), Name) ? FString(Name) : FString::Printf("interface %d", Index);
}

double SteadySeconds()
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

FString AddressText(uint32 Address)
{
	return FString::Printf("%u.%u.%u.%u", Address >> 24, (Address >> 16) & 0xFF, (Address >> 8) & 0xFF, Address & 0xFF);
}
} // namespace

struct FDMXReceiver::FBatch
{
	std::array<std::array<uint8, DatagramCapacity>, BatchSize> Datagrams;
	// Where the datagram arrived, and the system's count of what it dropped for the socket so far.
	std::array<std::array<uint8, CMSG_SPACE(sizeof(in_pktinfo)) + CMSG_SPACE(sizeof(uint32))>, BatchSize> Controls;
	std::array<iovec, BatchSize> Vectors;
	std::array<mmsghdr, BatchSize> Messages;
};

TSharedPtr<FDMXReceiver> FDMXReceiver::Open(EDMXReceiverProtocol Protocol, uint32 InterfaceAddress, uint16 Port, TArray<FDMXUniverseRange> Universes,
	int32 ReceiveBufferBytes, FString& OutError)
{
	TSharedPtr<FDMXReceiver> Receiver(std::shared_ptr<FDMXReceiver>(new FDMXReceiver()));
	Receiver->Protocol = Protocol;
	Receiver->Universes = std::move(Universes);

	if (InterfaceAddress != INADDR_ANY)
	{
		Receiver->InterfaceIndex = FindInterfaceIndex(InterfaceAddress);
		if (Receiver->InterfaceIndex == 0)
		{
			OutError = FString::Printf("no network interface has the address %s", *AddressText(InterfaceAddress));
			return nullptr;
		}
	}

	const int Socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
	if (Socket < 0)
	{
		OutError = ErrnoText("cannot open a UDP socket");
		return nullptr;
	}
	Receiver->Socket = Socket;
	const int On = 1;
	setsockopt(Socket, SOL_SOCKET, SO_REUSEADDR, &On, sizeof(On));
	setsockopt(Socket, SOL_SOCKET, SO_REUSEPORT, &On, sizeof(On));
	setsockopt(Socket, IPPROTO_IP, IP_PKTINFO, &On, sizeof(On));
	// What the system throws away while the buffer is full is counted, not silently lost.
	setsockopt(Socket, SOL_SOCKET, SO_RXQ_OVFL, &On, sizeof(On));
	// Beyond the system's limit only a privileged process gets the size it asks for.
	if (setsockopt(Socket, SOL_SOCKET, SO_RCVBUFFORCE, &ReceiveBufferBytes, sizeof(ReceiveBufferBytes)) != 0)
	{
		setsockopt(Socket, SOL_SOCKET, SO_RCVBUF, &ReceiveBufferBytes, sizeof(ReceiveBufferBytes));
	}

	sockaddr_in Address{};
	Address.sin_family = AF_INET;
	Address.sin_addr.s_addr = htonl(INADDR_ANY);
	Address.sin_port = htons(Port);
	if (bind(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address)) != 0)
	{
		OutError = ErrnoText(*FString::Printf("cannot listen on UDP port %u", Port));
		return nullptr;
	}
	socklen_t AddressLength = sizeof(Address);
	getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &AddressLength);
	Receiver->BoundPort = ntohs(Address.sin_port);

	int GrantedBytes = 0;
	socklen_t GrantedLength = sizeof(GrantedBytes);
	getsockopt(Socket, SOL_SOCKET, SO_RCVBUF, &GrantedBytes, &GrantedLength);
	if (GrantedBytes < ReceiveBufferBytes)
	{
		UE_LOG(LogDMXReceiver, Warning, "UDP port %u: the system grants a receive buffer of %d bytes only; under heavy traffic packets may be lost (raise net.core.rmem_max)",
			Receiver->BoundPort, GrantedBytes);
	}

	if (Protocol == EDMXReceiverProtocol::SACN)
	{
		Receiver->JoinMulticastGroups();
	}

	Receiver->StopEvent = eventfd(0, EFD_CLOEXEC);
	if (Receiver->StopEvent < 0)
	{
		OutError = ErrnoText("cannot make the receiver's stop event");
		return nullptr;
	}
	Receiver->Batch = std::make_unique<FBatch>();
	Receiver->Thread = std::thread([Raw = Receiver.get()] { Raw->Run(); });
	Receiver->bHasThreadClock = pthread_getcpuclockid(Receiver->Thread.native_handle(), &Receiver->ThreadClock) == 0;
	return Receiver;
}

void FDMXReceiver::JoinMulticastGroups()
{
	// A membership without an interface would be made on the one interface the routing table picks
	// for the group; senders on the other networks would not be heard.
	const TArray<std::pair<int, FString>> Interfaces =
		InterfaceIndex != 0 ? TArray<std::pair<int, FString>>{{InterfaceIndex, InterfaceName(InterfaceIndex)}} : FindMulticastInterfaces();
	if (Interfaces.IsEmpty())
	{
		UE_LOG(LogDMXReceiver, Warning, "sACN: no network interface can carry multicast; only unicast packets arrive");
	}
	int Member = Socket;
	for (const auto& [Index, Name] : Interfaces)
	{
		if (JoinMulticastGroupsOn(Index, Name, Member))
		{
			MulticastInterfaces.Add(Name);
		}
	}
}

bool FDMXReceiver::JoinMulticastGroupsOn(int Index, const FString& Name, int& InOutMember)
{
	bool bJoinedAny = false;
	for (const FDMXUniverseRange& Range : Universes)
	{
		for (int32 Universe = Range.First; Universe <= Range.Last; ++Universe)
		{
			ip_mreqn Request{};
			Request.imr_multiaddr.s_addr = htonl(FDMXSACN::GetMulticastGroup(static_cast<uint16>(Universe)));
			Request.imr_ifindex = Index;
			if (setsockopt(InOutMember, IPPROTO_IP, IP_ADD_MEMBERSHIP, &Request, sizeof(Request)) == 0)
			{
				bJoinedAny = true;
				continue;
			}
			if (errno == ENOBUFS)
			{
				const int Member = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
				if (Member >= 0)
				{
					MembershipSockets.Add(Member);
					InOutMember = Member;
					if (setsockopt(Member, IPPROTO_IP, IP_ADD_MEMBERSHIP, &Request, sizeof(Request)) == 0)
					{
						bJoinedAny = true;
						continue;
					}
				}
			}
			UE_LOG(LogDMXReceiver, Warning, "sACN: cannot join the multicast group of universe %d on %s (%s); from it on only unicast packets arrive there", Universe,
				*Name, strerror(errno));
			return bJoinedAny;
		}
	}
	return bJoinedAny;
}

FDMXReceiver::~FDMXReceiver()
{
	if (Thread.joinable())
	{
		bStopping = true;
		const uint64 One = 1;
		[[maybe_unused]] const ssize_t Written = write(StopEvent, &One, sizeof(One));
		Thread.join();
	}
	for (const int Member : MembershipSockets)
	{
		close(Member);
	}
	if (StopEvent >= 0)
	{
		close(StopEvent);
	}
	if (Socket >= 0)
	{
		close(Socket);
	}
}

void FDMXReceiver::Run()
{
	pollfd Waits[2] = {{Socket, POLLIN, 0}, {StopEvent, POLLIN, 0}};
	while (true)
	{
		if (poll(Waits, 2, -1) < 0)
		{
			if (errno == EINTR)
			{
				continue;
			}
			return;
		}
		if (Waits[1].revents != 0)
		{
			return;
		}
		ReceivePending();
	}
}

void FDMXReceiver::ReceivePending()
{
	FBatch& B = *Batch;
	// A flood keeps the socket from ever running dry: the stop is looked at between batches.
	while (!bStopping.load(std::memory_order_relaxed))
	{
		for (int32 Index = 0; Index < BatchSize; ++Index)
		{
			B.Vectors[Index] = {B.Datagrams[Index].data(), DatagramCapacity};
			msghdr& Header = B.Messages[Index].msg_hdr;
			Header = {};
			Header.msg_iov = &B.Vectors[Index];
			Header.msg_iovlen = 1;
			Header.msg_control = B.Controls[Index].data();
			Header.msg_controllen = B.Controls[Index].size();
		}
		const int Count = recvmmsg(Socket, B.Messages.data(), BatchSize, MSG_DONTWAIT, nullptr);
		if (Count <= 0)
		{
			return;
		}
		const double NowSeconds = SteadySeconds();
		uint64 Dropped = 0;
		uint64 FromExcessSources = 0;
		uint32 DropCount = SystemDropCount;
		{
			std::lock_guard Lock(Mutex);
			for (int32 Index = 0; Index < Count; ++Index)
			{
				const msghdr& Header = B.Messages[Index].msg_hdr;
				int ArrivalInterface = 0;
				for (const cmsghdr* Control = CMSG_FIRSTHDR(&Header); Control; Control = CMSG_NXTHDR(const_cast<msghdr*>(&Header), const_cast<cmsghdr*>(Control)))
				{
					if (Control->cmsg_level == IPPROTO_IP && Control->cmsg_type == IP_PKTINFO)
					{
						in_pktinfo Info;
						std::memcpy(&Info, CMSG_DATA(Control), sizeof(Info));
						ArrivalInterface = Info.ipi_ifindex;
					}
					else if (Control->cmsg_level == SOL_SOCKET && Control->cmsg_type == SO_RXQ_OVFL)
					{
						std::memcpy(&DropCount, CMSG_DATA(Control), sizeof(DropCount));
					}
				}
				const bool bWanted = (Header.msg_flags & MSG_TRUNC) == 0 && (InterfaceIndex == 0 || ArrivalInterface == InterfaceIndex);
				const TConstArrayView<uint8> Datagram(B.Datagrams[Index].data(), B.Messages[Index].msg_len);
				const EProcessed Result = bWanted ? Process(Datagram, NowSeconds) : EProcessed::Dropped;
				Dropped += Result != EProcessed::Applied ? 1 : 0;
				FromExcessSources += Result == EProcessed::DroppedExcessSource ? 1 : 0;
			}
		}
		PacketsReceived += static_cast<uint64>(Count);
		PacketsDropped += Dropped;
		PacketsFromExcessSources += FromExcessSources;
		// The system's count only grows; unsigned subtraction carries it across its wrap.
		PacketsLost += static_cast<uint32>(DropCount - SystemDropCount);
		SystemDropCount = DropCount;
		if (Count < BatchSize)
		{
			return;
		}
	}
}

FDMXReceiver::EProcessed FDMXReceiver::Process(TConstArrayView<uint8> Datagram, double NowSeconds)
{
	if (Protocol == EDMXReceiverProtocol::ArtNet)
	{
		FDMXArtNetDmxPacket Packet;
		if (FDMXArtNet::ParseDmx(Datagram, Packet) != EDMXPacketError::None || !IsListenedTo(Packet.PortAddress))
		{
			return EProcessed::Dropped;
		}
		// A short frame leaves the later channels as they were.
		std::memcpy(ArtNetUniverses.try_emplace(Packet.PortAddress).first->second.data(), Packet.Data.data(), Packet.Data.size());
		return EProcessed::Applied;
	}

	FDMXSACNDataPacket Packet;
	if (FDMXSACN::ParseData(Datagram, Packet) != EDMXPacketError::None || !IsListenedTo(Packet.Universe))
	{
		return EProcessed::Dropped;
	}
	switch (SACNUniverses[Packet.Universe].Apply(Packet, NowSeconds))
	{
	case FDMXSACNUniverse::EApplyResult::OutOfSequence:
		return EProcessed::Dropped;
	case FDMXSACNUniverse::EApplyResult::SourceLimitReached:
		return EProcessed::DroppedExcessSource;
	default:
		return EProcessed::Applied;
	}
}

bool FDMXReceiver::IsListenedTo(int32 Universe) const
{
	return Universes.ContainsByPredicate([Universe](const FDMXUniverseRange& Range) { return Universe >= Range.First && Universe <= Range.Last; });
}

bool FDMXReceiver::CopyUniverse(int32 Universe, TArray<uint8>& OutData) const
{
	std::lock_guard Lock(Mutex);
	const uint8* Values = nullptr;
	if (Protocol == EDMXReceiverProtocol::ArtNet)
	{
		const auto Found = ArtNetUniverses.find(Universe);
		Values = Found != ArtNetUniverses.end() ? Found->second.data() : nullptr;
	}
	else
	{
		const auto Found = SACNUniverses.find(Universe);
		Values = Found != SACNUniverses.end() && Found->second.HasValues() ? Found->second.GetValues().data() : nullptr;
	}
	if (!Values)
	{
		return false;
	}
	OutData = TArray<uint8>(Values, DMX_UNIVERSE_SIZE);
	return true;
}

FDMXInputPortStatistics FDMXReceiver::GetStatistics() const
{
	FDMXInputPortStatistics Statistics;
	Statistics.PacketsReceived = PacketsReceived;
	Statistics.PacketsDropped = PacketsDropped;
	Statistics.PacketsFromExcessSources = PacketsFromExcessSources;
	Statistics.PacketsLost = PacketsLost;
	{
		std::lock_guard Lock(Mutex);
		Statistics.UniversesSeen = static_cast<int32>(ArtNetUniverses.size());
		for (const auto& [Universe, State] : SACNUniverses)
		{
			Statistics.UniversesSeen += State.HasValues() ? 1 : 0;
		}
	}
	timespec Used{};
	if (bHasThreadClock && clock_gettime(ThreadClock, &Used) == 0)
	{
		Statistics.ReceiverThreadCPUSeconds = static_cast<double>(Used.tv_sec) + static_cast<double>(Used.tv_nsec) * 1e-9;
	}
	return Statistics;
}
