#include "app/cdn_override.h"

#include "app/messages.h"
#include "app/origin_directory.h"

namespace wexlor {
namespace {

struct CdnChoice {
  RadioButton button;
  std::optional<Text> value;  // none removes the entry: the client then chooses
  const char* message;
};

}  // namespace

void ApplyCdnOverride(HostServices& host, const Selection& selection) {
  const Text directory = GetOriginDirectory(host);
  if (directory.empty()) {
    host.ShowMessage(messages::kOriginPathUnreadable, messages::kNoticeTitle);
    host.EndProgram(0);
    return;
  }

  const CdnChoice choices[] = {
      {RadioButton::akamai, "akamai", messages::kCdnSwitchedToAkamai},
      {RadioButton::level3, "lvlt", messages::kCdnSwitchedToLevel3},
      {RadioButton::auto_, std::nullopt, messages::kCdnSwitchedToAuto},
  };
  for (const CdnChoice& choice : choices) {
    if (!selection.IsSelected(choice.button)) continue;
    // The directory keeps its trailing backslash, so the path holds two; the
    // profile functions accept that.
    const Text file = directory + "\\EACore.ini";
    if (host.WriteProfileEntry(file, "Feature", "CdnOverride", choice.value)) {
      host.ShowMessage(choice.message, messages::kNoticeTitle);
    } else {
      host.ShowMessage(messages::kProfileWriteFailed + directory, messages::kNoticeTitle);
    }
    return;
  }
}

}  // namespace wexlor
