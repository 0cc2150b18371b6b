// Start-up, errors, address texts and name lookups of the Windows Sockets layer.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/net/host_socket.h"
#include "platform/net/winsock.h"

namespace {
// Successful WSAStartup calls that no WSACleanup has matched yet. Start-up and clean-up may run on
// several threads at once, so the count is atomic.
std::atomic<int> g_startups{0};
}

int WSAGetLastError() { return static_cast<int>(GetLastError()); }
void WSASetLastError(int error) { SetLastError(static_cast<DWORD>(error)); }

// The outcome is the return value itself; the thread's last error is left alone, unlike in
// WSACleanup.
int WSAStartup(WORD versionRequested, LPWSADATA data) {
  if (!data) return WSAEFAULT;
  // The major version sits in the low byte: a request for 1.1 is 0x0101, and MAKEWORD(1, 0) gives
  // major 1, minor 0, which the check below refuses. The data is filled in before that check, so a
  // refused caller can still read 2.2 from it.
  BYTE major = versionRequested & 0xff, minor = versionRequested >> 8;
  std::memset(data, 0, sizeof *data);
  data->wVersion = MAKEWORD(2, 2);
  data->wHighVersion = MAKEWORD(2, 2);
  std::snprintf(data->szDescription, sizeof data->szDescription, "WinSock 2.2 over host sockets");
  std::snprintf(data->szSystemStatus, sizeof data->szSystemStatus, "Running");
  if (major < 1 || (major == 1 && minor < 1)) return WSAVERNOTSUPPORTED;
  ++g_startups;
  return 0;
}

int WSACleanup() {
  // Takes one off only while the count is above zero. A failed exchange reloads n, so when two
  // threads race for a count of 1, one brings it to 0 and the other sees 0 and fails. A plain
  // decrement could leave the count at -1 and swallow the next start-up.
  int n = g_startups.load();
  while (n > 0 && !g_startups.compare_exchange_weak(n, n - 1)) {
  }
  if (n <= 0) return dvr::net::Fail(WSANOTINITIALISED);
  return 0;
}

ULONG inet_addr(const char* text) {
  if (!text) return INADDR_NONE;
  unsigned parts[4];
  char end;
  if (std::sscanf(text, "%u.%u.%u.%u%c", &parts[0], &parts[1], &parts[2], &parts[3], &end) != 4) return INADDR_NONE;
  for (unsigned p : parts)
    if (p > 255) return INADDR_NONE;
  for (const char* c = text; *c; ++c)  // sscanf would take signs and spaces
    if ((*c < '0' || *c > '9') && *c != '.') return INADDR_NONE;
  // The parts go into memory in the order they are written, which is network order, so no byte
  // swap is needed on any host.
  BYTE bytes[4] = {static_cast<BYTE>(parts[0]), static_cast<BYTE>(parts[1]), static_cast<BYTE>(parts[2]),
                   static_cast<BYTE>(parts[3])};
  ULONG value;
  std::memcpy(&value, bytes, 4);
  return value;
}

char* inet_ntoa(in_addr address) {
  thread_local char text[16];
  BYTE b[4];
  std::memcpy(b, &address.s_addr, 4);
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
  return text;
}

namespace {

// The per-thread record gethostbyname hands out.
struct HostRecord {
  // entry and address_list point into the other members, so the record has to stay in place and
  // unchanged for as long as the caller may use the result.
  std::string name;
  std::vector<ULONG> addresses;
  std::vector<char*> address_list;
  char* aliases[1] = {nullptr};
  hostent entry{};
};

}  // namespace

hostent* gethostbyname(const char* name) {
  if (!name) {
    dvr::net::Fail(WSAEFAULT);
    return nullptr;
  }
  thread_local HostRecord record;
  std::vector<std::uint32_t> found;
  std::string canonical;
  // Resolved into locals first: a failed lookup leaves the thread's earlier record intact, and
  // name may even be the h_name of that record.
  long error = dvr::net::HostResolve(name, &found, &canonical);
  if (error != 0) {
    dvr::net::Fail(error);
    return nullptr;
  }
  record.name = canonical;
  record.addresses.assign(found.begin(), found.end());
  record.address_list.clear();
  // Pointers are taken only after assign has settled the storage of addresses; growing that vector
  // later would leave them dangling.
  for (ULONG& a : record.addresses) record.address_list.push_back(reinterpret_cast<char*>(&a));
  record.address_list.push_back(nullptr);
  record.entry = {record.name.data(), record.aliases, AF_INET, 4, record.address_list.data()};
  WSASetLastError(0);
  return &record.entry;
}

int gethostname(char* name, int length) {
  std::string host;
  if (!name) return dvr::net::Fail(WSAEFAULT);
  if (dvr::net::HostName(&host) < 0) return SOCKET_ERROR;
  // The terminator must fit as well: a name of 5 characters needs a length of at least 6.
  if (static_cast<int>(host.size()) >= length) return dvr::net::Fail(WSAEFAULT);
  std::memcpy(name, host.c_str(), host.size() + 1);
  return 0;
}

namespace {

// One allocation per list entry: the public record is the base, and the socket address and name it
// points to live in the same object. freeaddrinfo casts back to this type, so it may be given only
// lists made by getaddrinfo.
struct AddrInfoNode : addrinfo {
  AddrInfoNode() : addrinfo{} {}
  sockaddr_in address{};
  std::string canonical;
};

}  // namespace

int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** result) {
  if (!result) {
    WSASetLastError(WSAEFAULT);
    return WSAEFAULT;
  }
  *result = nullptr;
  if (hints && hints->ai_family != AF_UNSPEC && hints->ai_family != AF_INET) {
    WSASetLastError(WSAEAFNOSUPPORT);
    return WSAEAFNOSUPPORT;
  }
  unsigned long port = 0;
  if (service) {
    char* end = nullptr;
    port = std::strtoul(service, &end, 10);
    // The whole text must be a decimal number: "4000" passes, "http" stops at its first letter and
    // "70000" is out of range.
    if (*service == 0 || *end != 0 || port > 65535) {
      WSASetLastError(WSAEINVAL);  // service names are not looked up
      return WSAEINVAL;
    }
  }
  std::vector<std::uint32_t> found;
  std::string canonical;
  if (!node) {
    found.push_back(hints && (hints->ai_flags & AI_PASSIVE) ? htonl(INADDR_ANY) : htonl(INADDR_LOOPBACK));
  } else if (ULONG a = inet_addr(node); a != INADDR_NONE || std::strcmp(node, "255.255.255.255") == 0) {
    found.push_back(a);
  } else if (hints && (hints->ai_flags & AI_NUMERICHOST)) {
    WSASetLastError(WSAHOST_NOT_FOUND);
    return WSAHOST_NOT_FOUND;
  } else if (long error = dvr::net::HostResolve(node, &found, &canonical); error != 0) {
    WSASetLastError(static_cast<int>(error));
    return static_cast<int>(error);
  }
  // tail is the slot the next node goes into, which keeps the resolver's order. While it still
  // equals result, the node being built is the first, the one that carries the canonical name.
  addrinfo** tail = result;
  for (std::uint32_t a : found) {
    auto* n = new AddrInfoNode;
    n->address.sin_family = AF_INET;
    n->address.sin_port = htons(static_cast<u_short>(port));
    n->address.sin_addr.s_addr = a;
    n->ai_family = AF_INET;
    n->ai_socktype = hints ? hints->ai_socktype : 0;
    n->ai_protocol = hints ? hints->ai_protocol : 0;
    n->ai_addrlen = sizeof n->address;
    n->ai_addr = reinterpret_cast<sockaddr*>(&n->address);
    if (tail == result && hints && (hints->ai_flags & AI_CANONNAME)) {
      n->canonical = canonical.empty() && node ? node : canonical;
      n->ai_canonname = n->canonical.data();
    }
    *tail = n;
    tail = &n->ai_next;
  }
  WSASetLastError(0);
  return 0;
}

void freeaddrinfo(addrinfo* list) {
  while (list) {
    // Read before the delete, since the link is part of the node.
    addrinfo* next = list->ai_next;
    delete static_cast<AddrInfoNode*>(list);
    list = next;
  }
}
