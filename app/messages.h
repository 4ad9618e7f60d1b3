#pragma once

// Every text the user sees, in UTF-8, as every compiler stores a plain
// literal of a UTF-8 source (MSVC with /utf-8); the host shows them in
// UTF-16, so they read the same on every system.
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
extern const char kSafeModeWriteFailed[];

}  // namespace wexlor::messages
