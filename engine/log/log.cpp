/*
 * Sends each log line to standard error, if its level passes, and to every installed sink. The
 * settings and the sink list sit in one shared State behind a mutex; a write copies what it needs
 * under that lock and does its output after letting go. A file sink stamps lines with local time,
 * while a capture sink stores them under a lock of its own for later counting.
 */
#include "engine/log/log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace eng::log {
namespace {

struct State {
  std::mutex mu;
  std::vector<std::shared_ptr<Sink>> sinks;
  bool stderrOn = true;
  Level stderrLevel = Level::Info;
};

// Built on first use, so code that logs during static initialisation finds it ready.
State& S() {
  static State s;
  return s;
}

}  // namespace

const char* LevelName(Level level) {
  switch (level) {
    case Level::Info:
      return "info";
    case Level::Warning:
      return "warning";
    case Level::Error:
      return "error";
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return "?";
}

void Write(Level level, std::string_view line) {
  std::vector<std::shared_ptr<Sink>> sinks;
  bool toStderr;
  {
    std::lock_guard lock(S().mu);
    // The copied pointers keep every sink alive through its Write even if it is removed meanwhile,
    // and a sink can call AddSink or RemoveSink without deadlocking on mu.
    sinks = S().sinks;
    // Levels compare in enum order: with stderrLevel at Warning, Info is dropped and Error passes.
    toStderr = S().stderrOn && level >= S().stderrLevel;
  }
  if (toStderr)
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(line.size()), line.data());
  // The standard error settings do not filter what sinks receive.
  for (auto& s : sinks) s->Write(level, line);
}

void Info(std::string_view line) { Write(Level::Info, line); }
void Warn(std::string_view line) { Write(Level::Warning, line); }
void Error(std::string_view line) { Write(Level::Error, line); }

void AddSink(std::shared_ptr<Sink> sink) {
  std::lock_guard lock(S().mu);
  S().sinks.push_back(std::move(sink));
}

void RemoveSink(const std::shared_ptr<Sink>& sink) {
  std::lock_guard lock(S().mu);
  auto& v = S().sinks;
  v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}

void SetStderrLevel(Level level) {
  std::lock_guard lock(S().mu);
  S().stderrLevel = level;
}

void SetStderrEnabled(bool on) {
  std::lock_guard lock(S().mu);
  S().stderrOn = on;
}

FileSink::FileSink(const std::string& path) {
  std::error_code ec;
  auto parent = std::filesystem::path(path).parent_path();
  // A bare file name has no parent to create. With ec a failure does not throw; the open below
  // then decides whether ok() holds.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  file_ = std::fopen(path.c_str(), "a");
}

FileSink::~FileSink() {
  if (file_) std::fclose(file_);
}

void FileSink::Write(Level level, std::string_view line) {
  if (!file_) return;
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
  std::fprintf(file_, "%s [%s] %.*s\n", stamp, LevelName(level), int(line.size()), line.data());
  // Flushed per line, so the lines already written survive a crash of the program.
  std::fflush(file_);
}

void CaptureSink::Write(Level level, std::string_view line) {
  std::lock_guard lock(mu_);
  lines_.push_back({level, std::string(line)});
}

std::vector<CapturedLine> CaptureSink::Lines() const {
  std::lock_guard lock(mu_);
  return lines_;
}

// An empty fragment matches every line.
int CaptureSink::Count(std::string_view fragment) const {
  std::lock_guard lock(mu_);
  return int(std::count_if(lines_.begin(), lines_.end(), [&](const CapturedLine& l) {
    return l.text.find(fragment) != std::string::npos;
  }));
}

int CaptureSink::Count(Level level, std::string_view fragment) const {
  std::lock_guard lock(mu_);
  return int(std::count_if(lines_.begin(), lines_.end(), [&](const CapturedLine& l) {
    return l.level == level && l.text.find(fragment) != std::string::npos;
  }));
}

void CaptureSink::Clear() {
  std::lock_guard lock(mu_);
  lines_.clear();
}

ScopedCapture::ScopedCapture() : sink_(std::make_shared<CaptureSink>()) { AddSink(sink_); }
ScopedCapture::~ScopedCapture() { RemoveSink(sink_); }

std::string DefaultLogFilePath(const std::string& application) {
  std::filesystem::path base;
  // A variable that is set but empty counts as unset.
  if (const char* x = std::getenv("XDG_STATE_HOME"); x && *x) {
    base = x;
  } else if (const char* h = std::getenv("HOME"); h && *h) {
    base = std::filesystem::path(h) / ".local" / "state";
  } else {
    base = std::filesystem::temp_directory_path();
  }
  // With HOME=/home/u, no XDG_STATE_HOME and application "game":
  // /home/u/.local/state/game/game.log.
  return (base / application / (application + ".log")).string();
}

}  // namespace eng::log
