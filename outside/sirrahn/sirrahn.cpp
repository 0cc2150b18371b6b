/*
 * Asks an ONVIF device for its media profiles and their RTSP addresses, and writes them into
 * fixed-size binary records. ONVIF_SetConnectionInfo has to succeed first; it stores the
 * connection under a mutex, and Fill works on a copy. Fill sends one request for the profile list
 * and then one per profile for its address. Each request gets its own security header and its own
 * HTTP connection, and its answer is parsed with libxml2.
 */
#include "outside/sirrahn/sirrahn.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/send_all.h"

namespace {

// The layout is fixed by the offsets in Fill: the last field starts at 1352 and takes 4 bytes.
constexpr int kRecordSize = 1356;
// Limits each wait for more data, not the whole answer; a device that keeps sending may take
// longer.
constexpr int kTimeoutMs = 5000;

struct Connection {
  std::string host = "";
  std::string port = "80";
  std::string path = "/onvif/device_service";
  std::string user, password;
  // Stays false until an address has been accepted; Fill gives 0 before that.
  bool set = false;
};

std::mutex g_mutex;
Connection g_connection;

// Splits an address into host, port and path: "cam:8080/x" gives "cam", "8080" and "/x", while
// plain "cam" gets port 80 and the usual device service path. Fails only when the host is empty.
bool ParseAddress(const std::string& address, Connection* c) {
  std::string rest = address;
  const std::string scheme = "http://";
  if (rest.compare(0, scheme.size(), scheme) == 0) rest = rest.substr(scheme.size());
  const size_t slash = rest.find('/');
  const std::string hostPort = rest.substr(0, slash);
  c->path = slash == std::string::npos ? "/onvif/device_service" : rest.substr(slash);
  const size_t colon = hostPort.rfind(':');
  c->host = hostPort.substr(0, colon);
  c->port = colon == std::string::npos ? "80" : hostPort.substr(colon + 1);
  return !c->host.empty();
}

std::string Base64(const unsigned char* data, size_t size) {
  // Base64 turns every started group of 3 bytes into 4 characters, and EVP_EncodeBlock adds a
  // terminator. The 16-byte nonce needs 24 + 1; the returned length leaves the terminator out.
  std::vector<unsigned char> out(4 * ((size + 2) / 3) + 1);
  const int n = EVP_EncodeBlock(out.data(), data, static_cast<int>(size));
  return std::string(reinterpret_cast<char*>(out.data()), static_cast<size_t>(n));
}

// Works character by character on the input, so the ampersands of the entities it adds are not
// escaped again.
std::string XmlEscape(const std::string& text) {
  std::string out;
  for (char ch : text) {
    switch (ch) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += ch;
    }
  }
  return out;
}

// Builds the WS-Security digest login: the password itself is not sent, only the Base64 of SHA-1
// over nonce, creation time and password. The device repeats the sum from the nonce and time in
// the header, so both must be the very values hashed here.
std::string Security(const Connection& c) {
  unsigned char nonce[16];
  RAND_bytes(nonce, sizeof nonce);
  char created[32];
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::strftime(created, sizeof created, "%Y-%m-%dT%H:%M:%SZ", &utc);
  // Takes the raw nonce with its length, since it may contain zero bytes. The digest covers these
  // raw bytes, not their Base64 form.
  std::string material(reinterpret_cast<char*>(nonce), sizeof nonce);
  material += created;
  material += c.password;
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(material.data()), material.size(), digest);
  return "<wsse:Security xmlns:wsse=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd\" "
         "xmlns:wsu=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd\">"
         "<wsse:UsernameToken><wsse:Username>" + XmlEscape(c.user) + "</wsse:Username>"
         "<wsse:Password Type=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordDigest\">" +
         Base64(digest, sizeof digest) + "</wsse:Password>"
         "<wsse:Nonce EncodingType=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-soap-message-security-1.0#Base64Binary\">" +
         Base64(nonce, sizeof nonce) + "</wsse:Nonce><wsu:Created>" + created + "</wsu:Created></wsse:UsernameToken></wsse:Security>";
}

// Declares the trt and tt prefixes that the request bodies in Fill use without declaring them.
std::string Envelope(const Connection& c, const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" "
         "xmlns:trt=\"http://www.onvif.org/ver10/media/wsdl\" xmlns:tt=\"http://www.onvif.org/ver10/schema\">"
         "<s:Header>" + Security(c) + "</s:Header><s:Body>" + body + "</s:Body></s:Envelope>";
}

// POSTs a SOAP envelope; the response body, or empty on any failure or a
// status other than 200.
std::string Post(const Connection& c, const std::string& envelope) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(c.host.c_str(), c.port.c_str(), &hints, &found) != 0) return {};
  int fd = -1;
  // Tries the resolved addresses in turn until one connects; a failed socket is closed before the
  // next attempt.
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
    if (fd >= 0 && connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
      close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(found);
  if (fd < 0) return {};
  // The reading loop below does not look at Content-Length. It relies on "Connection: close" to
  // make the server end the stream, which recv reports as 0.
  const std::string request = "POST " + c.path + " HTTP/1.1\r\nHost: " + c.host + ":" + c.port +
                              "\r\nContent-Type: application/soap+xml; charset=utf-8\r\nContent-Length: " +
                              std::to_string(envelope.size()) + "\r\nConnection: close\r\n\r\n" + envelope;
  std::string response;
  if (dvr::net::SendAll(fd, request)) {
    char buffer[4096];
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, kTimeoutMs) > 0) {
      const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      response.append(buffer, static_cast<size_t>(n));
      if (response.size() > (8u << 20)) break;  // no device answers this much
    }
  }
  close(fd);
  const size_t end = response.find("\r\n\r\n");
  // && binds tighter than ||: refused when the header end is missing, or when neither version
  // prefix matches. Both prefixes are 9 characters long, so the status code starts at position 9.
  if (end == std::string::npos || response.compare(0, 9, "HTTP/1.1 ") != 0 && response.compare(0, 9, "HTTP/1.0 ") != 0) {
    return {};
  }
  if (response.compare(9, 3, "200") != 0) return {};
  return response.substr(end + 4);
}

// libxml2 keeps the name without its namespace prefix, so elements match whatever prefix the
// device chose.
bool IsNamed(const xmlNode* n, const char* name) {
  return n && n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// Looks at direct children only. A null node gives null, so lookups can be chained without
// checking each step.
const xmlNode* Child(const xmlNode* n, const char* name) {
  for (const xmlNode* c = n ? n->children : nullptr; c; c = c->next) {
    if (IsNamed(c, name)) return c;
  }
  return nullptr;
}

// The first element of that local name anywhere below `n`.
const xmlNode* Find(const xmlNode* n, const char* name) {
  // Goes depth first: everything below one child is searched before its next sibling.
  for (const xmlNode* c = n ? n->children : nullptr; c; c = c->next) {
    if (IsNamed(c, name)) return c;
    if (const xmlNode* below = Find(c, name)) return below;
  }
  return nullptr;
}

// A missing node gives an empty string, which atoi in Fill turns into 0. The copy from libxml2
// belongs to the caller and is freed here.
std::string Text(const xmlNode* n) {
  if (!n) return {};
  xmlChar* t = xmlNodeGetContent(n);
  std::string s = t ? reinterpret_cast<char*>(t) : "";
  xmlFree(t);
  return s;
}

std::string Attribute(const xmlNode* n, const char* name) {
  xmlChar* v = n ? xmlGetProp(n, reinterpret_cast<const xmlChar*>(name)) : nullptr;
  std::string s = v ? reinterpret_cast<char*>(v) : "";
  xmlFree(v);
  return s;
}

using Document = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

// The parsed SOAP body, or null for no answer, malformed XML or a fault.
Document Ask(const Connection& c, const std::string& body, const xmlNode** soapBody) {
  const std::string answer = Post(c, Envelope(c, body));
  Document doc(answer.empty() ? nullptr
                              : xmlReadMemory(answer.data(), static_cast<int>(answer.size()), "answer.xml", nullptr,
                                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
               xmlFreeDoc);
  // soapBody points into the document, so it is valid only while the returned document lives. On a
  // null result callers must not use it.
  const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  *soapBody = IsNamed(root, "Envelope") ? Child(root, "Body") : nullptr;
  if (!*soapBody || Child(*soapBody, "Fault")) return Document(nullptr, xmlFreeDoc);
  return doc;
}

struct Profile {
  std::string token;
  int width = 0, height = 0, encoding = -1;
};

// Unknown names give -1, which goes into the record as it is, so the profile is still listed.
int Encoding(const std::string& name) {
  if (name == "JPEG") return 0;
  if (name == "MPEG4") return 1;
  if (name == "H264") return 2;
  return -1;
}

// Writes the low byte first on any host: 554, or 0x22A, becomes 2A 02 00 00. The unsigned cast
// gives -1 four FF bytes.
void PutI32(std::uint8_t* p, int v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}

// Cuts the text to size - 1 bytes and zeroes the rest, so the field is terminated and keeps
// nothing of its old content. The size must be at least 1.
void PutText(std::uint8_t* field, size_t size, const std::string& text) {
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, size - n);
}

// Falls back to 554, the standard RTSP port, when the address has no scheme, no port or one out of
// range such as 70000. Only the part before the first slash is searched, so a colon in the path
// does not count.
int StreamPort(const std::string& uri) {
  const size_t scheme = uri.find("://");
  if (scheme == std::string::npos) return 554;
  const size_t hostStart = scheme + 3;
  const size_t end = uri.find('/', hostStart);
  const std::string hostPort = uri.substr(hostStart, end == std::string::npos ? std::string::npos : end - hostStart);
  const size_t colon = hostPort.rfind(':');
  if (colon == std::string::npos) return 554;
  const int port = std::atoi(hostPort.c_str() + colon + 1);
  return port > 0 && port < 65536 ? port : 554;
}

// Returns the number of records written, which may be below count; 0 also stands for any failure
// to get the list.
int Fill(std::uint8_t* records, int count) {
  if (!records || count <= 0) return 0;
  Connection c;
  {
    std::lock_guard lock(g_mutex);
    if (!g_connection.set) return 0;
    // Copied so that the lock is not held during the network calls, which can take seconds.
    c = g_connection;
  }
  const xmlNode* body = nullptr;
  Document profilesDoc = Ask(c, "<trt:GetProfiles/>", &body);
  const xmlNode* answer = profilesDoc ? Child(body, "GetProfilesResponse") : nullptr;
  if (!answer) return 0;
  // Collected in full before the next request, because the loop below reuses body for each answer.
  std::vector<Profile> profiles;
  for (const xmlNode* n = answer->children; n && static_cast<int>(profiles.size()) < count; n = n->next) {
    if (!IsNamed(n, "Profiles")) continue;
    Profile p;
    p.token = Attribute(n, "token");
    const xmlNode* video = Child(n, "VideoEncoderConfiguration");
    p.encoding = Encoding(Text(Child(video, "Encoding")));
    const xmlNode* resolution = Child(video, "Resolution");
    p.width = std::atoi(Text(Child(resolution, "Width")).c_str());
    p.height = std::atoi(Text(Child(resolution, "Height")).c_str());
    // Without a token there is no way to ask for the stream address, so such a profile is dropped.
    if (!p.token.empty()) profiles.push_back(p);
  }
  int filled = 0;
  for (size_t i = 0; i < profiles.size(); ++i) {
    const Profile& p = profiles[i];
    Document uriDoc = Ask(c,
                          "<trt:GetStreamUri><trt:StreamSetup><tt:Stream>RTP-Unicast</tt:Stream><tt:Transport>"
                          "<tt:Protocol>RTSP</tt:Protocol></tt:Transport></trt:StreamSetup><trt:ProfileToken>" +
                              XmlEscape(p.token) + "</trt:ProfileToken></trt:GetStreamUri>",
                          &body);
    const std::string uri = uriDoc ? Text(Find(Child(body, "GetStreamUriResponse"), "Uri")) : std::string();
    // A profile without an address leaves no gap. If the second of three fails, records 0 and 1
    // carry the profile numbers 0 and 2.
    if (uri.empty()) continue;
    std::uint8_t* r = records + static_cast<size_t>(filled) * kRecordSize;
    PutI32(r, static_cast<int>(i));
    PutI32(r + 32, p.width);
    PutI32(r + 36, p.height);
    PutI32(r + 40, p.encoding);
    // Sizes are the distance to the next field: 1024 bytes for the address, 256 for the profile
    // text. Bytes 4 to 31 and 44 to 71 are not written and keep what the caller had there.
    PutText(r + 72, 1096 - 72, uri);
    PutText(r + 1096, 1352 - 1096, "profile=" + p.token);
    PutI32(r + 1352, StreamPort(uri));
    ++filled;
  }
  return filled;
}

}  // namespace

extern "C" {

int ONVIF_SetConnectionInfo(const char* address, const char* user, const char* password) {
  Connection c;
  // A refused address returns before the lock, so the connection set earlier stays in force.
  if (!address || !ParseAddress(address, &c)) return 0;
  c.user = user ? user : "";
  c.password = password ? password : "";
  c.set = true;
  std::lock_guard lock(g_mutex);
  g_connection = c;
  return 1;
}

// The buffer must have room for count records of kRecordSize bytes each.
int ONVIF_GetStreamURI(std::uint8_t* profiles, int count) { return Fill(profiles, count); }

int ONVIF_GetProfile(std::uint8_t* profile) { return Fill(profile, 1); }

}  // extern "C"
