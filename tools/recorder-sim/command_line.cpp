/*
 * Turns the program's arguments into a checked CommandLine, prints the usage text and encodes the
 * pictures used as live answers. The arguments are walked once: options with a number go through a
 * table of names, limits and store functions, while flags and text options are handled one by one.
 * Rules between options are tested after the walk, so --cameras may follow --live-cameras. Values
 * are written into the caller's CommandLine as they are met, so after an error it can hold part of
 * them; the account is stored only on success. EncodeAnswers expects a line that was parsed
 * successfully with --live-answer.
 */
#include "tools/recorder-sim/command_line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "tools/recorder-sim/media_encode.h"

namespace recorder_sim {
namespace {

// Accepts a decimal number only if it uses up the whole text: "12x" stops at the "x" and an empty
// text converts nothing, so both fail. On failure the output keeps its old value.
bool Number(const char* text, long min, long max, long* out) {
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an older error would
  // otherwise be taken for one of this number.
  errno = 0;
  long v = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < min || v > max) return false;
  *out = v;
  return true;
}

// "704x480": both even, 16 to 4096.
bool Size(const char* text, int* width, int* height) {
  int w = 0, h = 0;
  char tail = 0;
  // The extra %c catches anything behind the height: "64x48" converts two items, "64x48p" three,
  // and only exactly two is accepted.
  if (std::sscanf(text, "%dx%d%c", &w, &h, &tail) != 2) return false;
  if (w < 16 || h < 16 || w > 4096 || h > 4096 || w % 2 || h % 2) return false;
  *width = w;
  *height = h;
  return true;
}

// "Gate;North|Yard": titles of cameras 0, 1, ...; "|" ends a title on the
// wire, so it cannot be part of one.
bool Titles(const char* text, std::vector<std::string>* titles) {
  // A repeated --titles replaces the earlier list instead of adding to it.
  titles->clear();
  std::string_view rest = text;
  while (true) {
    std::size_t bar = rest.find('|');
    // Without a further bar the position is npos and substr takes all that is left. Empty titles
    // are kept because position decides the camera: "A||B" gives camera 1 an empty title and "B"
    // to camera 2.
    titles->emplace_back(rest.substr(0, bar));
    if (bar == std::string_view::npos) break;
    rest.remove_prefix(bar + 1);
  }
  return titles->size() <= 32;
}

// The options that take a whole number from `min` to `max`, and where the
// number goes.
struct NumberOption {
  std::string_view name;
  long min, max;
  // Gets the account separately because parsing edits a copy that is not yet part of the options.
  // A plain function pointer suffices since the lambdas capture nothing, and it lets the table be
  // constexpr.
  void (*store)(CommandLine& c, Account& account, long n);
};

// A new numeric option needs a row here and its lines in the usage text. The limits are inclusive
// and keep the casts in the store functions within range. The port base stops early because the
// ports after it must also fit below 65536. Events are given in seconds and stored in
// milliseconds: 3 becomes 3000, and 86400 becomes 86,400,000, which still fits an int.
constexpr NumberOption kNumberOptions[] = {
    {"--security", 0, 65535, [](CommandLine&, Account& a, long n) { a.security = static_cast<int>(n); }},
    {"--cameras", 0, 32, [](CommandLine& c, Account&, long n) { c.options.cameras = static_cast<int>(n); }},
    {"--version", 0, 9999,
     [](CommandLine& c, Account&, long n) { c.options.network_version = static_cast<int>(n); }},
    {"--split", 0, 1 << 20,
     [](CommandLine& c, Account&, long n) { c.options.faults.chunk = static_cast<std::size_t>(n); }},
    {"--port-base", 1, 65535 - kPortCount,
     [](CommandLine& c, Account&, long n) { c.options.port_base = static_cast<int>(n); }},
    {"--board-type", 0, 15, [](CommandLine& c, Account&, long n) { c.options.board_type = static_cast<int>(n); }},
    {"--live-cameras", 1, 32, [](CommandLine& c, Account&, long n) { c.live_cameras = static_cast<int>(n); }},
    {"--live-frames", 1, 100000, [](CommandLine& c, Account&, long n) { c.stream.frames = static_cast<int>(n); }},
    {"--live-fps", 1, 1000, [](CommandLine& c, Account&, long n) { c.stream.fps = static_cast<int>(n); }},
    {"--live-gop", 1, 100000, [](CommandLine& c, Account&, long n) { c.stream.gop = static_cast<int>(n); }},
    {"--events", 1, 86400,
     [](CommandLine& c, Account&, long n) { c.options.unasked.event_interval_ms = static_cast<int>(n) * 1000; }},
    {"--notify-port", 1, 65535,
     [](CommandLine& c, Account&, long n) { c.options.unasked.notify_port = static_cast<std::uint16_t>(n); }},
};

// Null means that the name is not numeric and the caller goes on to the text options. The pointer
// leads into the constant table and stays valid.
const NumberOption* FindNumberOption(std::string_view name) {
  for (const NumberOption& o : kNumberOptions)
    if (o.name == name) return &o;
  return nullptr;
}

// The sizes of the live resolution codes ("DB"/"DG" pictures).
struct LiveSize {
  int width, height;
  BYTE code;
};
constexpr LiveSize kLiveSizes[] = {
    {320, 240, '0'}, {352, 288, '1'}, {640, 240, '2'}, {704, 288, '3'}, {640, 480, '4'}, {704, 576, '5'},
    {352, 240, '7'}, {720, 480, '8'}, {720, 240, '9'}, {720, 576, 'c'}, {720, 288, 'd'}, {704, 480, 'f'},
    {704, 240, 'g'}, {160, 120, 'h'}, {176, 112, 'k'}, {180, 144, 'l'}, {180, 112, 'm'}, {368, 240, 'n'},
    {368, 288, 'o'}, {160, 112, 'p'},
};

}  // namespace

// Width and height must both match a row: 704x480 gives 'f', 480x704 gives 0. The codes are
// characters, so '0' for 320x240 is not the 0 that means no code.
BYTE LiveResolutionCode(int width, int height) {
  for (const LiveSize& s : kLiveSizes)
    if (s.width == width && s.height == height) return s.code;
  return 0;
}

// The limits and defaults in this text are written by hand, not taken from the table or the
// structures, and have to be changed along with them.
void PrintUsage(std::FILE* to) {
  std::fputs(
      "usage: recorder-sim [--user NAME --password TEXT] [--security N] [--cameras N]\n"
      "                    [--version N] [--split BYTES] [--port-base N] [--board-type N]\n"
      "                    [--titles LIST] [--live-h264 WxH] [--live-cameras N] [--live-loop]\n"
      "                    [--live-answer [--live-jpeg]]\n"
      "                    [--live-frames N] [--live-fps N] [--live-gop N]\n"
      "                    [--events SECONDS] [--notify-port P] [--sound-tone] [--help]\n"
      "  --user, --password  the account that may log in (default admin/admin, every right)\n"
      "  --security N        security number the login must carry (default 8153)\n"
      "  --cameras N         cameras reported in the status reply, 0 to 32 (default 16)\n"
      "  --version N         network version reported in the status reply (default 1011)\n"
      "  --split BYTES       write every reply in pieces of BYTES (1: one byte at a time)\n"
      "  --port-base N       listen on N, N+1, ... (live, live2, tools, sound, setup, register)\n"
      "                      instead of ephemeral ports\n"
      "  --board-type N      board family reported in the status reply, 0 to 15 (default 0)\n"
      "  --titles LIST       camera titles separated by \"|\" (\"Gate;North|Yard\"; a \";\" makes\n"
      "                      a two-line caption); the others are \"Camera N\"\n"
      "  --live-h264 WxH     size of the H.264 test streams (default 704x480); also: each \"push\"\n"
      "                      line read from the input sends the streams to every live connection\n"
      "  --live-cameras N    one stream per camera 0 to N-1 (N up to --cameras), each picture\n"
      "                      marked with its camera (a hue and the camera number + 1 in binary\n"
      "                      blocks at the top left), the camera in each picture header\n"
      "                      (without it: one unmarked stream of camera 0)\n"
      "  --live-loop         stream without being asked: every live connection, once logged in,\n"
      "                      gets the cameras of its \"IR\" request's mask (every camera when it\n"
      "                      names none) at --live-fps, looping over the encoded frames\n"
      "  --live-answer       answer each live picture request (\"DB\", \"DG\", \"IR\") with one\n"
      "                      picture of the camera asked for, as a recorder that sends only\n"
      "                      when asked, looping over the encoded frames of --live-cameras\n"
      "                      (the size of --live-h264 must be a live picture size); the ports\n"
      "                      are printed once the pictures are encoded\n"
      "  --live-jpeg         with --live-answer: JPEG pictures (codec 9, unmarked) instead of\n"
      "                      H.264\n"
      "  --live-frames N     frames of each stream (default 300)\n"
      "  --live-fps N        frames per second of the push and the loop (default 30)\n"
      "  --live-gop N        a key frame every N frames (default 30)\n"
      "  --events SECONDS    every SECONDS a notify datagram (event codes 50, 51, 52 in turn,\n"
      "                      cameras in turn) to 127.0.0.1 on the notify port\n"
      "  --notify-port P     the client's notify port (default 3005)\n"
      "  --sound-tone        a continuous 8,000 Hz 16-bit tone in sound packets on every\n"
      "                      confirmed sound connection\n"
      "  --help              this text\n",
      to);
}

ParseResult ParseCommandLine(int argc, const char* const* argv, CommandLine* out, std::string* error) {
  CommandLine& c = *out;
  // Starts from the first default account, so --user alone keeps the default password and the
  // other settings. The options must come in with at least one account.
  Account account = c.options.accounts.front();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Returns at once: what follows --help is not looked at, but a mistake before it has already
    // been reported.
    if (arg == "--help") return ParseResult::kHelp;
    if (arg == "--live-loop") {
      c.live_loop = true;
      continue;
    }
    if (arg == "--live-answer") {
      c.live_answer = true;
      continue;
    }
    if (arg == "--live-jpeg") {
      c.answer_jpeg = true;
      continue;
    }
    if (arg == "--sound-tone") {
      c.options.unasked.sound_tone = true;
      continue;
    }
    // Reached only by options that take a value, since the flags have all continued the loop
    // above.
    if (i + 1 >= argc) {
      *error = arg + " needs a value";
      return ParseResult::kError;
    }
    // The next argument is the value whatever it looks like, so "--user --help" names a user
    // "--help" and does not print the help.
    const char* value = argv[++i];
    bool ok = true;
    if (const NumberOption* option = FindNumberOption(arg)) {
      long n = 0;
      ok = Number(value, option->min, option->max, &n);
      if (ok) option->store(c, account, n);
    } else if (arg == "--user") {
      account.user = value;
    } else if (arg == "--password") {
      account.password = value;
    } else if (arg == "--titles") {
      ok = Titles(value, &c.options.titles);
    } else if (arg == "--live-h264") {
      // Giving a size also turns on push, which is one of the three ways that make --live-cameras
      // acceptable below.
      ok = Size(value, &c.stream.width, &c.stream.height), c.push = true;
    } else {
      *error = "unknown option " + arg;
      return ParseResult::kError;
    }
    if (!ok) {
      *error = "bad value for " + arg + ": " + value;
      return ParseResult::kError;
    }
  }
  // Compared after the walk, when both numbers are final: 17 live cameras fail against the default
  // 16 but pass with --cameras 32 given anywhere on the line.
  if (c.live_cameras > c.options.cameras) {
    *error = "--live-cameras " + std::to_string(c.live_cameras) + " is more than the " +
             std::to_string(c.options.cameras) + " cameras reported";
    return ParseResult::kError;
  }
  if (c.live_cameras > 0 && !c.live_loop && !c.push && !c.live_answer) {
    *error = "--live-cameras needs --live-loop, --live-answer or --live-h264 to send the streams";
    return ParseResult::kError;
  }
  if (c.live_answer && c.live_loop) {
    *error = "--live-answer sends only when asked: not with --live-loop";
    return ParseResult::kError;
  }
  if (c.answer_jpeg && !c.live_answer) {
    *error = "--live-jpeg needs --live-answer";
    return ParseResult::kError;
  }
  if (c.live_answer && c.live_cameras == 0) {
    *error = "--live-answer needs --live-cameras";
    return ParseResult::kError;
  }
  // Each answer has to name its size by a code, so a size without one cannot be sent. The default
  // 704x480 has the code 'f'.
  if (c.live_answer && LiveResolutionCode(c.stream.width, c.stream.height) == 0) {
    *error = "--live-answer: " + std::to_string(c.stream.width) + "x" + std::to_string(c.stream.height) +
             " is no live picture size";
    return ParseResult::kError;
  }
  if (c.live_loop && c.live_cameras == 0 && c.options.cameras == 0) {
    *error = "--live-loop needs a camera";
    return ParseResult::kError;
  }
  // The edited account replaces the whole list, so exactly one account can log in.
  c.options.accounts = {account};
  return ParseResult::kRun;
}

// Fills the picture list of each camera from 0 to live_cameras - 1 and makes it loop. This has to
// happen before the options are handed to a simulator.
bool EncodeAnswers(CommandLine* line) {
  const BYTE resolution = LiveResolutionCode(line->stream.width, line->stream.height);
  if (line->answer_jpeg) {
    // One JPEG script is encoded and copied to every camera, so unlike the H.264 streams these
    // pictures do not differ between cameras.
    std::vector<ScriptFrame> script;
    for (int i = 0; i < line->stream.frames; ++i) {
      ScriptFrame f;
      f.codec = 9;  // JPEG
      // A JPEG needs no earlier picture, so every frame is marked as a key frame.
      f.kind = 'I';
      f.resolution = resolution;
      f.body = EncodeJpeg(line->stream.width, line->stream.height, i);
      script.push_back(std::move(f));
    }
    line->options.pictures.clear();
    for (int camera = 0; camera < line->live_cameras; ++camera) line->options.pictures[camera] = script;
    line->options.loop_pictures = true;
    return true;
  }
  line->options.pictures = LiveCameraScripts(line->stream, resolution, line->live_cameras);
  line->options.loop_pictures = true;
  // An empty result means that there is no H.264 encoder. The JPEG branch above has no such
  // outcome.
  return !line->options.pictures.empty();
}

}  // namespace recorder_sim
