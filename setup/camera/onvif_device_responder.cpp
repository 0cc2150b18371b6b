/*
 * Answers HTTP requests as a password-protected camera would: the handler recomputes the
 * WS-Security digest from the nonce, the creation time and the password, then picks a body by the
 * outcome and by the method name found in the request. The handler captures this, so the device
 * must outlive the server that runs it. A request is counted before its login is checked, so the
 * request count includes the refused ones.
 */
#include "setup/camera/onvif_device_responder.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <vector>

namespace corvane::camera::testing {


namespace {

// Callers pass most opening tags without their closing bracket, so that attributes are skipped up
// to the next one. Username is passed with its bracket, because the bare prefix would also match
// UsernameToken. A missing opening or closing tag gives an empty string.
std::string Between(const std::string& text, const std::string& open, const std::string& close) {
  const size_t a = text.find(open);
  if (a == std::string::npos) return {};
  const size_t start = text.find('>', a) + 1;
  const size_t end = text.find(close, start);
  return end == std::string::npos ? std::string() : text.substr(start, end - start);
}

std::string Base64(const std::string& data) {
  // Four characters for every three bytes begun, plus the terminating zero the encoder writes: a
  // 20-byte digest needs 4 * 7 + 1 = 29 bytes, and n is then 28.
  std::vector<unsigned char> out(4 * ((data.size() + 2) / 3) + 1);
  const int n = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  return std::string(reinterpret_cast<char*>(out.data()), static_cast<size_t>(n));
}

std::string Unbase64(const std::string& text) {
  std::vector<unsigned char> out(text.size() + 3);
  const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return {};
  // The block decoder counts the padding's zero bytes.
  const size_t pad = text.size() >= 2 && text.compare(text.size() - 2, 2, "==") == 0 ? 2
                     : !text.empty() && text.back() == '='                          ? 1
                                                                                    : 0;
  return std::string(reinterpret_cast<char*>(out.data()), static_cast<size_t>(n) - pad);
}

}  // namespace

LoopbackServer::Serve OnvifDevice::Serve() {
  return [this](int fd, const std::atomic<bool>&) {
    const std::string request = LoopbackServer::ReadRequest(fd);
    ++requests;
    const std::string nonce = Unbase64(Between(request, "<wsse:Nonce", "</wsse:Nonce>"));
    const std::string created = Between(request, "<wsu:Created", "</wsu:Created>");
    const std::string material = nonce + created + password;
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(material.data()), material.size(), digest);
    const bool ok = !nonce.empty() && Between(request, "<wsse:Password", "</wsse:Password>") ==
                                          Base64(std::string(reinterpret_cast<char*>(digest), sizeof digest)) &&
                    Between(request, "<wsse:Username>", "</wsse:Username>") == "admin";
    std::string body;
    std::string status = "200 OK";
    if (!ok) {
      ++refused;
      status = "400 Bad Request";
      body = corvane::testing::Fixture("onvif_fault.xml");
    } else if (request.find("GetProfiles") != std::string::npos) {
      body = profilesAnswer;
    } else if (request.find("GetStreamUri") != std::string::npos) {
      body = corvane::testing::Fixture("onvif_get_stream_uri.xml");
      // The token goes in before the length header is built from body.size().
      body.replace(body.find("{TOKEN}"), 7, Between(request, "<trt:ProfileToken", "</trt:ProfileToken>"));
    }
    LoopbackServer::SendAll(fd, "HTTP/1.1 " + status + "\r\nContent-Type: application/soap+xml\r\nContent-Length: " +
                                    std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
  };
}

}  // namespace corvane::camera::testing
