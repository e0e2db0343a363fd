#pragma once
// The page's content security policy, sent as a response header with index.html.
#include <string>
#include <string_view>

namespace lumaro::csp {

enum class Mode { release, development };

/// The AI providers' public origins, space-separated, read from the provider presets at build time.
inline constexpr std::string_view provider_origins = LUMARO_PROVIDER_ORIGINS;

/// The page that shows the WeChat sign-in QR code in a frame.
inline constexpr std::string_view wechat_login_origin = "https://open.weixin.qq.com";
inline constexpr std::string_view dev_server_origin = "http://127.0.0.1:5173";
inline constexpr std::string_view dev_server_socket = "ws://127.0.0.1:5173";

std::string policy(Mode mode, std::string_view account_service_origin);

}  // namespace lumaro::csp
