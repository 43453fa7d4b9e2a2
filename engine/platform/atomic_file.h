#pragma once
// Every file the game writes goes through here: the data lands in a temporary file in the
// same folder, is fsynced, renamed over the old file, and the folder is fsynced, so a
// crash or power loss mid-write leaves either the old file or the new one, whole.
#include <functional>
#include <string>
#include <string_view>

namespace eng {

// True on success; on failure `error` says what failed and the old file is untouched.
// Without `syncFolder` the rename may be lost in a crash (the old file then stays whole);
// a caller writing many files syncs their folders once at the end with SyncFolder.
bool WriteFileAtomic(const std::string& path, std::string_view data, std::string& error,
                     bool syncFolder = true);
// The same replace without flushing the data first: for a batch of files that can be had
// again and are checked when next used (the refresh's copies of the server's files). A
// kill leaves the old file or the new one; a power loss before the caller's SyncFolder may
// also leave the new name empty on some file systems.
bool ReplaceFileUnsynced(const std::string& path, std::string_view data, std::string& error);
// Called with the path after each successful WriteFileAtomic and ReplaceFileUnsynced, never
// after a failed one: the browser build flushes its in-memory folder to storage there. None
// by default; an empty function removes it.
void SetAfterWriteHook(std::function<void(const std::string& path)> hook);

// Makes the renames done in `folder` durable.
void SyncFolder(const std::string& folder);

// Whole file as bytes; false (with `error`) when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& out, std::string& error);

// Moves a damaged file aside as "<path>.broken" ("<path>.broken.2", ... when taken) so
// nothing is lost; returns the new name, or empty when the rename failed.
std::string KeepBrokenFile(const std::string& path);
// The same name, for a copy of `data` (what `path` held) while `path` itself stays.
std::string KeepBrokenCopy(const std::string& path, std::string_view data);

// Deletes what killed writes left behind in `folder` and below: the temporary files of
// WriteFileAtomic. Only for a start-up, before this process writes anything there (one
// process per data folder); returns how many were removed.
int RemoveStaleTempFiles(const std::string& folder);

}  // namespace eng
