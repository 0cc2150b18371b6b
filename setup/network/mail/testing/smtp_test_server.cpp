/*
 * Starts the Node.js SMTP server with the test's options, waits until it prints its port, and
 * later reads from its log what it saw. The constructor makes a certificate first when TLS is
 * asked for, then polls the child's output file; port_ stays 0 unless the listening line arrives.
 * Logins, Messages and TlsNames share LogLines, which picks the lines of one event, and small text
 * searches that take the fields out of them. They read the log afresh on each call, so a result
 * covers what has been logged by then.
 */
#include "setup/network/mail/testing/smtp_test_server.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "setup/network/mail/coder_buffer.h"

namespace dvr::mail::testing {

namespace {

// A throwaway self-signed certificate for "localhost", valid for a day.
bool MakeCertificate(const std::string& keyPath, const std::string& certPath) {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
  if (!key || !cert) return false;
  // The field counts from zero: 2 means X.509 version 3.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
  // Starting an hour in the past keeps the certificate valid for a clock that runs a little
  // behind.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
  // The issuer is the certificate's own subject and the key below is its own key, which makes it
  // self-signed.
  X509_set_issuer_name(cert.get(), name);
  // X509_sign returns the signature's size, so only 0 is a failure. It comes last because it
  // covers the fields set above.
  if (!X509_sign(cert.get(), key.get(), EVP_sha256())) return false;
  FILE* keyFile = std::fopen(keyPath.c_str(), "w");
  FILE* certFile = std::fopen(certPath.c_str(), "w");
  bool written = keyFile && certFile &&
                 PEM_write_PrivateKey(keyFile, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1 &&
                 PEM_write_X509(certFile, cert.get()) == 1;
  // Either file may have failed to open, so each is closed on its own. Closing also flushes the
  // text before the server reads it.
  if (keyFile) std::fclose(keyFile);
  if (certFile) std::fclose(certFile);
  return written;
}

// The text of a JSON string field of one log line ("key":"..."), escapes
// undone; nullopt when absent or null.
std::optional<std::string> StringField(const std::string& line, const std::string& key, std::size_t* after = nullptr) {
  auto at = line.find("\"" + key + "\":");
  if (at == std::string::npos) return std::nullopt;
  // The 3 stands for the two quotes and the colon: for the key user, "user": is 4 + 3 = 7
  // characters, and i lands on the value. A value that does not start with a quote, such as null,
  // gives nullopt.
  std::size_t i = at + key.size() + 3;
  if (i >= line.size() || line[i] != '"') return std::nullopt;
  std::string value;
  for (++i; i < line.size() && line[i] != '"'; ++i) {
    // A backslash that is the last character of the line has nothing to escape and is kept as it
    // is.
    if (line[i] != '\\' || i + 1 >= line.size()) {
      value += line[i];
      continue;
    }
    char escaped = line[++i];
    switch (escaped) {
      case 'n': value += '\n'; break;
      case 'r': value += '\r'; break;
      case 't': value += '\t'; break;
      case 'u': value += static_cast<char>(std::stoi(line.substr(i + 1, 4), nullptr, 16)); i += 4; break;
      default: value += escaped;
    }
  }
  if (after) *after = i + 1;
  return value;
}

std::vector<std::string> StringArrayField(const std::string& line, const std::string& key) {
  std::vector<std::string> values;
  auto at = line.find("\"" + key + "\":[");
  if (at == std::string::npos) return values;
  // Here 4 characters surround the key, the opening bracket being the fourth, so i lands on the
  // first element's quote. "to":["a","b"] gives a and b; an empty array or an absent key gives an
  // empty list.
  std::size_t i = at + key.size() + 4;
  while (i < line.size() && line[i] == '"') {
    std::size_t end = line.find('"', i + 1);
    values.push_back(line.substr(i + 1, end - i - 1));
    i = end + 1;
    if (i < line.size() && line[i] == ',') ++i;
  }
  return values;
}

}  // namespace

SmtpTestServer::SmtpTestServer(const Options& options, const std::string& banner) {
  std::string root = TestRoot();
  static int serial = 0;  // several servers in one test keep their own logs
  logPath_ = root + "/smtp-server-" + std::to_string(++serial) + ".log";
  std::vector<std::string> argv = {"node",      SMTP_TEST_SERVER_DIR "/server.js",
                                   "--host",    options.host,
                                   "--port",    std::to_string(options.port),
                                   "--methods", options.methods,
                                   "--user",    options.user,
                                   "--password", options.password,
                                   "--log",     logPath_};
  if (options.tls) {
    std::string key = root + "/smtp-key.pem", cert = root + "/smtp-cert.pem";
    if (!MakeCertificate(key, cert)) {
      ADD_FAILURE() << "no test certificate";
      return;
    }
    argv.insert(argv.end(), {"--tls", "--key", key, "--cert", cert});
  }
  if (options.authOptional) argv.push_back("--auth-optional");
  if (!banner.empty()) argv.insert(argv.end(), {"--banner", banner});
  if (!process_.Start("smtp-server", argv)) {
    ADD_FAILURE() << "node could not be started (is Node.js 20 or later installed? see scripts/setup)";
    return;
  }
  // Node.js starts in a fraction of a second on an idle machine and in many
  // seconds on a loaded one: the bound is generous, and a server that ended
  // fails the test at once.
  constexpr auto kStartLimit = std::chrono::seconds(90);
  // The steady clock keeps the limit right even if the system time is changed during the wait.
  auto until = std::chrono::steady_clock::now() + kStartLimit;
  while (std::chrono::steady_clock::now() < until) {
    std::string output = process_.Output();
    auto at = output.find("listening ");
    // The line counts only with its newline: the file may be read while it is being written, and
    // "listening 40" could be the start of "listening 40123". The number begins 10 characters
    // after the match, the length of "listening ".
    if (at != std::string::npos && output.find('\n', at) != std::string::npos) {
      port_ = std::stoi(output.substr(at + 10));
      return;
    }
    // Without this check a server that failed at start-up would cost the test the whole limit.
    if (process_.Ended()) {
      ADD_FAILURE() << "smtp-server ended before it listened:\n" << process_.Errors();
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ADD_FAILURE() << "smtp-server did not start within " << kStartLimit.count() << " s:\n" << process_.Errors();
  // The child is still running here, so it is stopped at once and not left until the destructor.
  process_.Stop();
}

// Matches the text "event":"login" exactly, without spaces, so it relies on the log's compact
// JSON. A log that does not exist yet gives an empty list.
std::vector<std::string> SmtpTestServer::LogLines(const std::string& event) const {
  std::ifstream in(logPath_);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (line.find("\"event\":\"" + event + "\"") != std::string::npos) lines.push_back(line);
  return lines;
}

std::vector<SmtpTestServer::Login> SmtpTestServer::Logins() const {
  std::vector<Login> logins;
  // One entry for each login line, in log order, refused ones included; a missing method or user
  // becomes an empty string.
  for (const auto& line : LogLines("login"))
    logins.push_back({StringField(line, "method").value_or(""), StringField(line, "user").value_or(""),
                      line.find("\"accepted\":true") != std::string::npos});
  return logins;
}

std::vector<SmtpTestServer::Message> SmtpTestServer::Messages() const {
  std::vector<Message> messages;
  for (const auto& line : LogLines("message")) {
    // A new coder for each line keeps one message's data apart from the next. The text is built
    // with its explicit size, so a zero byte in the message does not cut it short.
    CCoderBuffer coder;
    coder.DecodeText(StringField(line, "data").value_or("").c_str());
    messages.push_back({StringField(line, "from").value_or(""), StringArrayField(line, "to"),
                        std::string(reinterpret_cast<const char*>(coder.GetData()), coder.GetDataSize())});
  }
  return messages;
}

std::vector<std::optional<std::string>> SmtpTestServer::TlsNames() const {
  std::vector<std::optional<std::string>> names;
  // A connection without a name still adds an entry, so positions in the list match the order of
  // the logged connections.
  for (const auto& line : LogLines("tls")) names.push_back(StringField(line, "sni"));
  return names;
}

}  // namespace dvr::mail::testing
