#pragma once

// The user texts as the exact code page 936 bytes they must be, written in hex
// so that the check does not depend on how any compiler stores literals.
namespace wexlor::expected {

// 提示
inline constexpr char kNoticeTitle[] = "\xCC\xE1\xCA\xBE";
// 游戏CDN已切换为Akamai\r\n\r\n重启Origin客户端生效
inline constexpr char kCdnSwitchedToAkamai[] =
    "\xD3\xCE\xCF\xB7" "CDN\xD2\xD1\xC7\xD0\xBB\xBB\xCE\xAA" "Akamai\r\n\r\n"
    "\xD6\xD8\xC6\xF4Origin\xBF\xCD\xBB\xA7\xB6\xCB\xC9\xFA\xD0\xA7";
// 游戏CDN已切换为Level3\r\n\r\n重启Origin客户端生效
inline constexpr char kCdnSwitchedToLevel3[] =
    "\xD3\xCE\xCF\xB7" "CDN\xD2\xD1\xC7\xD0\xBB\xBB\xCE\xAALevel3\r\n\r\n"
    "\xD6\xD8\xC6\xF4Origin\xBF\xCD\xBB\xA7\xB6\xCB\xC9\xFA\xD0\xA7";
// 游戏CDN已切换为自动\r\n\r\n重启Origin客户端生效
inline constexpr char kCdnSwitchedToAuto[] =
    "\xD3\xCE\xCF\xB7" "CDN\xD2\xD1\xC7\xD0\xBB\xBB\xCE\xAA\xD7\xD4\xB6\xAF\r\n\r\n"
    "\xD6\xD8\xC6\xF4Origin\xBF\xCD\xBB\xA7\xB6\xCB\xC9\xFA\xD0\xA7";
// Origin路径读取失败,请先运行并登入一次Origin
inline constexpr char kOriginPathUnreadable[] =
    "Origin\xC2\xB7\xBE\xB6\xB6\xC1\xC8\xA1\xCA\xA7\xB0\xDC,"
    "\xC7\xEB\xCF\xC8\xD4\xCB\xD0\xD0\xB2\xA2\xB5\xC7\xC8\xEB\xD2\xBB\xB4\xCEOrigin";
// 写入失败,请检查路径是否错误/写入问题\r\n\r\n自动读取路径为:
inline constexpr char kProfileWriteFailed[] =
    "\xD0\xB4\xC8\xEB\xCA\xA7\xB0\xDC,\xC7\xEB\xBC\xEC\xB2\xE9\xC2\xB7\xBE\xB6\xCA\xC7\xB7\xF1"
    "\xB4\xED\xCE\xF3/\xD0\xB4\xC8\xEB\xCE\xCA\xCC\xE2\r\n\r\n"
    "\xD7\xD4\xB6\xAF\xB6\xC1\xC8\xA1\xC2\xB7\xBE\xB6\xCE\xAA:";
// 安全下载模式配置修改成功
inline constexpr char kSafeModeChanged[] =
    "\xB0\xB2\xC8\xAB\xCF\xC2\xD4\xD8\xC4\xA3\xCA\xBD\xC5\xE4\xD6\xC3\xD0\xDE\xB8\xC4\xB3\xC9\xB9\xA6";
// 安全下载模式配置文件读取失败
inline constexpr char kSafeModeFileUnreadable[] =
    "\xB0\xB2\xC8\xAB\xCF\xC2\xD4\xD8\xC4\xA3\xCA\xBD\xC5\xE4\xD6\xC3\xCE\xC4\xBC\xFE"
    "\xB6\xC1\xC8\xA1\xCA\xA7\xB0\xDC";

// Window and control texts.
inline constexpr char kWindowTitle[] = "Wexlor 1.1";
inline constexpr char kCdnGroup[] = "CDN\xD1\xA1\xD4\xF1";                 // CDN选择
inline constexpr char kAkamaiButton[] = "Akamai(\xCD\xC6\xBC\xF6)";        // Akamai(推荐)
inline constexpr char kLevel3Button[] = "Level3";
inline constexpr char kAutoButton[] = "\xD7\xD4\xB6\xAF\xD1\xA1\xD4\xF1";  // 自动选择
inline constexpr char kSafeModeGroup[] = "\xB0\xB2\xC8\xAB\xCF\xC2\xD4\xD8\xC4\xA3\xCA\xBD";  // 安全下载模式
inline constexpr char kSafeModeOffButton[] = "\xB9\xD8 - HTTP(\xCD\xC6\xBC\xF6)";  // 关 - HTTP(推荐)
inline constexpr char kSafeModeOnButton[] = "\xBF\xAA - SSL";               // 开 - SSL
inline constexpr char kApplyButton[] = "\xD3\xA6\xD3\xC3";                  // 应用
inline constexpr char kAboutButton[] = "\xB9\xD8\xD3\xDA";                  // 关于

}  // namespace wexlor::expected
