#pragma once

// Every text the user sees, as code page 936 bytes. They live in one
// translation unit, the only one compiled with that execution character set.
namespace wexlor::messages {

extern const char kWindowTitle[];
extern const char kCdnGroup[];
extern const char kAkamaiButton[];
extern const char kLevel3Button[];
extern const char kAutoButton[];
extern const char kSafeModeGroup[];
extern const char kSafeModeOffButton[];
extern const char kSafeModeOnButton[];
extern const char kApplyButton[];
extern const char kAboutButton[];

extern const char kNoticeTitle[];
extern const char kCdnSwitchedToAkamai[];
extern const char kCdnSwitchedToLevel3[];
extern const char kCdnSwitchedToAuto[];
extern const char kOriginPathUnreadable[];
extern const char kProfileWriteFailed[];
extern const char kSafeModeChanged[];
extern const char kSafeModeFileUnreadable[];

}  // namespace wexlor::messages
