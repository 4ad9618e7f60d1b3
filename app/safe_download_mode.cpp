#include "app/safe_download_mode.h"

#include <string>

#include "app/faithful_rewrite.h"
#include "app/file_encoding.h"
#include "app/messages.h"
#include "xml/xml_document.h"

namespace wexlor {
namespace {

constexpr char kSettingKey[] = "EnableDownloaderSafeMode";

Text SettingsPath(HostServices& host) {
  return host.ReadEnvironmentVariable("ProgramData") + "\\Origin\\local.xml";
}

Text ModeValue(const Selection& selection) {
  if (selection.IsSelected(RadioButton::turo_on)) return "true";
  if (selection.IsSelected(RadioButton::turo_off)) return "false";
  return {};
}

}  // namespace

void UpdateSafeDownloadMode(HostServices& host, const Selection& selection) {
  XmlDocument document;
  NodeInfo node;
  const Bytes file = host.ReadFileBytes(SettingsPath(host));
  // A file in an encoding the engine would misread counts as unreadable.
  const std::optional<LoadableContent> loadable = DecideFileEncoding(file, host.AnsiCodePage());
  if (!loadable || !document.LoadFromBytes(loadable->content, loadable->utf8)) {
    host.ShowMessage(messages::kSafeModeFileUnreadable, messages::kNoticeTitle);
    return;
  }

  // A missing Settings element leaves the child list empty: nothing to walk.
  document.GetNode("Settings", node);
  const std::vector<NodeIndex> children = node.children;
  for (NodeIndex child : children) {
    document.GetNode("Settings/@#" + std::to_string(child), node);
    for (const XmlAttribute& attribute : node.attributes) {
      if (attribute.value != kSettingKey) continue;
      // Rewriting a file the reader did not take in whole would lose the rest
      // of it: that counts as a file that could not be read.
      if (!CanRewriteFaithfully(document, loadable->content, loadable->utf8)) {
        host.ShowMessage(messages::kSafeModeFileUnreadable, messages::kNoticeTitle);
        return;
      }
      const AttributeList replacement = {
          {"type", "1"},
          {"value", ModeValue(selection)},
          {"key", kSettingKey},
      };
      const bool modified = document.ModifyNode(child, nullptr, nullptr, &replacement, std::nullopt);
      const bool written = host.WriteFileBytes(SettingsPath(host), document.GetXmlText());
      if (modified && written) host.ShowMessage(messages::kSafeModeChanged, messages::kNoticeTitle);
      // Without a word here the CDN message that follows would read as if
      // both changes were made.
      if (!written) host.ShowMessage(messages::kSafeModeWriteFailed, messages::kNoticeTitle);
      return;
    }
  }
}

}  // namespace wexlor
