/*
 * Defines each user-visible text that the header declares, as a UTF-8 char array; extern gives
 * these const arrays external linkage, which a namespace-scope const array lacks on its own.
 */
#include "app/messages.h"

namespace wexlor::messages {

extern const char kWindowTitle[] = "Wexlor 1.1";
// Captions of the window's two button groups and the radio buttons inside them follow.
extern const char kCdnGroup[] = "CDN选择";
extern const char kAkamaiButton[] = "Akamai(推荐)";
extern const char kLevel3Button[] = "Level3";
extern const char kAutoButton[] = "自动选择";
extern const char kSafeModeGroup[] = "安全下载模式";
extern const char kSafeModeOffButton[] = "关 - HTTP(推荐)";
extern const char kSafeModeOnButton[] = "开 - SSL";
extern const char kApplyButton[] = "应用";
extern const char kAboutButton[] = "关于";

extern const char kNoticeTitle[] = "提示";
// Each doubled CRLF leaves an empty line between the two parts of the message when it is shown.
extern const char kCdnSwitchedToAkamai[] = "游戏CDN已切换为Akamai\r\n\r\n重启Origin客户端生效";
extern const char kCdnSwitchedToLevel3[] = "游戏CDN已切换为Level3\r\n\r\n重启Origin客户端生效";
extern const char kCdnSwitchedToAuto[] = "游戏CDN已切换为自动\r\n\r\n重启Origin客户端生效";
extern const char kOriginPathUnreadable[] = "Origin路径读取失败,请先运行并登入一次Origin";
extern const char kProfileWriteFailed[] = "写入失败,请检查路径是否错误/写入问题\r\n\r\n自动读取路径为:";
extern const char kSafeModeChanged[] = "安全下载模式配置修改成功";
extern const char kSafeModeFileUnreadable[] = "安全下载模式配置文件读取失败";
extern const char kSafeModeWriteFailed[] = "安全下载模式配置文件写入失败,请检查文件是否只读或正被其他程序使用";

}  // namespace wexlor::messages
