/*
 * Simulates a Windows disk in memory for tests. Files live in files_ under numeric ids, names_
 * maps normalized paths to those ids, and directories_ records which directories exist. Each
 * operation normalizes its path, finds the file, checks Conflicts against other programs' holds
 * and this program's open handles, and returns the error the system would. Bytes pass through
 * CreateNew, Write, Flush and Close in that order: Write changes only content, Flush copies
 * content to onDisk, and LosePower rolls content back to onDisk while names stay. Free space is
 * the optional capacity minus the sum of current contents, and Pause counts down holds that
 * expire.
 */
#include "memory_file_system.h"

#include <algorithm>
#include <limits>

namespace wexlor::test {
namespace {

// Backslash is the only separator recognized; a forward slash is kept as an ordinary character.
constexpr char kSeparator = '\\';

// GetFullPathName reads a run of separators as one, and so does this.
Text Normalized(const Text& path) {
  Text normalized;
  for (const char c : path) {
    // A separator is dropped only when the last kept character is one, so "C:\d\\\a" becomes
    // "C:\d\a", and a trailing separator survives, keeping "C:\d\" distinct from "C:\d".
    if (c == kSeparator && !normalized.empty() && normalized.back() == kSeparator) continue;
    normalized += c;
  }
  return normalized;
}

Text ParentOf(const Text& path) {
  // Everything before the last separator: "C:\d\a.ini" gives "C:\d", "C:\d" gives "C:", and "C:"
  // gives an empty text, which ends AddDirectory's walk upward.
  const std::size_t separator = path.rfind(kSeparator);
  return separator == Text::npos ? Text() : path.substr(0, separator);
}

bool Refuses(const FileAccess& sharing, const FileAccess& access) {
  // True when the opener asks for a right the existing handle's sharing leaves out; asking for
  // nothing is never refused.
  return (access.read && !sharing.read) || (access.write && !sharing.write) || (access.remove && !sharing.remove);
}

// Two openers get along when each shares everything the other does.
bool Clash(const FileAccess& access, const FileAccess& sharing, const FileAccess& otherAccess,
           const FileAccess& otherSharing) {
  // Checked both ways. Example: a reader that shares only read clashes with an existing writer,
  // because write is not in the reader's sharing.
  return Refuses(otherSharing, access) || Refuses(sharing, otherAccess);
}

// This program writes its new files shared with nobody.
constexpr FileAccess kOwnWriteAccess{false, true, false};
constexpr FileAccess kSharedWithNobody{};
constexpr FileAccess kSharedWithEveryone{true, true, true};

}  // namespace

// The seed fixes the sequence FillRandom produces, so random bytes repeat from run to run.
MemoryFileSystem::MemoryFileSystem(std::uint32_t seed) : random_(seed) {}

void MemoryFileSystem::AddDirectory(const Text& path) {
  // Inserts each prefix from the path up to the drive: "C:\a\b" adds "C:\a\b", "C:\a" and "C:";
  // the set ignores duplicates.
  for (Text directory = Normalized(path); !directory.empty(); directory = ParentOf(directory)) {
    directories_.insert(directory);
  }
}

void MemoryFileSystem::AddFile(const Text& path, const Bytes& content, bool readOnly, std::uint32_t keptAttributes) {
  const FileId id = nextFile_++;
  // content and onDisk start equal, so a file added this way comes through LosePower unchanged.
  files_[id] = StoredFile{content, content, readOnly, keptAttributes, false, {}};
  // Adding at a name already taken repoints the name to the new id; the earlier entry stays in
  // files_ and still counts in UsedSpace.
  names_[Normalized(path)] = id;
}

// WhyNoNewFile checks this after existence, so a taken name in a denied directory still reports
// kExists.
void MemoryFileSystem::DenyNewFiles(const Text& directory) { deniedDirectories_.insert(Normalized(directory)); }

// Example: with 10 bytes stored, LeaveFreeSpace(4) sets capacity to 14. Later deletes free room
// again, because FreeSpace recomputes usage on each call.
void MemoryFileSystem::LeaveFreeSpace(std::size_t bytes) { capacity_ = UsedSpace() + bytes; }

void MemoryFileSystem::HoldFile(const Text& path, const Hold& hold) {
  // A path with no file is ignored.
  if (StoredFile* file = Find(path)) file->holds.push_back(hold);
}

// Replaces any earlier scanner; Close copies it onto a file only when the closing handle wrote to
// it.
void MemoryFileSystem::HoldEachWrittenFileOnClose(const Hold& hold) { scannerOnClose_ = hold; }

void MemoryFileSystem::LosePower() {
  for (auto& [id, file] : files_) {
    // Unflushed bytes are dropped, but names_ is left alone, so renames and replacements survive
    // the power loss.
    file.content = file.onDisk;
    file.holds.clear();
  }
  // Handles end without Close, so no scanner hold is added for them.
  handles_.clear();
}

std::map<Text, Bytes> MemoryFileSystem::FilesIn(const Text& directory) const {
  const Text parent = Normalized(directory);
  std::map<Text, Bytes> files;
  for (const auto& [path, id] : names_) {
    // Only direct children match. The key is the name after the separator: "C:\d\a.ini" under
    // "C:\d" gives "a.ini". The value is content, not onDisk, and directories are not listed.
    if (ParentOf(path) == parent) files[path.substr(parent.size() + 1)] = files_.at(id).content;
  }
  return files;
}

// Directories are not in names_, so a directory path gives null.
const MemoryFileSystem::StoredFile* MemoryFileSystem::Find(const Text& path) const {
  const auto named = names_.find(Normalized(path));
  return named == names_.end() ? nullptr : &files_.at(named->second);
}

MemoryFileSystem::StoredFile* MemoryFileSystem::Find(const Text& path) {
  const auto named = names_.find(Normalized(path));
  return named == names_.end() ? nullptr : &files_.at(named->second);
}

// Each hold is tested with its own access and sharing. Each handle of this program is treated as a
// writer that shares nothing, the way CreateNew opens it, so any non-empty access to a file this
// program still has open conflicts.
bool MemoryFileSystem::Conflicts(FileId file, const FileAccess& access, const FileAccess& sharing) const {
  for (const Hold& hold : files_.at(file).holds) {
    if (Clash(access, sharing, hold.access, hold.sharing)) return true;
  }
  for (const auto& [handle, open] : handles_) {
    if (open == file && Clash(access, sharing, kOwnWriteAccess, kSharedWithNobody)) return true;
  }
  return false;
}

bool MemoryFileSystem::Conflicts(const Text& path, const FileAccess& access, const FileAccess& sharing) const {
  // names_.at throws for an unknown name, so every caller checks the file exists first.
  return Conflicts(names_.at(Normalized(path)), access, sharing);
}

FileError MemoryFileSystem::WhyNoNewFile(const Text& path) const {
  const Text normalized = Normalized(path);
  const Text parent = ParentOf(normalized);
  // The order decides the error: a missing parent wins over a taken name, and a taken name wins
  // over a denied directory. A directory takes a name just as a file does.
  if (directories_.count(parent) == 0) return FileError::kNotFound;
  if (names_.count(normalized) != 0 || directories_.count(normalized) != 0) return FileError::kExists;
  if (deniedDirectories_.count(parent) != 0) return FileError::kAccessDenied;
  return FileError::kNone;
}

std::size_t MemoryFileSystem::UsedSpace() const {
  std::size_t used = 0;
  // Counts content, not onDisk, so unflushed bytes take room too.
  for (const auto& [id, file] : files_) used += file.content.size();
  return used;
}

std::size_t MemoryFileSystem::FreeSpace() const {
  // Without LeaveFreeSpace there is no limit.
  if (!capacity_) return std::numeric_limits<std::size_t>::max();
  // The min keeps the result at zero instead of wrapping when usage is past capacity, as after
  // AddFile adds bytes beyond it.
  return *capacity_ - std::min(UsedSpace(), *capacity_);
}

FileStatus MemoryFileSystem::Status(const Text& path) {
  // Directories are checked first and report as directories with no attributes.
  if (directories_.count(Normalized(path)) != 0) return {FileError::kNone, false, true, 0};
  const StoredFile* file = Find(path);
  if (!file) return {FileError::kNotFound};
  return {FileError::kNone, file->readOnly, false, file->keptAttributes};
}

std::optional<FullPath> MemoryFileSystem::Resolve(const Text& path) {
  const Text normalized = Normalized(path);
  const std::size_t separator = normalized.rfind(kSeparator);
  // Splits after the last separator and keeps that separator in the directory part: "D:\a\\b.ini"
  // gives "D:\a\" and "b.ini". A path with no separator, or one that ends in a separator, has no
  // file name and gives nothing.
  if (separator == Text::npos || separator + 1 == normalized.size()) return std::nullopt;
  return FullPath{normalized.substr(0, separator + 1), normalized.substr(separator + 1)};
}

FileContent MemoryFileSystem::ReadWhole(const Text& path, SharedWith sharing) {
  // Reading a directory is access denied, checked before the file lookup.
  if (directories_.count(Normalized(path)) != 0) return {std::nullopt, FileError::kAccessDenied};
  const StoredFile* file = Find(path);
  if (!file) return {std::nullopt, FileError::kNotFound};
  // The reader asks for read. Sharing with everyone leaves holders any right; otherwise others may
  // only read, so a holder with write or remove access refuses the read.
  const FileAccess shared = sharing == SharedWith::Everyone ? kSharedWithEveryone : FileAccess{true, false, false};
  if (Conflicts(path, {true, false, false}, shared)) return {std::nullopt, FileError::kSharingViolation};
  return {file->content, FileError::kNone};
}

bool MemoryFileSystem::FillRandom(Bytes& bytes) {
  // Each byte takes the low eight bits of the next Mersenne Twister output, and the fill always
  // reports success.
  for (char& byte : bytes) byte = static_cast<char>(random_() & 0xFF);
  return true;
}

OpenedFile MemoryFileSystem::CreateNew(const Text& path, std::uint32_t keptAttributes) {
  const FileError refused = WhyNoNewFile(path);
  if (refused != FileError::kNone) return {std::nullopt, refused};
  const FileId id = nextFile_++;
  // The new file is empty in both content and onDisk, so a power loss before Flush leaves an empty
  // file under the name.
  files_[id] = StoredFile{{}, {}, false, keptAttributes, false, {}};
  names_[Normalized(path)] = id;
  // Handles and file ids come from separate counters starting at 1 and are not reused within one
  // instance.
  const FileHandle handle = nextHandle_++;
  handles_[handle] = id;
  return {handle, FileError::kNone};
}

// This program's files are written from start to end, so every write appends.
WriteResult MemoryFileSystem::Write(FileHandle file, ByteView bytes) {
  const auto open = handles_.find(file);
  if (open == handles_.end()) return {0, FileError::kOther};
  const std::size_t room = FreeSpace();
  if (room == 0 && !bytes.empty()) return {0, FileError::kDiskFull};
  // The write is cut to the free room. With 4 bytes free, writing "content" stores "cont" and
  // reports 4 with no error; the next non-empty write finds no room and gets kDiskFull. An empty
  // write succeeds with 0.
  const ByteView written = bytes.substr(0, room);
  StoredFile& stored = files_.at(open->second);
  stored.content += written;
  // Marks the file for the scanner hold that Close may add; onDisk waits for Flush.
  stored.written = true;
  return {written.size(), FileError::kNone};
}

FileError MemoryFileSystem::Flush(FileHandle file) {
  const auto open = handles_.find(file);
  if (open == handles_.end()) return FileError::kOther;
  StoredFile& stored = files_.at(open->second);
  // The whole current content becomes durable; this is the only way a handle's writes reach
  // onDisk.
  stored.onDisk = stored.content;
  return FileError::kNone;
}

FileError MemoryFileSystem::Close(FileHandle file) {
  const auto open = handles_.find(file);
  if (open == handles_.end()) return FileError::kOther;
  StoredFile& stored = files_.at(open->second);
  // The handle is erased before the scanner hold is added, so the scanner does not conflict with
  // it; clearing written keeps a later handle on the file from inheriting the mark.
  handles_.erase(open);
  if (scannerOnClose_ && stored.written) stored.holds.push_back(*scannerOnClose_);
  stored.written = false;
  return FileError::kNone;
}

// As the system's ReplaceFile documents it: the target is opened to be moved
// away and the replacement to be renamed before anything changes; then the
// target goes to the backup name, overwriting what stands there, and the
// replacement takes the target's name and its attributes.
FileError MemoryFileSystem::Replace(const Text& target, const Text& replacement, const Text& backup) {
  const StoredFile* replaced = Find(target);
  if (!replaced) return FileError::kNotFound;
  // With sharing for everyone, only holders matter here, plus this program's own open handle on
  // the target. Any holder that does not share read or remove makes Replace fail before anything
  // changes.
  if (Conflicts(target, {true, false, true}, kSharedWithEveryone)) return FileError::kReplacedNotRemoved;
  // Checked after sharing, so a held read-only target reports the sharing error.
  if (replaced->readOnly) return FileError::kAccessDenied;
  StoredFile* replacing = Find(replacement);
  if (!replacing) return FileError::kNotFound;
  // The replacement is opened for everything while sharing nothing, so any holder with access of
  // its own refuses it, whatever it shares.
  if (Conflicts(replacement, {true, true, true}, kSharedWithNobody)) return FileError::kSharingViolation;
  const FileError backupRefused = backup.empty() ? FileError::kNone : WhyNoNewFile(backup);
  // An existing backup is overwritten only when it is a file and nobody holds it against removal.
  // Any other refusal, such as a missing or denied directory, ends with kReplacedNotRemoved before
  // a name changes. An empty backup name means no backup.
  const bool overwritesBackup = backupRefused == FileError::kExists && directories_.count(Normalized(backup)) == 0 &&
                                !Conflicts(backup, {false, false, true}, kSharedWithEveryone);
  if (backupRefused != FileError::kNone && !overwritesBackup) return FileError::kReplacedNotRemoved;

  // Only the attributes move over. The replacement keeps its own content and onDisk, so its
  // unflushed bytes are still lost on a power loss after the swap.
  replacing->keptAttributes = replaced->keptAttributes;
  const FileId replacedId = names_.at(Normalized(target));
  if (backup.empty()) {
    files_.erase(replacedId);
  } else {
    // The overwritten backup's file is erased first, then the backup name points at the old
    // target's id.
    if (overwritesBackup) files_.erase(names_.at(Normalized(backup)));
    names_[Normalized(backup)] = replacedId;
  }
  // Because the replacement keeps its id, its content and holds follow it to the target's name.
  names_[Normalized(target)] = names_.at(Normalized(replacement));
  names_.erase(Normalized(replacement));
  return FileError::kNone;
}

FileError MemoryFileSystem::Move(const Text& from, const Text& to) {
  if (!Find(from)) return FileError::kNotFound;
  // Only removal of the source is checked. WhyNoNewFile then refuses any taken destination, so
  // Move never overwrites. The id, and with it content, onDisk and holds, moves with the name.
  if (Conflicts(from, {false, false, true}, kSharedWithEveryone)) return FileError::kSharingViolation;
  const FileError refused = WhyNoNewFile(to);
  if (refused != FileError::kNone) return refused;
  const FileId id = names_.at(Normalized(from));
  names_.erase(Normalized(from));
  names_[Normalized(to)] = id;
  return FileError::kNone;
}

FileError MemoryFileSystem::Copy(const Text& from, const Text& to) {
  const StoredFile* source = Find(from);
  if (!source) return FileError::kNotFound;
  // The copier reads while others may read and remove but not write, so a holder that writes, or
  // that does not share read, refuses the copy.
  if (Conflicts(from, {true, false, false}, {true, false, true})) return FileError::kSharingViolation;
  const FileError refused = WhyNoNewFile(to);
  if (refused != FileError::kNone) return refused;
  // The whole copy must fit. The copy starts flushed and keeps read-only and attributes, but not
  // holds.
  if (source->content.size() > FreeSpace()) return FileError::kDiskFull;
  const FileId id = nextFile_++;
  files_[id] = StoredFile{source->content, source->content, source->readOnly, source->keptAttributes, false, {}};
  names_[Normalized(to)] = id;
  return FileError::kNone;
}

FileError MemoryFileSystem::Delete(const Text& path) {
  if (directories_.count(Normalized(path)) != 0) return FileError::kAccessDenied;
  const StoredFile* file = Find(path);
  if (!file) return FileError::kNotFound;
  // Here read-only is checked before sharing, the reverse of Replace.
  if (file->readOnly) return FileError::kAccessDenied;
  if (Conflicts(path, {false, false, true}, kSharedWithEveryone)) return FileError::kSharingViolation;
  files_.erase(names_.at(Normalized(path)));
  names_.erase(Normalized(path));
  return FileError::kNone;
}

bool MemoryFileSystem::IsHeldAgainstReplacing(const Text& path) {
  // A missing file is not held; otherwise this is the same removal check as Delete and Move.
  return Find(path) && Conflicts(path, {false, false, true}, kSharedWithEveryone);
}

// Grows the file to its new length before a byte changes, as the system's
// write in place does, so that a content that does not fit leaves it whole.
FileError MemoryFileSystem::WriteInPlace(const Text& path, ByteView content) {
  StoredFile* file = Find(path);
  if (!file) return FileError::kNotFound;
  if (file->readOnly) return FileError::kAccessDenied;
  // Read and write access with full sharing, so a holder that shares read and write, like a client
  // keeping the file open, does not block it, while one that does not share write does.
  if (Conflicts(path, {true, true, false}, kSharedWithEveryone)) return FileError::kSharingViolation;
  // Only growth needs room. With 2 bytes free, growing 30 bytes to 33 fails and leaves the file
  // whole; shrinking always fits.
  if (content.size() > file->content.size() && content.size() - file->content.size() > FreeSpace()) {
    return FileError::kDiskFull;
  }
  file->content = content;
  // Both copies are set, so the write counts as flushed at once.
  file->onDisk = content;
  return FileError::kNone;
}

// The duration is ignored, and each call counts as one pause.
void MemoryFileSystem::Pause(std::chrono::milliseconds) {
  for (auto& [id, file] : files_) {
    for (Hold& hold : file.holds) {
      if (hold.pauses) --*hold.pauses;
    }
    // A counted hold lets go when its count reaches zero; a hold without a count stays. Example:
    // pauses = 2 lets go on the second Pause.
    std::erase_if(file.holds, [](const Hold& hold) { return hold.pauses && *hold.pauses <= 0; });
  }
}

}  // namespace wexlor::test
