#include "bench/bench_inputs.h"

#include <array>
#include <string_view>

namespace wexlor::bench {
namespace {

constexpr std::string_view kSafeModeKey = "EnableDownloaderSafeMode";

// Written as UTF-8 whatever the compiler's execution character set.
std::string Utf8(std::u8string_view text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

struct SettingLine {
  std::string_view key;
  std::string_view value;
  std::string_view type;
};

// The kinds of value a client settings file holds: flags, numbers, paths,
// window geometry, an empty user name.
constexpr std::array<SettingLine, 12> kSettingShapes = {{
    {"AutoUpdate", "true", "1"},
    {"CloudSavesEnabled", "false", "1"},
    {"DownloadInPlaceDir", "C:\\Program Files (x86)\\Origin Games\\", "10"},
    {"IgoHotKey", "4194313", "2"},
    {"InstallerCacheLocation", "C:\\ProgramData\\Origin\\DownloadCache", "10"},
    {"LastLoggedInUser", "", "10"},
    {"Locale", "zh_CN", "10"},
    {"MaxDownloadRateBpsOutOfGame", "0", "2"},
    {"RunOnSystemStart", "false", "1"},
    {"UpdateCheckInterval", "3600", "2"},
    {"WindowPosMain", "120,80,1280,720", "10"},
    {"EnableTelemetry", "false", "1"},
}};

void AppendSetting(Bytes& out, std::string_view key, std::string_view value, std::string_view type) {
  out += "  <Setting key=\"";
  out += key;
  out += "\" value=\"";
  out += value;
  out += "\" type=\"";
  out += type;
  out += "\"/>\r\n";
}

// Declarations that name the encoding: the client declares UTF-8, which a
// load converts to code page 936 even when every byte is ASCII; gb2312 is
// what Wexlor writes back, and is read as it stands.
constexpr std::string_view kUtf8Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
constexpr std::string_view kGb2312Declaration = "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n";

// A settings file as the client writes it: CRLF line ends, two-space indent,
// one empty Setting element per line, ASCII only. The safe download mode
// setting is the last child, so that the step walks past every other one
// before it finds it.
Bytes SettingsFile(std::size_t count, std::string_view declaration) {
  Bytes out(declaration);
  out += "<Settings>\r\n";
  for (std::size_t n = 1; n < count; ++n) {
    const SettingLine& shape = kSettingShapes[n % kSettingShapes.size()];
    AppendSetting(out, std::string(shape.key) + std::to_string(n), shape.value, shape.type);
  }
  AppendSetting(out, kSafeModeKey, "true", "1");
  out += "</Settings>\r\n";
  return out;
}

constexpr std::array<std::string_view, 4> kProse = {
    "The download resumes where it stopped when the connection comes back, ",
    "and files already verified are not fetched again &amp; not re-checked. ",
    "A slow mirror is left for the next one on the list after thirty seconds;\r\n",
    "progress is saved every few megabytes so a restart loses little work. ",
};

void AppendProse(Bytes& out, std::size_t sentences, std::size_t seed) {
  for (std::size_t s = 0; s < sentences; ++s) out += kProse[(seed + s) % kProse.size()];
}

Bytes Utf8Settings(std::size_t count) {
  return SettingsFile(count, kUtf8Declaration);
}

Bytes Gb2312Settings(std::size_t count) {
  return SettingsFile(count, kGb2312Declaration);
}

// Many elements, each holding a few lines of text.
Bytes TextParagraphs(std::size_t count) {
  Bytes out(kUtf8Declaration);
  out += "<Document>\r\n";
  for (std::size_t n = 0; n < count; ++n) {
    out += "<Paragraph id=\"" + std::to_string(n) + "\">";
    AppendProse(out, 6, n);
    out += "</Paragraph>\r\n";
  }
  out += "</Document>\r\n";
  return out;
}

// One element whose text is the whole document.
Bytes TextBlock(std::size_t lines) {
  Bytes out(kGb2312Declaration);
  out += "<Note>";
  for (std::size_t n = 0; n < lines; ++n) AppendProse(out, 6, n);
  out += "</Note>\r\n";
  return out;
}

// Sections whose content holds "<", ">" and "&", which only shielding keeps
// out of the parser's way.
Bytes CdataSections(std::size_t count) {
  Bytes out(kUtf8Declaration);
  out += "<Scripts>\r\n";
  for (std::size_t n = 0; n < count; ++n) {
    out += "<Script name=\"s" + std::to_string(n) + "\"><![CDATA[if (a < b && c > d) { run(\"" +
           std::to_string(n) + "\"); }]]></Script>\r\n";
  }
  out += "</Scripts>\r\n";
  return out;
}

Bytes DeepNesting(std::size_t levels) {
  Bytes out;
  out.reserve(levels * 15);
  for (std::size_t n = 0; n < levels; ++n) out += "<Level>";
  for (std::size_t n = 0; n < levels; ++n) out += "</Level>";
  return out;
}

// Declared UTF-8 with Chinese names, values and texts, which a load converts
// to code page 936 before parsing.
Bytes ChineseUtf8(std::size_t count) {
  static const std::array<std::string, 3> names = {
      Utf8(u8"下载设置"), Utf8(u8"界面语言"), Utf8(u8"安全模式")};
  static const std::string value = Utf8(u8"下载完成后自动关闭客户端");
  static const std::string text = Utf8(u8"此设置在客户端重新启动后生效，请勿手动修改。");
  Bytes out(kUtf8Declaration);
  out += "<Settings>\r\n";
  for (std::size_t n = 0; n < count; ++n) {
    out += "  <Setting key=\"" + names[n % names.size()] + std::to_string(n) + "\" value=\"" + value +
           "\">" + text + "</Setting>\r\n";
  }
  out += "</Settings>\r\n";
  return out;
}

std::vector<BenchInput> GenerateInputs() {
  struct Family {
    std::string_view name;
    Bytes (*generate)(std::size_t);
    std::size_t smallestCount;
    int sizes;
    bool holdsSafeModeSetting;
  };
  // Each size is 10 times the one before, and the largest lands near 8 MB,
  // the size of a settings file of 10^5 elements. The smallest two keep
  // everything an engine touches within one level of the processor's caches.
  // A single text is copied about as fast as memory moves, so its smallest
  // size starts beyond the first level rather than in it. The settings
  // declared gb2312 differ from the client's only in the conversion a load
  // skips, so they come at the largest size alone.
  constexpr std::array<Family, 7> families = {{
      {"settings", Utf8Settings, 100, 4, true},
      {"settings_gb2312", Gb2312Settings, 100000, 1, true},
      {"text_paragraphs", TextParagraphs, 20, 4, false},
      {"text_block", TextBlock, 200, 3, false},
      {"cdata", CdataSections, 100, 4, false},
      {"deep", DeepNesting, 100, 4, false},
      {"chinese_utf8", ChineseUtf8, 100, 4, false},
  }};
  std::vector<BenchInput> inputs;
  // About 60 settings, the size of a real client's file, as the client
  // declares it and as Wexlor writes it back.
  inputs.push_back({"local_xml", 60, Utf8Settings(60), true});
  inputs.push_back({"local_xml_gb2312", 60, Gb2312Settings(60), true});
  for (const Family& family : families) {
    std::size_t count = family.smallestCount;
    for (int size = 0; size < family.sizes; ++size, count *= 10) {
      inputs.push_back(
          {std::string(family.name), count, family.generate(count), family.holdsSafeModeSetting});
    }
  }
  return inputs;
}

}  // namespace

const std::vector<BenchInput>& BenchInputs() {
  static const std::vector<BenchInput> inputs = GenerateInputs();
  return inputs;
}

}  // namespace wexlor::bench
