/*
 * Wraps a FileSystem so that each call is numbered in order and may meet an injected fault in
 * place of all or part of the real operation, and lists the faults each kind of call can meet.
 * Every overridden method calls Begin first, which records the call and returns any fault injected
 * at that number, and then End, which passes the result through after telling the observer the
 * call's number. The observer therefore sees a call only once its effects, real or faked, are
 * done. NameOf and Describe build the text of failure labels.
 */
#include "faulty_file_system.h"

namespace wexlor::test {
namespace {

// The final return covers values outside the listed enumerators.
std::string NameOf(FileError error) {
  switch (error) {
    case FileError::kNone: return "no error";
    case FileError::kNotFound: return "not found";
    case FileError::kExists: return "name taken";
    case FileError::kSharingViolation: return "sharing violation";
    case FileError::kAccessDenied: return "access denied";
    case FileError::kDiskFull: return "disk full";
    case FileError::kReplacementNotMoved: return "replacement not moved";
    case FileError::kReplacementNotMovedAfterBackup: return "replacement not moved after the backup";
    case FileError::kReplacedNotRemoved: return "replaced file not removed";
    case FileError::kOther: return "other error";
  }
  return "unknown error";
}

// A kFails fault with the given error, to keep the lists below short.
Fault Fails(FileError error) { return {Fault::Kind::kFails, error}; }

}  // namespace

std::string NameOf(FileCall call) {
  switch (call) {
    case FileCall::kStatus: return "Status";
    case FileCall::kResolve: return "Resolve";
    case FileCall::kReadWhole: return "ReadWhole";
    case FileCall::kFillRandom: return "FillRandom";
    case FileCall::kCreateNew: return "CreateNew";
    case FileCall::kWrite: return "Write";
    case FileCall::kFlush: return "Flush";
    case FileCall::kClose: return "Close";
    case FileCall::kReplace: return "Replace";
    case FileCall::kMove: return "Move";
    case FileCall::kCopy: return "Copy";
    case FileCall::kDelete: return "Delete";
    case FileCall::kIsHeldAgainstReplacing: return "IsHeldAgainstReplacing";
    case FileCall::kWriteInPlace: return "WriteInPlace";
    case FileCall::kPause: return "Pause";
  }
  return "unknown call";
}

std::string Describe(const Fault& fault) {
  switch (fault.kind) {
    case Fault::Kind::kFails: return "fails with " + NameOf(fault.error);
    case Fault::Kind::kComesUpShort: return "comes up short with " + NameOf(fault.error);
    case Fault::Kind::kReplacesHalfWay: return "stops half-way";
    case Fault::Kind::kAnswersWrongly: return "answers wrongly";
  }
  return "unknown fault";
}

// These lists set how many runs a sweep makes: one run for each entry, for each call of the run
// without faults.
std::vector<Fault> FaultsMetBy(FileCall call) {
  switch (call) {
    case FileCall::kStatus:
      return {Fails(FileError::kAccessDenied), Fails(FileError::kOther)};
    case FileCall::kResolve:
    case FileCall::kFillRandom:
      return {Fails(FileError::kOther)};
    case FileCall::kReadWhole:
      return {Fails(FileError::kSharingViolation), Fails(FileError::kAccessDenied), Fails(FileError::kOther)};
    case FileCall::kCreateNew:
      return {Fails(FileError::kExists), Fails(FileError::kAccessDenied), Fails(FileError::kDiskFull),
              Fails(FileError::kOther)};
    // The two short forms write half the bytes. One reports no error at all, so the caller can
    // tell only from the count, and the other reports a full disk.
    case FileCall::kWrite:
      return {Fails(FileError::kDiskFull), Fails(FileError::kOther), {Fault::Kind::kComesUpShort, FileError::kNone},
              {Fault::Kind::kComesUpShort, FileError::kDiskFull}};
    case FileCall::kFlush:
      return {Fails(FileError::kDiskFull), Fails(FileError::kOther)};
    case FileCall::kClose:
      return {Fails(FileError::kDiskFull), Fails(FileError::kOther)};
    // kReplacesHalfWay carries the error the system's replacement reports once the target already
    // stands under the backup name.
    case FileCall::kReplace:
      return {Fails(FileError::kSharingViolation),     Fails(FileError::kAccessDenied),
              Fails(FileError::kReplacedNotRemoved),   Fails(FileError::kReplacementNotMoved),
              {Fault::Kind::kReplacesHalfWay, FileError::kReplacementNotMovedAfterBackup},
              Fails(FileError::kOther)};
    case FileCall::kMove:
      return {Fails(FileError::kSharingViolation), Fails(FileError::kAccessDenied), Fails(FileError::kExists),
              Fails(FileError::kOther)};
    case FileCall::kCopy:
      return {Fails(FileError::kDiskFull), Fails(FileError::kAccessDenied), Fails(FileError::kOther)};
    case FileCall::kDelete:
      return {Fails(FileError::kSharingViolation), Fails(FileError::kAccessDenied), Fails(FileError::kOther)};
    case FileCall::kIsHeldAgainstReplacing:
      return {{Fault::Kind::kAnswersWrongly, FileError::kNone}};
    case FileCall::kWriteInPlace:
      return {Fails(FileError::kDiskFull), Fails(FileError::kSharingViolation), Fails(FileError::kOther)};
    // Pause meets no fault, so a sweep never injects at a pause.
    case FileCall::kPause:
      return {};
  }
  return {};
}

// A call's number is its index in calls_, so it is pushed before the lookup. If two faults share a
// number, the first one injected is used.
std::optional<Fault> FaultyFileSystem::Begin(FileCall call) {
  calls_.push_back(call);
  for (const InjectedFault& injected : faults_) {
    if (injected.call == calls_.size() - 1) return injected.fault;
  }
  return std::nullopt;
}

template <typename Result>
Result FaultyFileSystem::End(Result result) {
  End();
  return result;
}

void FaultyFileSystem::End() {
  // Begin has already pushed the call, so the last index is its number. No observer set means
  // nothing is told.
  if (observer_) observer_(calls_.size() - 1);
}

FileStatus FaultyFileSystem::Status(const Text& path) {
  if (const std::optional<Fault> fault = Begin(FileCall::kStatus)) return End(FileStatus{fault->error});
  return End(inner_.Status(path));
}

std::optional<FullPath> FaultyFileSystem::Resolve(const Text& path) {
  // A faulted Resolve returns an empty optional and calls nothing beneath. The fault's error has
  // no place in this result.
  if (Begin(FileCall::kResolve)) return End(std::optional<FullPath>());
  return End(inner_.Resolve(path));
}

FileContent FaultyFileSystem::ReadWhole(const Text& path, SharedWith sharing) {
  if (const std::optional<Fault> fault = Begin(FileCall::kReadWhole)) {
    return End(FileContent{std::nullopt, fault->error});
  }
  return End(inner_.ReadWhole(path, sharing));
}

bool FaultyFileSystem::FillRandom(Bytes& bytes) {
  // A faulted FillRandom reports false without touching bytes.
  if (Begin(FileCall::kFillRandom)) return End(false);
  return End(inner_.FillRandom(bytes));
}

OpenedFile FaultyFileSystem::CreateNew(const Text& path, std::uint32_t keptAttributes) {
  if (const std::optional<Fault> fault = Begin(FileCall::kCreateNew)) {
    return End(OpenedFile{std::nullopt, fault->error});
  }
  return End(inner_.CreateNew(path, keptAttributes));
}

WriteResult FaultyFileSystem::Write(FileHandle file, ByteView bytes) {
  const std::optional<Fault> fault = Begin(FileCall::kWrite);
  if (!fault) return End(inner_.Write(file, bytes));
  // Any fault other than a short write passes nothing on and reports 0 bytes written.
  if (fault->kind != Fault::Kind::kComesUpShort) return End(WriteResult{0, fault->error});
  // A short write passes on only the first half, rounded down: 11 bytes write 5. For one byte or
  // none, nothing is passed on.
  const WriteResult half = bytes.size() > 1 ? inner_.Write(file, bytes.substr(0, bytes.size() / 2)) : WriteResult{};
  return End(WriteResult{half.written, fault->error});
}

FileError FaultyFileSystem::Flush(FileHandle file) {
  if (const std::optional<Fault> fault = Begin(FileCall::kFlush)) return End(fault->error);
  return End(inner_.Flush(file));
}

FileError FaultyFileSystem::Close(FileHandle file) {
  const std::optional<Fault> fault = Begin(FileCall::kClose);
  // Close is always passed on, even when faulted, so the handle is released and no open handle is
  // left. Only the reported error is replaced.
  const FileError closed = inner_.Close(file);
  return End(fault ? fault->error : closed);
}

FileError FaultyFileSystem::Replace(const Text& target, const Text& replacement, const Text& backup) {
  const std::optional<Fault> fault = Begin(FileCall::kReplace);
  if (!fault) return End(inner_.Replace(target, replacement, backup));
  if (fault->kind != Fault::Kind::kReplacesHalfWay) return End(fault->error);
  // The first half of a half-way replace is done for real: the target moves to the backup name and
  // the replacement stays where it was. If that move fails, its own error is reported instead.
  const FileError moved = inner_.Move(target, backup);
  return End(moved == FileError::kNone ? FileError::kReplacementNotMovedAfterBackup : moved);
}

FileError FaultyFileSystem::Move(const Text& from, const Text& to) {
  if (const std::optional<Fault> fault = Begin(FileCall::kMove)) return End(fault->error);
  return End(inner_.Move(from, to));
}

FileError FaultyFileSystem::Copy(const Text& from, const Text& to) {
  if (const std::optional<Fault> fault = Begin(FileCall::kCopy)) return End(fault->error);
  return End(inner_.Copy(from, to));
}

FileError FaultyFileSystem::Delete(const Text& path) {
  if (const std::optional<Fault> fault = Begin(FileCall::kDelete)) return End(fault->error);
  return End(inner_.Delete(path));
}

bool FaultyFileSystem::IsHeldAgainstReplacing(const Text& path) {
  const bool wrongly = Begin(FileCall::kIsHeldAgainstReplacing).has_value();
  // An injected fault flips the real answer through !=. Its kind and error are not looked at.
  return End(inner_.IsHeldAgainstReplacing(path) != wrongly);
}

FileError FaultyFileSystem::WriteInPlace(const Text& path, ByteView content) {
  if (const std::optional<Fault> fault = Begin(FileCall::kWriteInPlace)) return End(fault->error);
  return End(inner_.WriteInPlace(path, content));
}

void FaultyFileSystem::Pause(std::chrono::milliseconds duration) {
  // Pause is numbered and observed like any other call, but Begin's result is ignored, so a fault
  // injected here would have no effect.
  Begin(FileCall::kPause);
  inner_.Pause(duration);
  End();
}

}  // namespace wexlor::test
