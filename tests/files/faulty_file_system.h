#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/file_system.h"

namespace wexlor::test {

// The operations of a FileSystem, to tell the calls apart.
enum class FileCall {
  kStatus,
  kResolve,
  kReadWhole,
  kFillRandom,
  kCreateNew,
  kWrite,
  kFlush,
  kClose,
  kReplace,
  kMove,
  kCopy,
  kDelete,
  kIsHeldAgainstReplacing,
  kWriteInPlace,
  kPause,
};

std::string NameOf(FileCall call);

// What goes wrong with one call.
struct Fault {
  enum class Kind {
    // The call fails with the error and changes nothing; a close still
    // closes, as a handle is gone whatever CloseHandle reports.
    kFails,
    // The write takes half of the bytes (none of a single byte) and reports
    // the error, or no error at all.
    kComesUpShort,
    // The system's replacement moves the target to the backup name, then
    // fails to move the replacement into its place.
    kReplacesHalfWay,
    // The question is answered the wrong way round.
    kAnswersWrongly,
  };
  Kind kind = Kind::kFails;
  FileError error = FileError::kOther;
};

std::string Describe(const Fault& fault);

// A fault, and the number of the call that meets it.
struct InjectedFault {
  std::size_t call;
  Fault fault;
};

// Every fault a call of this kind can meet while the files stand as they
// are: errors of the system, a full disk, holds by other programs, and the
// half-done forms of a write and of the system's replacement.
std::vector<Fault> FaultsMetBy(FileCall call);

// Passes every call on to another FileSystem, numbering the calls from 0 in
// the order they come, and lets chosen calls meet a fault instead.
class FaultyFileSystem final : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

  void Inject(const InjectedFault& fault) { faults_.push_back(fault); }
  // Runs after each call, once its effects are done, with the call's number.
  void AfterEachCall(std::function<void(std::size_t)> observer) { observer_ = std::move(observer); }
  // The calls made so far, in order.
  const std::vector<FileCall>& Calls() const { return calls_; }

  FileStatus Status(const Text& path) override;
  std::optional<FullPath> Resolve(const Text& path) override;
  FileContent ReadWhole(const Text& path, SharedWith sharing) override;
  bool FillRandom(Bytes& bytes) override;
  OpenedFile CreateNew(const Text& path, std::uint32_t keptAttributes) override;
  WriteResult Write(FileHandle file, ByteView bytes) override;
  FileError Flush(FileHandle file) override;
  FileError Close(FileHandle file) override;
  FileError Replace(const Text& target, const Text& replacement, const Text& backup) override;
  FileError Move(const Text& from, const Text& to) override;
  FileError Copy(const Text& from, const Text& to) override;
  FileError Delete(const Text& path) override;
  bool IsHeldAgainstReplacing(const Text& path) override;
  FileError WriteInPlace(const Text& path, ByteView content) override;
  void Pause(std::chrono::milliseconds duration) override;

 private:
  // Numbers the call; the fault it meets, if any.
  std::optional<Fault> Begin(FileCall call);
  // Tells the observer that the call is done; passes its result through.
  template <typename Result>
  Result End(Result result);
  void End();

  FileSystem& inner_;
  std::vector<InjectedFault> faults_;
  std::function<void(std::size_t)> observer_;
  std::vector<FileCall> calls_;
};

}  // namespace wexlor::test
