#pragma once
// The application log: lines of the form "Tag> message" at three levels, written to every
// sink that is installed (standard error, a log file, a capture for tests).
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng::log {

enum class Level { Info, Warning, Error };
const char* LevelName(Level level);

class Sink {
public:
  virtual ~Sink() = default;
  virtual void Write(Level level, std::string_view line) = 0;
};

void Info(std::string_view line);
void Warn(std::string_view line);
void Error(std::string_view line);
void Write(Level level, std::string_view line);

void AddSink(std::shared_ptr<Sink> sink);
void RemoveSink(const std::shared_ptr<Sink>& sink);
// Lines below this level reach no sink (the capture sink sees everything).
void SetStderrLevel(Level level);
void SetStderrEnabled(bool on);

class FileSink : public Sink {
public:
  explicit FileSink(const std::string& path);
  ~FileSink() override;
  bool ok() const { return file_ != nullptr; }
  void Write(Level level, std::string_view line) override;

private:
  std::FILE* file_ = nullptr;
};

struct CapturedLine {
  Level level;
  std::string text;
};

class CaptureSink : public Sink {
public:
  void Write(Level level, std::string_view line) override;
  std::vector<CapturedLine> Lines() const;
  // Lines that contain the fragment (at the given level, when given).
  int Count(std::string_view fragment) const;
  int Count(Level level, std::string_view fragment) const;
  bool Contains(std::string_view fragment) const { return Count(fragment) > 0; }
  void Clear();

private:
  mutable std::mutex mu_;
  std::vector<CapturedLine> lines_;
};

// Installs a capture sink for its lifetime.
class ScopedCapture {
public:
  ScopedCapture();
  ~ScopedCapture();
  CaptureSink& operator*() { return *sink_; }
  CaptureSink* operator->() { return sink_.get(); }

private:
  std::shared_ptr<CaptureSink> sink_;
};

// The program's default log file: $XDG_STATE_HOME/<application>/<application>.log, or the
// same under ~/.local/state.
std::string DefaultLogFilePath(const std::string& application);

}  // namespace eng::log
